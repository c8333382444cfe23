#include "TextFilter.h"

#include "DecidedReflow.h"
#include "Explain.h"
#include "PieceCuts.h"
#include "Pieces.h"
#include "ShortLines.h"
#include "TextScan.h"
#include "TrimAndTransform.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace
{

using engine::CR;
using engine::IsCaseCut;
using engine::IsTextCut;
using engine::LF;
using engine::npos;

// Units of the text kept in front of each piece of a case conversion after the
// first: the conversion's state at a cut (sentence start, word start) is what
// it is after them.
constexpr std::size_t kCaseContext = 2;

} // namespace

// The text after the trim at its start, through stage 1 when a removal runs,
// waiting in `pending_` to be cut into pieces. A piece then goes one of three
// ways: straight through its command to the sink; under the mail options'
// decisions, through stages 2 to 7 to a DecidedReflow that reflows it once its
// breaks are decided; or, for a survey, through stages 2 to 7 into the wrap
// widths, giving no result.
class TextFilter::Pieces
{
  public:
    Pieces(const FilterSpec &spec, const Sink &sink, std::size_t pieceUnits,
           engine::WrapSurveys *survey = nullptr)
        : spec_(spec), sink_(sink), pieceUnits_(std::max<std::size_t>(pieceUnits, 1)),
          survey_(survey)
    {
        spec_.blankLines = std::clamp(spec_.blankLines, 0, 10);
        spec_.indent = std::clamp(spec_.indent, 0, 10);
        const CleanseOptions &o = spec_.cleanse;
        if (spec_.command == FilterCommand::Cleanse) {
            wholeText_ = o.ReplaceEnabled;
            const bool removing = o.RemoveEnabled && !o.RemoveCharacter.empty();
            levels_ = engine::NeedsLevels(o);
            if (!wholeText_ && removing) {
                if (o.QuoteMarkersOnly || levels_)
                    quotes_.emplace(o.RemoveCharacter, o.CaseSensitive, o.QuoteMarkersOnly);
                if (!o.QuoteMarkersOnly)
                    remover_.emplace(o.RemoveCharacter, o.CaseSensitive);
            }
            decided_ = !wholeText_ && engine::NeedsDecisions(o);
            gaps_ = o.KeepShortLines;
            // A survey's squeeze takes only spaces (as the decisions' does):
            // the lines it measures stay as they were.
            squeeze_ = !wholeText_;
            explain_ = spec_.explain && o.Reflow;
            // A squeeze never takes line breaks away while lines are counted,
            // or while each one is to be tagged.
            // The quote levels of the lines that go, go with them.
            squeezeBreaks_ = o.Reflow && !o.KeepBlankLines && !o.KeepShortLines && !explain_;
            squeezeSpaces_ = o.RemoveDoubleSpaces;
            blankRunCuts_ = !wholeText_ && engine::KeepsBreaksAtBlankLines(o);
        } else if (spec_.command == FilterCommand::Paragraphs) {
            // The same joins as a cleanse with Reflow: a stretch of line breaks
            // is squeezed as there (its first may become a token first, which
            // leaves three, as many as the joins need). Runs of spaces stay in
            // the text, and are cut instead.
            squeeze_ = true;
            squeezeBreaks_ = true;
            spaceRunCuts_ = true;
        }
        lookahead_ = spec_.command == FilterCommand::Case ? 1 : 2;
        // A piece and what is fed after it before the next cut, in room made
        // once (a whole text gets its room from Expect).
        if (!wholeText_)
            pending_.reserve(2 * pieceUnits_);
    }

    // The decisions' wrap widths, from the survey, before the first unit.
    void SetRules(const engine::DecideRules &rules)
    {
        if (decided_ && survey_ == nullptr)
            reflow_.emplace(spec_.cleanse, rules, sink_, pieceUnits_, explain_);
    }

