// Quote Markers Only's removal with each line's quote level: the prefixes
// that quote only in columns of two lines or more, worked out by hand, whole
// and given a unit at a time.

#include "engine/QuoteLevels.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A text, what the removal leaves of it, and the quote level of each of its lines, first to last.
struct QuoteCase {
    const char *name;
    std::u16string text;
    std::u16string removed;
    std::vector<engine::Level> levels;
};

void PrintTo(const QuoteCase &c, std::ostream *out)
{
    *out << c.name;
}

// Pops every level the scan queued, so the whole queue can be compared with a case's list at once.
std::vector<engine::Level> Drained(engine::LevelQueue &levels)
{
    std::vector<engine::Level> all;
    while (levels.Size() > 0)
        all.push_back(levels.Pop());
    return all;
}

// A line of 1002 units, longer than the 1000 a quoting prefix's line may have, so "|" opens no
// column here and both bar lines stay.
const std::u16string kLong = u"|" + std::u16string(1001, u'a');

// In BarAfterMarkers the ">" gives one level and the shared "|" a second; both go, and the space
// between them stays, leaving two spaces.
const QuoteCase kQuoteCases[] = {
    {"BarColumn", u"| a\r\n|\r\n| b", u" a\r\n\r\n b", {1, 1, 1}},
    {"BarOnOneLineOnly", u"| a\r\nb", u"| a\r\nb", {0, 0}},
    {"TableRows", u"| a | b\r\n| c | d", u"| a | b\r\n| c | d", {0, 0}},
    {"BarAfterMarkers", u"> | a\r\n> | b", u"  a\r\n  b", {2, 2}},
    {"Supercite", u"Ann> x\r\nAnn> y\r\nz", u" x\r\n y\r\nz", {1, 1, 0}},
    {"SuperciteQuoted", u"> Ann> x\r\n> Ann> y", u"  x\r\n  y", {2, 2}},
    {"DifferentCitations", u"Ann> x\r\nBob> y", u"Ann> x\r\nBob> y", {0, 0}},
    {"WordTooLongForACitation",
     u"Abcdefghijk> x\r\nAbcdefghijk> y",
     u"Abcdefghijk> x\r\nAbcdefghijk> y",
     {0, 0}},
    {"CitationWithoutSpace", u"Ann>x\r\nAnn>y", u"Ann>x\r\nAnn>y", {0, 0}},
    {"GreaterOrEqualIsNoMarker", u">=99%\r\n> a", u">=99%\r\n a", {0, 1}},
    {"NestedMarkers", u"> > a\r\n>> b\r\n>>> c", u"  a\r\n b\r\n c", {2, 2, 3}},
    {"LongLineIsNoQuote", kLong + u"\r\n| b", kLong + u"\r\n| b", {0, 0}},
    {"LoneCrStaysInTheLine", u"| a\rb\r\n| c", u" a\rb\r\n c", {1, 1}},
    // Runs of empty lines and of plain lines, which the scan takes at once.
    {"EmptyLinesAfterMarkers", u"> a\r\n>\r\n\r\n\r\nb", u" a\r\n\r\n\r\n\r\nb", {1, 1, 0, 0, 0}},
    {"EmptyLinesAfterAHeldLine", u"| a\r\n\r\n\r\n| b", u"| a\r\n\r\n\r\n| b", {0, 0, 0, 0}},
    {"PlainLinesBeforeACitation",
     u"a\r\nb\r\nAnn> x\r\nAnn> y",
     u"a\r\nb\r\n x\r\n y",
     {0, 0, 1, 1}},
    {"PlainLinesBeforeMarkers", u"a\r\nb\r\n> c\r\n>=d", u"a\r\nb\r\n c\r\n>=d", {0, 0, 1, 0}},
};

class QuoteLevels : public testing::TestWithParam<QuoteCase>
{
};

TEST_P(QuoteLevels, RemovedWithTheirLevels)
{
    const QuoteCase &c = GetParam();
    // Three splits: the whole text in one piece (a part longer than the text), one unit at a time,
    // and three at a time, which cuts CR LF pairs apart.
    for (std::size_t part : {c.text.size() + 1, std::size_t(1), std::size_t(3)}) {
        engine::QuoteScan scan(u">", true, true);
        std::u16string out;
        engine::LevelQueue levels;
        std::u16string left;
        for (std::size_t at = 0; at < c.text.size(); at += part) {
            // Scan returns how many units of left it has dealt with; those are dropped, and the
            // rest is scanned again with the next part appended.
            left += c.text.substr(at, part);
            left.erase(0, scan.Scan(left, false, out, levels));
        }
        // The last call, flagged as the end, must take whatever is left, including a last line
        // with no line break.
        scan.Scan(left, true, out, levels);
        EXPECT_EQ(Escape(out), Escape(c.removed)) << "in parts of " << part;
        EXPECT_EQ(Drained(levels), c.levels) << "in parts of " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Quotes, QuoteLevels, testing::ValuesIn(kQuoteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Without Quote Markers Only the markers are only counted, in the opening
// run of each line.
TEST(QuoteLevelsCounted, OpeningMarkersOnly)
{
    // With the third argument off, nothing is written to out. "| e" and "| f" count 0, although
    // they form a column. " >> c" counts 2 after its space, but the later ">" in "> a > b" and "d
    // >" counts nothing.
    engine::QuoteScan scan(u">", true, false);
    std::u16string out;
    engine::LevelQueue levels;
    scan.Scan(u"> a > b\r\n >> c\r\nd >\r\n| e\r\n| f", true, out, levels);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(Drained(levels), (std::vector<engine::Level>{1, 2, 0, 0, 0}));
}

} // namespace
