// Quote levels: how deeply each line of a mail is quoted, read off the markers
// that open it before stage 1 takes them away, so that the reflow can keep a
// quoted paragraph apart from the reply under it (docs/smart-cleansing.md).
// Not part of the engine's interface.
#pragma once

#include "engine/TextScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

using Level = std::uint8_t;
// Levels deeper than this count as this one.
inline constexpr Level kDeepestLevel = 255;

// The quote levels of lines in order, kept as runs of one level: a text of
// millions of lines at one level takes one entry.
class LevelQueue
{
  public:
    void Push(Level level, std::size_t count = 1)
    {
        if (count == 0)
            return;
        if (!runs_.empty() && runs_.back().level == level)
            runs_.back().count += count;
        else
            runs_.push_back({level, count});
        size_ += count;
    }
    // The next line's level; 0 when none is left.
    Level Pop()
    {
        if (runs_.empty())
            return 0;
        const Level level = runs_.front().level;
        if (--runs_.front().count == 0)
            runs_.pop_front();
        --size_;
        return level;
    }
    // Takes up to count levels from the front.
    void Drop(std::size_t count)
    {
        while (count > 0 && !runs_.empty()) {
            const std::size_t taken = std::min(count, runs_.front().count);
            runs_.front().count -= taken;
            size_ -= taken;
            count -= taken;
            if (runs_.front().count == 0)
                runs_.pop_front();
        }
    }
    // Takes count levels from index on (lines taken out of the text).
    void Erase(std::size_t index, std::size_t count)
    {
        auto run = runs_.begin();
        for (; run != runs_.end() && index >= run->count; ++run)
            index -= run->count;
        while (count > 0 && run != runs_.end()) {
            const std::size_t taken = std::min(count, run->count - index);
            run->count -= taken;
            size_ -= taken;
            count -= taken;
            index = 0;
            run = run->count == 0 ? runs_.erase(run) : run + 1;
        }
    }
    std::size_t Size() const { return size_; }
    void Clear()
    {
        runs_.clear();
        size_ = 0;
    }

  private:
    struct Run {
        Level level;
        std::size_t count;
    };
    std::deque<Run> runs_;
    std::size_t size_ = 0;
};

// Prefixes other than the Remove text that quote a line under Quote Markers
// Only: "|" before a space or the line's end (a column of them, not a table
// row with further "|"), and a short word of ASCII letters before ">" and a
// space or the line's end (supercite's "Ann>"). A prefix counts only on two or
// more consecutive lines that open with the same one, each at most
// kLongestPrefixedLine units long after its markers: mail quoting never makes
// longer lines, and a longer one is never held back waiting for the next.
inline constexpr std::size_t kLongestPrefixedLine = 1000;
inline constexpr std::size_t kLongestCiteWord = 10;

// Stage 1 with each line's quote level. Takes the text as it arrives, in parts
// of any size. The Remove text (the marker) is counted in each line's opening
// run of spaces, tabs and markers (but for one right before "=", as in ">="). With quoteMarkersOnly
// the markers there go, and so do the prefixes above (the spaces stay for the later stages);
// without it the scan only counts, and Remover takes the markers out as before.
class QuoteScan
{
  public:
    QuoteScan(std::u16string_view marker, bool caseSensitive, bool quoteMarkersOnly);

    // Appends to levels the level of each line as soon as it is settled (at
    // the end of its opening, or once the lines around a prefixed one show
    // whether it quotes), before any of its text; when removing, appends the
    // text taken from input[0, taken) without its quoting to out. Returns taken. Units not taken
    // are to be given again with the next call, followed by what came next. The whole input is
    // taken when final.
    std::size_t Scan(std::u16string_view input, bool final, std::u16string &out,
                     LevelQueue &levels);

  private:
    enum class State : std::uint8_t { Opening, Prefix, Collect, Body };
    // A line that opens with a prefix, held until the lines around it show
    // whether the prefix quotes.
    struct Held {
        std::size_t start = 0;    // where its text begins in hold_
        std::size_t prefixAt = 0; // where its prefix begins in hold_
        std::size_t prefixLength = 0;
        Level markers = 0;
        bool bar = false;      // the prefix is "|"
        bool candidate = true; // still looks prefixed (short enough, no further "|")
        bool ended = false;    // its line break (or the text's end) has come
    };

    bool IsOccurrence(const char16_t *s) const;
    // Whether a prefix starts at s[at]: its length, 0 when none, npos when
    // the input ends before it shows.
    std::size_t PrefixAt(const char16_t *s, std::size_t n, std::size_t at, bool final) const;
    bool OpensPlainly(const char16_t *s, std::size_t n, std::size_t at, bool final) const;
    // Writes out the oldest held line and its level.
    void SettleOldest(bool nextSame, std::u16string &out, LevelQueue &levels);
    void SettleAll(std::u16string &out, LevelQueue &levels);
    // The opening's spaces and tabs are written once its text begins; a line
    // that only markers and indentation open (a quoted blank line, "\t>")
    // ends empty. lineEnds: its line break comes next.
    void EndOpening(bool lineEnds, std::u16string &out);
    std::u16string &Sink(std::u16string &out) { return held_.empty() ? out : hold_; }

    std::u16string marker_;
    bool caseSensitive_;
    bool removing_;
    bool prefixes_;
    bool single_;     // one unit, compared exactly
    bool markerAtCR_; // the marker may begin at a CR: an empty line may hold one
    State state_ = State::Opening;
    Level markers_ = 0; // of the line being read
    // The spaces and tabs of the line's opening not yet written, up to
    // kHeldOpening; a longer run is written as it comes (full).
    static constexpr std::size_t kHeldOpening = 64;
    struct HeldOpening {
        std::u16string units;
        bool full = false;
    } opening_;
    // Lines held back, oldest first (at most two: one whose neighbour after
    // it is still to come, and the one being read), and their text.
    std::vector<Held> held_;
    std::u16string hold_;
    // The line before the oldest held one: whether it looked prefixed, and how.
    bool beforeCandidate_ = false;
    std::u16string beforePrefix_;
    std::size_t lineStart_ = 0; // where the line being read begins in hold_
    std::size_t collected_ = 0; // units of the line being held, after its markers
};

} // namespace engine
