// A cleanse's pieces when the mail options decide its line breaks, for
// TextFilter: each piece goes through stages 2 to 7 and is read line by line,
// with the places of the runs of spaces that stood inside its lines (Keep
// Short Lines' columns), either into the wrap widths of a survey, giving no
// result, or into a DecidedReflow that reflows it once its breaks are decided.
// Not part of the engine's interface.
#pragma once

#include "engine/DecidedReflow.h"
#include "engine/Engine.h"
#include "engine/QuoteLevels.h"
#include "engine/ShortLines.h"
#include "engine/TextScan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class DecidedPieces
{
  public:
    // A survey's pieces: their lines go into survey.
    DecidedPieces(const CleanseOptions &options, WrapSurveys &survey);
    // The text's pieces, reflowed by the decisions under rules into sink.
    DecidedPieces(const CleanseOptions &options, const DecideRules &rules,
                  const DecidedReflow::Sink &sink, std::size_t pieceUnits, bool explain);

    // The next piece (changed in place), and the levels of the lines that
    // end in it, taken from the front.
    void Take(std::u16string &piece, const PieceEdges &edges, LevelQueue &levels);
    // The end of the text.
    void Finish(LevelQueue &levels);

  private:
    bool collapseSpaces_; // Remove Double Spaces
    bool levels_;         // the lines' quote levels are read (NeedsLevels)
    bool gaps_;           // Keep Short Lines: the runs of spaces inside lines are noted
    std::vector<std::size_t> gapList_;
    WrapSurveys *survey_ = nullptr;
    LineWalker walker_; // a survey's lines
    std::optional<DecidedReflow> reflow_;
};

} // namespace engine
