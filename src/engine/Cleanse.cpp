// The cleansing pipeline, in ten stages:
//   1 removal of a text, 2 runs of spaces to one, 3 leading line breaks,
//   4 leading spaces, 5 spaces before line breaks, 6 spaces after line breaks,
//   7 trailing line breaks and spaces, 8 replacement, 9 reflow, 10 one space
//   on each side of every line break.
// Several stages are defined as loops that replace the first occurrence and
// search again from the start (tests/engine/Reference.cpp spells them out);
// each is done here as one pass that reaches the same end state.

#include "engine/Engine.h"

#include "engine/CaseFold.h"
#include "engine/Explain.h"
#include "engine/Pieces.h"
#include "engine/QuoteLevels.h"
#include "engine/ShortLines.h"
#include "engine/TextScan.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace engine
{
namespace
{

// Stage 8 works on the text buffer[offset, end): a pass rebuilds the text only
// between its first and last replacement and, on one side, moves whichever of
// the rest is shorter, so passes that keep working near one end of a long text
// stay cheap.
struct ReplaceText {
    std::u16string buffer;
    std::size_t offset = 0;

    std::size_t size() const { return buffer.size() - offset; }
    char16_t *data() { return buffer.data() + offset; }
    std::u16string_view view() const { return std::u16string_view(buffer).substr(offset); }
};

// One pass: replaces the occurrences at starts (sorted, disjoint, of length m)
// and records where each replacement now stands. Returns whether the text
// changed.
bool ReplacePass(ReplaceText &text, const std::vector<std::size_t> &starts, std::size_t m,
                 std::u16string_view with, std::vector<std::size_t> &sites, std::size_t maxLength)
{
    const std::size_t r = with.size();
    const std::size_t n = text.size();
    const std::size_t k = starts.size();
    sites.resize(k);
    if (r == m) {
        char16_t *s = text.data();
        bool changed = false;
        for (std::size_t i = 0; i < k; ++i) {
            char16_t *at = s + starts[i];
            if (!changed && std::u16string_view(at, m) != with)
                changed = true;
            std::copy(with.begin(), with.end(), at);
            sites[i] = starts[i];
        }
        return changed;
    }
    if (r < m) {
        for (std::size_t i = 0; i < k; ++i)
            sites[i] = starts[i] - i * (m - r);
        char16_t *s = text.data();
        if (n - starts.front() <= starts.back() + m) {
            // Close up towards the front: the end of the text moves.
            std::size_t write = starts.front();
            std::size_t read = starts.front();
            for (std::size_t i = 0; i < k; ++i) {
                MoveUnits(s + write, s + read, starts[i] - read);
                write += starts[i] - read;
                std::copy(with.begin(), with.end(), s + write);
                write += r;
                read = starts[i] + m;
            }
            MoveUnits(s + write, s + read, n - read);
            text.buffer.resize(text.offset + write + n - read);
        } else {
            // Close up towards the end: the start of the text moves.
            std::size_t write = starts.back() + m;
            std::size_t read = write;
            for (std::size_t i = k; i-- > 0;) {
                const std::size_t between = read - (starts[i] + m);
                write -= between;
                MoveUnits(s + write, s + starts[i] + m, between);
                write -= r;
                std::copy(with.begin(), with.end(), s + write);
                read = starts[i];
            }
            write -= read;
            MoveUnits(s + write, s, read);
            text.offset += write;
        }
        return true;
    }
    if (k > (maxLength - std::min(n, maxLength)) / (r - m))
        throw TextTooLong();
    const std::size_t growth = k * (r - m);
    for (std::size_t i = 0; i < k; ++i)
        sites[i] = starts[i] + i * (r - m);
    const bool frontCheaper = starts.back() + m < (n - starts.front()) / 2;
    if (frontCheaper && text.offset < growth) {
        // Make room before the text, with some to spare for the next passes.
        const std::size_t room = 2 * growth + n / 4;
        std::u16string larger;
        larger.reserve(room + n);
        larger.append(room, u'\0');
        larger.append(text.view());
        text.buffer.swap(larger);
        text.offset = room;
    }
    if (frontCheaper) {
        // Grow towards the front: the start of the text moves.
        const char16_t *s = text.data();
        char16_t *start = text.data() - growth;
        std::size_t write = 0;
        std::size_t read = 0;
        for (std::size_t i = 0; i < k; ++i) {
            MoveUnits(start + write, s + read, starts[i] - read);
            write += starts[i] - read;
            std::copy(with.begin(), with.end(), start + write);
            write += r;
            read = starts[i] + m;
        }
        // What follows the last replacement is already in place.
        text.offset -= growth;
        return true;
    }
    // Grow towards the end: the end of the text moves.
    text.buffer.resize(text.buffer.size() + growth);
    char16_t *s = text.data();
    std::size_t write = n + growth;
    std::size_t read = n;
    for (std::size_t i = k; i-- > 0;) {
        const std::size_t tail = read - (starts[i] + m);
        write -= tail;
        MoveUnits(s + write, s + starts[i] + m, tail);
        write -= r;
        std::copy(with.begin(), with.end(), s + write);
        read = starts[i];
    }
    return true;
}

// Stage 8. Passes repeat while the sought text is found, up to 1001. A pass
// takes every occurrence it can, so the next pass can only find occurrences
// that overlap a replacement just made (anything else would have been taken
// already): it searches around those places only. A pass that changes
// nothing would be repeated identically, so the stage ends there.
void Replace(std::u16string &result, std::u16string_view replaceCharacter,
             std::u16string_view withCharacter, bool caseSensitive, std::size_t maxLength)
{
    const std::u16string sought = ReplaceAllExact(replaceCharacter, u"CRLF", u"\r\n");
    const std::u16string with = ReplaceAllExact(withCharacter, u"CRLF", u"\r\n");
    if (sought.empty())
        return;
    const std::size_t m = sought.size();
    const std::size_t r = with.size();
    const bool withHoldsSought = with.find(sought) != std::u16string::npos;
    const Matcher matcher(sought, caseSensitive);

    ReplaceText text;
    text.buffer.swap(result);
    std::vector<std::size_t> starts;
    std::vector<std::size_t> sites;
    std::size_t nextAllowed = 0;
    std::size_t scanned = 0;
    matcher.FindAll(text.view(), 0, npos, nextAllowed, scanned, starts);
    for (int passes = 1; !starts.empty(); ++passes) {
        const bool changed = ReplacePass(text, starts, m, with, sites, maxLength);
        if (withHoldsSought || passes == 1001 || !changed)
            break;
        starts.clear();
        nextAllowed = 0;
        scanned = 0;
        // Occurrences that neither end before a replacement nor start after
        // it; neighbouring ranges are searched as one.
        const std::u16string_view view = text.view();
        std::size_t rangeFirst = npos;
        std::size_t rangeLast = 0;
        for (std::size_t site : sites) {
            if (site + r == 0)
                continue;
            const std::size_t first = site + 1 >= m ? site + 1 - m : 0;
            const std::size_t last = site + r - 1;
            if (first > last)
                continue;
            if (rangeFirst != npos && first <= rangeLast + 1) {
                rangeLast = std::max(rangeLast, last);
                continue;
            }
            if (rangeFirst != npos)
                matcher.FindAll(view, rangeFirst, rangeLast, nextAllowed, scanned, starts);
            rangeFirst = first;
            rangeLast = last;
        }
        if (rangeFirst != npos)
            matcher.FindAll(view, rangeFirst, rangeLast, nextAllowed, scanned, starts);
    }
    text.buffer.erase(0, text.offset);
    result.swap(text.buffer);
}

// Stage 10: one space before each line break, then one space after each. Each
// line break gives up at most one space on each side; a single space between
// two line breaks goes once. Reads text from begin on and leaves the result at
// text[start, end), start returned: 0 with moveToFront, else begin.
std::size_t TrimOneSpaceAtBreaks(std::u16string &text, std::size_t begin, bool moveToFront,
                                 std::vector<std::size_t> *removed = nullptr)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    const std::size_t start = moveToFront ? 0 : begin;
    std::size_t write = start;
    std::size_t read = begin;
    for (std::size_t c = FindPair(s, n, read, CR, LF); c < n; c = FindPair(s, n, read, CR, LF)) {
        const std::size_t keep = (c > read && s[c - 1] == u' ') ? c - 1 : c;
        if (removed != nullptr && keep != c)
            removed->push_back(keep);
        MoveUnits(s + write, s + read, keep - read);
        write += keep - read;
        s[write++] = CR;
        s[write++] = LF;
        read = c + 2;
        if (read < n && s[read] == u' ') {
            if (removed != nullptr)
                removed->push_back(read);
            ++read;
        }
    }
    MoveUnits(s + write, s + read, n - read);
    text.resize(write + n - read);
    return start;
}

// Stages 9 and 10, the text's last two. The result is text[start, end), start
// returned; the whole text's result is moved to the front. Stages 5 and 6 leave
// no space next to a line break: only a replacement or the reflow can put one
// there. The reflow of a text without "#" and without a replacement does stage
// 10 as it goes; otherwise stage 10 is a pass of its own.
std::size_t FinishCleanse(std::u16string &text, const CleanseOptions &options, bool replaced,
                          bool mayHoldTokens, const PieceEdges &edges, bool moveToFront,
                          const PieceBreaks &breaks)
{
    const bool reflow = options.Reflow;
    if (!reflow)
        return replaced ? TrimOneSpaceAtBreaks(text, 0, moveToFront) : 0;
    JoinRules rules;
    rules.keepBlankLines = options.KeepBlankLines;
    rules.trimSpacesAtBreaks = !replaced && !mayHoldTokens;
    rules.decisions = breaks.decisions;
    rules.record = breaks.record;
    const std::size_t start = ReflowAtEnd(text, mayHoldTokens, edges.following, rules);
    std::vector<BreakNote> *notes = breaks.record;
    if (!rules.trimSpacesAtBreaks) {
        if (notes == nullptr)
            return TrimOneSpaceAtBreaks(text, start, moveToFront);
        // The notes' places move back by the spaces taken before them.
        std::vector<std::size_t> removed;
        const std::size_t at = TrimOneSpaceAtBreaks(text, start, moveToFront, &removed);
        std::size_t gone = 0;
        for (auto note = notes->rbegin(); note != notes->rend(); ++note) {
            while (gone < removed.size() && removed[gone] < note->out)
                ++gone;
            note->out -= start + gone;
        }
        return at;
    }
    if (notes != nullptr)
        for (BreakNote &note : *notes)
            note.out -= start;
    if (!moveToFront)
        return start;
    text.erase(0, start);
    return 0;
}

} // namespace

