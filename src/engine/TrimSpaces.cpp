/*
 * Strips U+0020 spaces only from both ends; a text of spaces alone gives an empty view.
 */
#include "engine/Engine.h"

std::u16string_view TrimSpaces(std::u16string_view text)
{
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    const auto last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}
