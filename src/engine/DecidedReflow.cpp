/*
 * Reflows a text that arrives in pieces while each of its line breaks waits to be decided by the
 * lines after it. Take appends each piece to text_, gives its lines to the BreakDecider and
 * records the CR of each break. Decided pairs finished decisions with those CRs in order. Once
 * enough text stands before the first undecided break, Run reflows the text up to a cut with its
 * decisions, sends the result to the sink and shifts the rest back to zero. Finish decides what is
 * left and reflows it.
 */
#include "engine/DecidedReflow.h"

#include "engine/Explain.h"
#include "engine/Pieces.h"

#include <algorithm>

namespace engine
{

DecidedReflow::DecidedReflow(const CleanseOptions &options, const DecideRules &rules, Sink sink,
                             std::size_t pieceUnits, bool explain)
    : options_(options), decider_(rules), sink_(std::move(sink)),
      pieceUnits_(std::max<std::size_t>(pieceUnits, 1)), explain_(explain),
      cuts_(KeepsBreaksAtBlankLines(options))
{
    // The text's end was trimmed before it came here: a run of empty lines
    // here is followed by text.
    cuts_.SetTextFollows(true);
    cuts_.KeepTabsWithBreaks();
}

void DecidedReflow::Take(std::u16string_view piece, const std::vector<std::size_t> &gaps,
                         LevelQueue &levels)
{
    // The walker gives CR places counted from the piece's start; adding offset turns them into
    // places in text_.
    const std::size_t offset = text_.size();
    text_.append(piece);
    walker_.Take(piece, gaps, levels, [&](const LineRecord *line, std::size_t cr) {
        if (cr != npos)
            places_.push_back(offset + cr);
        if (line != nullptr)
            decider_.Push(*line);
        Decided();
    });
    // A cut goes before the first break still undecided, as high as it can.
    for (;;) {
        const std::size_t limit =
            placesDone_ == places_.size() ? text_.size() : places_[placesDone_];
        // Nothing is cut until pieceUnits_ units stand before the first undecided break: with
        // pieceUnits_ 1000 and that CR at 700, Take waits for more lines.
        if (limit < pieceUnits_ || text_.size() < 4)
            return;
        // The cut stays below the undecided CR and leaves at least two units after it, which Run
        // reads as what follows the piece.
        const std::size_t top = std::min(limit - 1, text_.size() - 2);
        const std::size_t bottom = std::max<std::size_t>(tried_, 2);
        const std::size_t cut = HighestCut(text_, bottom, top, cuts_.Begin(text_, false));
        // Later searches start above this top, so a span that gave no cut is not searched again.
        tried_ = std::max(tried_, top + 1);
        if (cut == npos)
            return;
        Run(cut, false);
    }
}

void DecidedReflow::Finish(LevelQueue &levels)
{
    LineRecord last;
    if (walker_.Finish(levels, last))
        decider_.Push(last);
    decider_.Finish();
    Decided();
    Run(text_.size(), true);
}

void DecidedReflow::Decided()
{
    // Decisions come in the order their CRs were pushed, so each pairs with places_[placesDone_];
    // those with Reason::None are counted but not kept.
    for (; !decider_.decided.empty(); decider_.decided.pop_front(), ++placesDone_)
        if (decider_.decided.front().reason != Reason::None)
            decisions_.push_back(PlacedDecision(places_[placesDone_], decider_.decided.front()));
}

void DecidedReflow::Run(std::size_t cut, bool atEnd)
{
    char16_t following[2] = {};
    PieceEdges edges;
    edges.atEnd = atEnd;
    if (!atEnd) {
        following[0] = text_[cut];
        following[1] = text_[cut + 1];
        edges.following = std::u16string_view(following, 2);
    }
    // The piece takes the buffer; what follows it, mostly little, moves.
    piece_.swap(text_);
    text_.assign(piece_, cut);
    piece_.resize(cut);
    // The decisions for the piece's breaks; the rest move with the text.
    const auto split = std::partition_point(decisions_.begin(), decisions_.end(),
                                            [&](const PlacedDecision &d) { return d.at < cut; });
    pieceDecisions_.assign(decisions_.begin(), split);
    decisions_.erase(decisions_.begin(), split);
    for (PlacedDecision &d : decisions_)
        d.at -= cut;
    // Every undecided place lies above the cut, which is below the first of them; the decided
    // places are dropped and the rest are rebased to the new text_.
    places_.erase(places_.begin(), places_.begin() + std::ptrdiff_t(placesDone_));
    placesDone_ = 0;
    for (std::size_t &place : places_)
        place -= cut;
    tried_ -= std::min(tried_, cut);

    record_.clear();
    // ReflowPiece returns where its result starts in piece_, and records a note for each break
    // only when explain_ is set.
    const std::size_t start =
        ReflowPiece(piece_, options_, edges, {&pieceDecisions_, explain_ ? &record_ : nullptr});
    const std::u16string_view result = std::u16string_view(piece_).substr(start);
    if (explain_) {
        std::u16string tagged;
        AppendExplained(result, record_, tagged);
        // An empty result sends nothing to the sink.
        if (!tagged.empty())
            sink_(tagged);
    } else if (!result.empty()) {
        sink_(result);
    }
}

} // namespace engine
