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
    for (std::size_t i = FindUnit(s, n, 0, u' '); i + 2 < n; i = FindUnit(s, n, i + 1, u' ')) {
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
    for (std::size_t i = first.length; i < text.size();) {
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
