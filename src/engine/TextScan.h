// Internal helpers of the engine: fast unit scans, the exact or case-blind
// matcher, the stages that compact a text in place, and the exact replace-all
// that reads the "CRLF" names. Not part of the engine's interface.
#pragma once

#include "engine/BreakReasons.h"
#include "engine/ReflowTokens.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine
{

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;
constexpr std::size_t npos = std::size_t(-1);

// Index of the first unit c in s[from, n), or n.
inline std::size_t FindUnit(const char16_t *s, std::size_t n, std::size_t from, char16_t c)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted));
        if (mask != 0)
            return i + std::size_t(__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (s[i] == c)
            return i;
    return n;
}

// Index of the first i in [from, n - 1) with s[i] == a and s[i + 1] == b, or n.
inline std::size_t FindPair(const char16_t *s, std::size_t n, std::size_t from, char16_t a,
                            char16_t b)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(a));
    const __m128i second = _mm_set1_epi16(short(b));
    for (; i + 9 <= n; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        const int mask = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(v0, first), _mm_cmpeq_epi16(v1, second)));
        if (mask != 0)
            return i + std::size_t(__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i + 1 < n; ++i)
        if (s[i] == a && s[i + 1] == b)
            return i;
    return n;
}

// Moves count units; the two ranges may overlap. The stages move a line at a
// time, mostly: short moves are done inline, eight units at a time in the
// direction that never overwrites a unit before it is read.
inline void MoveUnits(char16_t *to, const char16_t *from, std::size_t count)
{
    if (count == 0 || to == from)
        return;
#if defined(__SSE2__)
    if (count >= 8 && count <= 128) {
        using V = __m128i;
        if (to < from) {
            const V tail = _mm_loadu_si128(reinterpret_cast<const V *>(from + count - 8));
            for (std::size_t k = 0; k + 8 <= count; k += 8)
                _mm_storeu_si128(reinterpret_cast<V *>(to + k),
                                 _mm_loadu_si128(reinterpret_cast<const V *>(from + k)));
            _mm_storeu_si128(reinterpret_cast<V *>(to + count - 8), tail);
        } else {
            const V head = _mm_loadu_si128(reinterpret_cast<const V *>(from));
            for (std::size_t k = count; k >= 8; k -= 8)
                _mm_storeu_si128(reinterpret_cast<V *>(to + k - 8),
                                 _mm_loadu_si128(reinterpret_cast<const V *>(from + k - 8)));
            _mm_storeu_si128(reinterpret_cast<V *>(to), head);
        }
        return;
    }
#endif
    std::memmove(to, from, count * sizeof(char16_t));
}

// The stages below compact a text in place as they scan it: each copies the
// units it keeps to an earlier place (dst <= src) in the same pass, sixteen at
// a time while no unit of interest is among them. (With dst == src nothing is
// copied.)

#if defined(__SSE2__)
inline __m128i Load8(const char16_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline void Store8(char16_t *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

// One bit a unit for sixteen units, from the lane masks of two blocks of eight.
inline unsigned Bits16(__m128i low, __m128i high)
{
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
#endif

// FindUnit for a unit that is rare in text (the "#" of tokens), thirty-two
// units a step.
inline std::size_t FindRareUnit(const char16_t *s, std::size_t n, std::size_t from, char16_t c)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i + 32 <= n; i += 32) {
        const __m128i m0 = _mm_cmpeq_epi16(Load8(s + i), wanted);
        const __m128i m1 = _mm_cmpeq_epi16(Load8(s + i + 8), wanted);
        const __m128i m2 = _mm_cmpeq_epi16(Load8(s + i + 16), wanted);
        const __m128i m3 = _mm_cmpeq_epi16(Load8(s + i + 24), wanted);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) != 0) {
            const unsigned low = Bits16(m0, m1);
            return i +
                   std::size_t(low != 0 ? __builtin_ctz(low) : 16 + __builtin_ctz(Bits16(m2, m3)));
        }
    }
#endif
    return FindUnit(s, n, i, c);
}

// The stages call these once a line: always inlined, so that their constants
// stay in registers.

// The units before the one found in a block of sixteen: the whole block when
// it lands at least sixteen units away from where it came from (it then cannot
// overwrite the unit found; in another buffer, it never does), else one by one.
[[gnu::always_inline]] inline void CopyUnits(char16_t *dst, const char16_t *src, std::size_t count)
{
    if (dst == src)
        return;
#if defined(__SSE2__)
    const auto from = reinterpret_cast<std::uintptr_t>(src);
    const auto to = reinterpret_cast<std::uintptr_t>(dst);
    if (from >= to + 32 || to >= from + 32) {
        Store8(dst, Load8(src));
        Store8(dst + 8, Load8(src + 8));
        return;
    }
#endif
    for (std::size_t k = 0; k < count; ++k)
        dst[k] = src[k];
}

