#include "TextFilter.h"

#include "PieceCuts.h"
#include "Pieces.h"
#include "ShortLines.h"
#include "TextScan.h"

#include <algorithm>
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
// waiting in `pending_` to be cut into pieces. A survey's pieces go through
// stages 1 to 7 into Keep Short Lines' WrapSurvey and give no result.
class TextFilter::Pieces
{
  public:
    Pieces(const FilterSpec &spec, const Sink &sink, std::size_t pieceUnits,
           engine::WrapSurvey *survey = nullptr)
        : spec_(spec), sink_(sink), pieceUnits_(std::max<std::size_t>(pieceUnits, 1)),
          survey_(survey)
    {
        spec_.blankLines = std::clamp(spec_.blankLines, 0, 10);
        spec_.indent = std::clamp(spec_.indent, 0, 10);
        const CleanseOptions &o = spec_.cleanse;
        if (spec_.command == FilterCommand::Cleanse) {
            wholeText_ = o.ReplaceEnabled;
            if (!wholeText_ && o.RemoveEnabled && !o.RemoveCharacter.empty())
                remover_.emplace(o.RemoveCharacter, o.CaseSensitive, o.QuoteMarkersOnly);
            lineCuts_ = !wholeText_ && o.Reflow && o.KeepShortLines;
            if (lineCuts_ && survey_ == nullptr)
                shortLines_.emplace();
            squeeze_ = !wholeText_ && !lineCuts_ && survey_ == nullptr;
            squeezeBreaks_ = o.Reflow && !o.KeepBlankLines && !o.KeepShortLines;
            squeezeSpaces_ = o.RemoveDoubleSpaces;
        }
        lookahead_ = spec_.command == FilterCommand::Case ? 1 : 2;
        // A piece and what is fed after it before the next cut, in room made
        // once (a whole text gets its room from Expect).
        if (!wholeText_)
            pending_.reserve(2 * pieceUnits_);
    }

    // Keep Short Lines' wrap width, from the survey, before the first unit.
    void SetWrapWidth(std::size_t width)
    {
        if (shortLines_)
            shortLines_->width = width;
    }

