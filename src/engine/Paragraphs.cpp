#include "engine/Engine.h"

#include "engine/CutSearch.h"
#include "engine/PieceCuts.h"
#include "engine/Pieces.h"
#include "engine/TextScan.h"

#include <algorithm>

namespace engine
{
namespace
{

// Index of the first CR in s[from, n) that an LF follows and a token's
// punctuation precedes (from >= 1), or n.
std::size_t FindLineEnd(const char16_t *s, std::size_t n, std::size_t from)
{
    std::size_t c = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(short(CR));
    const __m128i lf = _mm_set1_epi16(short(LF));
    __m128i kinds[5];
    for (int k = 0; k < 5; ++k)
        kinds[k] = _mm_set1_epi16(short(kTokenKinds[k].punctuation));
    const auto found = [&](const char16_t *at) {
        const __m128i before = Load8(at - 1);
        __m128i punctuation = _mm_cmpeq_epi16(before, kinds[0]);
        for (int k = 1; k < 5; ++k)
            punctuation = _mm_or_si128(punctuation, _mm_cmpeq_epi16(before, kinds[k]));
        return _mm_and_si128(punctuation, _mm_and_si128(_mm_cmpeq_epi16(Load8(at), cr),
                                                        _mm_cmpeq_epi16(Load8(at + 1), lf)));
    };
    for (; c + 17 <= n; c += 16) {
        const unsigned hits = Bits16(found(s + c), found(s + c + 8));
        if (hits != 0)
            return c + std::size_t(__builtin_ctz(hits));
    }
#endif
    for (; c + 1 < n; ++c)
        if (s[c] == CR && s[c + 1] == LF && TokenKindOf(s[c - 1]) >= 0)
            return c;
    return n;
}

// A sentence end followed by one line break becomes its token. The five
// kinds cannot overlap and a token holds none of their characters, so one pass
// does the five passes' work. A token is two units longer than what it stands
// for: the text grows in place, from its end.
void ProtectLineEnds(std::u16string &text, std::vector<std::size_t> &ends)
{
    ends.clear();
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    for (std::size_t c = FindLineEnd(s, n, 1); c < n; c = FindLineEnd(s, n, c + 2))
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
        const int kind = TokenKindOf(t[c - 1]);
        write -= kTokenLength;
        WriteToken(t + write, kind);
        read = c - 1;
    }
}

// The two passes that take the space before, then the one after, each "#~2~#"
// of text[begin, n), as one pass that writes the result from `to` (<= begin)
// on. A space goes when a "#~2~#" follows it; else when one precedes it (the
// first pass, which only takes spaces, leaves such a token as it was). The
// units are read before the result is written over them. The tokens of the
// result are found on the way, at each "#" written.
void DropSpacesAtTokens(std::u16string &text, std::size_t begin, std::size_t to,
                        std::vector<TokenHit> &hits)
{
    hits.clear();
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t read = begin;
    std::size_t write = to;
    std::size_t periodEnd = npos; // where the last "#~2~#" read ends (its last "#")
    for (std::size_t p = FindRareUnit(s, n, begin, u'#'); p < n;
         p = FindRareUnit(s, n, p + 1, u'#')) {
        const bool ends = periodEnd == p;
        if (p + kTokenLength <= n && TokenKindAt(s + p) == kPeriodToken) {
            periodEnd = p + 4;
            if (p > read && s[p - 1] == u' ') {
                MoveUnits(s + write, s + read, p - 1 - read);
                write += p - 1 - read;
                read = p;
            }
        }
        MoveUnits(s + write, s + read, p - read);
        write += p - read;
        s[write] = u'#';
        if (write >= to + 4) {
            const int kind = TokenKindAt(s + write - 4);
            if (kind >= 0)
                hits.push_back({write - 4, kind, false});
        }
        ++write;
        read = p + 1;
        if (ends && read < n && s[read] == u' ')
            ++read;
    }
    MoveUnits(s + write, s + read, n - read);
    text.resize(write + n - read);
}

// Appends front spaces and text[from, end) to out, each taken token as its
// punctuation followed by tail.
void AppendExpanded(std::u16string_view text, std::size_t from, const std::vector<TokenHit> &hits,
                    std::u16string_view tail, std::size_t front, std::u16string &out)
{
    out.append(front, u' ');
    std::size_t read = from;
    for (const TokenHit &hit : hits) {
        if (!hit.taken)
            continue;
        out.append(text.substr(read, hit.pos - read));
        out.push_back(kTokenKinds[hit.kind].punctuation);
        out.append(tail);
        read = hit.pos + kTokenLength;
    }
    out.append(text.substr(read));
}

// Each taken token becomes its punctuation followed by tail, and front spaces
// go before the text, which starts at `from` (<= front). In place when the
// text grows into room it has (from the end) or shrinks (from the start); else
// into a new text of the right size.
void ExpandTokens(std::u16string &text, std::size_t from, const std::vector<TokenHit> &hits,
                  std::u16string_view tail, std::size_t front)
{
    std::size_t taken = 0;
    for (const TokenHit &hit : hits)
        taken += hit.taken ? 1 : 0;
    const std::size_t n = text.size();
    const std::size_t each = 1 + tail.size(); // in place of kTokenLength units
    const std::size_t size = n - from + front + taken * each - taken * kTokenLength;
    if (each <= kTokenLength && from == front) {
        char16_t *s = text.data();
        std::size_t read = from;
        std::size_t write = from;
        for (const TokenHit &hit : hits) {
            if (!hit.taken)
                continue;
            MoveUnits(s + write, s + read, hit.pos - read);
            write += hit.pos - read;
            s[write++] = kTokenKinds[hit.kind].punctuation;
            std::copy(tail.begin(), tail.end(), s + write);
            write += tail.size();
            read = hit.pos + kTokenLength;
        }
        MoveUnits(s + write, s + read, n - read);
        std::fill(s, s + front, u' ');
        text.resize(size);
        return;
    }
    if (each < kTokenLength || size > text.capacity()) {
        std::u16string out;
        out.reserve(size);
        AppendExpanded(text, from, hits, tail, front, out);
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
    MoveUnits(s + front, s + from, read - from);
    std::fill(s, s + front, u' ');
}

// What a token becomes after its punctuation: the line breaks and the indent.
std::u16string TokenTail(int blankLines, int indent)
{
    std::u16string tail;
    for (int i = 0; i <= blankLines; ++i)
        tail += u"\r\n";
    tail.append(std::size_t(indent), u' ');
    return tail;
}

// Every stage but the tokens' expansion: the text is left in text[from, end),
// from returned, with the tokens that become text marked in hits. front: the
// indent that will go before it, which it is written after when the joins
// left room enough.
std::size_t PrepareParagraphs(std::u16string &text, const PieceEdges &edges, std::size_t front,
                              std::vector<TokenHit> &hits)
{
    TidySpaces(text, false, edges);
    std::vector<std::size_t> ends;
    ProtectLineEnds(text, ends);
    const std::size_t start = JoinWrappedLinesAtEnd(text, nullptr, edges.following);
    const std::size_t from = start >= front ? front : 0;
    DropSpacesAtTokens(text, start, from, hits);

    // The passes that turn tokens into text run period first, then question
    // mark, apostrophe, double quote, exclamation mark.
    static constexpr int kOrder[5] = {0, 1, 2, 3, 4};
    ResolveTokens(hits, kOrder);
    return from;
}

} // namespace

// The indent goes in front of the text's first paragraph only.
void FormatParagraphsPiece(std::u16string &text, int blankLines, int indent,
                           const PieceEdges &edges)
{
    const std::size_t front = edges.atStart ? std::size_t(indent) : 0;
    std::vector<TokenHit> hits;
    const std::size_t from = PrepareParagraphs(text, edges, front, hits);
    ExpandTokens(text, from, hits, TokenTail(blankLines, indent), front);
}

} // namespace engine

