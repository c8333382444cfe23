#include "engine/Engine.h"

#include "engine/TextScan.h"

namespace engine
{
namespace
{

// The tokens are restored in place (a token is as long as what it stands
// for).
void RestoreParagraphEnds(char16_t *s, std::size_t length)
{
    std::vector<TokenHit> hits;
    FindTokens(std::u16string_view(s, length), hits);
    if (hits.empty())
        return;
    // Question mark, apostrophe, double quote, exclamation mark, period.
    static constexpr int kOrder[5] = {1, 2, 3, 4, 0};
    ResolveTokens(hits, kOrder);
    for (const TokenHit &hit : hits) {
        if (!hit.taken)
            continue;
        WriteParagraphEnd(s + hit.pos, hit.kind);
    }
}

// The joins noted at `from` (the last ones noted) now meet at `to`: the space
// they made was taken by the line break before them.
void MoveNotes(std::vector<BreakNote> *record, std::size_t from, std::size_t to)
{
    if (record == nullptr)
        return;
    for (auto note = record->rbegin(); note != record->rend() && note->out == from; ++note)
        note->out = to;
}

} // namespace

// The scan visits the text from its end. A join only changes the text at and
// after the visited position, so the part after it is built backwards at the
// end of the same buffer while the part before it is still the original text;
// the tests read the visited character's neighbours from both.
//
// With tokens, a sentence end followed by a blank line is first turned into
// its token, as ReflowText does before the scan. Such ends cannot overlap and
// no join changes the LF after their second CR, so each one is recognised when
// the scan reaches that CR, and pushed as its token.
//
// A piece of a longer text is followed by units that no join changes; the
// tests read them, and count them among the characters after a CR.
//
// A blank line is seen in the units around a CR: the line before it is empty
// when a CR LF comes just before, and the line after it is empty when a CR LF
// follows the pair (in the text built so far, where the empty line's own break
// has stayed).
//
// With trim, every space that the joins would leave touching a line break (CR
// LF) is left out as the text is built: the text has no such space before the
// scan, so each one is made by a join just before a line break already built,
// or stands just after a line break being kept (or after a token). No join
// reads as far as a space taken away after a line break; a space taken away
// before one would have shown a join that the line after it is not empty.
namespace
{

// The scan; Noted: with the mail options' decisions or a record of what it
// does (the plain scan, without them, does none of that work).
template <bool Noted>
std::size_t JoinScan(std::u16string &text, std::vector<std::size_t> *tokens,
                     std::u16string_view following, const JoinRules &rules)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t write = n; // s[write, n) is the text after the visited position
    std::size_t end = n;   // s[0, end) has not been visited yet
    const bool trim = rules.trimSpacesAtBreaks;
    std::size_t spaceGoneAt = npos; // the line break before which trim took a space
    // The decisions at or before the visited CR, from the last.
    const std::vector<PlacedDecision> *decisions = Noted ? rules.decisions : nullptr;
    std::size_t decision = decisions != nullptr ? decisions->size() : 0;
    std::vector<BreakNote> *record = Noted ? rules.record : nullptr;
    while (end > 0) {
        // The units after the CR join the text built at the end, and the
        // first two of that text are what the tests read.
        const std::size_t c = CopyBackToUnit(s, end, write - end, CR);
        write -= end - (c == npos ? 0 : c + 1);
        auto ahead = [&](std::size_t k) -> char16_t {
            const std::size_t at = write + k;
            if (at < n)
                return s[at];
            return at - n < following.size() ? following[at - n] : 0;
        };
        const char16_t next = ahead(0);
        const char16_t second = ahead(1);
        if (c == npos)
            break;
        end = c;
        const std::size_t after = n - write + following.size(); // characters after the CR
        Reason decided = Reason::None;
        std::size_t decidedWidth = 0;
        if (Noted && decisions != nullptr) {
            while (decision > 0 && (*decisions)[decision - 1].at > c)
                --decision;
            if (decision > 0 && (*decisions)[decision - 1].at == c) {
                decided = (*decisions)[decision - 1].Why();
                decidedWidth = (*decisions)[decision - 1].width;
            }
        }
        if (tokens != nullptr && c >= 3 && after >= 1 && next == LF && s[c - 1] == LF &&
            s[c - 2] == CR) {
            const int kind = TokenKindOf(s[c - 3]);
            if (kind >= 0) {
                // The LF after the CR is the token's end, or, with trim, the
                // space after it, which goes with the token's line breaks.
                if (trim && write + 1 < n && s[write + 1] == u' ') {
                    // A join's space: the lines it joined meet after the token.
                    if (Noted)
                        MoveNotes(record, write + 1, write + 2);
                    ++write;
                }
                write -= kTokenLength - 1;
                WriteToken(s + write, kind);
                tokens->push_back(write);
                end = c - 3;
                if (Noted && record != nullptr) {
                    // The token becomes its punctuation and two line breaks.
                    const Reason why = decided == Reason::None ? Reason::ScanParagraphEnd : decided;
                    const auto width = std::uint16_t(decidedWidth);
                    record->push_back({c, write + 3, why, width});
                    record->push_back({c - 2, write + 1, why, width});
                }
                continue;
            }
        }
        const bool pair = after >= 1 && next == LF;
        const bool decidedJoin = Noted && pair && decided != Reason::None && Joins(decided);
        // A blank line follows when a CR LF follows the pair, with nothing
        // between them, not even a space that the trim took away.
        const auto blankRuled = [&] {
            return rules.keepBlankLines &&
                   ((c >= 2 && s[c - 1] == LF && s[c - 2] == CR) ||
                    (second == CR && ahead(2) == LF && write + 1 != spaceGoneAt));
        };
        // With trim, a space that would stand just before a line break is
        // not written.
        const bool breakAhead = trim && (pair ? second : next) == CR && ahead(pair ? 2 : 1) == LF;
        if (c == 0 || (IsSentenceEnd(s[c - 1]) && !decidedJoin) ||
            (pair && ((Noted && decided != Reason::None && !decidedJoin) || blankRuled() ||
                      after <= 2 || (second == u'>' && !decidedJoin)))) {
            Reason why = Reason::None;
            if (Noted && pair && record != nullptr) {
                why = decided != Reason::None && !decidedJoin ? decided
                      : blankRuled()                          ? Reason::BlankLine
                      : c == 0                                ? Reason::ScanTextStart
                      : IsSentenceEnd(s[c - 1])               ? Reason::ScanSentenceEnd
                      : after <= 2                            ? Reason::ScanTextEnd
                                                              : Reason::ScanQuotedLine;
            }
            if (pair && trim && second == u' ') {
                // The line break stays and, with trim, the space after it goes
                // (a join's space: the lines it joined meet after the break).
                s[write + 1] = LF;
                s[write] = CR;
                if (Noted)
                    MoveNotes(record, write + 1, write + 2);
            } else {
                s[--write] = CR;
            }
            if (Noted && why != Reason::None)
                record->push_back(
                    {c, write, why, std::uint16_t(why == decided ? decidedWidth : 0)});
        } else if (pair) {
            if (Noted && decidedJoin && second == u'\t' && ahead(2) != CR) {
                // The mail options join prose indented with a tab: the tab
                // that opens the line joined goes with its line break. (The
                // pieces are never cut between a line break and that tab.)
                ++write;
                if (ahead(1) == u' ')
                    ++write;
                else
                    s[write] = u' ';
            } else if (second == u' ') {
                ++write; // the pair goes; the space joins the lines
            } else if (breakAhead) {
                ++write;
                spaceGoneAt = write;
            } else {
                s[write] = u' '; // the pair becomes one space
            }
            if (Noted && record != nullptr)
                record->push_back({c, write, decidedJoin ? decided : Reason::ScanJoined,
                                   std::uint16_t(decidedJoin ? decidedWidth : 0)});
        } else if (after <= 1 || (next >= u'A' && next <= u'Z')) {
            s[--write] = CR;
        } else if (breakAhead) {
            spaceGoneAt = write;
        } else if (next != u' ') {
            s[--write] = u' ';
        } // else the lone CR before a space just goes
    }
    return write;
}

} // namespace

