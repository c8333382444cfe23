// The mail options' line-break decisions: Keep Short Lines (which breaks the
// reflow may join, judged from the text itself) and the quote levels that
// Quote Markers Only carries to the reflow. The rules and their reasons:
// docs/smart-cleansing.md. Not part of the engine's interface.
//
// The text the reflow gets is read as a sequence of lines (LineWalker, in
// pieces of any size), one LineRecord each. The wrap widths come from the
// whole text first (WrapSurveys), then BreakDecider decides each line break
// with a bounded look-ahead: the line after the next, and the first
// kParagraphWindow lines of a paragraph.
#pragma once

#include "engine/BreakReasons.h"
#include "engine/QuoteLevels.h"
#include "engine/RingQueue.h"
#include "engine/TextScan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The widths a text may have been wrapped at, in units. Narrower text is not
// taken for wrapped mail by the width of the whole text; lines longer than the
// widest are left out of the count.
inline constexpr std::size_t kNarrowestWrap = 60;
inline constexpr std::size_t kWidestWrap = 1000;
// The text shows no wrap width.
inline constexpr std::size_t kNoWrapWidth = std::size_t(-1);
// Quote levels with a wrap width of their own; deeper ones share the last.
inline constexpr std::size_t kLevelsWithOwnWidth = 16;
// The lines of a paragraph that show whether it has a margin of its own.
inline constexpr std::size_t kParagraphWindow = 64;
// A paragraph's own margin: its longest line but the last is at least this
// long and at most kWidestOwnMargin (or the level's width, when wider), and
// at least half of its lines but the last, two or more, reach two thirds of
// it.
inline constexpr std::size_t kNarrowestOwnMargin = 40;
inline constexpr std::size_t kWidestOwnMargin = 100;
// A line longer than this was never wrapped, and the breaks on both sides of
// it stay. Its record is made as soon as it is seen to be that long, with
// length and first word held at one unit more, no last unit and no columns,
// so that the line need not be held to its end.
inline constexpr std::size_t kLongestLine = 1500;
// A word longer than this is a web address, a key or a line of armour, not
// prose: after a sentence's end (where a line break is natural) it does not
// alone make the line full, and a column of lines of such single words keeps
// its breaks.
inline constexpr std::size_t kLongestProseWord = 20;
// The first words longer than this are not read for list items and tags.
inline constexpr std::size_t kLongestItemWord = 64;

// A tab that opens a line reaches the next stop of this many columns: the
// width a reader saw, which a writer wrapping by eye filled.
inline constexpr std::size_t kTabColumns = 8;

// One line of the text as the reflow gets it.
struct LineRecord {
    std::size_t length = 0;        // units, each tab that opens the line counted as kTabColumns
    std::size_t firstWord = 0;     // units after its opening tabs and spaces up to the next space
    char16_t first = 0;            // first unit after them, 0 when none
    char16_t last = 0;             // last unit, 0 when empty
    Level level = 0;               // quote level
    bool columns = false;          // in columns: three spaces or more, or a tab, after its text
    bool item = false;             // begins a line of its own (list item, table, tag)
    bool rule = false;             // a rule or a banner: a first word of one mark, three or more
    bool comment = false;          // a comment of code or a script ("#", ";;", "//", "#!")
    std::size_t tabs = 0;          // tabs that open it: indented when any
    bool opensBlock = false;       // a signature ("--") or a patch ("diff ", "@@ ")
    bool opensAttribution = false; // its first word is "On" or "In" ("On Mon, 7 Oct ...")
    bool endsAttribution = false;  // its last word is "wrote:", "writes:" or "said:"
    bool reply = false;            // a mail server's reply line that more follow ("550-5.7.1")
    bool lastReply = false;        // a reply line's code alone ("550"), as the last one has
    bool Long() const { return length > kLongestLine; }
    bool OneWord() const { return firstWord + kTabColumns * tabs == length; }
};

