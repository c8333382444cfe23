#include "Engine.h"

#include "TextScan.h"

namespace engine
{
namespace
{

// A sentence end followed by a blank line becomes its token. Tokens are as long
// as what they stand for, so this works in place; the five kinds cannot
// overlap one another and a token holds none of their characters, so one pass
// does what five passes, one per kind, would do.
void ProtectParagraphEnds(std::u16string &text)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    for (std::size_t c = FindPair(s, n, 1, CR, LF); c < n; c = FindPair(s, n, c + 2, CR, LF)) {
        if (c + 3 >= n || s[c + 2] != CR || s[c + 3] != LF)
            continue;
        const int kind = TokenKindOf(s[c - 1]);
        if (kind < 0)
            continue;
        char16_t *at = s + c - 1;
        at[0] = u'#';
        at[1] = u'~';
        at[2] = kTokenKinds[kind].digit;
        at[3] = u'~';
        at[4] = u'#';
    }
}

void RestoreParagraphEnds(std::u16string &text)
{
    std::vector<TokenHit> hits;
    FindTokens(text, hits);
    if (hits.empty())
        return;
    // Question mark, apostrophe, double quote, exclamation mark, period.
    static constexpr int kOrder[5] = {1, 2, 3, 4, 0};
    ResolveTokens(hits, kOrder);
    char16_t *s = text.data();
    for (const TokenHit &hit : hits) {
        if (!hit.taken)
            continue;
        char16_t *at = s + hit.pos;
        at[0] = kTokenKinds[hit.kind].punctuation;
        at[1] = CR;
        at[2] = LF;
        at[3] = CR;
        at[4] = LF;
    }
}

} // namespace

// The scan visits the text from its end. A join only changes the text at and
// after the visited position, so the part after it is built backwards at the
// end of the same buffer while the part before it is still the original text;
// the tests read the visited character's neighbours from both.
void JoinWrappedLinesInPlace(std::u16string &text)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t write = n; // s[write, n) is the text after the visited position
    std::size_t end = n;   // s[0, end) has not been visited yet
    while (end > 0) {
        const std::size_t c = FindLastUnit(s, end, CR);
        const std::size_t from = c == npos ? 0 : c + 1;
        write -= end - from;
        MoveUnits(s + write, s + from, end - from);
        if (c == npos)
            break;
        end = c;
        const std::size_t after = n - write; // characters after the CR
        if (c == 0 || IsSentenceEnd(s[c - 1])) {
            s[--write] = CR;
        } else if (after >= 1 && s[write] == LF) {
            if (after <= 2 || s[write + 1] == u'>')
                s[--write] = CR;
            else if (s[write + 1] == u' ')
                ++write; // the pair goes; the space joins the lines
            else
                s[write] = u' '; // the pair becomes one space
        } else {
            if (after <= 1 || (s[write] >= u'A' && s[write] <= u'Z'))
                s[--write] = CR;
            else if (s[write] != u' ')
                s[--write] = u' ';
            // before a space the lone CR just goes
        }
    }
    text.erase(0, write);
}

void ReflowInPlace(std::u16string &text)
{
    ProtectParagraphEnds(text);
    JoinWrappedLinesInPlace(text);
    RestoreParagraphEnds(text);
}

} // namespace engine

std::u16string ReflowText(std::u16string_view input)
{
    std::u16string text(input);
    engine::ReflowInPlace(text);
    return text;
}

std::u16string JoinWrappedLines(std::u16string_view input)
{
    std::u16string text(input);
    engine::JoinWrappedLinesInPlace(text);
    return text;
}