    // Keep Short Lines without a survey: the text is held and cleansed whole.
    void HoldWhole()
    {
        if (decided_ && survey_ == nullptr && spec_.cleanse.KeepShortLines) {
            wholeText_ = true;
            decided_ = false;
            squeeze_ = false;
            quotes_.reset();
            remover_.reset();
        }
    }

    void Expect(std::size_t units)
    {
        if (wholeText_)
            pending_.reserve(units);
    }

    void Feed(std::u16string_view units)
    {
        if (quotes_ && spec_.cleanse.QuoteMarkersOnly)
            Through(units, raw_, [&](std::u16string_view in, bool final) {
                return quotes_->Scan(in, final, pending_, levelQueue_);
            });
        else if (remover_)
            Through(units, raw_, [&](std::u16string_view in, bool final) {
                return remover_->Remove(in, final, pending_);
            });
        else
            pending_.append(units);
        if (quotes_ && !spec_.cleanse.QuoteMarkersOnly)
            Through(units, levelRaw_, [&](std::u16string_view in, bool final) {
                std::u16string none;
                return quotes_->Scan(in, final, none, levelQueue_);
            });
        TakeLevels();
        if (wholeText_)
            return;
        if (heldPairs_ > 0 && !ReleaseHeld(false))
            return;
        Run();
        HoldBlankRun();
    }

    // Paragraphs: a run of spaces is kept, or goes whole, by what stands
    // around it; spaces held until what follows them came are given here.
    bool CutsSpaceRuns() const { return spaceRunCuts_; }

    // count spaces, and then (fed next) `after`: the units that follow them
    // up to the next space, or the CR that ends the text. A run that goes
    // whole (after a line break or the text's start, or before a line break)
    // is fed as one space; one that stays may be cut inside, as it goes.
    void FeedSpaces(std::size_t count, std::u16string_view after)
    {
        static const std::u16string kSpaces(1024, u' ');
        if (spaceRunCuts_) {
            const std::size_t n = pending_.size();
            const bool afterBreak =
                (first_ && n == 0) || (n >= 2 && pending_[n - 2] == CR && pending_[n - 1] == LF);
            const bool beforeBreak = after.size() >= 2 && after[0] == CR && after[1] == LF;
            if (afterBreak || beforeBreak)
                count = std::min<std::size_t>(count, 1);
            else
                spacesFollowed_ = true;
        }
        for (; count > 0; count -= std::min(count, kSpaces.size()))
            Feed(std::u16string_view(kSpaces).substr(0, std::min(count, kSpaces.size())));
        spacesFollowed_ = false;
    }

    // Cuts off and runs every piece that can be, squeezing when none can.
    void Run()
    {
        while (pending_.size() - context_ >= pieceUnits_) {
            const std::size_t c = FindCut();
            if (c != npos) {
                Process(c, false);
                squeezedTo_ = 0;
                squeezeFrom_ = 0;
                squeezeLines_ = 0;
                continue;
            }
            // No cut: a stretch of spaces and line breaks may be what holds
            // the text; each squeeze waits for the text to double, so that
            // the squeezes cost little more than one look at each unit.
            if (!squeeze_ || pending_.size() < 2 * std::max(squeezedTo_, pieceUnits_))
                return;
            Squeeze();
            squeezedTo_ = pending_.size();
        }
    }

