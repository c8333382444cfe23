// The text of a TextFilter, cut into pieces as it comes. Not part of the
// engine's interface.
#pragma once

#include "engine/CutSearch.h"
#include "engine/DecidedPieces.h"
#include "engine/HeldBlankLines.h"
#include "engine/QuoteLevels.h"
#include "engine/StreamedRemoval.h"
#include "engine/StretchSqueeze.h"
#include "engine/TextFilter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The text after the trim at its start, through stage 1 when a removal runs
// (StreamedRemoval), waiting in `pending_` to be cut into pieces where the
// command's cuts allow (CutSearch.h). While no cut comes, the text is
// squeezed (StretchSqueeze) and a long run of empty lines at its end is held
// as a count (HeldBlankLines). A piece then goes one of three ways: straight
// through its command to the sink; under the mail options' decisions, through
// stages 2 to 7 to a DecidedReflow that reflows it once its breaks are
// decided; or, for a survey, through stages 2 to 7 into the wrap widths,
// giving no result (DecidedPieces).
class TextFilter::Pieces
{
  public:
    // survey: a survey's pieces, measured there and not handed on.
    Pieces(const FilterSpec &spec, const Sink &sink, std::size_t pieceUnits,
           engine::WrapSurveys *survey = nullptr);

    // The decisions' wrap widths, from the survey, before the first unit.
    void SetRules(const engine::DecideRules &rules);
    // Keep Short Lines without a survey: the text is held and cleansed whole.
    void HoldWhole();
    void Expect(std::size_t units);

    void Feed(std::u16string_view units);
    // Paragraphs: a run of spaces is kept, or goes whole, by what stands
    // around it; spaces held until what follows them came are given here.
    bool CutsSpaceRuns() const { return std::holds_alternative<engine::ParagraphCuts>(cuts_); }
    // count spaces, and then (fed next) `after`: the units that follow them
    // up to the next space, or the CR that ends the text.
    void FeedSpaces(std::size_t count, std::u16string_view after);
    void Finish();

  private:
    void Run();
    std::size_t FindCut();
    void Squeeze();
    void HoldBlankLines();
    bool ReleaseHeld(bool atEnd);
    void Process(std::size_t c, bool atEnd);
    void RunCommand(const engine::PieceEdges &edges);
    void Emit(std::u16string_view units);

    FilterSpec spec_; // numbers in range; explain only with Reflow
    const Sink &sink_;
    std::size_t pieceUnits_;
    bool wholeText_ = false; // a replacement: the text is held whole
    bool decides_ = false;   // the mail options decide line breaks (DecidedPieces)
    engine::StreamedRemoval removal_;
    engine::LevelQueue levelQueue_; // of lines not yet read in pieces
    std::variant<engine::CleanseCuts, engine::ParagraphCuts, engine::CaseCuts> cuts_;
    std::optional<engine::StretchSqueeze> squeeze_;
    engine::HeldBlankLines held_;
    std::optional<engine::DecidedPieces> decided_;
    std::u16string pending_;  // units ready for the command, not yet cut off
    std::u16string tail_;     // what follows the piece being run
    std::size_t context_ = 0; // units at the front of pending_ that belong to the last piece
    std::size_t tried_ = 0;   // cuts below this have been tried in vain
    bool first_ = true;       // the next piece begins the text
};
