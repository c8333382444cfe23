#include "engine/CaseFold.h"

#include <array>
#include <memory>

#ifdef TIDEWELL_HAVE_ICU
#include <unicode/uchar.h>
#else
#include "engine/CaseTable.h"
#endif

namespace casefold
{
using unicode::CodePoint;
using unicode::CodePointAt;
using unicode::IsSurrogate;

namespace
{

// A mapping that would move a code point in or out of the BMP would change the
// text's length, so such a code point keeps its own form.
char32_t SameWidth(char32_t original, char32_t mapped)
{
    if (IsSurrogate(original))
        return original;
    const bool wasBmp = original < 0x10000;
    const bool isBmp = mapped < 0x10000;
    return wasBmp == isBmp ? mapped : original;
}

// ICU where the build has it; elsewhere the table generated from it.
#ifdef TIDEWELL_HAVE_ICU
char32_t SimpleUpper(char32_t c)
{
    return char32_t(u_toupper(UChar32(c)));
}
char32_t SimpleLower(char32_t c)
{
    return char32_t(u_tolower(UChar32(c)));
}
char32_t SimpleFold(char32_t c)
{
    return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
}
#else
char32_t SimpleUpper(char32_t c)
{
    return table::Upper(c);
}
char32_t SimpleLower(char32_t c)
{
    return table::Lower(c);
}
char32_t SimpleFold(char32_t c)
{
    return table::Fold(c);
}
#endif

struct Tables {
    std::array<char16_t, 0x10000> fold{};
    std::array<bool, 0x10000> unique{};

    Tables()
    {
        std::array<unsigned char, 0x10000> preimages{};
        for (char32_t u = 0; u < 0x10000; ++u) {
            fold[u] = char16_t(Fold(u));
            if (preimages[fold[u]] < 2)
                ++preimages[fold[u]];
        }
        for (char32_t u = 0; u < 0x10000; ++u)
            unique[u] = !IsSurrogate(u) && fold[u] == u && preimages[u] == 1;
    }
};

const Tables &GetTables()
{
    static const auto tables = std::make_unique<Tables>();
    return *tables;
}

} // namespace

char32_t Upper(char32_t c)
{
    return SameWidth(c, SimpleUpper(c));
}
char32_t Lower(char32_t c)
{
    return SameWidth(c, SimpleLower(c));
}
char32_t Fold(char32_t c)
{
    return SameWidth(c, SimpleFold(c));
}

bool CaseBlindEqual(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    // Folding keeps every code point's length, so equal folded texts have
    // their code points at the same places.
    for (std::size_t i = 0; i < a.size();) {
        const CodePoint x = CodePointAt(a, i);
        const CodePoint y = CodePointAt(b, i);
        if (x.length != y.length)
            return false;
        if (x.value != y.value && Fold(x.value) != Fold(y.value))
            return false;
        i += x.length;
    }
    return true;
}

const char16_t *BmpFoldTable()
{
    return GetTables().fold.data();
}

bool IsFoldUnique(char16_t u)
{
    // Every simple case folding that ends in ASCII ends in a letter, so ASCII
    // other than letters (">", the usual removal) needs no tables.
    const char16_t lower = u | 0x20;
    if (u < 0x80 && !(lower >= u'a' && lower <= u'z'))
        return true;
    return GetTables().unique[u];
}

} // namespace casefold
