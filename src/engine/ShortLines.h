// Keep Short Lines: which line breaks the reflow may join, judged from the text
// itself (the rule and its reasons: docs/smart-cleansing.md). Not part of the
// engine's interface.
//
// Both halves walk the text's line breaks (CR LF) the same way: the wrap width
// is taken from the whole text as stages 1 to 7 leave it, and the breaks are
// then decided on the text the reflow gets. Either may be given the text in
// pieces, each one ending inside a line whose first word ended in it (or at the
// end of the text), so that every line break is seen with the whole first word
// of the line after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

// The widths a text may have been wrapped at, in units. Narrower text is not
// taken for wrapped mail; lines longer than the widest are left out of the
// count.
inline constexpr std::size_t kNarrowestWrap = 60;
inline constexpr std::size_t kWidestWrap = 1000;
// The text shows no wrap width: every line break stays.
inline constexpr std::size_t kNoWrapWidth = std::size_t(-1);

// What one piece hands the next: the line that runs on across the cut, and
// whether a block kept as it is (a signature, a patch) is open.
struct LineState {
    std::size_t lineLength = 0; // units of the line before the cut
    bool lineOpensBlock = false;
    bool inKeptBlock = false;
};

// The text's wrap width, from the widths (kNarrowestWrap to kWidestWrap) at
// which a wrapper filling each line as far as it goes would have made the
// text's open line breaks: the narrowest width of the peak where the most of
// them agree, as far down as at least half as many still do.
class WrapSurvey
{
  public:
    WrapSurvey();

    // The next piece of the text as stages 1 to 7 leave it.
    void Take(std::u16string_view piece);
    // One open line break, found by a walk of one's own.
    void TakeOpenBreak(std::size_t length, std::size_t nextWord);
    // The width, or kNoWrapWidth: no open line break could have been made by
    // such a wrapper, or more than one could and no two agree on a width.
    std::size_t Width() const;

  private:
    LineState state_;
    // Breaks that begin and end being explained at each width: the number of
    // breaks a width explains is the sum up to it.
    std::vector<std::int64_t> changes_;
    std::size_t explained_ = 0; // breaks explained at some width
};

// Sets stays to one mark for each unit of piece, the text the reflow gets (or
// a piece of it), true at the CRs of the line breaks that Keep Short Lines
// keeps.
void FindStayingBreaks(std::u16string_view piece, std::size_t width, LineState &state,
                       std::vector<bool> &stays);

// Both halves in one walk, for a whole text that the reflow gets as it was
// surveyed (no replacement between): the width, then the breaks that stay.
void FindStayingBreaksOfWhole(std::u16string_view text, std::vector<bool> &stays);

} // namespace engine