// Copies src[0, e) to dst[0, e), e the index of the first unit where there is
// an event, or n: blockEvents(v, p) gives the lane mask of the events among the
// eight units v read at p (it may read Lookahead units more), isEvent(i) tells
// it of one unit.
template <std::size_t Lookahead, typename BlockEvents, typename IsEvent>
[[gnu::always_inline]] inline std::size_t CopyUntil(char16_t *dst, const char16_t *src,
                                                    std::size_t n, BlockEvents blockEvents,
                                                    IsEvent isEvent)
{
    std::size_t i = 0;
    const bool move = dst != src;
#if defined(__SSE2__)
    for (; i + 16 + Lookahead <= n; i += 16) {
        const __m128i a = Load8(src + i);
        const __m128i b = Load8(src + i + 8);
        const unsigned hits = Bits16(blockEvents(a, src + i), blockEvents(b, src + i + 8));
        if (hits != 0) {
            const std::size_t at = std::size_t(__builtin_ctz(hits));
            CopyUnits(dst + i, src + i, at);
            return i + at;
        }
        if (move) {
            Store8(dst + i, a);
            Store8(dst + i + 8, b);
        }
    }
#else
    (void)blockEvents;
#endif
    for (; i < n && !isEvent(i); ++i)
        if (move)
            dst[i] = src[i];
    return i;
}

// CopyUntil the first unit c.
[[gnu::always_inline]] inline std::size_t CopyToUnit(char16_t *dst, const char16_t *src,
                                                     std::size_t n, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    const auto blockEvents = [wanted](__m128i v, const char16_t *) {
        return _mm_cmpeq_epi16(v, wanted);
    };
#else
    const auto blockEvents = nullptr;
#endif
    return CopyUntil<0>(dst, src, n, blockEvents, [src, c](std::size_t i) { return src[i] == c; });
}

// CopyUntil a space that a CR or (when DoubleSpaces) another space follows, an
// LF that a space follows, or a "#": every place where a space may stand
// beside a line break (CR LF), every run of spaces to collapse, every possible
// token. A few more (a space before a lone CR, a space after a lone LF) are
// found too and left as they are by the caller. The test reads one unit ahead,
// so a block costs few operations.
template <bool DoubleSpaces>
[[gnu::always_inline]] inline std::size_t CopyToSpaceEvent(char16_t *dst, const char16_t *src,
                                                           std::size_t n)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(short(u' '));
    const __m128i cr = _mm_set1_epi16(short(CR));
    const __m128i lf = _mm_set1_epi16(short(LF));
    const __m128i hash = _mm_set1_epi16(short(u'#'));
    const auto blockEvents = [=](__m128i v, const char16_t *at) {
        const __m128i next = Load8(at + 1);
        const __m128i nextSpace = _mm_cmpeq_epi16(next, space);
        __m128i spaceEnds = _mm_cmpeq_epi16(next, cr);
        if constexpr (DoubleSpaces)
            spaceEnds = _mm_or_si128(spaceEnds, nextSpace);
        const __m128i found = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(v, space), spaceEnds),
                                           _mm_and_si128(_mm_cmpeq_epi16(v, lf), nextSpace));
        return _mm_or_si128(found, _mm_cmpeq_epi16(v, hash));
    };
#else
    const auto blockEvents = nullptr;
#endif
    return CopyUntil<1>(dst, src, n, blockEvents, [src, n](std::size_t i) {
        const char16_t c = src[i];
        const char16_t next = i + 1 < n ? src[i + 1] : 0;
        return c == u'#' || (c == u' ' && (next == CR || (DoubleSpaces && next == u' '))) ||
               (c == LF && next == u' ');
    });
}

// Index of the last unit c in s[0, end), or npos; s[c + 1, end) is moved by
// shift units towards the end on the way.
[[gnu::always_inline]] inline std::size_t CopyBackToUnit(char16_t *s, std::size_t end,
                                                         std::size_t shift, char16_t c)
{
    std::size_t i = end;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i >= 16; i -= 16) {
        const __m128i a = Load8(s + i - 16);
        const __m128i b = Load8(s + i - 8);
        const unsigned hits = Bits16(_mm_cmpeq_epi16(a, wanted), _mm_cmpeq_epi16(b, wanted));
        if (hits != 0) {
            const std::size_t at = i - 16 + std::size_t(31 - __builtin_clz(hits));
            if (shift >= 16) {
                // The units up to the one found land above it, where the
                // caller writes over them later.
                Store8(s + i - 8 + shift, b);
                Store8(s + i - 16 + shift, a);
            } else if (shift != 0) {
                for (std::size_t k = i; k-- > at + 1;)
                    s[k + shift] = s[k];
            }
            return at;
        }
        if (shift != 0) {
            Store8(s + i - 8 + shift, b);
            Store8(s + i - 16 + shift, a);
        }
    }
#endif
    while (i > 0) {
        --i;
        if (s[i] == c)
            return i;
        s[i + shift] = s[i];
    }
    return npos;
}

// Finds occurrences of one text, exactly or case-blind, taking them from the
// left without overlap, in time linear in the length searched.
class Matcher
{
  public:
    Matcher(std::u16string_view needle, bool caseSensitive);

    std::size_t size() const { return needle_.size(); }