    void Finish()
    {
        if (wholeText_) {
            // CleanseText works on a copy of its own: two copies of the text at
            // most, and the one held here is gone before the result is handed on.
            std::u16string result = engine::CleanseWhole(
                pending_, spec_.cleanse, ReplacementLimit(pending_.size()), explain_);
            std::u16string().swap(pending_);
            Emit(result);
            return;
        }
        if (quotes_ && spec_.cleanse.QuoteMarkersOnly)
            quotes_->Scan(raw_, true, pending_, levelQueue_);
        else if (remover_)
            remover_->Remove(raw_, true, pending_);
        if (quotes_ && !spec_.cleanse.QuoteMarkersOnly) {
            std::u16string none;
            quotes_->Scan(levelRaw_, true, none, levelQueue_);
        }
        std::u16string().swap(raw_);
        std::u16string().swap(levelRaw_);
        TakeLevels();
        // Empty lines still held end the text, and go as the lines at its
        // end do; held ones that text follows are run first.
        if (heldPairs_ > 0 && ReleaseHeld(true))
            Run();
        heldPairs_ = 0;
        Process(pending_.size(), true);
        if (survey_ != nullptr) {
            engine::LineRecord last;
            if (walker_.Finish(levelQueue_, last))
                survey_->Take(last);
        } else if (reflow_) {
            reflow_->Finish(levelQueue_);
        }
    }

  private:
    // A long run of empty lines at the end of pending_, while it may still
    // end the text, is held as a count of line breaks (CR LF) that stand
    // after pending_ (which keeps two of them in front): memory stays bounded
    // whatever its length.
    void HoldBlankRun()
    {
        if (!blankRunCuts_ || heldPairs_ > 0 || (first_ && !leadingDone_))
            return;
        const std::u16string_view p = pending_;
        std::size_t pairs = 0;
        while (2 * pairs + 2 <= p.size() && p[p.size() - 2 * pairs - 2] == CR &&
               p[p.size() - 2 * pairs - 1] == LF)
            ++pairs;
        if (pairs < 3 || 2 * pairs < pieceUnits_)
            return;
        heldPairs_ = pairs - 2;
        pending_.resize(p.size() - 2 * heldPairs_);
        heldFrom_ = pending_.size();
        // The cuts between the two kept in front and those put back later.
        tried_ = std::min(tried_, heldFrom_ > 8 ? heldFrom_ - 8 : 0);
    }

    // What came after the held line breaks (pending_ from heldFrom_): more
    // of them are counted; anything else follows them, and those held are
    // put back in front of it, a piece at a time when a line with text comes
    // (a run is cut only where text follows it). Returns whether there is
    // anything to run. atEnd: nothing more comes.
    bool ReleaseHeld(bool atEnd)
    {
        const std::size_t from = heldFrom_;
        std::size_t k = from;
        while (k + 1 < pending_.size() && pending_[k] == CR && pending_[k + 1] == LF)
            k += 2;
        heldPairs_ += (k - from) / 2;
        pending_.erase(from, k - from);
        if (pending_.size() == from || (!atEnd && pending_.size() == from + 1 && pending_[from] == CR))
            return false; // only line breaks (and maybe the CR of the next)
        std::u16string after = pending_.substr(from);
        pending_.resize(from);
        const bool text = std::any_of(after.begin(), after.end(),
                                      [](char16_t c) { return !engine::IsBlankUnit(c); });
        const std::size_t step = text ? std::max<std::size_t>(pieceUnits_, 8) / 2 : heldPairs_;
        textFollows_ = text;
        while (heldPairs_ > 0) {
            const std::size_t pairs = std::min(step, heldPairs_);
            const std::size_t at = pending_.size();
            pending_.resize(at + 2 * pairs);
            for (std::size_t i = at; i < pending_.size(); i += 2) {
                pending_[i] = CR;
                pending_[i + 1] = LF;
            }
            heldPairs_ -= pairs;
            if (text)
                Run();
        }
        textFollows_ = false;
        pending_ += after;
        return true;
    }

    // Runs a stage 1 step over what it left last time followed by units.
    template <typename Step>
    static void Through(std::u16string_view units, std::u16string &left, Step step)
    {
        if (left.empty()) {
            const std::size_t taken = step(units, false);
            left.assign(units.substr(taken));
        } else {
            left.append(units);
            left.erase(0, step(left, false));
        }
    }

    void TakeLevels()
    {
        if (!levels_)
            levelQueue_.Clear();
    }