// Stage 2 and stages 3 to 7. Replacing the first double space until none is
// left turns every run of spaces into one space. Removing the first space
// before a line break until none is left removes every run of spaces that
// ends at a line break; the same after line breaks, on what is left, removes
// every run that starts at one. Together: every run of spaces next to a CR LF
// goes, every other run becomes one space (or stays, without stage 2).
bool TidySpaces(std::u16string &text, bool collapseSpaces, const PieceEdges &edges,
                std::vector<std::size_t> *gaps)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t begin = 0;
    if (edges.atStart) {
        while (begin + 1 < n && s[begin] == CR && s[begin + 1] == LF)
            begin += 2;
        while (begin < n && s[begin] == u' ')
            ++begin;
    }

    bool hash = false;
    std::size_t write = 0;
    std::size_t read = begin;
    // Runs of spaces inside lines are found as they go when gaps are wanted.
    const bool findRuns = collapseSpaces || gaps != nullptr;
    for (;;) {
        const std::size_t e =
            read + (findRuns ? CopyToSpaceEvent<true>(s + write, s + read, n - read)
                             : CopyToSpaceEvent<false>(s + write, s + read, n - read));
        write += e - read;
        read = e;
        if (e == n)
            break;
        if (s[e] == u' ') {
            // A run of spaces: all of it goes before a line break (and those
            // written before it), else its first space is written and, when
            // runs become one space, the rest goes.
            std::size_t end = e + 1;
            while (end < n && s[end] == u' ')
                ++end;
            if (end + 1 < n && s[end] == CR && s[end + 1] == LF) {
                while (write > 0 && s[write - 1] == u' ')
                    --write;
                read = end;
            } else {
                // A run of three or more inside a line lays it out in
                // columns (two or more often follow a sentence's end).
                if (gaps != nullptr && end - e >= 3 && end < n && write > 0 &&
                    !IsFullStop(s[write - 1]))
                    gaps->push_back(write);
                if (collapseSpaces) {
                    s[write++] = u' ';
                    read = end;
                } else if (findRuns) {
                    MoveUnits(s + write, s + e, end - e);
                    write += end - e;
                    read = end;
                } else {
                    s[write++] = u' ';
                    read = e + 1;
                }
            }
        } else if (s[e] == LF) {
            // Spaces after an LF: after a line break they go. The CR is the
            // unit written last (the copy may have written over the one read;
            // the unit before a piece's first is never a CR).
            const bool lineBreak = write > 0 && s[write - 1] == CR;
            s[write++] = LF;
            read = e + 1;
            if (lineBreak)
                while (read < n && s[read] == u' ')
                    ++read;
        } else {
            hash = true;
            s[write++] = s[read++]; // "#"
        }
    }
    std::size_t length = write;

    auto dropLineBreaks = [&] {
        while (length >= 2 && s[length - 2] == CR && s[length - 1] == LF)
            length -= 2;
    };
    auto dropSpaces = [&] {
        while (length >= 1 && s[length - 1] == u' ')
            --length;
    };
    if (edges.atEnd) {
        dropLineBreaks();
        dropSpaces();
        dropLineBreaks();
        dropSpaces();
    }
    text.resize(length);
    return hash;
}

