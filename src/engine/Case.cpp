#include "engine/Engine.h"

#include "engine/CaseFold.h"
#include "engine/Pieces.h"
#include "engine/TextScan.h"
#include "engine/Unicode.h"

#include <algorithm>

namespace engine
{
namespace
{

inline char32_t UpperOf(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? c - 32 : c;
    return casefold::Upper(c);
}

inline char32_t LowerOf(char32_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? c + 32 : c;
    return casefold::Lower(c);
}

// Writes the mapped code point over the one it came from (same length).
inline void Put(char16_t *at, unicode::CodePoint cp, char32_t mapped)
{
    if (cp.length == 1) {
        at[0] = char16_t(mapped);
    } else {
        at[0] = unicode::HighSurrogateOf(mapped);
        at[1] = unicode::LowSurrogateOf(mapped);
    }
}

template <typename Decide> void MapText(std::u16string &text, Decide decide)
{
    char16_t *s = text.data();
    for (std::size_t i = 0; i < text.size();) {
        const unicode::CodePoint cp = unicode::CodePointAt(text, i);
        Put(s + i, cp, decide(cp.value));
        i += cp.length;
    }
}

// Index of the first place in s[from, to) where a word fix may begin, or to:
// a space followed by "i" and a space or an apostrophe, or by "mr" (near the
// end, a space followed by "i" or "m"). Units up to s[to + 1] may be read.
std::size_t FindWordFix(const char16_t *s, std::size_t n, std::size_t from, std::size_t to)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(short(u' '));
    const __m128i lowerI = _mm_set1_epi16(short(u'i'));
    const __m128i lowerM = _mm_set1_epi16(short(u'm'));
    const __m128i lowerR = _mm_set1_epi16(short(u'r'));
    const __m128i apostrophe = _mm_set1_epi16(short(u'\''));
    const auto found = [&](const char16_t *at) {
        const __m128i v1 = Load8(at + 1);
        const __m128i v2 = Load8(at + 2);
        const __m128i loneI = _mm_and_si128(
            _mm_cmpeq_epi16(v1, lowerI),
            _mm_or_si128(_mm_cmpeq_epi16(v2, space), _mm_cmpeq_epi16(v2, apostrophe)));
        const __m128i title =
            _mm_and_si128(_mm_cmpeq_epi16(v1, lowerM), _mm_cmpeq_epi16(v2, lowerR));
        return _mm_and_si128(_mm_cmpeq_epi16(Load8(at), space), _mm_or_si128(loneI, title));
    };
    for (; i + 16 <= to && i + 18 <= n; i += 16) {
        const unsigned hits = Bits16(found(s + i), found(s + i + 8));
        if (hits != 0)
            return i + std::size_t(__builtin_ctz(hits));
    }
#endif
    for (; i < to && i + 1 < n; ++i)
        if (s[i] == u' ' && (s[i + 1] == u'i' || s[i + 1] == u'm'))
            return i;
    return to;
}

bool IsWordSeparator(char32_t c)
{
    return c == 32 || c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 0;
}

// The four word fixes (" i ", " i'", " mr.", " mrs."), each one left-to-right
// pass in that order, for those that begin in s[from, to) (units up to
// s[to + 3] converted). They touch different letters and none creates or
// spoils another's occurrence, so they are done in one scan; only " i " can
// overlap itself (" i i " shares its middle space), and there the leftmost
// wins: loneIEnd is the end of the last one fixed.
void FixWords(char16_t *s, std::size_t n, std::size_t from, std::size_t to, std::size_t &loneIEnd)
{
    for (std::size_t i = FindWordFix(s, n, from, to); i < to && i + 2 < n;
         i = FindWordFix(s, n, i + 1, to)) {
        if (s[i + 1] == u'i') {
            if (s[i + 2] == u' ' && i >= loneIEnd) {
                s[i + 1] = u'I';
                loneIEnd = i + 3;
            } else if (s[i + 2] == u'\'') {
                s[i + 1] = u'I';
            }
        } else if (s[i + 1] == u'm' && i + 3 < n && s[i + 2] == u'r') {
            // A title directly before a line break is fixed like any other
            // and keeps its line break (" mr.\r\n" gives " Mr.\r\n").
            if (s[i + 3] == u'.' || (s[i + 3] == u's' && i + 4 < n && s[i + 4] == u'.'))
                s[i + 1] = u'M';
        }
    }
}

// Sentence case of s[i, end), code point by code point, from and into the
// state `capitalise`: a period or LF starts a sentence, whose first unit
// other than a space is upper-cased; everything else is lowered. Returns
// where it stopped: end, or one unit past it when a pair spans end.
std::size_t SentenceCaseUnits(char16_t *s, std::size_t n, std::size_t i, std::size_t end,
                              bool &capitalise)
{
    const std::u16string_view text(s, n);
    while (i < end) {
        const unicode::CodePoint cp = unicode::CodePointAt(text, i);
        const char32_t c = cp.value;
        if (c == u'.' || c == LF)
            capitalise = true;
        const bool upper = capitalise && c != u' ' && c != LF;
        Put(s + i, cp, upper ? UpperOf(c) : LowerOf(c));
        if (c != u'.' && c != LF && c != u' ')
            capitalise = false;
        i += cp.length;
    }
    return i;
}

#if defined(__SSE2__)
// SentenceCaseUnits on the sixteen units at s, none of them a surrogate
// (false, nothing done, when one is). Every unit is lowered at once; then the
// units that start a sentence are found with bit masks: the first unit that
// is not a space after a period or LF, the run of spaces between them carried
// through by an addition. The spaces met are added to `spaces`.
inline bool SentenceCaseBlock(char16_t *s, bool &capitalise, __m128i &spaces)
{
    const __m128i a = Load8(s);
    const __m128i b = Load8(s + 8);
    const __m128i zero = _mm_setzero_si128();
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i period = _mm_set1_epi16(short(u'.'));
    const __m128i lf = _mm_set1_epi16(short(LF));
    const __m128i space = _mm_set1_epi16(short(u' '));
    const __m128i sentenceA = _mm_or_si128(_mm_cmpeq_epi16(a, period), _mm_cmpeq_epi16(a, lf));
    const __m128i sentenceB = _mm_or_si128(_mm_cmpeq_epi16(b, period), _mm_cmpeq_epi16(b, lf));
    const __m128i spaceA = _mm_cmpeq_epi16(a, space);
    const __m128i spaceB = _mm_cmpeq_epi16(b, space);
    spaces = _mm_or_si128(spaces, _mm_or_si128(spaceA, spaceB));

    // Capitals: "A" to "Z" moved to the bottom of the signed range.
    const __m128i toBottom = _mm_set1_epi16(short(0x8000 - u'A'));
    const __m128i aboveZ = _mm_set1_epi16(short(0x8000 + 26));
    const __m128i toLower = _mm_set1_epi16(32);
    const auto lower = [&](__m128i v) {
        const __m128i capital = _mm_cmplt_epi16(_mm_add_epi16(v, toBottom), aboveZ);
        return _mm_add_epi16(v, _mm_and_si128(capital, toLower));
    };
    // Outside a sentence start, ASCII without periods and LFs is only
    // lowered: most blocks.
    const bool ascii =
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), notAscii), zero)) ==
        0xFFFF;
    if (ascii && !capitalise && _mm_movemask_epi8(_mm_or_si128(sentenceA, sentenceB)) == 0) {
        Store8(s, lower(a));
        Store8(s + 8, lower(b));
        return true;
    }

    const unsigned wide = ascii ? 0
                                : ~Bits16(_mm_cmpeq_epi16(_mm_and_si128(a, notAscii), zero),
                                          _mm_cmpeq_epi16(_mm_and_si128(b, notAscii), zero)) &
                                      0xFFFF;
    if (wide != 0) {
        const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
        const __m128i surrogate = _mm_set1_epi16(short(0xD800));
        if (Bits16(_mm_cmpeq_epi16(_mm_and_si128(a, surrogateBits), surrogate),
                   _mm_cmpeq_epi16(_mm_and_si128(b, surrogateBits), surrogate)) != 0)
            return false;
    }
    const unsigned sentence = Bits16(sentenceA, sentenceB);
    const unsigned spaceBits = Bits16(spaceA, spaceB);
    Store8(s, lower(a));
    Store8(s + 8, lower(b));

    // A sentence starts after each period or LF, and at the block's start
    // when one is under way; it goes on through spaces.
    const unsigned starts = (sentence << 1) | unsigned(capitalise);
    const unsigned upper =
        ((starts & ~spaceBits) | ((spaceBits + (starts & spaceBits)) & ~spaceBits)) & 0xFFFF;
    const unsigned notSpaces = ~spaceBits & 0xFFFF;
    if (notSpaces != 0)
        capitalise = ((sentence >> (31 - __builtin_clz(notSpaces))) & 1) != 0;
    for (unsigned m = upper & ~wide; m != 0; m &= m - 1) {
        char16_t &u = s[__builtin_ctz(m)];
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - 32);
    }
    for (unsigned m = wide; m != 0; m &= m - 1) {
        const unsigned k = unsigned(__builtin_ctz(m));
        s[k] = char16_t((upper >> k) & 1 ? casefold::Upper(s[k]) : casefold::Lower(s[k]));
    }
    return true;
}
#endif