    // The highest safe cut in pending_, or npos. Places already tried in vain
    // (below tried_) are not tried again.
    std::size_t FindCut()
    {
        const std::u16string_view p = pending_;
        if (p.size() < lookahead_ + 1)
            return npos;
        const std::size_t top = p.size() - lookahead_;
        const std::size_t bottom = std::max({tried_, context_ + 1, std::size_t(2)});
        tried_ = top + 1;
        const bool caseCut = spec_.command == FilterCommand::Case;
        // The line breaks that begin the text go (stage 3): no run of empty
        // lines is cut before the text's first line that is not empty.
        std::size_t blankBottom = 0;
        if (blankRunCuts_ && first_) {
            while (!leadingDone_ && leadingEnd_ + 1 < p.size()) {
                if (p[leadingEnd_] != CR || p[leadingEnd_ + 1] != LF)
                    leadingDone_ = true;
                else
                    leadingEnd_ += 2;
            }
            blankBottom = leadingDone_ ? leadingEnd_ + 1 : npos;
        }
        // Nor one that may end the text (the line breaks that end it go too):
        // a run is cut only where a line with text follows it.
        bool textAfter = textFollows_;
        // A run of spaces is cut only where what ends it keeps it (a unit of
        // it, or the units fed next: spacesFollowed_), and what begins it too
        // (looked at once a run).
        bool spacesKept =
            spaceRunCuts_ &&
            (p.back() == u' ' ? spacesFollowed_ : engine::KeepsSpacesBefore(p, p.size() - 1));
        int runStartKeeps = -1; // not looked at yet
        for (std::size_t c = top + 1; c-- > bottom;) {
            if (caseCut ? IsCaseCut(p, c)
                        : IsTextCut(p, c) ||
                              (blankRunCuts_ && textAfter && c >= blankBottom &&
                               engine::IsBlankRunCut(p, c)) ||
                              (spacesKept && engine::IsSpaceRunCut(p, c) &&
                               SpaceRunStartKeeps(p, c, runStartKeeps)))
                return c;
            textAfter = textAfter || !engine::IsBlankUnit(p[c]);
            if (spaceRunCuts_ && p[c] != u' ') {
                spacesKept = engine::KeepsSpacesBefore(p, c);
                runStartKeeps = -1;
            }
        }
        return npos;
    }

    // Whether the run of spaces around p[c] begins after a unit that keeps
    // it; one at pending_'s start goes on from the piece before, which was
    // cut inside it. known: -1, or the answer for this run.
    bool SpaceRunStartKeeps(std::u16string_view p, std::size_t c, int &known) const
    {
        if (known < 0) {
            std::size_t start = c;
            while (start > 0 && p[start - 1] == u' ')
                --start;
            known = start > 0 ? p[start - 1] != CR && p[start - 1] != LF : !first_;
        }
        return known > 0;
    }

