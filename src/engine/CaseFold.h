// Letter case for the engine and for anything that must agree with it exactly.
// Upper, lower and folded forms are ICU's simple one-to-one mappings per code
// point, so a conversion never changes the length of a text: a surrogate pair
// is one code point, a lone surrogate stands for itself, and a mapping that
// would change the number of 16-bit units keeps the original code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace casefold
{

struct CodePoint {
    char32_t value;
    std::size_t length; // 1 or 2 units
};

inline bool IsHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}
inline bool IsSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

// The code point that starts at unit i, read as if the text ended at its end.
inline CodePoint CodePointAt(std::u16string_view text, std::size_t i)
{
    const char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        const char32_t c =
            0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
        return {c, 2};
    }
    return {u, 1};
}

inline void AppendCodePoint(std::u16string &out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
}

char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
char32_t Fold(char32_t c);

// Case-blind equality: both texts, each read on its own (a pair split by a
// text's ends counts as two lone surrogates), fold to the same units.
bool CaseBlindEqual(std::u16string_view a, std::u16string_view b);

// Folded form of every BMP unit (surrogates map to themselves).
const char16_t *BmpFoldTable();

// True when a BMP unit is case-blind equal to itself only: it folds to itself
// and no other unit folds to it. Such units can be sought exactly even in a
// case-blind search.
bool IsFoldUnique(char16_t u);

} // namespace casefold
