#include "engine/TextFilterPieces.h"

#include "engine/Explain.h"
#include "engine/Pieces.h"

#include <algorithm>

using engine::npos;

TextFilter::Pieces::Pieces(const FilterSpec &spec, const Sink &sink, std::size_t pieceUnits,
                           engine::WrapSurveys *survey)
    : spec_(spec), sink_(sink), pieceUnits_(std::max<std::size_t>(pieceUnits, 1))
{
    spec_.blankLines = std::clamp(spec_.blankLines, kParagraphMin, kParagraphMax);
    spec_.indent = std::clamp(spec_.indent, kParagraphMin, kParagraphMax);
    const CleanseOptions &o = spec_.cleanse;
    switch (spec_.command) {
    case FilterCommand::Cleanse:
        wholeText_ = o.ReplaceEnabled;
        spec_.explain = spec_.explain && o.Reflow;
        if (wholeText_)
            break;
        removal_ = engine::StreamedRemoval(o);
        cuts_ = engine::CleanseCuts(engine::KeepsBreaksAtBlankLines(o));
        // A squeeze never takes line breaks away while lines are counted, or
        // while each one is to be tagged; a survey's takes only spaces (as the
        // decisions' does): the lines it measures stay as they were. Two
        // spaces give what more give, but for columns, which take three.
        squeeze_.emplace(engine::StretchSqueeze::Rules{
            o.Reflow && !o.KeepBlankLines && !o.KeepShortLines && !spec_.explain,
            o.RemoveDoubleSpaces, o.KeepShortLines ? std::size_t(3) : std::size_t(2), false});
        decides_ = engine::NeedsDecisions(o);
        if (decides_ && survey != nullptr)
            decided_.emplace(o, *survey);
        break;
    case FilterCommand::Paragraphs:
        // The same joins as a cleanse with Reflow: a stretch of line breaks
        // is squeezed as there (its first may become a token first, which
        // leaves three, as many as the joins need). Runs of spaces stay in
        // the text, and are cut instead.
        cuts_ = engine::ParagraphCuts();
        squeeze_.emplace(engine::StretchSqueeze::Rules{true, false, 2, true});
        break;
    case FilterCommand::Case:
        cuts_ = engine::CaseCuts();
        break;
    }
    // A piece and what is fed after it before the next cut, in room made
    // once (a whole text gets its room from Expect).
    if (!wholeText_)
        pending_.reserve(2 * pieceUnits_);
}

void TextFilter::Pieces::SetRules(const engine::DecideRules &rules)
{
    if (decides_ && !decided_)
        decided_.emplace(spec_.cleanse, rules, sink_, pieceUnits_, spec_.explain);
}

void TextFilter::Pieces::HoldWhole()
{
    if (decides_ && !decided_ && spec_.cleanse.KeepShortLines) {
        wholeText_ = true;
        decides_ = false;
        squeeze_.reset();
        removal_ = engine::StreamedRemoval();
    }
}

void TextFilter::Pieces::Expect(std::size_t units)
{
    if (wholeText_)
        pending_.reserve(units);
}

void TextFilter::Pieces::Feed(std::u16string_view units)
{
    removal_.Feed(units, pending_, levelQueue_);
    if (wholeText_)
        return;
    if (held_.Holding() && !ReleaseHeld(false))
        return;
    Run();
    HoldBlankLines();
}

// A run of spaces that goes whole is fed as one space; one that stays may be
// cut inside, as it goes.
void TextFilter::Pieces::FeedSpaces(std::size_t count, std::u16string_view after)
{
    static const std::u16string kSpaces(1024, u' ');
    auto *paragraphs = std::get_if<engine::ParagraphCuts>(&cuts_);
    if (paragraphs != nullptr)
        count = paragraphs->SpacesToFeed(count, after, pending_, first_);
    for (; count > 0; count -= std::min(count, kSpaces.size()))
        Feed(std::u16string_view(kSpaces).substr(0, std::min(count, kSpaces.size())));
    if (paragraphs != nullptr)
        paragraphs->SpacesFed();
}

// The cut loop: cuts off and runs every piece that can be, squeezing when
// none can.
void TextFilter::Pieces::Run()
{
    while (pending_.size() - context_ >= pieceUnits_) {
        const std::size_t c = FindCut();
        if (c != npos) {
            Process(c, false);
            if (squeeze_)
                squeeze_->Restart();
            continue;
        }
        // No cut: a stretch of spaces and line breaks may be what holds the
        // text.
        if (!squeeze_ || !squeeze_->Due(pending_.size(), pieceUnits_))
            return;
        Squeeze();
    }
}

