// The search for the highest place where a text may be cut into pieces
// (PieceCuts.h): one loop, and one small strategy for each command's cuts.
// Not part of the engine's interface.
#pragma once

#include "engine/PieceCuts.h"
#include "engine/TextScan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace engine
{

// The highest c in [bottom, top] where search.At(p, c), or npos. Some cuts
// depend on what follows them: the search is shown each place passed on the
// way down. The search is a small value of its own, made by a strategy's
// Begin(p, ...), so that what it tracks stays in registers.
template <typename Search>
std::size_t HighestCut(std::u16string_view p, std::size_t bottom, std::size_t top, Search search)
{
    for (std::size_t c = top + 1; c-- > bottom;) {
        if (search.At(p, c))
            return c;
        search.Passed(p, c);
    }
    return npos;
}

// Each strategy says how many units a cut needs after it (kLookahead) and how
// many units before a cut the next piece is given in front (kContext), and
// begins a search of a text with Begin(p, atStart): p is not empty, and
// atStart when it begins the text.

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
    // The reflow takes the tab that opens a joined line away with its line
    // break (the mail options' decisions): no cut between the two.
    void KeepTabsWithBreaks() { tabsWithBreaks_ = true; }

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

    struct Search {
        bool blankRuns;
        bool tabsWithBreaks;
        // A line with text follows the place looked at: a run of empty lines
        // that may end the text is not cut (the line breaks that end it go).
        bool textAfter;
        std::size_t blankBottom; // no run of empty lines is cut below this

        bool At(std::u16string_view p, std::size_t c) const
        {
            if (tabsWithBreaks && p[c - 1] == LF && p[c] == u'\t')
                return false;
            return IsTextCut(p, c) ||
                   (blankRuns && textAfter && c >= blankBottom && IsBlankRunCut(p, c));
        }
        void Passed(std::u16string_view p, std::size_t c)
        {
            textAfter = textAfter || !IsBlankUnit(p[c]);
        }
    };
    Search Begin(std::u16string_view p, bool atStart)
    {
        std::size_t blankBottom = 0;
        if (blankRuns_ && atStart) {
            while (!leadingDone_ && leadingEnd_ + 1 < p.size()) {
                if (p[leadingEnd_] != CR || p[leadingEnd_ + 1] != LF)
                    leadingDone_ = true;
                else
                    leadingEnd_ += 2;
            }
            blankBottom = leadingDone_ ? leadingEnd_ + 1 : npos;
        }
        return {blankRuns_, tabsWithBreaks_, textFollows_, blankBottom};
    }

  private:
    bool blankRuns_;
    bool tabsWithBreaks_ = false;
    bool textFollows_ = false;
    std::size_t leadingEnd_ = 0; // the line breaks that begin the text end here, so far
    bool leadingDone_ = false;   // something else follows them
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

    struct Search {
        bool atStart;
        bool spacesKept;   // the run of spaces at the place looked at is kept at its end
        int runStartKeeps; // and at its start: -1 not looked at yet

        bool At(std::u16string_view p, std::size_t c)
        {
            return IsTextCut(p, c) || (spacesKept && IsSpaceRunCut(p, c) && RunStartKeeps(p, c));
        }
        void Passed(std::u16string_view p, std::size_t c)
        {
            if (p[c] != u' ') {
                spacesKept = KeepsSpacesBefore(p, c);
                runStartKeeps = -1;
            }
        }
        // Whether the run of spaces around p[c] begins after a unit that
        // keeps it; one at p's start goes on from the piece before, which was
        // cut inside it.
        bool RunStartKeeps(std::u16string_view p, std::size_t c)
        {
            if (runStartKeeps < 0) {
                std::size_t start = c;
                while (start > 0 && p[start - 1] == u' ')
                    --start;
                runStartKeeps = start > 0 ? p[start - 1] != CR && p[start - 1] != LF : !atStart;
            }
            return runStartKeeps > 0;
        }
    };
    Search Begin(std::u16string_view p, bool atStart) const
    {
        return {atStart, p.back() == u' ' ? spacesFollowed_ : KeepsSpacesBefore(p, p.size() - 1),
                -1};
    }

  private:
    bool spacesFollowed_ = false; // spaces being fed keep the run that ends the text
};

// Case conversion: where the four units before the cut hold no space
// (IsCaseCut). The conversion's state at a cut (sentence start, word start) is
// what it is after the two units before it, which the next piece is given.
struct CaseCuts {
    static constexpr std::size_t kLookahead = 1;
    static constexpr std::size_t kContext = 2;

    struct Search {
        bool At(std::u16string_view p, std::size_t c) const { return IsCaseCut(p, c); }
        void Passed(std::u16string_view, std::size_t) {}
    };
    Search Begin(std::u16string_view, bool) const { return {}; }
};

// A whole text given at once (FormatParagraphs): only where no rule reaches
// across the cut; its runs are all there, so none is cut inside.
struct WholeTextCuts {
    struct Search {
        bool At(std::u16string_view p, std::size_t c) const { return IsTextCut(p, c); }
        void Passed(std::u16string_view, std::size_t) {}
    };
};

} // namespace engine
