// Letter case for the engine and for anything that must agree with it exactly.
// Upper, lower and folded forms are ICU's simple one-to-one mappings per code
// point, so a conversion never changes the length of a text: a surrogate pair
// is one code point, a lone surrogate stands for itself, and a mapping that
// would change the number of 16-bit units keeps the original code point.
#pragma once

#include "engine/Unicode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace casefold
{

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
