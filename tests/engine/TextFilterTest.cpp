// TextFilter: the commands over a text given in pieces give what FilterWhole
// gives on the whole text, however the text is cut, and give it as it goes.

#include "engine/TextFilter.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The result of the filter with pieces of pieceUnits units, the text pushed in
// parts of `part` units; the sink is given nothing empty.
std::u16string Streamed(std::u16string_view text, const FilterSpec &spec, std::size_t pieceUnits,
                        std::size_t part)
{
    std::u16string out;
    TextFilter filter(
        spec,
        [&out](std::u16string_view units) {
            EXPECT_FALSE(units.empty());
            out += units;
        },
        pieceUnits);
    // Keep Short Lines' survey, as the command line's first pass gives it.
    if (filter.NeedsSurvey())
        for (std::size_t at = 0; at < text.size(); at += part)
            filter.Survey(text.substr(at, part));
    for (std::size_t at = 0; at < text.size(); at += part)
        filter.Push(text.substr(at, part));
    filter.Finish();
    return out;
}

FilterSpec Cleansing(CleanseOptions options)
{
    FilterSpec spec;
    spec.cleanse = std::move(options);
    return spec;
}

FilterSpec Converting(CaseMode mode)
{
    FilterSpec spec;
    spec.command = FilterCommand::Case;
    spec.caseMode = mode;
    return spec;
}

FilterSpec Formatting(int blankLines, int indent)
{
    FilterSpec spec;
    spec.command = FilterCommand::Paragraphs;
    spec.blankLines = blankLines;
    spec.indent = indent;
    return spec;
}

std::vector<FilterSpec> AllSpecs()
{
    std::vector<FilterSpec> specs;
    specs.push_back(Cleansing(FirstRunOptions()));
    CleanseOptions noReflow = FirstRunOptions();
    noReflow.Reflow = false;
    noReflow.RemoveDoubleSpaces = false;
    specs.push_back(Cleansing(noReflow));
    // A removal of several units, case-blind: occurrences across every cut.
    CleanseOptions removeWord = FirstRunOptions();
    removeWord.RemoveCharacter = u"Ab";
    specs.push_back(Cleansing(removeWord));
    CleanseOptions removeBreak = FirstRunOptions();
    removeBreak.RemoveCharacter = u"\r\n>";
    removeBreak.CaseSensitive = true;
    specs.push_back(Cleansing(removeBreak));
    // The mail options: all three; Keep Short Lines alone with runs of spaces
    // kept; quote markers of two units, case-blind.
    CleanseOptions smart = FirstRunOptions();
    smart.QuoteMarkersOnly = smart.KeepBlankLines = smart.KeepShortLines = true;
    specs.push_back(Cleansing(smart));
    CleanseOptions shortLines = FirstRunOptions();
    shortLines.RemoveDoubleSpaces = false;
    shortLines.KeepShortLines = true;
    specs.push_back(Cleansing(shortLines));
    CleanseOptions markers = FirstRunOptions();
    markers.RemoveCharacter = u"a>";
    markers.QuoteMarkersOnly = markers.KeepBlankLines = true;
    specs.push_back(Cleansing(markers));
    // Quote Markers Only alone: levels decide, and runs of line breaks are
    // squeezed (the levels of the lines that go, with them).
    CleanseOptions levels = FirstRunOptions();
    levels.QuoteMarkersOnly = true;
    specs.push_back(Cleansing(levels));
    for (int mode = 0; mode < 4; ++mode)
        specs.push_back(Converting(CaseMode(mode)));
    specs.push_back(Formatting(0, 0));
    specs.push_back(Formatting(1, 2));
    return specs;
}

// Texts where a cut in the wrong place would show: line breaks, characters of
// two units, paragraph ends, tokens, word fixes and removals across piece
// edges, spaces at both ends.
std::u16string Repeat(std::u16string_view units, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += units;
    return text;
}