    // Shortens what a cleanse (or the paragraph formatting, whose joins are
    // those of Reflow) would shorten anyway, so that a text without cuts
    // (megabytes of blank lines) is not held whole. In pending_:
    // - line breaks that begin the text go (stage 3);
    // - elsewhere, a stretch of spaces and line breaks (CR LF) holding a line
    //   break loses all its spaces to stages 5 and 6; with Reflow and neither
    //   Keep Blank Lines nor Keep Short Lines, the joins then leave every line
    //   break after its second and before its last to go (or become a space
    //   that goes with it), so four line breaks give what more give;
    // - with Remove Double Spaces, a run of spaces alone gives what two give
    //   (three, when runs of three mark columns).
    // Each squeeze looks only at what came since the last one, from the start
    // of a stretch that the end of pending_ may have cut short (or a CR there
    // that may begin a line break).
    void Squeeze()
    {
        char16_t *s = pending_.data();
        const std::size_t n = pending_.size();
        const auto isBreak = [&](std::size_t i) {
            return i + 1 < n && s[i] == CR && s[i + 1] == LF;
        };
        std::size_t read = squeezeFrom_;
        std::size_t write = squeezeFrom_;
        // Two spaces give what more give, but for columns, which take three.
        const std::size_t keptSpaces = gaps_ ? 3 : 2;
        if (first_ && read == 0) {
            while (isBreak(read))
                read += 2;
            // Those lines' levels go with them, as they do when the piece runs.
            levelQueue_.Drop(read / 2);
            leadingEnd_ = 0;
            leadingDone_ = false;
        }
        std::size_t changed = read > write ? write : npos;
        std::size_t lastStretch = npos; // where the last stretch went, while only a CR follows it
        std::size_t lines = squeezeLines_; // line breaks (CR LF) in s[0, write)
        std::size_t linesAtLastStretch = lines;
        // Four line breaks in place of a stretch of more.
        const auto writeFourBreaks = [&] {
            changed = std::min(changed, write);
            for (int k = 0; k < 4; ++k) {
                s[write++] = CR;
                s[write++] = LF;
            }
        };
        while (read < n) {
            if (s[read] != u' ' && !isBreak(read)) {
                if (read + 1 < n || s[read] != CR)
                    lastStretch = npos;
                s[write++] = s[read++];
                continue;
            }
            lastStretch = write;
            linesAtLastStretch = lines;
            // A stretch: count its line breaks and spaces. One that begins the
            // text (after the line breaks above) stays as it is: the text's
            // first line break after its first spaces is kept.
            const std::size_t begin = read;
            const bool atStart = first_ && write == 0;
            std::size_t breaks = 0;
            while (read < n && (s[read] == u' ' || isBreak(read))) {
                if (s[read] == u' ') {
                    ++read;
                } else {
                    ++breaks;
                    read += 2;
                }
            }
            const std::size_t spaces = read - begin - 2 * breaks;
            if (atStart && spec_.command == FilterCommand::Paragraphs && breaks > 4) {
                // Its first spaces go, and then the spaces around its line
                // breaks; the line breaks they kept from going are joined
                // after the text's first as elsewhere: one space and four
                // line breaks give what the stretch gives.
                changed = std::min(changed, write);
                s[write++] = u' ';
                writeFourBreaks();
                breaks = 4;
            } else if (atStart) {
                engine::MoveUnits(s + write, s + begin, read - begin);
                write += read - begin;
            } else if (squeezeBreaks_ && breaks > 4) {
                writeFourBreaks();
                // The empty lines after the stretch's first line break go.
                levelQueue_.Erase(lines + 1, breaks - 4);
                breaks = 4;
            } else if (squeezeSpaces_ && breaks == 0 && spaces > keptSpaces) {
                changed = std::min(changed, write);
                for (std::size_t k = 0; k < keptSpaces; ++k)
                    s[write++] = u' ';
            } else {
                engine::MoveUnits(s + write, s + begin, read - begin);
                write += read - begin;
            }
            lines += breaks;
        }
        pending_.resize(write);
        if (changed != npos)
            tried_ = std::min(tried_, changed);
        if (lastStretch != npos) {
            squeezeFrom_ = lastStretch;
            squeezeLines_ = linesAtLastStretch;
        } else {
            squeezeFrom_ = write > 0 && s[write - 1] == CR ? write - 1 : write;
            squeezeLines_ = lines;
        }
    }