Remover::Remover(std::u16string_view sought, bool caseSensitive)
    : sought_(sought),
      single_(sought.size() == 1 && (caseSensitive || casefold::IsFoldUnique(sought[0]))),
      matcher_(sought, caseSensitive)
{
}

std::size_t Remover::Remove(std::u16string_view input, bool final, std::u16string &out)
{
    const char16_t *s = input.data();
    const std::size_t n = input.size();
    const std::size_t m = sought_.size();
    std::size_t read = 0;
    if (single_) {
        // The common case (">"): the units are copied as they are scanned, in
        // one pass, into room made for all of them.
        const std::size_t before = out.size();
        out.resize(before + n);
        char16_t *to = out.data() + before;
        std::size_t write = 0;
        for (;;) {
            const std::size_t at = read + CopyToUnit(to + write, s + read, n - read, sought_[0]);
            write += at - read;
            if (at == n)
                break;
            read = at + 1;
        }
        out.resize(before + write);
        return n;
    }
    if (!final && n < m)
        return 0;
    // Without the rest of the text, only occurrences that start where a whole
    // one fits are certain; the search from the left takes the same ones in
    // the whole text.
    starts_.clear();
    std::size_t nextAllowed = 0;
    std::size_t scanned = 0;
    matcher_.FindAll(input, 0, final ? npos : n - m, nextAllowed, scanned, starts_);
    for (std::size_t at : starts_) {
        out.append(s + read, at - read);
        read = at + m;
    }
    const std::size_t taken = final ? n : std::max(read, n - m + 1);
    out.append(s + read, taken - read);
    return taken;
}