std::size_t JoinWrappedLinesAtEnd(std::u16string &text, std::vector<std::size_t> *tokens,
                                  std::u16string_view following, const JoinRules &rules)
{
    return rules.decisions != nullptr || rules.record != nullptr
               ? JoinScan<true>(text, tokens, following, rules)
               : JoinScan<false>(text, tokens, following, rules);
}

std::size_t ReflowAtEnd(std::u16string &text, bool mayHoldTokens, std::u16string_view following,
                        const JoinRules &rules)
{
    std::vector<std::size_t> made;
    const std::size_t start = JoinWrappedLinesAtEnd(text, &made, following, rules);
    char16_t *s = text.data();
    if (mayHoldTokens) {
        RestoreParagraphEnds(s + start, text.size() - start);
        return start;
    }
    // Without other "#", the tokens made are all there is, none overlapping.
    for (std::size_t at : made)
        WriteParagraphEnd(s + at, TokenKindAt(s + at));
    return start;
}

} // namespace engine

std::u16string ReflowText(std::u16string_view input)
{
    std::u16string text(input);
    text.erase(0, engine::ReflowAtEnd(text, true, {}));
    return text;
}

std::u16string JoinWrappedLines(std::u16string_view input)
{
    std::u16string text(input);
    text.erase(0, engine::JoinWrappedLinesAtEnd(text, nullptr, {}));
    return text;
}