    // Keep Short Lines without a survey: the text is held and cleansed whole.
    void HoldWhole()
    {
        if (lineCuts_) {
            wholeText_ = true;
            lineCuts_ = false;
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
        if (!remover_) {
            pending_.append(units);
        } else if (raw_.empty()) {
            const std::size_t taken = remover_->Remove(units, false, pending_);
            raw_.assign(units.substr(taken));
        } else {
            raw_.append(units);
            raw_.erase(0, remover_->Remove(raw_, false, pending_));
        }
        if (wholeText_)
            return;
        while (pending_.size() - context_ >= pieceUnits_) {
            const std::size_t c = FindCut();
            if (c != npos) {
                Process(c, false);
                squeezedTo_ = 0;
                squeezeFrom_ = 0;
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
            std::u16string result = CleanseText(pending_, spec_.cleanse);
            std::u16string().swap(pending_);
            Emit(result);
            return;
        }
        if (remover_) {
            remover_->Remove(raw_, true, pending_);
            std::u16string().swap(raw_);
        }
        Process(pending_.size(), true);
    }

  private:
    // Where a line of pending_ starts, the space that ends its first word (npos
    // while none has) and its CR (npos while it runs on).
    struct LineMarks {
        std::size_t start = 0;
        std::size_t wordEnd = npos;
        std::size_t end = npos;
    };

    // The highest safe cut in pending_, or npos. Places already tried in vain
    // (below tried_) are not tried again.
    std::size_t FindCut()
    {
        const std::u16string_view p = pending_;
        if (lineCuts_)
            MarkLines();
        if (p.size() < lookahead_ + 1)
            return npos;
        const std::size_t top = p.size() - lookahead_;
        const std::size_t bottom = std::max({tried_, context_ + 1, std::size_t(2)});
        tried_ = top + 1;
        const bool caseCut = spec_.command == FilterCommand::Case;
        // The highest cut in [from, to], or npos.
        const auto highest = [&](std::size_t from, std::size_t to) {
            from = std::max(from, bottom);
            for (std::size_t c = std::min(to, top) + 1; c-- > from;)
                if (caseCut ? IsCaseCut(p, c) : IsTextCut(p, c))
                    return c;
            return npos;
        };
        if (!lineCuts_)
            return highest(0, top);
        // Keep Short Lines: a cut inside the last line or the one before, past
        // the end of its first word (ShortLines.h).
        std::size_t c = npos;
        if (last_.wordEnd != npos)
            c = highest(last_.wordEnd + 1, top);
        if (c == npos && before_.wordEnd != npos)
            c = highest(before_.wordEnd + 1, before_.end);
        return c;
    }

    // Shortens what a cleanse would shorten anyway, so that a text without
    // cuts (megabytes of blank lines) is not held whole. In pending_:
    // - line breaks that begin the text go (stage 3);
    // - elsewhere, a stretch of spaces and line breaks (CR LF) holding a line
    //   break loses all its spaces to stages 5 and 6; with Reflow and neither
    //   Keep Blank Lines nor Keep Short Lines, the joins then leave every line
    //   break after its second and before its last to go (or become a space
    //   that goes with it), so four line breaks give what more give;
    // - with Remove Double Spaces, a run of spaces alone gives what two give.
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
        if (first_ && read == 0)
            while (isBreak(read))
                read += 2;
        std::size_t changed = read > write ? write : npos;
        std::size_t lastStretch = npos; // where the last stretch went, while only a CR follows it
        while (read < n) {
            if (s[read] != u' ' && !isBreak(read)) {
                if (read + 1 < n || s[read] != CR)
                    lastStretch = npos;
                s[write++] = s[read++];
                continue;
            }
            lastStretch = write;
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
            if (atStart) {
                engine::MoveUnits(s + write, s + begin, read - begin);
                write += read - begin;
            } else if (squeezeBreaks_ && breaks > 4) {
                changed = std::min(changed, write);
                for (int k = 0; k < 4; ++k) {
                    s[write++] = CR;
                    s[write++] = LF;
                }
            } else if (squeezeSpaces_ && breaks == 0 && spaces > 2) {
                changed = std::min(changed, write);
                s[write++] = u' ';
                s[write++] = u' ';
            } else {
                engine::MoveUnits(s + write, s + begin, read - begin);
                write += read - begin;
            }
        }
        pending_.resize(write);
        if (changed != npos)
            tried_ = std::min(tried_, changed);
        if (lastStretch != npos)
            squeezeFrom_ = lastStretch;
        else
            squeezeFrom_ = write > 0 && s[write - 1] == CR ? write - 1 : write;
    }

    // Follows the lines of pending_ up to its end (but for a CR there, which
    // may begin a line break).
    void MarkLines()
    {
        const char16_t *p = pending_.data();
        const std::size_t n = pending_.size();
        std::size_t i = marked_;
        while (i < n) {
            if (last_.wordEnd != npos) {
                const std::size_t c = engine::FindPair(p, n, i, CR, engine::LF);
                if (c == n) {
                    i = p[n - 1] == CR ? n - 1 : n;
                    break;
                }
                NewLine(c);
                i = c + 2;
                continue;
            }
            if (p[i] == CR) {
                if (i + 1 == n)
                    break;
                if (p[i + 1] == engine::LF) {
                    NewLine(i);
                    i += 2;
                    continue;
                }
            }
            if (p[i] != u' ')
                sawWord_ = true;
            else if (sawWord_)
                last_.wordEnd = i;
            ++i;
        }
        marked_ = i;
    }

    void NewLine(std::size_t cr)
    {
        before_ = last_;
        before_.end = cr;
        last_ = LineMarks{cr + 2, npos, npos};
        sawWord_ = false;
    }

    // The lines marked, after pending_ lost its first c units to a cut inside
    // the last line or the one before: that line now starts the pending text,
    // its first word over.
    void ShiftLines(std::size_t c)
    {
        if (last_.start <= c) {
            last_ = LineMarks{0, 0, npos};
            before_ = LineMarks{};
        } else {
            last_.start -= c;
            if (last_.wordEnd != npos)
                last_.wordEnd -= c;
            before_ = LineMarks{0, 0, before_.end - c};
        }
        marked_ -= c;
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
            if (lineCuts_)
                ShiftLines(c);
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
        if (survey_ != nullptr) {
            engine::TidySpaces(piece, spec_.cleanse.RemoveDoubleSpaces, edges);
            survey_->Take(piece);
            return;
        }
        switch (spec_.command) {
        case FilterCommand::Cleanse: {
            const std::size_t start = engine::CleansePiece(piece, spec_.cleanse, edges,
                                                           shortLines_ ? &*shortLines_ : nullptr);
            Emit(std::u16string_view(piece).substr(start));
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
    engine::WrapSurvey *survey_; // a survey's pieces: measured, not handed on
    bool wholeText_ = false;     // a replacement: the text is held whole
    bool lineCuts_ = false;      // Keep Short Lines: cuts only where ShortLines.h allows
    std::optional<engine::Remover> remover_;
    std::optional<engine::ShortLinesPass> shortLines_;
    std::size_t lookahead_;   // units a cut needs after it
    std::u16string raw_;      // units not yet through stage 1: an occurrence may go on
    std::u16string pending_;  // units ready for the command, not yet cut off
    std::size_t context_ = 0; // units at the front of pending_ that belong to the last piece
    std::size_t tried_ = 0;   // cuts below this have been tried in vain
    bool first_ = true;       // the next piece begins the text
    std::u16string tail_;     // what follows the piece being run
    // Keep Short Lines: the last two lines of pending_, looked at up to marked_.
    LineMarks last_;
    LineMarks before_;
    std::size_t marked_ = 0;
    bool sawWord_ = false; // the last line holds a unit other than a space before marked_
    // Stretches of spaces and line breaks squeezed when no cut comes.
    bool squeeze_ = false;
    bool squeezeBreaks_ = false;
    bool squeezeSpaces_ = false;
    std::size_t squeezedTo_ = 0;  // pending_'s size after the last squeeze
    std::size_t squeezeFrom_ = 0; // where the next squeeze begins to look
};

std::u16string FilterWhole(std::u16string_view text, const FilterSpec &spec)
{
    const std::u16string_view trimmed = TrimSpaces(text);
    if (trimmed.empty())
        return spec.command == FilterCommand::Case ? std::u16string() : std::u16string(text);
    switch (spec.command) {
    case FilterCommand::Cleanse:
        return CleanseText(trimmed, spec.cleanse);
    case FilterCommand::Case:
        return ConvertCase(trimmed, spec.caseMode);
    case FilterCommand::Paragraphs:
        return FormatParagraphs(trimmed, spec.blankLines, spec.indent);
    }
    return std::u16string(text);
}

TextFilter::TextFilter(const FilterSpec &spec, Sink sink, std::size_t pieceUnits)
    : sink_(std::move(sink)), command_(spec.command)
{
    const CleanseOptions &o = spec.cleanse;
    needsSurvey_ =
        command_ == FilterCommand::Cleanse && o.Reflow && o.KeepShortLines && !o.ReplaceEnabled;
    pieces_ = std::make_unique<Pieces>(spec, sink_, pieceUnits);
    if (needsSurvey_) {
        wrapSurvey_ = std::make_unique<engine::WrapSurvey>();
        survey_ = std::make_unique<Pieces>(spec, sink_, pieceUnits, wrapSurvey_.get());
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
        pieces_->SetWrapWidth(wrapSurvey_->Width());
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
// until something else follows them.
void TextFilter::FeedTrimmed(Pieces &pieces, Trim &trim, std::u16string_view units)
{
    std::size_t begin = 0;
    if (!trim.started) {
        while (begin < units.size() && units[begin] == u' ')
            ++begin;
        trim.leadingSpaces += begin;
        if (begin == units.size())
            return;
        trim.started = true;
    }
    std::size_t end = units.size();
    while (end > begin && units[end - 1] == u' ')
        --end;
    if (end == begin) {
        trim.heldSpaces += units.size() - begin;
        return;
    }
    static const std::u16string kSpaces(1024, u' ');
    for (; trim.heldSpaces > 0; trim.heldSpaces -= std::min(trim.heldSpaces, kSpaces.size()))
        pieces.Feed(
            std::u16string_view(kSpaces).substr(0, std::min(trim.heldSpaces, kSpaces.size())));
    pieces.Feed(units.substr(begin, end - begin));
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
