#include "Engine.h"

#include "CaseFold.h"
#include "Pieces.h"
#include "TextScan.h"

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
inline void Put(char16_t *at, casefold::CodePoint cp, char32_t mapped)
{
    if (cp.length == 1) {
        at[0] = char16_t(mapped);
    } else {
        mapped -= 0x10000;
        at[0] = char16_t(0xD800 + (mapped >> 10));
        at[1] = char16_t(0xDC00 + (mapped & 0x3FF));
    }
}

template <typename Decide> void MapText(std::u16string &text, Decide decide)
{
    char16_t *s = text.data();
    for (std::size_t i = 0; i < text.size();) {
        const casefold::CodePoint cp = casefold::CodePointAt(text, i);
        Put(s + i, cp, decide(cp.value));
        i += cp.length;
    }
}

// Index of the first space followed by "i" or "m" in s[from, n), or n: where a
// word fix may begin.
std::size_t FindWordFix(const char16_t *s, std::size_t n, std::size_t from)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(short(u' '));
    const __m128i lowerI = _mm_set1_epi16(short(u'i'));
    const __m128i lowerM = _mm_set1_epi16(short(u'm'));
    for (; i + 9 <= n; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        const int mask = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(v0, space),
                          _mm_or_si128(_mm_cmpeq_epi16(v1, lowerI), _mm_cmpeq_epi16(v1, lowerM))));
        if (mask != 0)
            return i + std::size_t(__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i + 1 < n; ++i)
        if (s[i] == u' ' && (s[i + 1] == u'i' || s[i + 1] == u'm'))
            return i;
    return n;
}

// Lower case of eight units when all are ASCII other than the period and LF,
// after which sentence case changes nothing else: true when done.
inline bool LowerPlainAscii(char16_t *at)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i sentence = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'.'))),
                                          _mm_cmpeq_epi16(v, _mm_set1_epi16(short(LF))));
    if (_mm_movemask_epi8(_mm_andnot_si128(sentence, ascii)) != 0xFFFF)
        return false;
    const __m128i capital = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(short(u'A' - 1))),
                                          _mm_cmplt_epi16(v, _mm_set1_epi16(short(u'Z' + 1))));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at),
                     _mm_add_epi16(v, _mm_and_si128(capital, _mm_set1_epi16(32))));
    return true;
#else
    (void)at;
    return false;
#endif
}

bool IsWordSeparator(char32_t c)
{
    return c == 32 || c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 0;
}

// The four word fixes (" i ", " i'", " mr.", " mrs."), each one left-to-right
// pass in that order. They touch different letters and none creates or spoils
// another's occurrence, so they are done in one scan; only " i " can overlap
// itself (" i i " shares its middle space), and there the leftmost wins.
void FixWords(std::u16string &text)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t loneIEnd = 0; // end of the last " i " fixed
    for (std::size_t i = FindWordFix(s, n, 0); i + 2 < n; i = FindWordFix(s, n, i + 1)) {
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

} // namespace

// Works for any length of text: the position count has no limit here.
void ChangeCaseInPlace(std::u16string &text)
{
    if (text.empty())
        return;
    char16_t *s = text.data();
    const casefold::CodePoint first = casefold::CodePointAt(text, 0);
    Put(s, first, UpperOf(first.value));
    bool capitalise = false;
    const std::size_t n = text.size();
    for (std::size_t i = first.length; i < n;) {
        // Outside a sentence start, plain text is only lowered.
        if (!capitalise && i + 8 <= n && LowerPlainAscii(s + i)) {
            i += 8;
            continue;
        }
        const casefold::CodePoint cp = casefold::CodePointAt(text, i);
        const char32_t c = cp.value;
        if (c == u'.' || c == LF)
            capitalise = true;
        const bool upper = capitalise && c != u' ' && c != LF;
        Put(s + i, cp, upper ? UpperOf(c) : LowerOf(c));
        if (c != u'.' && c != LF && c != u' ')
            capitalise = false;
        i += cp.length;
    }
    FixWords(text);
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

std::u16string ChangeCase(std::u16string_view input)
{
    std::u16string text(input);
    engine::ChangeCaseInPlace(text);
    return text;
}

std::u16string ConvertCase(std::u16string_view input, CaseMode mode)
{
    std::u16string text(input);
    engine::ConvertCaseInPlace(text, mode);
    return text;
}
