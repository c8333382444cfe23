// Stages 9 and 10 of a cleanse over a text given in pieces that stages 1 to 7
// have been through, when the mail options decide line breaks (Keep Short
// Lines, quote levels): the lines are read as they come, each break is decided
// once the lines it needs have come (ShortLines.h), and the text is reflowed
// up to a cut before the first break still undecided. Not part of the
// engine's interface.
#pragma once

#include "engine/CutSearch.h"
#include "engine/Engine.h"
#include "engine/ShortLines.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class DecidedReflow
{
  public:
    using Sink = std::function<void(std::u16string_view)>;

    // explain: each line break of the result is tagged with what decided it
    // (Explain.h).
    DecidedReflow(const CleanseOptions &options, const DecideRules &rules, Sink sink,
                  std::size_t pieceUnits, bool explain);

    // The next piece, its gaps (TidySpaces) and the levels of the lines that
    // end in it, taken from the front.
    void Take(std::u16string_view piece, const std::vector<std::size_t> &gaps, LevelQueue &levels);
    void Finish(LevelQueue &levels);

  private:
    void Decided();
    void Run(std::size_t cut, bool atEnd);

    CleanseOptions options_;
    BreakDecider decider_;
    LineWalker walker_;
    Sink sink_;
    std::size_t pieceUnits_;
    bool explain_;
    CleanseCuts cuts_;
    std::u16string text_; // not yet reflowed
    // The CRs in text_ of breaks not yet decided: places_[placesDone_] on (a
    // vector taken from the front, emptied as text_ is cut: no deque's
    // blocks made and freed as lines go by).
    std::vector<std::size_t> places_;
    std::size_t placesDone_ = 0;
    std::vector<PlacedDecision> decisions_; // of breaks in text_, in order
    std::size_t tried_ = 0;                 // cuts below this were tried in vain
    // Reused for each piece.
    std::u16string piece_;
    std::vector<PlacedDecision> pieceDecisions_;
    std::vector<BreakNote> record_;
};

} // namespace engine