const std::u16string kCutSensitive[] = {
    u"",
    u"    ",
    u"  a  ",
    u"\r\n\r\n",
    u"word\r\nword\r\nword",
    // Lines of one letter are cut before the letter: not where the line break
    // after it ends the text, nor after a sentence end that becomes a token.
    u"a\r\nb\r\nc\r\n.\r\nd\r\n\r\ne\r\n",
    u"-- \r\n\r\nt\r\n",
    // Stretches of line breaks and spaces with no cut in them, squeezed while
    // the text waits: at the start, after a sentence end, before a quote, at
    // the end; runs of spaces alone.
    u"\r\n\r\n\r\n\r\n\r\n\r\n \r\n\r\n\r\n\r\n\r\n\r\nx\r\n\r\n\r\n\r\n\r\n\r\ny",
    u"\r\n  \r\n\r\n\r\n\r\n\r\n\r\nx",
    u"a.\r\n\r\n \r\n\r\n\r\n\r\n\r\n  b:\r\n\r\n\r\n\r\n\r\n\r\n\r\n>c\r\n \r\n\r\n\r\n\r\n\r\n",
    u"a         b \r\n          \r\n\r\n\r\n\r\n\r\n c\r\r\n\r\n\r\n\r\n\r\n\r\n\r\nd   ",
    u"word\r\nb \r\n",
    u"   > Hello  there,\r\n> how are\r\n> you?   \r\n   ",
    u"First line that wraps\r\nhere.\r\n\r\nSecond paragraph\r\nwraps too!\r\n\r\n\r\nThird",
    u"\U00010428\U00010428 word\U00010400abc\U00010428 Stra\u00DFe \u00C9t\u00E9\r\n\U00010428",
    u"abc#~2~#def#~4~#~2~#ghi x.\r\n\r\n#~2~#yy #~7~#~5~#~6~#",
    u"well i said i i i think mr. smith and mrs.\r\njones i'm here. ok.\r\nnext mr.\r\nline",
    u"abcd\r\r\r efgh\rEfgh\rijkl\r\n\r\n>quoted\r\n line\r",
    u"aabab xab abba AB\r\n>AbAB \r\n>> Ab\r\nab",
    u"Heading:\r\n\r\nbody text here.  And more text \r\n  after spaces   inside\r\n\r\n  ",
    u"one.\r\ntwo?\r\nthree'\r\nfour\"\r\nfive!\r\nsix*\r\nseven:\r\neight",
    // Mail with a wrap width (lines of 60 and more): quotes, an arrow, a list,
    // a trailer, a signature and a patch, each deciding a line break.
    u"> > The harbour office opens at seven on weekdays and at nine on\r\n"
    u"> > the weekends, when the boats -> the island leave from the pier\r\n"
    u">\r\n> Thanks,\r\n> Bob\r\nA> a>A>  b <c@d.org> ok\r\n- one\r\n- two\r\n"
    u"Signed-off-by: Ann Lee <ann@example.org> who wrote this patch and it\r\n"
    u"Reviewed-by: Bob\r\n-- \r\nBob  Smith\r\n  long  line\r\n\r\n"
    u"diff --git a/x b/x\r\n@@ -1 +1 @@\r\n-x\r\n+y\r\n\r\nend  ",
    // Long runs of empty lines: at the start, between lines, before spaces,
    // a lone CR and quoted empty lines, and at the end (where they go).
    Repeat(u"\r\n", 30) + u"a." + Repeat(u"\r\n", 40) + u" \r\n" + Repeat(u"\r\n", 25) + u"> b" +
        Repeat(u"\r\n", 20) + u"\r" + Repeat(u"\r\n", 20) + u"c" + Repeat(u"\r\n>", 15) + u"\r\nd" +
        Repeat(u"\r\n", 30),
    u"x" + Repeat(u"\r\n", 50) + u"  " + Repeat(u"\r\n", 9) + u"\r",
    u"> one\r\n" + Repeat(u"\r\n", 30) + u"two\r\n> three\r\nfour\r\n>> five" +
        Repeat(u" \r\n", 12) + u"six\r\n> seven\r\n>> eight\r\nnine",
    // Long runs of spaces, kept inside a line (a "#~2~#" or a sentence end
    // and its line break after them takes one), and gone after a line break,
    // at the text's start, and before a line break (one split from its LF
    // when pushed a unit at a time); next to a CR alone, which keeps them.
    u"a" + Repeat(u" ", 60) + u"b\r\nc" + Repeat(u" ", 45) + u"#~2~#d" + Repeat(u" ", 50) +
        u".\r\ne" + Repeat(u" ", 40) + u"?\r\nf",
    u"\r\n" + Repeat(u" ", 50) + u"a\r\n" + Repeat(u" ", 50) + u"b" + Repeat(u" ", 50) + u"\r\n" +
        Repeat(u" ", 50) + u"\r\n\r\nc" + Repeat(u" ", 50) + u"\r\n",
    u"ab    \r\ncd",
    u"a" + Repeat(u" ", 40) + u"\r" + Repeat(u" ", 40) + u"\rb\r" + Repeat(u" ", 40) + u"c" +
        Repeat(u" ", 40) + u"\r",
    // Long runs of empty lines with spaces on them at the start of the text:
    // the line breaks after its first spaces stay, as a quote after them
    // shows, unless nothing else comes.
    Repeat(u" \r\n", 40) + u"x",
    u"\r\n\r\n" + Repeat(u"  \r\n", 30) + u">y",
    u"\r\n " + Repeat(u"\r\n", 30) + u"y\r\n",
    Repeat(u"\r\n ", 30),
    // Long runs of empty lines with spaces on them, after each kind of
    // sentence end, before a quote and at the end of the text.
    u"text\r\n" + Repeat(u"\r\n", 60) + u"text." + Repeat(u"\r\n  ", 40) + u"b?" +
        Repeat(u"\r\n", 30) + u">c:" + Repeat(u" \r\n", 30) + u"d!" + Repeat(u"\r\n", 30) + u"\"" +
        Repeat(u"\r\n", 30),
};

