// The engine's commands as the command line runs them, on a text that may
// arrive in pieces of any size and of any length in all.
#pragma once

#include "engine/Engine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class WrapSurveys;
}

enum class FilterCommand { Cleanse, Case, Paragraphs };

struct FilterSpec {
    FilterCommand command = FilterCommand::Cleanse;
    CleanseOptions cleanse;               // Cleanse
    CaseMode caseMode = CaseMode::Proper; // Case
    int blankLines = 0;                   // Paragraphs, 0 to 10
    int indent = 0;                       // Paragraphs, 0 to 10
    // Cleanse: each line break that the reflow kept or joined is tagged with
    // the rule that decided it, "⏎[kept: ...]" or "⏎[joined: ...]"; taking
    // the tags out gives the plain result.
    bool explain = false;
};

// What the window's command leaves in its text box: spaces trimmed from both
// ends of the text, then the command. A text of spaces alone stays as it is
// under Cleanse and Paragraphs, and becomes empty under Case (whose Apply
// converts the empty trimmed text).
std::u16string FilterWhole(std::u16string_view text, const FilterSpec &spec);

// FilterWhole over a text given in pieces, its result handed to the sink in
// pieces as soon as they are certain: the same result, unit for unit, for any
// way of cutting the text. The text is cut where no rule of the command reaches
// across the cut, and each piece goes through the same engine stages as a whole
// text would. Memory stays near a few times pieceUnits units, except over a
// stretch that offers no such cut and that the cleanse would not shorten anyway
// (megabytes of empty lines with spaces on them or lone CRs, under the options
// that keep line breaks next to empty lines; a long run of spaces next to a CR
// alone or an LF alone, when paragraphs are formatted), which is held until it
// ends, and
// under a replacement, which needs the whole text. With the mail options'
// decisions, the text also waits for the lines that decide its breaks: the
// line after the next, and the first lines of a paragraph (ShortLines.h).
class TextFilter
{
  public:
    using Sink = std::function<void(std::u16string_view)>;
    static constexpr std::size_t kDefaultPieceUnits = std::size_t(32) << 10;

    TextFilter(const FilterSpec &spec, Sink sink, std::size_t pieceUnits = kDefaultPieceUnits);
    ~TextFilter();
    TextFilter(const TextFilter &) = delete;
    TextFilter &operator=(const TextFilter &) = delete;

    // Keep Short Lines needs the whole text's wrap widths before its first
    // piece: give the whole text to Survey first (in pieces of any size), then
    // again to Push. Without a survey, such a cleanse holds the text whole.
    bool NeedsSurvey() const;
    void Survey(std::u16string_view units);

    // About how long the text will be, when known: a replacement, which holds
    // the whole text, then makes room for it at once.
    void Expect(std::size_t units);
    // The next units of the text.
    void Push(std::u16string_view units);
    // The end of the text. A replacement that would grow the text too far
    // throws TextTooLong, as CleanseText does.
    void Finish();

  private:
    class Pieces;
    // The spaces at the two ends of the text, trimmed as the text comes.
    struct Trim {
        bool started = false;          // a unit other than a space has come
        std::size_t leadingSpaces = 0; // trimmed, given back for a text of spaces alone
        std::size_t heldSpaces = 0;    // spaces that end the text so far: trimmed unless more comes
        bool heldCR = false;           // a CR after heldSpaces, the unit after it not yet come
    };
    static void FeedTrimmed(Pieces &pieces, Trim &trim, std::u16string_view units);
    void EndSurvey();

    std::unique_ptr<Pieces> pieces_;
    // Keep Short Lines, until the text itself begins.
    std::unique_ptr<engine::WrapSurveys> wrapSurvey_;
    std::unique_ptr<Pieces> survey_;
    Sink sink_;
    FilterCommand command_;
    bool needsSurvey_ = false;
    bool quotesRemoved_ = false; // the Remove text takes quote markers out
    bool surveyed_ = false;
    bool pushed_ = false;
    Trim trim_;
    Trim surveyTrim_;
};
