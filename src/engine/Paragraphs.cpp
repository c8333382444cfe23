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
// does the five passes' work.
void ProtectLineEnds(std::u16string &text)
{
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    std::u16string out;
    std::size_t read = 0;
    for (std::size_t c = FindPair(s, n, 1, CR, LF); c < n; c = FindPair(s, n, c + 2, CR, LF)) {
        const int kind = TokenKindOf(s[c - 1]);
        if (kind < 0)
            continue;
        if (out.empty())
            out.reserve(n + n / 4);
        out.append(s + read, s + c - 1);
        const char16_t token[] = {u'#', u'~', kTokenKinds[kind].digit, u'~', u'#'};
        out.append(token, kTokenLength);
        read = c + 2;
    }
    if (read == 0)
        return;
    out.append(s + read, s + n);
    text.swap(out);
}

} // namespace

// The indent goes in front of the text's first paragraph only.
void FormatParagraphsPiece(std::u16string &text, int blankLines, int indent,
                           const PieceEdges &edges, std::u16string &out)
{
    TidySpaces(text, false, edges);
    ProtectLineEnds(text);
    text.erase(0, JoinWrappedLinesAtEnd(text, nullptr, edges.following));
    ReplaceAllExactShrinking(text, u" #~2~#", u"#~2~#");
    ReplaceAllExactShrinking(text, u"#~2~# ", u"#~2~#");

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

    std::size_t taken = 0;
    for (const TokenHit &hit : hits)
        taken += hit.taken ? 1 : 0;
    const std::size_t front = edges.atStart ? std::size_t(indent) : 0;
    out.clear();
    out.reserve(front + text.size() + taken * (1 + tail.size()));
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
}

} // namespace engine

// The two numbers come from lists of 0 to 10; anything else is brought into
// that range rather than trusted.
std::u16string FormatParagraphs(std::u16string_view input, int blankLines, int indent)
{
    std::u16string text(input);
    std::u16string out;
    engine::FormatParagraphsPiece(text, std::clamp(blankLines, 0, 10), std::clamp(indent, 0, 10),
                                  engine::kWholeText, out);
    return out;
}
