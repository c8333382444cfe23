// CleanseText: cases worked out by hand from the stages, run on the engine and
// on the reference alike.

#include "TestText.h"

#include <gtest/gtest.h>

namespace
{

TEST(Cleanse, QuotedReplyBecomesOneLine)
{
    const std::u16string pasted = u"> Hello  there,\r\n> how are\r\n> you?\r\n";
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.cleanse(TrimSpaces(pasted), FirstRunOptions()),
                       u"Hello there, how are you?");
    }
}

struct CleanseCase {
    const char *name;
    std::u16string input;
    CleanseOptions options;
    std::u16string expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CleanseCase &c, std::ostream *out)
{
    *out << c.name;
}

CleanseOptions Only(bool removeDoubleSpaces = false, bool reflow = false)
{
    CleanseOptions options;
    options.RemoveDoubleSpaces = removeDoubleSpaces;
    options.Reflow = reflow;
    return options;
}

CleanseOptions Removing(std::u16string what, bool caseSensitive, bool doubleSpaces = false)
{
    CleanseOptions options = Only(doubleSpaces);
    options.RemoveEnabled = true;
    options.RemoveCharacter = std::move(what);
    options.CaseSensitive = caseSensitive;
    return options;
}

CleanseOptions Replacing(std::u16string sought, std::u16string with, bool caseSensitive = true)
{
    CleanseOptions options = Only();
    options.ReplaceEnabled = true;
    options.ReplaceCharacter = std::move(sought);
    options.WithCharacter = std::move(with);
    options.CaseSensitive = caseSensitive;
    return options;
}

CleanseOptions KeepingBlankLines()
{
    CleanseOptions options = Only(false, true);
    options.KeepBlankLines = true;
    return options;
}

class CleanseTable : public testing::TestWithParam<CleanseCase>
{
};

TEST_P(CleanseTable, GivesTheWorkedResult)
{
    const CleanseCase &c = GetParam();
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.cleanse(c.input, c.options), c.expected);
    }
}

