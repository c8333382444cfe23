/*
 * Runs stages 3 to 7 on each piece of a text, fed in order through Take and closed by one Finish.
 * Each piece's lines then go either to a wrap survey or to a reflow that applies decisions already
 * made, depending on which constructor built the object.
 */
#include "engine/DecidedPieces.h"

#include "engine/Pieces.h"

namespace engine
{

// Survey mode: the lines found are handed to survey, which must outlive this object.
DecidedPieces::DecidedPieces(const CleanseOptions &options, WrapSurveys &survey)
    : collapseSpaces_(options.RemoveDoubleSpaces), levels_(NeedsLevels(options)),
      gaps_(options.KeepShortLines), survey_(&survey)
{
}

DecidedPieces::DecidedPieces(const CleanseOptions &options, const DecideRules &rules,
                             const DecidedReflow::Sink &sink, std::size_t pieceUnits, bool explain)
    : collapseSpaces_(options.RemoveDoubleSpaces), levels_(NeedsLevels(options)),
      gaps_(options.KeepShortLines)
{
    // Reflow mode: pieces go to the reflow built here instead of a survey.
    reflow_.emplace(options, rules, sink, pieceUnits, explain);
}

void DecidedPieces::Take(std::u16string &piece, const PieceEdges &edges, LevelQueue &levels)
{
    // The lines that stage 3 takes from the start of the text take their
    // levels with them.
    if (edges.atStart && levels_)
        levels.Drop(LeadingLineBreaks(piece));
    // Cleared so each piece hands on only the column gaps found in it.
    gapList_.clear();
    TidySpaces(piece, collapseSpaces_, edges, gaps_ ? &gapList_ : nullptr);
    if (survey_ != nullptr) {
        // Only callbacks that carry a line reach the survey.
        walker_.Take(piece, gapList_, levels, [&](const LineRecord *line, std::size_t) {
            if (line != nullptr)
                survey_->Take(*line);
        });
    } else {
        reflow_->Take(piece, gapList_, levels);
    }
}

void DecidedPieces::Finish(LevelQueue &levels)
{
    if (survey_ != nullptr) {
        LineRecord last;
        // A line still open at the text's end is surveyed when the walker yields it.
        if (walker_.Finish(levels, last))
            survey_->Take(last);
    } else {
        reflow_->Finish(levels);
    }
}

} // namespace engine