// Units converted before the word fixes are sought in them, so that they are
// sought while still in the cache.
constexpr std::size_t kCaseChunk = 4096;

// Sentence case over a text that may be converted a part at a time.
struct SentenceCase {
    bool capitalise = false;
    std::size_t converted = 0; // units converted
    std::size_t fixed = 0;     // word fixes sought before this
    std::size_t loneIEnd = 0;
    bool spaced = true; // s[fixed, converted) may hold a space, where fixes begin
};

// Converts s[state.converted, n), which ends the text when last (else a pair
// must not span n), and the word fixes as far as the units they read are
// converted: all of them when last.
void ConvertSentences(char16_t *s, std::size_t n, SentenceCase &state, bool last)
{
    std::size_t i = state.converted;
    if (i == 0 && n != 0) {
        const unicode::CodePoint first = unicode::CodePointAt(std::u16string_view(s, n), 0);
        Put(s, first, UpperOf(first.value));
        i = first.length;
    }
    while (i < n) {
        const std::size_t end = std::min(n, i + kCaseChunk);
        bool spaced = false;
#if defined(__SSE2__)
        __m128i spaces = _mm_setzero_si128();
        while (i + 16 <= end) {
            if (SentenceCaseBlock(s + i, state.capitalise, spaces)) {
                i += 16;
            } else {
                i = SentenceCaseUnits(s, n, i, i + 16, state.capitalise);
                spaced = true;
            }
        }
        spaced = spaced || _mm_movemask_epi8(spaces) != 0;
#endif
        if (i < end) {
            i = SentenceCaseUnits(s, n, i, end, state.capitalise);
            spaced = true;
        }
        // A fix reads four units past its start; none begins where there is
        // no space.
        state.spaced = state.spaced || spaced;
        if (i >= state.fixed + 4) {
            if (state.spaced)
                FixWords(s, n, state.fixed, i - 4, state.loneIEnd);
            state.fixed = i - 4;
            state.spaced = spaced;
        }
    }
    state.converted = i;
    if (last)
        FixWords(s, n, state.fixed, n, state.loneIEnd);
}

} // namespace