const CleanseCase kCleanseCases[] = {
    // Removal.
    {"QuoteMarkersOnFirstAndLaterLines", u"> > one\r\n> > two.", Removing(u">", false, true),
     u"one\r\ntwo."},
    {"RemovalAnywhereNotJustLineStarts", u"a>b >c", Removing(u">", true), u"ab c"},
    {"EmptyRemovalTextRemovesNothing", u"a>b", Removing(u"", true), u"a>b"},
    {"RemovalExact", u"AbaB", Removing(u"a", true), u"AbB"},
    {"RemovalCaseBlind", u"AbaB", Removing(u"a", false), u"bB"},
    {"RemovalCaseBlindAccents", u"\u00C9t\u00C9\u00E9", Removing(u"\u00E9", false), u"t"},
    {"RemovalCaseBlindKelvinAndLongS", u"\u212A.K.k.\u017FSs", Removing(u"k", false),
     u"...\u017FSs"},
    {"RemovalCaseBlindSigmas", u"\u03A3\u03C3\u03C2X", Removing(u"\u03C3", false), u"X"},
    {"RemovalCaseBlindSharpSIsNotDoubleS", u"\u00DFss", Removing(u"ss", false), u"\u00DF"},
    {"RemovalCaseBlindOutsideBmp", u"a\U00010428b\U00010400", Removing(u"\U00010400", false),
     u"ab"},
    {"RemovalOnePassNoRescan", u"aabb", Removing(u"ab", true), u"ab"},

    // Double spaces and line edges.
    {"RunsOfSpacesBecomeOne", u"a  b     c", Only(true), u"a b c"},
    {"DoubleSpacesKeptWhenOff", u"a  b", Only(false), u"a  b"},
    {"TwoSpacesBeforeLineBreakBothGo", u"a  \r\nb", Only(false), u"a\r\nb"},
    {"SpacesAfterLineBreakGo", u"a\r\n   b", Only(false), u"a\r\nb"},
    {"OnlyLineBreaksGiveEmpty", u"\r\n\r\n\r\n", Only(true, true), u""},
    {"LeadingBreaksThenSpacesOnce", u"\r\n \r\nX", Only(), u"\r\nX"},
    {"TrailingBreaksAndSpaces", u"X \r\n \r\n", Only(), u"X"},
    {"LoneCrAndLfAreNotLineBreaks", u"a \rb \n c", Only(), u"a \rb \n c"},
    {"TabsAreNotSpaces", u"\ta\t\r\n\tb", Only(true), u"\ta\t\r\n\tb"},

    // Replacement.
    {"LetterDoubledInOnePass", u"banana", Replacing(u"a", u"aa"), u"baanaanaa"},
    {"SecondPassFindsWhatTheFirstMade", u"aab", Replacing(u"ab", u"b"), u"b"},
    {"LineBreakRunsBecomeOne", u"a\r\n\r\n\r\n\r\n\r\nb\r\n\r\nc\r\nd",
     Replacing(u"CRLFCRLF", u"CRLF"), u"a\r\nb\r\nc\r\nd"},
    {"LowerCaseCrlfIsLetters", u"a crlf b\r\nc", Replacing(u"crlf", u"-"), u"a - b\r\nc"},
    {"CrlfLettersInTextAreNotABreak", u"CRLF\r\nx", Replacing(u"CRLF", u"+"), u"CRLF+x"},
    {"MixedCaseCrlfStaysLetters", u"aCrlFb", Replacing(u"CrlF", u"CRLF"), u"a\r\nb"},
    {"EmptySoughtTextChangesNothing", u"abc", Replacing(u"", u"x"), u"abc"},
    {"CaseBlindLowerToUpper", u"banana", Replacing(u"a", u"A", false), u"bAnAnA"},
    // The containment test is exact: "Ab" does not hold "a", so every pass
    // finds the "A" again and adds a "b", 1001 times.
    {"ThousandAndOnePasses", u"a", Replacing(u"a", u"Ab", false),
     u"A" + std::u16string(1001, u'b')},
    {"PassesStopAtThousandAndOne", std::u16string(1500, u'a') + u"b", Replacing(u"ab", u"b"),
     std::u16string(499, u'a') + u"b"},
    {"ReplacementEdgesTidiedOnce", u"ax\r\nb", Replacing(u"x", u"  "), u"a \r\nb"},
    {"ReplacementSpacesAtBothEdges", u"ax\r\nxb", Replacing(u"x", u" "), u"a\r\nb"},

    // Reflow inside the pipeline.
    {"OneLetterBlankLineOneLetter", u"a\r\n\r\nb", Only(false, true), u"a\r\nb"},
    {"ParagraphAfterSentenceEndKept", u"one\r\ntwo.\r\n\r\nthree\r\nfour", Only(false, true),
     u"one two.\r\n\r\nthree four"},
    {"ColonThenBlankLine", u"Note:\r\n\r\nnext", Only(false, true), u"Note:\r\nnext"},
    // The joins leave a space beside a line break that stays; the last stage
    // takes it away: before the break, after it, after a paragraph end.
    {"JoinedBlankLineBeforeKeptBreak", u"a\r\n\r\n>b", Only(false, true), u"a\r\n>b"},
    {"LoneCrBeforeKeptBreak", u"a\r\r\n>b", Only(false, true), u"a\r\n>b"},
    {"JoinedBlankLineAfterParagraphEnd", u"a.\r\n\r\n\r\nb\r\ncd", Only(false, true),
     u"a.\r\n\r\nb cd"},
    // The space that a lone CR leaves before a line break is gone, so the
    // pair before it is not before a blank line.
    {"KeepBlankLinesSeesTheSpaceBeforeABreak", u"x\r\n\r\r\n>y", KeepingBlankLines(), u"x\r\n>y"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CleanseTable, testing::ValuesIn(kCleanseCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The stage that tidies spaces scans sixteen units at a time and looks two
// ahead: spaces beside a line break and runs of spaces at every place in and
// across those blocks.
TEST(Cleanse, SpacesBesideLineBreaksAtEveryOffset)
{
    for (const bool collapse : {false, true}) {
        for (std::size_t offset = 0; offset < 40; ++offset) {
            const std::u16string pad(offset, u'a');
            const std::u16string input = pad + u"x  \r\n y \r\n\r\n  z  w \r\nv";
            const std::u16string expected =
                pad + u"x\r\ny\r\n\r\nz" + (collapse ? u" " : u"  ") + u"w\r\nv";
            for (const Implementation &impl : kImplementations) {
                SCOPED_TRACE(impl.name);
                EXPECT_TEXT_EQ(impl.cleanse(input, Only(collapse)), expected)
                    << "offset " << offset << (collapse ? ", runs collapsed" : "");
            }
        }
    }
}

// Spaces after a line break, with the text already closed up by any distance
// at any offset: what the scan found first must not be lost to its copying.
TEST(Cleanse, SpacesAfterLineBreakOnceTheTextIsClosedUp)
{
    for (std::size_t gap = 1; gap < 36; ++gap) {
        for (std::size_t offset = 0; offset < 36; ++offset) {
            const std::u16string pad(offset, u'a');
            const std::u16string input =
                u"x" + std::u16string(gap + 1, u' ') + u"y" + pad + u"\r\n  z" + pad + u"\r\n w";
            const std::u16string expected = u"x y" + pad + u"\r\nz" + pad + u"\r\nw";
            for (const Implementation &impl : kImplementations) {
                SCOPED_TRACE(impl.name);
                EXPECT_TEXT_EQ(impl.cleanse(input, Only(true)), expected)
                    << "gap " << gap << ", offset " << offset;
            }
        }
    }
}

// A replacement whose result holds new occurrences but not, exactly, the
// sought text grows the text at every pass.
TEST(Cleanse, ReplacementGrowingPastTheLimitFails)
{
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        // One "b" more at each of the 1001 passes: 1002 units in the end.
        const CleanseOptions growing = Replacing(u"a", u"Ab", false);
        EXPECT_TEXT_EQ(impl.cleanseWithin(u"a", growing, 1002), u"A" + std::u16string(1001, u'b'));
        EXPECT_THROW(impl.cleanseWithin(u"a", growing, 1001), TextTooLong);
        // "ab" -> "BAAB" -> "BABAAB" -> "BBAABABAAB" ...: the text keeps growing faster.
        EXPECT_THROW(impl.cleanseWithin(u"ab", Replacing(u"ab", u"BAAB", false), 1 << 16),
                     TextTooLong);
        // A long text that a replacement shortens is no failure.
        EXPECT_TEXT_EQ(impl.cleanseWithin(u"xxxxxxxxxx", Replacing(u"xx", u"y"), 4), u"yyyyy");
    }
}

// Case-blind "a" to "AA" finds its own capitals again at every pass and
// doubles them: it must fail at the limit instead of taking all the memory.
TEST(Cleanse, RunawayReplacementFailsAtTheLimit)
{
    EXPECT_EQ(ReplacementLimit(6), std::size_t(1) << 22);
    EXPECT_EQ(ReplacementLimit(10'000'000), std::size_t(40'000'000));
    EXPECT_THROW(CleanseText(u"banana", Replacing(u"a", u"AA", false)), TextTooLong);
    // Exactly, "AA" holds no "a": the pass after the first finds nothing.
    EXPECT_TEXT_EQ(CleanseText(u"banana", Replacing(u"a", u"AA", true)), u"bAAnAAnAA");
}

// Large hostile inputs give the plain results (no timing here: the point is
// that long runs are handled as a whole, not one by one from the start).
TEST(Cleanse, LongRunsCollapseCompletely)
{
    const std::size_t n = 1 << 20;
    CleanseOptions breaks = Replacing(u"CRLFCRLF", u"CRLF");
    std::u16string manyBreaks = u"x";
    for (std::size_t i = 0; i < n; ++i)
        manyBreaks += u"\r\n";
    manyBreaks += u"y";
    EXPECT_TEXT_EQ(CleanseText(manyBreaks, breaks), u"x\r\ny");

    EXPECT_TEXT_EQ(CleanseText(u"a" + std::u16string(n, u' ') + u"b", Only(true)), u"a b");
    EXPECT_TEXT_EQ(CleanseText(std::u16string(n, u'>') + u"z", FirstRunOptions()), u"z");

    std::u16string tokens;
    for (std::size_t i = 0; i < n / 5; ++i)
        tokens += u"#~7~#";
    std::u16string expected;
    for (std::size_t i = 0; i < n / 5; ++i)
        expected += u"!\r\n\r\n";
    EXPECT_TEXT_EQ(ReflowText(tokens), expected);
}

} // namespace
