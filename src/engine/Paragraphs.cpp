#include "Engine.h"

#include "Pieces.h"
#include "TextScan.h"

#include <algorithm>

namespace engine
{
namespace
{

// A sentence end followed by one line break becomes its token. The five
// kinds cannot overlap and a token holds none of their characters, so one pass
// does the five passes' work. A token is two units longer than what it stands
// for: the text grows in place, from its end.
void ProtectLineEnds(std::u16string &text, std::vector<std::size_t> &ends)
{
    ends.clear();
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    for (std::size_t c = FindPair(s, n, 1, CR, LF); c < n; c = FindPair(s, n, c + 2, CR, LF))
        if (TokenKindOf(s[c - 1]) >= 0)
            ends.push_back(c);
    if (ends.empty())
        return;
    text.resize(n + 2 * ends.size());
    char16_t *t = text.data();
    std::size_t read = n;
    std::size_t write = text.size();
    for (std::size_t k = ends.size(); k-- > 0;) {
        const std::size_t c = ends[k];
        write -= read - (c + 2);
        MoveUnits(t + write, t + c + 2, read - (c + 2));
        const char16_t digit = kTokenKinds[TokenKindOf(t[c - 1])].digit;
        write -= kTokenLength;
        t[write] = u'#';
        t[write + 1] = u'~';
        t[write + 2] = digit;
        t[write + 3] = u'~';
        t[write + 4] = u'#';
        read = c - 1;
    }
}

// Each taken token becomes its punctuation followed by tail, and front spaces
// go before the text. In place, from the end, when the text grows into room it
// has; else into a new text of the right size, from the start.
void ExpandTokens(std::u16string &text, const std::vector<TokenHit> &hits, std::u16string_view tail,
                  std::size_t front)
{
    std::size_t taken = 0;
    for (const TokenHit &hit : hits)
        taken += hit.taken ? 1 : 0;
    const std::size_t n = text.size();
    const std::size_t each = 1 + tail.size(); // in place of kTokenLength units
    const std::size_t size = n + front + taken * each - taken * kTokenLength;
    if (each < kTokenLength || size > text.capacity()) {
        std::u16string out;
        out.reserve(size);
        out.append(front, u' ');
        std::size_t read = 0;
        for (const TokenHit &hit : hits) {
            if (!hit.taken)
                continue;
            out.append(text, read, hit.pos - read);
            out.push_back(kTokenKinds[hit.kind].punctuation);
            out.append(tail);
            read = hit.pos + kTokenLength;
        }
        out.append(text, read, std::u16string::npos);
        text.swap(out);
        return;
    }
    text.resize(size);
    char16_t *s = text.data();
    std::size_t read = n;
    std::size_t write = size;
    for (std::size_t k = hits.size(); k-- > 0;) {
        const TokenHit &hit = hits[k];
        if (!hit.taken)
            continue;
        const std::size_t after = hit.pos + kTokenLength;
        write -= read - after;
        MoveUnits(s + write, s + after, read - after);
        write -= tail.size();
        std::copy(tail.begin(), tail.end(), s + write);
        s[--write] = kTokenKinds[hit.kind].punctuation;
        read = hit.pos;
    }
    MoveUnits(s + front, s, read);
    std::fill(s, s + front, u' ');
}

} // namespace

// The indent goes in front of the text's first paragraph only.
void FormatParagraphsPiece(std::u16string &text, int blankLines, int indent,
                           const PieceEdges &edges)
{
    TidySpaces(text, false, edges);
    std::vector<std::size_t> ends;
    ProtectLineEnds(text, ends);
    const std::size_t start = JoinWrappedLinesAtEnd(text, nullptr, edges.following);
    ReplaceAllExactShrinking(text, start, u" #~2~#", u"#~2~#");
    ReplaceAllExactShrinking(text, 0, u"#~2~# ", u"#~2~#");

    // Each token becomes its punctuation, the line breaks and the indent; the
    // passes run period first, then question mark, apostrophe, double quote,
    // exclamation mark.
    std::vector<TokenHit> hits;
    FindTokens(text, hits);
    static constexpr int kOrder[5] = {0, 1, 2, 3, 4};
    ResolveTokens(hits, kOrder);

    std::u16string tail;
    for (int i = 0; i <= blankLines; ++i)
        tail += u"\r\n";
    tail.append(std::size_t(indent), u' ');
    ExpandTokens(text, hits, tail, edges.atStart ? std::size_t(indent) : 0);
}

} // namespace engine

// The two numbers come from lists of 0 to 10; anything else is brought into
// that range rather than trusted.
std::u16string FormatParagraphs(std::u16string_view input, int blankLines, int indent)
{
    // Room for the growth of ordinary text, so that it happens in place.
    std::u16string text;
    text.reserve(input.size() + input.size() / 8 + 16);
    text.assign(input);
    engine::FormatParagraphsPiece(text, std::clamp(blankLines, 0, 10), std::clamp(indent, 0, 10),
                                  engine::kWholeText);
    return text;
}