    // Appends the starts of the occurrences that start in [first, last] and
    // not before nextAllowed, taken from the left without overlap; moves
    // nextAllowed past each one taken. Positions before scanned have been
    // searched already and are skipped.
    void FindAll(std::u16string_view text, std::size_t first, std::size_t last,
                 std::size_t &nextAllowed, std::size_t &scanned,
                 std::vector<std::size_t> &out) const;

  private:
    char16_t Key(char16_t u) const;

    std::u16string needle_;
    std::u16string keys_;
    std::vector<std::size_t> fail_;
    const char16_t *fold_ = nullptr; // null when letter case counts
    bool verify_ = false;            // keys alone do not decide a match
};

// Replaces every occurrence of sought (exact), from the left without overlap,
// without looking again at what was put in.
std::u16string ReplaceAllExact(std::u16string_view text, std::u16string_view sought,
                               std::u16string_view with);

struct TokenHit {
    std::size_t pos;
    int kind;
    bool taken;
};

// Every place where a token is written, overlapping ones included (two tokens
// can share a "#" at distance 4).
void FindTokens(std::u16string_view text, std::vector<TokenHit> &hits);

// Decides which tokens the successive replace-all passes (one per kind, in
// the given order) turn into text: a pass takes its kind's tokens from the
// left unless one overlaps a token already taken. The replacements hold no
// "#", so no pass creates a token.
void ResolveTokens(std::vector<TokenHit> &hits, const int (&order)[5]);

inline bool IsSentenceEnd(char16_t c)
{
    return c == u'.' || c == u'?' || c == u':' || c == u'!' || c == u'*' || c == u'\'' || c == u'"';
}

// The end of a sentence proper: a typist may put a wide space after it.
inline bool IsFullStop(char16_t c)
{
    return c == u'.' || c == u'?' || c == u'!';
}

// Where a piece cut from a longer text stands in it. The rules that reach the
// ends of the text (the trims at its start and end, the joins that look two
// units ahead) ask this instead of the piece's own ends. A piece that does not
// end the text must be followed by units that no stage changes (no space, no
// CR): `following` holds the first two of them.
struct PieceEdges {
    bool atStart = true;
    bool atEnd = true;
    std::u16string_view following;
};
inline constexpr PieceEdges kWholeText{};

// Cleanse stage 2 (when collapseSpaces) and stages 3 to 7: runs of spaces,
// leading line breaks and spaces, spaces at line edges, trailing line breaks
// and spaces. Returns whether the text holds a "#" (a possible token). gaps:
// when given, the place in the result of each run of three or more spaces
// that stood inside a line is added.
bool TidySpaces(std::u16string &text, bool collapseSpaces, const PieceEdges &edges,
                std::vector<std::size_t> *gaps = nullptr);

// Line breaks (CR LF) that the join scan keeps or joins besides its own rules
// (Keep Blank Lines, and the mail options' decisions), and what else it does.
struct JoinRules {
    // Neither line break around an empty line is joined.
    bool keepBlankLines = false;
    // Decisions for line breaks of the text as the scan is given it, in order
    // of their places: a break decided to stay stays, and one decided to join
    // is joined even after a sentence end (the scan's other rules still keep
    // it: the text's first unit and last two, a quoted line).
    const std::vector<PlacedDecision> *decisions = nullptr;
    // When given, what the scan did at each line break, from the last.
    std::vector<BreakNote> *record = nullptr;
    // Cleanse stage 10 in the same pass: one space goes on each side of every
    // line break of the result. Only for a text that TidySpaces left as it is
    // and that holds no "#" (its only tokens are those the reflow makes).
    bool trimSpacesAtBreaks = false;
};

// The backward join scan, in place: the result is text[start, end), start
// returned. With tokens, paragraph ends are first turned into tokens as
// ReflowText does, and the places of the tokens made are added to it.
// `following`: the units after the text, empty at the end of the text.
std::size_t JoinWrappedLinesAtEnd(std::u16string &text, std::vector<std::size_t> *tokens,
                                  std::u16string_view following, const JoinRules &rules = {});

// ReflowText in place, the result in text[start, end), start returned. When
// the text holds no "#", the only tokens are those the reflow makes itself.
std::size_t ReflowAtEnd(std::u16string &text, bool mayHoldTokens, std::u16string_view following,
                        const JoinRules &rules = {});

// Cleanse stage 1: deletes every occurrence of one text, exactly or case-blind,
// taken from the left without overlap, from a text that may arrive in parts.
// (Quote Markers Only deletes them at the start of lines: QuoteScan.)
class Remover
{
  public:
    Remover(std::u16string_view sought, bool caseSensitive);

    // Appends input[0, taken) without its occurrences to out and returns taken:
    // the whole input when final, else as much as no later unit can change (an
    // occurrence cut off by the end of input is left for the next call, which
    // gets the rest of input followed by what came next).
    std::size_t Remove(std::u16string_view input, bool final, std::u16string &out);

  private:
    std::u16string sought_;
    bool single_; // one unit sought exactly: a plain unit search
    Matcher matcher_;
    std::vector<std::size_t> starts_;
};

} // namespace engine