// What decides: the options, and the widths found by the survey.
struct DecideRules {
    bool keepShortLines = false; // else only quote levels decide
    // The Remove text takes the quote markers out: a ">" still at the start of
    // a line does not quote it (">=").
    bool quotesRemoved = false;
    std::size_t textWidth = kNoWrapWidth;
    std::array<std::size_t, kLevelsWithOwnWidth + 1> levelWidths{};
    std::size_t WidthOf(Level level) const;
};

// Builds LineRecords from a text given in pieces. levels: the quote level of
// each line, in order, taken from the front as lines end (missing ones are
// 0). gaps: places in each piece where a run of spaces stood inside a line
// (TidySpaces), ascending.
class LineWalker
{
  public:
    // Calls onLine(&record, cr) for each line that ends in piece, cr the
    // place of its line break's CR in piece; for a long line, onLine(&record,
    // npos) once it is seen to be long and onLine(nullptr, cr) at its end.
    template <typename OnLine>
    void Take(std::u16string_view piece, const std::vector<std::size_t> &gaps, LevelQueue &levels,
              OnLine onLine)
    {
        const char16_t *s = piece.data();
        const std::size_t n = piece.size();
        std::size_t gap = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t c = FindPair(s, n, start, CR, LF);
            const std::size_t end = c < n ? c : n;
            if (end > start && !given_) {
                // Up to one unit past the longest line, so that a record does
                // not depend on where the pieces were cut.
                const std::size_t stop = std::min(end, start + (kLongestLine + 1 - line_.length));
                while (gap < gaps.size() && gaps[gap] < start)
                    ++gap;
                Extend(s + start, stop - start, gap < gaps.size() && gaps[gap] < stop);
                if (line_.Long()) {
                    const LineRecord record = EndLine(levels);
                    given_ = true;
                    onLine(&record, npos);
                }
            }
            if (c >= n)
                return;
            if (given_) {
                given_ = false;
                onLine(nullptr, c);
            } else if (line_.length == 0) {
                // An empty line (runs of them are common): nothing was read
                // into it, and all that would be read from it is unset.
                LineRecord record;
                record.level = levels.Pop();
                onLine(&record, c);
            } else {
                const LineRecord record = EndLine(levels);
                onLine(&record, c);
            }
            start = c + 2;
        }
    }
    // The text's last line, or nothing when it was given as long.
    bool Finish(LevelQueue &levels, LineRecord &record)
    {
        if (given_)
            return false;
        record = EndLine(levels);
        return true;
    }

  private:
    void Extend(const char16_t *s, std::size_t n, bool gap);
    LineRecord EndLine(LevelQueue &levels);
    LineRecord line_;
    bool inWord_ = true;    // the first word is still being read
    bool inOpening_ = true; // only tabs and spaces read so far
    std::size_t tabs_ = 0;
    // The first word, up to one unit past kLongestItemWord, and the line's
    // first five units.
    std::array<char16_t, kLongestItemWord + 1> word_{};
    std::size_t wordLength_ = 0;
    std::array<char16_t, 5> head_{};
    // The line's last units, for its last word.
    std::array<char16_t, 8> tail_{};
    std::size_t tailLength_ = 0;
    std::size_t headLength_ = 0;
    char16_t lastUnit_ = 0; // the last unit read
    bool given_ = false;    // the line being read was given as long
};

// Whether only the width decides the break between a and b (blank lines, kept
// blocks, quote levels, lines of their own, columns and code aside); inBlock:
// a is inside a kept block.
bool IsOpenBreak(const LineRecord &a, const LineRecord &b, bool inBlock);

// Tracks kept blocks over a sequence of lines: whether each line is in one.
class BlockTracker
{
  public:
    bool Next(const LineRecord &line);

  private:
    bool inBlock_ = false;
};

