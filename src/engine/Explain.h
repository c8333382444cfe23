// `cleanse --explain`: the cleansed text with a tag at each line break that
// the reflow kept or joined, naming the rule that decided it. Not part of the
// engine's interface.
#pragma once

#include "BreakReasons.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The tags begin with this character, "⏎", and hold no line break; taking
// every "⏎[...]" out of the explained text gives the plain result.
inline constexpr char16_t kTagMark = u'\u23CE';

// Appends result to out with a tag at the place of each line break of before
// (the text the reflow got) that record (the scan's, from the last break to
// the first) notes: in front of the CR LF that stayed, or of the space or
// the next unit where the lines were joined.
void AppendExplained(std::u16string_view before, std::u16string_view result,
                     const std::vector<PlacedDecision> &record, std::u16string &out);

} // namespace engine
