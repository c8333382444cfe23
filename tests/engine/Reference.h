// The engine written the slow, literal way: each stage exactly as the rules
// read, rescanning from the start after every change. The fast engine must
// give the same results; tests and the fuzz target compare the two.
#pragma once

#include "engine/Engine.h"

#include <string>
#include <string_view>

namespace reference
{

std::u16string CleanseText(std::u16string_view text, const CleanseOptions &options);
std::u16string CleanseTextWithin(std::u16string_view text, const CleanseOptions &options,
                                 std::size_t maxLength);
std::u16string ReflowText(std::u16string_view text);
std::u16string JoinWrappedLines(std::u16string_view text);
std::u16string ChangeCase(std::u16string_view text);
std::u16string ConvertCase(std::u16string_view text, CaseMode mode);
std::u16string FormatParagraphs(std::u16string_view text, int blankLines, int indent);

} // namespace reference