// Each piece goes through every stage while it is in the cache, and the text
// is read and written once. A stretch that offers no cut within a piece's
// length goes whole, with the rest of the text.
std::u16string engine::FormatParagraphsInPieces(std::u16string_view input, int blankLines,
                                                int indent, std::size_t pieceUnits)
{
    blankLines = std::clamp(blankLines, kParagraphMin, kParagraphMax);
    indent = std::clamp(indent, kParagraphMin, kParagraphMax);
    pieceUnits = std::max<std::size_t>(pieceUnits, 2);
    const std::size_t n = input.size();
    // Room for the growth of ordinary text, so that it happens in place.
    const auto room = [](std::size_t units) { return units + units / 8 + 16; };
    std::u16string out;
    std::u16string piece;
    std::u16string tail;
    std::vector<TokenHit> hits;
    PieceEdges edges;
    for (std::size_t at = 0;;) {
        std::size_t cut = n;
        if (n - at > pieceUnits + 2) {
            const std::size_t found =
                HighestCut(input, at + 2, at + pieceUnits, WholeTextCuts::Search{});
            if (found != npos)
                cut = found;
        }
        if (at == 0 && cut == n) {
            // One piece: the result is the piece.
            out.reserve(room(n));
            out.assign(input);
            FormatParagraphsPiece(out, blankLines, indent, edges);
            return out;
        }
        if (at == 0) {
            out.reserve(room(n));
            piece.reserve(room(pieceUnits));
            tail = TokenTail(blankLines, indent);
        }
        // The tokens are expanded straight into the result.
        piece.assign(input.substr(at, cut - at));
        edges.atEnd = cut == n;
        edges.following = edges.atEnd ? std::u16string_view() : input.substr(cut, 2);
        const std::size_t front = edges.atStart ? std::size_t(indent) : 0;
        const std::size_t from = PrepareParagraphs(piece, edges, front, hits);
        AppendExpanded(piece, from, hits, tail, front, out);
        if (cut == n)
            return out;
        edges.atStart = false;
        at = cut;
    }
}

// The two numbers come from lists of 0 to 10; anything else is brought into
// that range rather than trusted.
std::u16string FormatParagraphs(std::u16string_view input, int blankLines, int indent)
{
    return engine::FormatParagraphsInPieces(input, blankLines, indent,
                                            engine::kParagraphPieceUnits);
}
