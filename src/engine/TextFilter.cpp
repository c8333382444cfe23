#include "TextFilter.h"

#include "CaseFold.h"
#include "Pieces.h"
#include "TextScan.h"

#include <algorithm>
#include <optional>

namespace
{

using engine::CR;
using engine::npos;

// Units of the text kept in front of each piece of a case conversion after the
// first: the conversion's state at a cut (sentence start, word start) is what
// it is after them.
constexpr std::size_t kCaseContext = 2;

bool SplitsPair(char16_t before, char16_t after)
{
    return casefold::IsHighSurrogate(before) && casefold::IsLowSurrogate(after);
}

// A cut of the cleansed (or paragraph-formatted) text before p[c], with the
// removal of stage 1 already done, is safe when the units x y z at c-1, c, c+1
// keep every rule on one side:
// - x, y not spaces: runs of spaces and the spaces at line edges stay whole;
// - x, y not CR: no line break is split, the join of a CR never needs to see
//   past the piece's end except through `following`, and the CR of the next
//   piece never stands first (where it would count as the text's start);
// - y, z not spaces or CR: stages 2 to 7 and the joins leave them as they are,
//   so they can stand for what follows when the joins look two units ahead;
// - y not "#", and not "~" after "~": no token (typed, or made of a sentence
//   end and its line breaks) spans the cut, and no space that a join leaves at
//   the piece's end meets a "#~2~#" at the next one's start.
bool IsTextCut(std::u16string_view p, std::size_t c)
{
    const char16_t x = p[c - 1];
    const char16_t y = p[c];
    const char16_t z = p[c + 1];
    return x != u' ' && x != CR && x != u'~' && y != u' ' && y != CR && y != u'#' && y != u'~' &&
           z != u' ' && z != CR && !SplitsPair(x, y);
}

// A cut of a case conversion before p[c] is safe when the four units before it
// hold no space: the word fixes all begin with a space, so none spans the cut
// or reaches one after it. Whether a sentence or a word starts after the cut
// depends on the unit before it alone, which the next piece is given in front.
bool IsCaseCut(std::u16string_view p, std::size_t c)
{
    if (SplitsPair(p[c - 1], p[c]))
        return false;
    for (std::size_t k = 1; k <= 4 && k <= c; ++k)
        if (p[c - k] == u' ')
            return false;
    return true;
}

} // namespace