// The wrap width of a text (or of one quote level), from the widths
// (kNarrowestWrap to kWidestWrap) at which a wrapper filling each line as far
// as it goes would have made its open line breaks: the narrowest width of the
// peak where the most of them agree, as far down as at least half as many
// still do.
class WrapSurvey
{
  public:
    WrapSurvey();
    // One open line break after a line of length units, before a first word of
    // nextWord units.
    void TakeOpenBreak(std::size_t length, std::size_t nextWord);
    // Whether such a break is made at some width from kNarrowestWrap on: one
    // that is not counts for no width.
    static bool MadeAtSomeWidth(std::size_t length, std::size_t nextWord)
    {
        return length + nextWord >= kNarrowestWrap && length <= kWidestWrap;
    }
    // The width, or kNoWrapWidth: no open line break could have been made by
    // such a wrapper, or more than one could and no two agree on a width.
    // alone: whether a single break that such a wrapper could have made gives
    // a width (the whole text's survey: a paragraph of two wrapped lines).
    std::size_t Width(bool alone = true) const;

  private:
    // Breaks that begin and end being explained at each width: the number of
    // breaks a width explains is the sum up to it.
    std::vector<std::int64_t> changes_;
    std::size_t explained_ = 0; // breaks explained at some width
};

// The survey of a whole text: its width, and each quote level's.
class WrapSurveys
{
  public:
    void Take(const LineRecord &line);
    DecideRules Rules(bool keepShortLines, bool quotesRemoved) const;

  private:
    bool haveLine_ = false;
    LineRecord last_;
    BlockTracker blocks_;
    bool lastInBlock_ = false;
    WrapSurvey text_;
    std::array<WrapSurvey, kLevelsWithOwnWidth + 1> levels_;
};

// Decides the line breaks of a text given line by line: each break once the
// lines it needs have come. Memory: the lines of one paragraph window.
class BreakDecider
{
  public:
    explicit BreakDecider(const DecideRules &rules);
    void Push(const LineRecord &line);
    void Finish();
    // The decisions made, one for each line break in order from the text's
    // first; the caller takes them from the front.
    RingQueue<Decision> decided;

  private:
    enum class Piece : std::uint8_t { None, Fragment, CommentTail };
    struct Line {
        LineRecord record;
        bool inBlock = false;
        Piece piece = Piece::None; // known once the line after it has come
        std::size_t paragraph = 0; // its paragraph's number, from the text's first
    };
    struct Paragraph {
        std::size_t first = 0;
        std::size_t lines = 0;
        bool ended = false;
        std::size_t margin = 0; // its own margin, 0 when it shows none
        bool settled = false;
    };
    void DecideReady();
    Decision Decide(std::size_t a) const;
    Piece PieceAt(std::size_t i) const;
    const Paragraph &ParagraphOf(const Line &line) const
    {
        return paragraphs_[line.paragraph - paragraphBase_];
    }
    std::size_t WidestMargin(Level level) const;
    // The lines from base_ to pushed_, in a ring of a power of two (its size
    // less one kept in linesMask_).
    const Line &At(std::size_t index) const { return lines_[index & linesMask_]; }
    Line &At(std::size_t index) { return lines_[index & linesMask_]; }
    void Append(const Line &line);
    void Settle(Paragraph &p);

    DecideRules rules_;
    std::vector<Line> lines_ = std::vector<Line>(16);
    std::size_t linesMask_ = 15;
    std::size_t base_ = 0;   // the first line still kept
    std::size_t next_ = 0;   // the next break to decide: between lines next_ and next_ + 1
    std::size_t pushed_ = 0; // lines pushed
    bool finished_ = false;
    BlockTracker blocks_;
    RingQueue<Paragraph> paragraphs_;
    std::size_t paragraphBase_ = 0; // the number of paragraphs_.front()
};

// A whole text as the reflow gets it: the widths of its survey, and the
// decisions for its line breaks (those that decide anything).
DecideRules SurveyWhole(std::u16string_view text, LevelQueue levels,
                        const std::vector<std::size_t> &gaps, bool keepShortLines,
                        bool quotesRemoved);
void DecideWhole(std::u16string_view text, LevelQueue levels, const std::vector<std::size_t> &gaps,
                 const DecideRules &rules, std::vector<PlacedDecision> &decisions);

} // namespace engine
