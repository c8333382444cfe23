// `cleanse --explain`: the cleansed text with a tag at each line break that
// the reflow kept or joined, naming the rule that decided it. Not part of the
// engine's interface.
#pragma once

#include "engine/BreakReasons.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The tags begin with this character, "⏎", and hold no line break; taking
// every "⏎[...]" out of the explained text gives the plain result.
inline constexpr char16_t kTagMark = u'\u23CE';

// Appends result to out with a tag at the place of each line break that the
// scan noted (notes, from the last break to the first, their places in
// result): in front of the CR LF that stayed, or of the space or the unit
// where the lines were joined.
void AppendExplained(std::u16string_view result, const std::vector<BreakNote> &notes,
                     std::u16string &out);

// The explained text with every tag taken out: the plain result.
std::u16string WithoutTags(std::u16string_view explained);

} // namespace engine