// The text after the trim at its start, through stage 1 when a removal runs,
// waiting in `pending_` to be cut into pieces.
class TextFilter::Pieces
{
  public:
    Pieces(const FilterSpec &spec, const Sink &sink, std::size_t pieceUnits)
        : spec_(spec), sink_(sink), pieceUnits_(std::max<std::size_t>(pieceUnits, 1))
    {
        spec_.blankLines = std::clamp(spec_.blankLines, 0, 10);
        spec_.indent = std::clamp(spec_.indent, 0, 10);
        const CleanseOptions &o = spec_.cleanse;
        if (spec_.command == FilterCommand::Cleanse) {
            wholeText_ = o.ReplaceEnabled;
            if (!wholeText_ && o.RemoveEnabled && !o.RemoveCharacter.empty())
                remover_.emplace(o.RemoveCharacter, o.CaseSensitive);
        }
        lookahead_ = spec_.command == FilterCommand::Case ? 1 : 2;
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
            if (c == npos)
                return;
            Process(c, false);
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
    // The highest safe cut in pending_, or npos. Places already tried in vain
    // (below tried_) are not tried again.
    std::size_t FindCut()
    {
        const std::u16string_view p = pending_;
        if (p.size() < lookahead_ + 1)
            return npos;
        const std::size_t top = p.size() - lookahead_;
        const std::size_t bottom = std::max({tried_, context_ + 1, std::size_t(2)});
        const bool caseCut = spec_.command == FilterCommand::Case;
        for (std::size_t c = top; c >= bottom && c != 0; --c) {
            if (caseCut ? IsCaseCut(p, c) : IsTextCut(p, c)) {
                tried_ = top + 1;
                return c;
            }
        }
        tried_ = top + 1;
        return npos;
    }

    // Runs the command on pending_[0, c) and hands on its result. The piece is
    // taken with the buffer it is in; what follows it is copied out.
    void Process(std::size_t c, bool atEnd)
    {
        const bool caseConversion = spec_.command == FilterCommand::Case;
        char16_t following[2] = {};
        engine::PieceEdges edges;
        edges.atStart = first_;
        edges.atEnd = atEnd;
        work_.swap(pending_);
        if (!atEnd) {
            if (!caseConversion) {
                following[0] = work_[c];
                following[1] = work_[c + 1];
                edges.following = std::u16string_view(following, 2);
            }
            const std::size_t keep = caseConversion ? kCaseContext : 0;
            pending_.assign(work_, c - keep);
            work_.resize(c);
            tried_ -= std::min(tried_, c - keep);
        }
        switch (spec_.command) {
        case FilterCommand::Cleanse: {
            const std::size_t start = engine::CleansePiece(work_, spec_.cleanse, edges);
            Emit(std::u16string_view(work_).substr(start));
            break;
        }
        case FilterCommand::Paragraphs:
            engine::FormatParagraphsPiece(work_, spec_.blankLines, spec_.indent, edges);
            Emit(work_);
            break;
        case FilterCommand::Case:
            engine::ConvertCaseInPlace(work_, spec_.caseMode);
            Emit(std::u16string_view(work_).substr(context_));
            break;
        }
        first_ = false;
        context_ = caseConversion ? kCaseContext : 0;
    }

    void Emit(std::u16string_view units)
    {
        if (!units.empty())
            sink_(units);
    }

    FilterSpec spec_;
    const Sink &sink_;
    std::size_t pieceUnits_;
    bool wholeText_ = false; // a replacement: the text is held whole
    std::optional<engine::Remover> remover_;
    std::size_t lookahead_;   // units a cut needs after it
    std::u16string raw_;      // units not yet through stage 1: an occurrence may go on
    std::u16string pending_;  // units ready for the command, not yet cut off
    std::size_t context_ = 0; // units at the front of pending_ that belong to the last piece
    std::size_t tried_ = 0;   // cuts below this have been tried in vain
    bool first_ = true;       // the next piece begins the text
    std::u16string work_;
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
    pieces_ = std::make_unique<Pieces>(spec, sink_, pieceUnits);
}

TextFilter::~TextFilter() = default;

void TextFilter::Expect(std::size_t units)
{
    pieces_->Expect(units);
}

// The spaces at the two ends of the text are trimmed as they come: those at the
// start are counted and dropped, those at the end so far are held as a count
// until something else follows them.
void TextFilter::Push(std::u16string_view units)
{
    std::size_t begin = 0;
    if (!started_) {
        while (begin < units.size() && units[begin] == u' ')
            ++begin;
        leadingSpaces_ += begin;
        if (begin == units.size())
            return;
        started_ = true;
    }
    std::size_t end = units.size();
    while (end > begin && units[end - 1] == u' ')
        --end;
    if (end == begin) {
        heldSpaces_ += units.size() - begin;
        return;
    }
    static const std::u16string kSpaces(1024, u' ');
    for (; heldSpaces_ > 0; heldSpaces_ -= std::min(heldSpaces_, kSpaces.size()))
        pieces_->Feed(
            std::u16string_view(kSpaces).substr(0, std::min(heldSpaces_, kSpaces.size())));
    pieces_->Feed(units.substr(begin, end - begin));
    heldSpaces_ = units.size() - end;
}

void TextFilter::Finish()
{
    if (started_) {
        pieces_->Finish();
        return;
    }
    // Nothing but spaces: the text stays, or (Case) becomes empty.
    if (command_ == FilterCommand::Case)
        return;
    const std::u16string spaces(std::min<std::size_t>(leadingSpaces_, 1024), u' ');
    for (std::size_t left = leadingSpaces_; left > 0; left -= std::min(left, spaces.size()))
        sink_(std::u16string_view(spaces).substr(0, std::min(left, spaces.size())));
}
