/*
 * Maps a code point to its simple upper, lower or folded form: ASCII by arithmetic, anything else
 * by a binary search of the generated range tables, where a code point that no run covers maps to
 * itself.
 */
#include "engine/CaseTable.h"

#include <algorithm>
#include <span>

namespace casefold::table
{
namespace
{

#include "engine/CaseTable.inc"

char32_t Map(std::span<const Range> ranges, char32_t c)
{
    // The last range that starts at or before c.
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t v, const Range &r) { return v < r.first; });
    if (after == ranges.begin())
        return c;
    const Range &r = *(after - 1);
    const char32_t offset = c - r.first;
    // A run with first 0x100, stride 2 and count 3 covers 0x100, 0x102 and 0x104: 0x101 is off the
    // stride, 0x106 gives 6 / 2 = 3, past the count, so both stay.
    if (offset % r.stride != 0 || offset / r.stride >= r.count)
        return c;
    // The delta is signed, so the sum is taken as int32 to let a run map downward.
    return char32_t(std::int32_t(c) + r.delta);
}

} // namespace

char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return c >= U'a' && c <= U'z' ? c - 0x20 : c;
    return Map(kUpper, c);
}

char32_t Lower(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    return Map(kLower, c);
}

char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    return Map(kFold, c);
}

} // namespace casefold::table
