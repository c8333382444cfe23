// FormatParagraphs: cases worked out by hand, run on the engine and the
// reference alike.

#include "TestText.h"

#include <gtest/gtest.h>

namespace
{

// One worked case: the text, the number of blank lines wanted between paragraphs, the indent (both
// as given, before clamping) and the exact result.
struct ParagraphCase {
    const char *name;
    std::u16string input;
    int blankLines;
    int indent;
    std::u16string expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const ParagraphCase &c, std::ostream *out)
{
    *out << c.name;
}

class ParagraphTable : public testing::TestWithParam<ParagraphCase>
{
};

// Every case runs on each entry of kImplementations; SCOPED_TRACE tags a failure with that
// implementation's name, so a mismatch shows which one differs.
TEST_P(ParagraphTable, GivesTheWorkedResult)
{
    const ParagraphCase &c = GetParam();
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.paragraphs(c.input, c.blankLines, c.indent), c.expected);
    }
}

// Each paragraph ends in a period before an empty line; the single breaks inside each paragraph
// are wrapping and are joined with a space.
const std::u16string kTwoParagraphs = u"One two\r\nthree.\r\n\r\nFour five\r\nsix.";
// Ten blank lines take eleven line breaks: the one that ends the paragraph and ten more. This is
// also what the clamped 99 yields.
const std::u16string kElevenBreaks = u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// The counts are clamped to 0..10: 99 gives eleven breaks, -3 gives none, and 42 gives ten spaces.
// An empty text still gets its indent.
const ParagraphCase kParagraphCases[] = {
    {"NoBlankLines", kTwoParagraphs, 0, 0, u"One two three.\r\nFour five six."},
    {"OneBlankLine", kTwoParagraphs, 1, 0, u"One two three.\r\n\r\nFour five six."},
    {"TenBlankLines", kTwoParagraphs, 10, 0, u"One two three." + kElevenBreaks + u"Four five six."},
    {"IndentThree", kTwoParagraphs, 1, 3, u"   One two three.\r\n\r\n   Four five six."},
    {"QuestionLeavesOneSpace", u"Why?\r\n\r\nBecause.", 0, 0, u"Why?\r\n Because."},
    {"ExclamationLeavesOneSpaceAfterIndent", u"Stop!\r\n\r\nNow.", 0, 2, u"  Stop!\r\n   Now."},
    {"SingleBreakAfterPeriodEndsParagraph", u"One.\r\nTwo", 0, 0, u"One.\r\nTwo"},
    {"SpaceBeforePeriodRemoved", u"end .\r\nNext", 0, 0, u"end.\r\nNext"},
    {"HeadingJoinedToParagraph", u"Heading\r\n\r\nBody text.", 0, 0, u"Heading Body text."},
    {"ColonKeepsBreakWithoutIndent", u"Note:\r\n\r\nnext line", 0, 2, u"  Note:\r\n next line"},
    {"FinalSentenceEndGetsNoBreak", u"Done.\r\n\r\n", 1, 2, u"  Done."},
    {"TypedTokenBecomesBreak", u"a #~4~# b", 0, 0, u"a ?\r\n b"},
    {"LineEdgesTrimmedFirst", u"\r\n  one  \r\n  two.  ", 0, 0, u"one two."},
    {"BlankLinesAboveTenClamped", u"A.\r\nB", 99, 0, u"A." + kElevenBreaks + u"B"},
    {"NegativeNumbersClamped", u"A.\r\nB", -3, -3, u"A.\r\nB"},
    {"IndentAboveTenClamped", u"A", 0, 42, u"          A"},
    {"EmptyText", u"", 1, 3, u"   "},
};

// Each case's name becomes its test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParagraphTable, testing::ValuesIn(kParagraphCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
