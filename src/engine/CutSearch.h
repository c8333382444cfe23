// The search for the highest place where a text may be cut into pieces
// (PieceCuts.h): one loop, and one small strategy for each command's cuts.
// Not part of the engine's interface.
#pragma once

#include "PieceCuts.h"
#include "TextScan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace engine
{

// The highest c in [bottom, top] where cuts.At(p, c), or npos. Some cuts
// depend on what follows them: the strategy is shown each place passed on the
// way down. cuts.Begin(p, ...) comes first.
template <typename Cuts>
std::size_t HighestCut(std::u16string_view p, std::size_t bottom, std::size_t top, Cuts &cuts)
{
    for (std::size_t c = top + 1; c-- > bottom;) {
        if (cuts.At(p, c))
            return c;
        cuts.Passed(p, c);
    }
    return npos;
}

// Each strategy says how many units a cut needs after it (kLookahead) and how
// many units before a cut the next piece is given in front (kContext).

// Cleanse: where no rule reaches across the cut, and, when the reflow keeps
// every line break next to an empty line, inside a run of empty lines that a
// line with text follows, past the line breaks that begin the text (they go,
// and the run they make is not cut).
class CleanseCuts
{
  public:
    static constexpr std::size_t kLookahead = 2;
    static constexpr std::size_t kContext = 0;

    explicit CleanseCuts(bool blankRuns = false) : blankRuns_(blankRuns) {}
    bool CutsBlankRuns() const { return blankRuns_; }

    // A line with text is known to follow the text searched.
    void SetTextFollows(bool follows) { textFollows_ = follows; }
    // Whether something other than a line break has come after those that
    // begin the text (looked at while the text's first piece is searched).
    bool LeadingBreaksEnded() const { return leadingDone_; }
    // The text's start changed: its line breaks are looked at again.
    void RestartLeading()
    {
        leadingEnd_ = 0;
        leadingDone_ = false;
    }

    // atStart: p begins the text.
    void Begin(std::u16string_view p, bool atStart)
    {
        blankBottom_ = 0;
        if (blankRuns_ && atStart) {
            while (!leadingDone_ && leadingEnd_ + 1 < p.size()) {
                if (p[leadingEnd_] != CR || p[leadingEnd_ + 1] != LF)
                    leadingDone_ = true;
                else
                    leadingEnd_ += 2;
            }
            blankBottom_ = leadingDone_ ? leadingEnd_ + 1 : npos;
        }
        // Nor is a run cut that may end the text (the line breaks that end
        // it go too): only where a line with text follows it.
        textAfter_ = textFollows_;
    }
    bool At(std::u16string_view p, std::size_t c) const
    {
        return IsTextCut(p, c) ||
               (blankRuns_ && textAfter_ && c >= blankBottom_ && IsBlankRunCut(p, c));
    }
    void Passed(std::u16string_view p, std::size_t c)
    {
        textAfter_ = textAfter_ || !IsBlankUnit(p[c]);
    }

  private:
    bool blankRuns_;
    bool textFollows_ = false;
    std::size_t leadingEnd_ = 0; // the line breaks that begin the text end here, so far
    bool leadingDone_ = false;   // something else follows them
    // The search under way.
    std::size_t blankBottom_ = 0; // no run of empty lines is cut below this
    bool textAfter_ = false;      // a line with text follows the place looked at
};

// Paragraph formatting: where no rule reaches across the cut, and inside a run
// of spaces that the formatting keeps, by what ends it (a unit of it, or the
// units fed next) and by what begins it.
class ParagraphCuts
{
  public:
    static constexpr std::size_t kLookahead = 2;
    static constexpr std::size_t kContext = 0;

    // count spaces come next in text (what came so far), and then `after`:
    // the units that follow them up to the next space, or the CR that ends
    // the text. Returns how many of them to feed: a run that goes whole
    // (after a line break or the text's start, or before a line break) is fed
    // as one space; one that stays may be cut inside as it is fed, until
    // SpacesFed.
    std::size_t SpacesToFeed(std::size_t count, std::u16string_view after, std::u16string_view text,
                             bool atStart)
    {
        const std::size_t n = text.size();
        const bool afterBreak =
            (atStart && n == 0) || (n >= 2 && text[n - 2] == CR && text[n - 1] == LF);
        const bool beforeBreak = after.size() >= 2 && after[0] == CR && after[1] == LF;
        if (afterBreak || beforeBreak)
            return std::min<std::size_t>(count, 1);
        spacesFollowed_ = true;
        return count;
    }
    void SpacesFed() { spacesFollowed_ = false; }

    void Begin(std::u16string_view p, bool atStart)
    {
        atStart_ = atStart;
        spacesKept_ = p.back() == u' ' ? spacesFollowed_ : KeepsSpacesBefore(p, p.size() - 1);
        runStartKeeps_ = -1;
    }
    bool At(std::u16string_view p, std::size_t c)
    {
        return IsTextCut(p, c) || (spacesKept_ && IsSpaceRunCut(p, c) && RunStartKeeps(p, c));
    }
    void Passed(std::u16string_view p, std::size_t c)
    {
        if (p[c] != u' ') {
            spacesKept_ = KeepsSpacesBefore(p, c);
            runStartKeeps_ = -1;
        }
    }

  private:
    // Whether the run of spaces around p[c] begins after a unit that keeps
    // it; one at p's start goes on from the piece before, which was cut
    // inside it.
    bool RunStartKeeps(std::u16string_view p, std::size_t c)
    {
        if (runStartKeeps_ < 0) {
            std::size_t start = c;
            while (start > 0 && p[start - 1] == u' ')
                --start;
            runStartKeeps_ = start > 0 ? p[start - 1] != CR && p[start - 1] != LF : !atStart_;
        }
        return runStartKeeps_ > 0;
    }

    bool spacesFollowed_ = false; // spaces being fed keep the run that ends the text
    // The search under way.
    bool atStart_ = false;
    bool spacesKept_ = false; // the run of spaces at the place looked at is kept at its end
    int runStartKeeps_ = -1;  // and at its start: -1 not looked at yet
};

// Case conversion: where the four units before the cut hold no space
// (IsCaseCut). The conversion's state at a cut (sentence start, word start) is
// what it is after the two units before it, which the next piece is given.
struct CaseCuts {
    static constexpr std::size_t kLookahead = 1;
    static constexpr std::size_t kContext = 2;

    void Begin(std::u16string_view, bool) {}
    bool At(std::u16string_view p, std::size_t c) const { return IsCaseCut(p, c); }
    void Passed(std::u16string_view, std::size_t) {}
};

} // namespace engine
