#include "engine/TextFilter.h"

#include "engine/Pieces.h"
#include "engine/ShortLines.h"
#include "engine/TextFilterPieces.h"
#include "engine/TextScan.h"
#include "engine/TrimAndTransform.h"

#include <algorithm>

using engine::CR;

std::u16string FilterWhole(std::u16string_view text, const FilterSpec &spec)
{
    const SpacesAlone spacesAlone =
        spec.command == FilterCommand::Case ? SpacesAlone::Trimmed : SpacesAlone::Left;
    std::optional<std::u16string> result =
        TrimAndTransform(text, spacesAlone, [&](std::u16string_view trimmed) {
            switch (spec.command) {
            case FilterCommand::Cleanse:
                return engine::CleanseWhole(trimmed, spec.cleanse, ReplacementLimit(trimmed.size()),
                                            spec.explain);
            case FilterCommand::Case:
                return ConvertCase(trimmed, spec.caseMode);
            case FilterCommand::Paragraphs:
                return FormatParagraphs(trimmed, spec.blankLines, spec.indent);
            }
            return std::u16string(text);
        });
    return result ? std::move(*result) : std::u16string(text);
}

TextFilter::TextFilter(const FilterSpec &spec, Sink sink, std::size_t pieceUnits)
    : sink_(std::move(sink)), command_(spec.command)
{
    const CleanseOptions &o = spec.cleanse;
    quotesRemoved_ = o.RemoveEnabled && !o.RemoveCharacter.empty();
    needsSurvey_ =
        command_ == FilterCommand::Cleanse && o.Reflow && o.KeepShortLines && !o.ReplaceEnabled;
    pieces_ = std::make_unique<Pieces>(spec, sink_, pieceUnits);
    if (needsSurvey_) {
        wrapSurvey_ = std::make_unique<engine::WrapSurveys>();
        survey_ = std::make_unique<Pieces>(spec, sink_, pieceUnits, wrapSurvey_.get());
    } else if (command_ == FilterCommand::Cleanse) {
        // Quote levels alone need no widths.
        engine::DecideRules levelsOnly;
        levelsOnly.quotesRemoved = quotesRemoved_;
        pieces_->SetRules(levelsOnly);
    }
}

TextFilter::~TextFilter() = default;

bool TextFilter::NeedsSurvey() const
{
    return needsSurvey_;
}

void TextFilter::Survey(std::u16string_view units)
{
    if (!survey_ || pushed_)
        return;
    surveyed_ = true;
    FeedTrimmed(*survey_, surveyTrim_, units);
}

// The survey has seen the whole text once the text itself begins: its pieces
// are finished and the width handed to the filter's. A text that had no survey
// is held whole.
void TextFilter::EndSurvey()
{
    pushed_ = true;
    if (!needsSurvey_)
        return;
    if (!surveyed_) {
        pieces_->HoldWhole();
    } else {
        if (surveyTrim_.started)
            survey_->Finish();
        pieces_->SetRules(wrapSurvey_->Rules(true, quotesRemoved_));
    }
    survey_.reset();
    wrapSurvey_.reset();
}

void TextFilter::Expect(std::size_t units)
{
    pieces_->Expect(units);
}

// The spaces at the two ends of the text are trimmed as they come: those at the
// start are counted and dropped, those at the end so far are held as a count
// until something else follows them. Formatting paragraphs, what follows them
// decides whether they stay: a CR that ends the units is held too, until the
// unit after it comes.
void TextFilter::FeedTrimmed(Pieces &pieces, Trim &trim, std::u16string_view units)
{
    if (units.empty())
        return;
    std::size_t begin = 0;
    if (!trim.started) {
        while (begin < units.size() && units[begin] == u' ')
            ++begin;
        trim.leadingSpaces += begin;
        if (begin == units.size())
            return;
        trim.started = true;
    } else if (trim.heldCR) {
        const char16_t crAndNext[2] = {CR, units[0]};
        pieces.FeedSpaces(trim.heldSpaces, std::u16string_view(crAndNext, 2));
        pieces.Feed(std::u16string_view(crAndNext, 1));
        trim.heldSpaces = 0;
        trim.heldCR = false;
    }
    std::size_t end = units.size();
    while (end > begin && units[end - 1] == u' ')
        --end;
    if (end == begin) {
        trim.heldSpaces += units.size() - begin;
        return;
    }
    // The run of spaces that goes on from those held.
    std::size_t from = begin;
    if (pieces.CutsSpaceRuns())
        while (units[from] == u' ')
            ++from;
    const std::size_t spaces = trim.heldSpaces + (from - begin);
    if (pieces.CutsSpaceRuns() && spaces > 0 && units[from] == CR && from + 1 == units.size()) {
        trim.heldSpaces = spaces;
        trim.heldCR = true;
        return;
    }
    pieces.FeedSpaces(spaces, units.substr(from, end - from));
    pieces.Feed(units.substr(from, end - from));
    trim.heldSpaces = units.size() - end;
}

void TextFilter::Push(std::u16string_view units)
{
    if (!pushed_)
        EndSurvey();
    FeedTrimmed(*pieces_, trim_, units);
}

void TextFilter::Finish()
{
    if (!pushed_)
        EndSurvey();
    if (trim_.heldCR) {
        // The text's last unit, after spaces: a CR alone.
        const char16_t cr[1] = {CR};
        pieces_->FeedSpaces(trim_.heldSpaces, std::u16string_view(cr, 1));
        pieces_->Feed(std::u16string_view(cr, 1));
    }
    if (trim_.started) {
        pieces_->Finish();
        return;
    }
    // Nothing but spaces: the text stays, or (Case) becomes empty.
    if (command_ == FilterCommand::Case)
        return;
    const std::u16string spaces(std::min<std::size_t>(trim_.leadingSpaces, 1024), u' ');
    for (std::size_t left = trim_.leadingSpaces; left > 0; left -= std::min(left, spaces.size()))
        sink_(std::u16string_view(spaces).substr(0, std::min(left, spaces.size())));
}