    // Runs the command on pending_[0, c) in place and hands on its result;
    // what follows the piece waits in tail_ meanwhile. One buffer for the
    // pieces, its room made once: each page of memory first touched costs
    // the kernel as much as handling several kilobytes of text.
    void Process(std::size_t c, bool atEnd)
    {
        const bool caseConversion = spec_.command == FilterCommand::Case;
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
            const std::size_t keep = caseConversion ? kCaseContext : 0;
            tail_.assign(pending_, c - keep);
            pending_.resize(c);
            tried_ -= std::min(tried_, c - keep);
        }
        RunCommand(edges);
        if (!atEnd)
            pending_.assign(tail_);
        first_ = false;
        context_ = caseConversion ? kCaseContext : 0;
    }

    void RunCommand(const engine::PieceEdges &edges)
    {
        std::u16string &piece = pending_;
        if (survey_ != nullptr || reflow_) {
            // Stages 2 to 7; the lines that stage 3 takes from the start of
            // the text take their levels with them.
            if (edges.atStart && levels_) {
                levelQueue_.Drop(engine::LeadingLineBreaks(piece));
            }
            gapList_.clear();
            engine::TidySpaces(piece, spec_.cleanse.RemoveDoubleSpaces, edges,
                               gaps_ ? &gapList_ : nullptr);
            if (survey_ != nullptr) {
                walker_.Take(piece, gapList_, levelQueue_,
                             [&](const engine::LineRecord *line, std::size_t) {
                                 if (line != nullptr)
                                     survey_->Take(*line);
                             });
            } else {
                reflow_->Take(piece, gapList_, levelQueue_);
            }
            return;
        }
        switch (spec_.command) {
        case FilterCommand::Cleanse: {
            std::vector<engine::BreakNote> notes;
            const std::size_t start =
                engine::CleansePiece(piece, spec_.cleanse, edges, explain_ ? &notes : nullptr);
            const std::u16string_view result = std::u16string_view(piece).substr(start);
            if (explain_) {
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

    void Emit(std::u16string_view units)
    {
        if (!units.empty())
            sink_(units);
    }

    FilterSpec spec_;
    const Sink &sink_;
    std::size_t pieceUnits_;
    engine::WrapSurveys *survey_; // a survey's pieces: measured, not handed on
    bool wholeText_ = false;      // a replacement: the text is held whole
    bool decided_ = false;        // the mail options decide line breaks
    bool levels_ = false;         // each line's quote level is read
    bool gaps_ = false;           // runs of spaces inside lines are noted
    bool explain_ = false;
    std::optional<engine::Remover> remover_;
    std::optional<engine::QuoteScan> quotes_; // Quote Markers Only, or the levels
    std::u16string levelRaw_;       // units not yet through the scan that only reads levels
    engine::LevelQueue levelQueue_; // of lines not yet read in pieces
    std::vector<std::size_t> gapList_;
    engine::LineWalker walker_; // a survey's lines
    std::optional<engine::DecidedReflow> reflow_;
    std::size_t lookahead_;   // units a cut needs after it
    std::u16string raw_;      // units not yet through stage 1: an occurrence may go on
    std::u16string pending_;  // units ready for the command, not yet cut off
    std::size_t context_ = 0; // units at the front of pending_ that belong to the last piece
    std::size_t tried_ = 0;   // cuts below this have been tried in vain
    bool first_ = true;       // the next piece begins the text
    std::u16string tail_;     // what follows the piece being run
    // Stretches of spaces and line breaks squeezed when no cut comes.
    bool squeeze_ = false;
    bool squeezeBreaks_ = false;
    bool squeezeSpaces_ = false;
    bool blankRunCuts_ = false; // runs of empty lines may be cut
    std::size_t leadingEnd_ = 0; // the line breaks that begin pending_, while first_
    bool leadingDone_ = false;   // something else follows them
    std::size_t heldPairs_ = 0;  // line breaks held after pending_ (HoldBlankRun)
    std::size_t heldFrom_ = 0;   // pending_'s size when they were held
    bool textFollows_ = false;   // a line with text comes after pending_
    std::size_t squeezedTo_ = 0;  // pending_'s size after the last squeeze
    std::size_t squeezeFrom_ = 0; // where the next squeeze begins to look
    std::size_t squeezeLines_ = 0; // line breaks (CR LF) in pending_ before squeezeFrom_

    // Paragraphs: runs of spaces may be cut; those that end pending_ are kept
    // (FeedSpaces gives them).
    bool spaceRunCuts_ = false;
    bool spacesFollowed_ = false;
};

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