std::size_t CleansePiece(std::u16string &text, const CleanseOptions &options,
                         const PieceEdges &edges, std::vector<BreakNote> *record)
{
    const bool mayHoldTokens = TidySpaces(text, options.RemoveDoubleSpaces, edges);
    return FinishCleanse(text, options, false, mayHoldTokens, edges, false, {nullptr, record});
}

std::size_t ReflowPiece(std::u16string &text, const CleanseOptions &options,
                        const PieceEdges &edges, const PieceBreaks &breaks)
{
    const bool mayHoldTokens = FindRareUnit(text.data(), text.size(), 0, u'#') < text.size();
    return FinishCleanse(text, options, false, mayHoldTokens, edges, false, breaks);
}

std::size_t LeadingLineBreaks(std::u16string_view text)
{
    std::size_t i = 0;
    while (i + 1 < text.size() && text[i] == CR && text[i + 1] == LF)
        i += 2;
    return i / 2;
}

bool NeedsLevels(const CleanseOptions &o)
{
    return o.Reflow && !o.ReplaceEnabled && o.RemoveEnabled && !o.RemoveCharacter.empty() &&
           (o.QuoteMarkersOnly || o.KeepShortLines);
}

bool NeedsDecisions(const CleanseOptions &o)
{
    return o.Reflow && (o.KeepShortLines || NeedsLevels(o));
}

bool KeepsBreaksAtBlankLines(const CleanseOptions &o)
{
    return !o.Reflow || o.KeepBlankLines || o.KeepShortLines;
}

} // namespace engine