// The highest safe cut in pending_, or npos. Places already tried in vain
// (below tried_) are not tried again.
std::size_t TextFilter::Pieces::FindCut()
{
    const std::u16string_view p = pending_;
    return std::visit(
        [&](auto &cuts) {
            if (p.size() < cuts.kLookahead + 1)
                return npos;
            const std::size_t top = p.size() - cuts.kLookahead;
            const std::size_t bottom = std::max({tried_, context_ + 1, std::size_t(2)});
            tried_ = top + 1;
            return engine::HighestCut(p, bottom, top, cuts.Begin(p, first_));
        },
        cuts_);
}

void TextFilter::Pieces::Squeeze()
{
    const engine::StretchSqueeze::Result squeezed =
        squeeze_->Squeeze(pending_, first_, levelQueue_);
    if (squeezed.fromTextStart)
        if (auto *cleanse = std::get_if<engine::CleanseCuts>(&cuts_))
            cleanse->RestartLeading();
    tried_ = std::min(tried_, squeezed.changed);
}

// Once the line breaks that begin the text have ended (they go, and are no
// run to hold).
void TextFilter::Pieces::HoldBlankLines()
{
    const auto *cleanse = std::get_if<engine::CleanseCuts>(&cuts_);
    if (cleanse == nullptr || !cleanse->CutsBlankRuns() ||
        (first_ && !cleanse->LeadingBreaksEnded()))
        return;
    tried_ = std::min(tried_, held_.Hold(pending_, pieceUnits_));
}

bool TextFilter::Pieces::ReleaseHeld(bool atEnd)
{
    auto &cleanse = std::get<engine::CleanseCuts>(cuts_);
    return held_.Release(pending_, atEnd, pieceUnits_, [&] {
        cleanse.SetTextFollows(true);
        Run();
        cleanse.SetTextFollows(false);
    });
}

void TextFilter::Pieces::Finish()
{
    if (wholeText_) {
        // CleanseText works on a copy of its own: two copies of the text at
        // most, and the one held here is gone before the result is handed on.
        std::u16string result = engine::CleanseWhole(
            pending_, spec_.cleanse, ReplacementLimit(pending_.size()), spec_.explain);
        std::u16string().swap(pending_);
        Emit(result);
        return;
    }
    removal_.Finish(pending_, levelQueue_);
    // Empty lines still held end the text, and go as the lines at its end
    // do; held ones that text follows are run first.
    if (held_.Holding() && ReleaseHeld(true))
        Run();
    held_.Drop();
    Process(pending_.size(), true);
    if (decided_)
        decided_->Finish(levelQueue_);
}

// Runs the command on pending_[0, c) in place and hands on its result; what
// follows the piece (with the units before the cut that the next piece needs
// in front) waits in tail_ meanwhile. One buffer for the pieces, its room
// made once: each page of memory first touched costs the kernel as much as
// handling several kilobytes of text.
void TextFilter::Pieces::Process(std::size_t c, bool atEnd)
{
    const bool caseConversion = spec_.command == FilterCommand::Case;
    const std::size_t keep = std::visit([](const auto &cuts) { return cuts.kContext; }, cuts_);
    char16_t following[2] = {};
    engine::PieceEdges edges;
    edges.atStart = first_;
    edges.atEnd = atEnd;
    if (!atEnd) {
        if (!caseConversion) {
            following[0] = pending_[c];
            following[1] = pending_[c + 1];
            edges.following = std::u16string_view(following, 2);
        }
        tail_.assign(pending_, c - keep);
        pending_.resize(c);
        tried_ -= std::min(tried_, c - keep);
    }
    RunCommand(edges);
    if (!atEnd)
        pending_.assign(tail_);
    first_ = false;
    context_ = keep;
}

void TextFilter::Pieces::RunCommand(const engine::PieceEdges &edges)
{
    std::u16string &piece = pending_;
    if (decided_) {
        decided_->Take(piece, edges, levelQueue_);
        return;
    }
    switch (spec_.command) {
    case FilterCommand::Cleanse: {
        std::vector<engine::BreakNote> notes;
        const std::size_t start =
            engine::CleansePiece(piece, spec_.cleanse, edges, spec_.explain ? &notes : nullptr);
        const std::u16string_view result = std::u16string_view(piece).substr(start);
        if (spec_.explain) {
            std::u16string tagged;
            engine::AppendExplained(result, notes, tagged);
            Emit(tagged);
        } else {
            Emit(result);
        }
        break;
    }
    case FilterCommand::Paragraphs:
        engine::FormatParagraphsPiece(piece, spec_.blankLines, spec_.indent, edges);
        Emit(piece);
        break;
    case FilterCommand::Case:
        engine::ConvertCaseInPlace(piece, spec_.caseMode);
        Emit(std::u16string_view(piece).substr(context_));
        break;
    }
}

void TextFilter::Pieces::Emit(std::u16string_view units)
{
    if (!units.empty())
        sink_(units);
}