// Works for any length of text: the position count has no limit here.
void ChangeCaseInPlace(std::u16string &text)
{
    SentenceCase state;
    ConvertSentences(text.data(), text.size(), state, true);
}

void ConvertCaseInPlace(std::u16string &text, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Proper:
        ChangeCaseInPlace(text);
        return;
    case CaseMode::ProperAllWords: {
        bool wordStart = true;
        MapText(text, [&wordStart](char32_t c) {
            const char32_t mapped = wordStart ? UpperOf(c) : LowerOf(c);
            wordStart = IsWordSeparator(c);
            return mapped;
        });
        return;
    }
    case CaseMode::Lower:
        MapText(text, LowerOf);
        return;
    case CaseMode::Upper:
        MapText(text, UpperOf);
        return;
    }
}

} // namespace engine

// The text is copied a part at a time and converted while the part is in the
// cache.
std::u16string ChangeCase(std::u16string_view input)
{
    std::u16string text;
    text.reserve(input.size());
    engine::SentenceCase state;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = std::min(input.size(), at + engine::kCaseChunk);
        if (end < input.size() && unicode::IsHighSurrogate(input[end - 1]))
            ++end;
        text.append(input.substr(at, end - at));
        engine::ConvertSentences(text.data(), text.size(), state, end == input.size());
        at = end;
    }
    return text;
}

std::u16string ConvertCase(std::u16string_view input, CaseMode mode)
{
    if (mode == CaseMode::Proper)
        return ChangeCase(input);
    std::u16string text(input);
    engine::ConvertCaseInPlace(text, mode);
    return text;
}
