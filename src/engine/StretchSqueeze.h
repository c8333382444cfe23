// Squeezing the text that waits for a cut, for TextFilter: what a cleanse (or
// the paragraph formatting, whose joins are those of Reflow) would shorten
// anyway is shortened, so that a text without cuts (megabytes of blank lines)
// is not held whole. Not part of the engine's interface.
#pragma once

#include "engine/QuoteLevels.h"
#include "engine/TextScan.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine
{

class StretchSqueeze
{
  public:
    struct Rules {
        // Reflow without Keep Blank Lines or Keep Short Lines, nor lines
        // counted or tagged: four line breaks give what more give.
        bool breaks = false;
        // Remove Double Spaces: a run of spaces alone gives what keptSpaces give.
        bool spaces = false;
        std::size_t keptSpaces = 2;
        // The paragraph formatting: a stretch that begins the text gives one
        // space and four line breaks.
        bool paragraphs = false;
    };
    explicit StretchSqueeze(const Rules &rules) : rules_(rules) {}

    // Whether the text has doubled since the last squeeze: each squeeze waits
    // for that, so that the squeezes cost little more than one look at each
    // unit.
    bool Due(std::size_t size, std::size_t pieceUnits) const
    {
        return size >= 2 * std::max(squeezedTo_, pieceUnits);
    }

    struct Result {
        std::size_t changed = npos; // the first place that changed, npos when none did
        bool fromTextStart = false; // the line breaks that begin the text went
    };
    // Squeezes text, which waits for a cut; atStart: it begins the text. The
    // quote levels of the lines that go, go with them.
    Result Squeeze(std::u16string &text, bool atStart, LevelQueue &levels);

    // A piece was cut off the text: the next squeeze looks at it all.
    void Restart()
    {
        squeezedTo_ = 0;
        from_ = 0;
        lines_ = 0;
    }

  private:
    Rules rules_;
    std::size_t squeezedTo_ = 0; // the text's size after the last squeeze
    std::size_t from_ = 0;       // where the next squeeze begins to look
    std::size_t lines_ = 0;      // line breaks (CR LF) in the text before from_
};

} // namespace engine
