// The simple (one-to-one) upper, lower and folded forms of every code point as
// a table of our own, for builds that have no ICU (Windows, with mingw). The
// table (CaseTable.inc) is generated from ICU by CaseTableGenerator.cpp, and a
// test compares it with ICU for every code point, so the two cannot drift.
#pragma once

#include <cstdint>

namespace casefold::table
{

// A run of code points that map by the same offset: first, first + stride, ...
// (count of them). A stride of 2 covers the alternating capitals and small
// letters of many Latin, Greek and Cyrillic blocks.
struct Range {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// ICU's u_toupper, u_tolower and u_foldCase (default folding), unchanged.
char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
char32_t Fold(char32_t c);

} // namespace casefold::table
