// The join scan and ReflowText: cases worked out by hand from the scan's rules.

#include "TestText.h"

#include <gtest/gtest.h>

namespace
{

// One row of a table: name labels the test and its failure output, input goes to the function
// under test, and expected is the result worked out by hand.
struct TextCase {
    const char *name;
    std::u16string input;
    std::u16string expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

// Gives each instantiated test its row's name as a suffix; gtest accepts only letters, digits and
// underscores there, so every name in the tables keeps to that form.
std::string CaseName(const testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

class JoinTable : public testing::TestWithParam<TextCase>
{
};

// Each row runs through the engine and then the reference; SCOPED_TRACE tells which of the two
// failed, and both must give the same expected text.
TEST_P(JoinTable, GivesTheWorkedResult)
{
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.join(GetParam().input), GetParam().expected);
    }
}

// As the expected texts show: a break is CR LF or a lone CR, and an LF alone passes untouched. A
// CR LF before a line opening with > stays, while a lone CR before > is joined. A break after a
// sentence end such as a period, colon or quote is kept.
const TextCase kJoinCases[] = {
    {"WrappedLineJoinedBySpace", u"one\r\ntwo", u"one two"},
    {"LineStartingWithSpaceLosesThePair", u"one,\r\n two", u"one, two"},
    {"BlankLineAfterLetterJoinsParagraphs", u"one\r\n\r\ntwo", u"one two"},
    {"OneLetterBlankLineOneLetter", u"a\r\n\r\nb", u"a \r\nb"},
    {"LastLineOfOneCharacterKept", u"abc\r\nd", u"abc\r\nd"},
    {"LastLineOfTwoCharactersJoined", u"abc\r\nde", u"abc de"},
    {"QuotedLineKept", u"see\r\n> quoted", u"see\r\n> quoted"},
    {"CapitalAfterCrLfStillJoined", u"one\r\nTwo", u"one Two"},
    {"ColonThenBlankLine", u"Note:\r\n\r\nnext", u"Note:\r\n next"},
    {"EverySentenceEndKeepsItsBreak", u"a.\r\nb?\r\nc:\r\nd!\r\ne*\r\nf'\r\ng\"\r\nh",
     u"a.\r\nb?\r\nc:\r\nd!\r\ne*\r\nf'\r\ng\"\r\nh"},
    {"LoneCrBeforeLowerCaseBecomesSpace", u"ab\rcd", u"ab cd"},
    {"LoneCrBeforeSpaceGoes", u"ab\r cd", u"ab cd"},
    {"LoneCrBeforeCapitalKept", u"ab\rCd", u"ab\rCd"},
    {"LoneCrBeforeNonAsciiCapitalJoined", u"ab\r\u00C9d", u"ab \u00C9d"},
    {"LoneCrBeforeOneLastCharacterKept", u"ab\rc", u"ab\rc"},
    {"LoneCrAtEndKept", u"ab\r", u"ab\r"},
    {"LoneCrBeforeQuoteMarkerJoined", u"ab\r>cd", u"ab >cd"},
    {"CrAtFirstPositionNeverJoined", u"\r\nabc", u"\r\nabc"},
    {"LoneCrAtFirstPositionNeverJoined", u"\rabc", u"\rabc"},
    {"CrLfAtEndKept", u"abc\r\n", u"abc\r\n"},
    {"LoneLfIsNoBreak", u"ab\ncd", u"ab\ncd"},
    {"SeveralBlankLinesAllJoined", u"ab\r\n\r\n\r\ncd", u"ab cd"},
};

// Registers one test per row, named Cases/JoinTable.GivesTheWorkedResult/ followed by the row's
// name.
INSTANTIATE_TEST_SUITE_P(Cases, JoinTable, testing::ValuesIn(kJoinCases), CaseName);

class ReflowTable : public testing::TestWithParam<TextCase>
{
};

TEST_P(ReflowTable, GivesTheWorkedResult)
{
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.reflow(GetParam().input), GetParam().expected);
    }
}

// These rows also test token restoring: a typed #~4~# comes out as a question mark and a blank
// line, and #~3~# has no token, so it stays as typed.
const TextCase kReflowCases[] = {
    {"ParagraphsKeptAfterSentenceEnd", u"one\r\ntwo.\r\n\r\nthree\r\nfour",
     u"one two.\r\n\r\nthree four"},
    {"EveryTokenPunctuationProtected", u"a?\r\n\r\nb'\r\n\r\nc\"\r\n\r\nd!\r\n\r\ne",
     u"a?\r\n\r\nb'\r\n\r\nc\"\r\n\r\nd!\r\n\r\ne"},
    {"ColonHasNoToken", u"Note:\r\n\r\nnext", u"Note:\r\n next"},
    {"SingleBreakAfterPeriodKept", u"end.\r\nnext", u"end.\r\nnext"},
    {"TypedTokenBecomesParagraphEnd", u"see #~4~# now", u"see ?\r\n\r\n now"},
    // Restored question mark first, period last: overlapping tokens (sharing
    // a "#") go to the one restored first.
    {"OverlappingTokensPeriodLast", u"#~2~#~4~#", u"#~2~?\r\n\r\n"},
    {"OverlappingTokensQuestionFirst", u"#~4~#~2~#", u"?\r\n\r\n~2~#"},
    {"NoTokenThree", u"#~3~#", u"#~3~#"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReflowTable, testing::ValuesIn(kReflowCases), CaseName);

} // namespace