std::size_t ReplacementLimit(std::size_t length)
{
    return std::max(kMinReplacementLimit, 4 * length);
}

std::u16string CleanseText(std::u16string_view input, const CleanseOptions &options)
{
    return CleanseTextWithin(input, options, ReplacementLimit(input.size()));
}

std::u16string CleanseTextWithin(std::u16string_view input, const CleanseOptions &options,
                                 std::size_t maxLength)
{
    return engine::CleanseWhole(input, options, maxLength, false);
}

namespace engine
{

// Stages 1 to 7, with what the mail options' decisions read on the way: each
// line's quote level and the runs of spaces inside lines.
MailText ThroughStage7(std::u16string_view input, const CleanseOptions &options)
{
    MailText mail;
    std::u16string &text = mail.text;
    const bool removing = options.RemoveEnabled && !options.RemoveCharacter.empty();
    if (removing) {
        text.reserve(input.size());
        if (options.QuoteMarkersOnly || NeedsLevels(options)) {
            // The levels are read off the markers before they go.
            QuoteScan scan(options.RemoveCharacter, options.CaseSensitive,
                           options.QuoteMarkersOnly);
            if (options.QuoteMarkersOnly) {
                scan.Scan(input, true, text, mail.levels);
            } else {
                Remover(options.RemoveCharacter, options.CaseSensitive).Remove(input, true, text);
                std::u16string none;
                scan.Scan(input, true, none, mail.levels);
            }
            if (!NeedsLevels(options))
                mail.levels.Clear();
        } else {
            Remover(options.RemoveCharacter, options.CaseSensitive).Remove(input, true, text);
        }
    } else {
        text.assign(input);
    }
    // Columns are seen in the runs of spaces that stage 2 closes.
    const bool findGaps = options.Reflow && options.KeepShortLines && !options.ReplaceEnabled;
    LevelQueue &levels = mail.levels;
    levels.Drop(LeadingLineBreaks(text));
    mail.mayHoldTokens =
        TidySpaces(text, options.RemoveDoubleSpaces, kWholeText, findGaps ? &mail.gaps : nullptr);
    return mail;
}

DecideRules SurveyText(std::u16string_view input, const CleanseOptions &options)
{
    CleanseOptions surveyed = options;
    surveyed.Reflow = true;
    surveyed.KeepShortLines = true;
    surveyed.ReplaceEnabled = false;
    const MailText mail = ThroughStage7(input, surveyed);
    return SurveyWhole(mail.text, mail.levels, mail.gaps, true,
                       options.RemoveEnabled && !options.RemoveCharacter.empty());
}

std::u16string CleanseWhole(std::u16string_view input, const CleanseOptions &options,
                            std::size_t maxLength, bool explain)
{
    MailText mail = ThroughStage7(input, options);
    std::u16string &text = mail.text;
    LevelQueue &levels = mail.levels;
    std::vector<std::size_t> &gaps = mail.gaps;
    bool mayHoldTokens = mail.mayHoldTokens;
    // The wrap widths are the text's as stages 1 to 7 leave it; a replacement
    // may move line breaks, so the reflow then sees no quote levels or columns.
    std::vector<PlacedDecision> decisions;
    const bool quotesRemoved = options.RemoveEnabled && !options.RemoveCharacter.empty();
    DecideRules rules;
    rules.quotesRemoved = quotesRemoved;
    if (NeedsDecisions(options) && options.KeepShortLines)
        rules = SurveyWhole(text, levels, gaps, true, quotesRemoved);
    if (options.ReplaceEnabled) {
        Replace(text, options.ReplaceCharacter, options.WithCharacter, options.CaseSensitive,
                maxLength);
        mayHoldTokens = true;
        levels.Clear();
        gaps.clear();
    }
    if (NeedsDecisions(options))
        DecideWhole(text, std::move(levels), gaps, rules, decisions);
    std::vector<BreakNote> record;
    FinishCleanse(text, options, options.ReplaceEnabled, mayHoldTokens, kWholeText, true,
                  {NeedsDecisions(options) ? &decisions : nullptr, explain ? &record : nullptr});
    if (!explain)
        return std::move(text);
    std::u16string tagged;
    AppendExplained(text, record, tagged);
    return tagged;
}

} // namespace engine