// Every text, every command, pieces of one unit up to many, pushed one unit at
// a time and in larger parts.
TEST(TextFilter, StreamedEqualsWholeOnCutSensitiveTexts)
{
    const std::vector<FilterSpec> specs = AllSpecs();
    for (const std::u16string &text : kCutSensitive) {
        for (std::size_t s = 0; s < specs.size(); ++s) {
            const std::string whole = Escape(FilterWhole(text, specs[s]));
            for (const std::size_t pieceUnits : {1, 2, 3, 5, 8, 40, 100000}) {
                for (const std::size_t part : {1, 2, 7, 100000}) {
                    ASSERT_EQ(Escape(Streamed(text, specs[s], pieceUnits, part)), whole)
                        << "spec " << s << ", pieces of " << pieceUnits << ", parts of " << part
                        << ": " << Escape(text);
                }
            }
        }
    }
}

// FilterWhole is the window's command: trim, then the command; spaces alone
// stay (Cleanse, Paragraphs) or go (Case).
TEST(TextFilter, WholeTrimsThenRunsTheCommand)
{
    const FilterSpec cleanse = Cleansing(FirstRunOptions());
    EXPECT_TEXT_EQ(FilterWhole(u"   ", cleanse), u"   ");
    EXPECT_TEXT_EQ(FilterWhole(u"   ", Formatting(1, 1)), u"   ");
    EXPECT_TEXT_EQ(FilterWhole(u"   ", Converting(CaseMode::Upper)), u"");
    // Trimmed first: the line break is then at the start, where stage 3 drops it.
    EXPECT_TEXT_EQ(FilterWhole(u"  \r\nab  ", cleanse), u"ab");
    EXPECT_TEXT_EQ(FilterWhole(u" hello there ", Converting(CaseMode::Proper)), u"Hello there");
}

// The result comes as the text goes, not all at the end.
TEST(TextFilter, HandsOnResultsBeforeTheEnd)
{
    std::u16string text;
    for (int i = 0; i < 2000; ++i)
        text += u"> some quoted words that were\r\n> wrapped by hand.\r\n\r\n";
    for (const FilterSpec &spec : AllSpecs()) {
        std::size_t before = 0;
        bool finished = false;
        TextFilter filter(
            spec,
            [&](std::u16string_view units) {
                if (!finished)
                    before += units.size();
            },
            256);
        if (filter.NeedsSurvey())
            filter.Survey(text);
        for (std::size_t at = 0; at < text.size(); at += 100)
            filter.Push(std::u16string_view(text).substr(at, 100));
        const std::size_t whole = FilterWhole(text, spec).size();
        EXPECT_GT(before, whole - 1024) << "command " << int(spec.command);
        finished = true;
        filter.Finish();
    }
}

// A replacement needs the whole text; it is held and the runaway limit holds.
TEST(TextFilter, ReplacementOnTheWholeText)
{
    CleanseOptions options = FirstRunOptions();
    options.ReplaceEnabled = true;
    options.ReplaceCharacter = u"CRLFCRLF";
    options.WithCharacter = u"CRLF";
    const std::u16string text = u"  a.\r\n\r\n\r\nb\r\n\r\nc  ";
    EXPECT_TEXT_EQ(Streamed(text, Cleansing(options), 2, 3), FilterWhole(text, Cleansing(options)));

    options.ReplaceCharacter = u"a";
    options.WithCharacter = u"AA";
    EXPECT_THROW(Streamed(u"banana", Cleansing(options), 2, 3), TextTooLong);
}

} // namespace
