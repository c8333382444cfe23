// Case conversion: cases worked out by hand, run on the engine and the
// reference alike.

#include "TestText.h"
#include "engine/CaseFold.h"

#include <gtest/gtest.h>

namespace
{

struct CaseCase {
    const char *name;
    std::u16string input;
    CaseMode mode;
    std::u16string expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CaseCase &c, std::ostream *out)
{
    *out << c.name;
}

class CaseTable : public testing::TestWithParam<CaseCase>
{
};

TEST_P(CaseTable, GivesTheWorkedResult)
{
    const CaseCase &c = GetParam();
    for (const Implementation &impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        EXPECT_TEXT_EQ(impl.convertCase(c.input, c.mode), c.expected);
    }
}

const std::u16string kSampleVerse =
    u"I WILL arise and go now, and go to Innisfree,\r\n"
    u"And a small cabin build there, of clay and wattles made:\r\n"
    u"Nine bean-rows will I have there, a hive for the honey bee,\r\n"
    u"And live alone in the bee-loud glade.";

const CaseCase kCaseCases[] = {
    {"SampleVerseProper", kSampleVerse, CaseMode::Proper,
     u"I will arise and go now, and go to innisfree,\r\n"
     u"And a small cabin build there, of clay and wattles made:\r\n"
     u"Nine bean-rows will I have there, a hive for the honey bee,\r\n"
     u"And live alone in the bee-loud glade."},
    {"SampleVerseUpper", u"And live alone in the bee-loud glade.", CaseMode::Upper,
     u"AND LIVE ALONE IN THE BEE-LOUD GLADE."},
    {"QuestionAndExclamationStartNoSentence", u"WHY? BECAUSE! YES. OK", CaseMode::Proper,
     u"Why? because! yes. Ok"},
    {"LoneCrStartsNoSentence", u"a\rb\r\nc", CaseMode::Proper, u"A\rb\r\nC"},
    {"Abbreviation", u"E.G. IT", CaseMode::Proper, u"E.G. It"},
    {"DecimalNumber", u"PI IS 3.14 OR SO", CaseMode::Proper, u"Pi is 3.14 or so"},
    {"CourtesyTitles", u"HELLO MR. SMITH AND MRS. JONES", CaseMode::Proper,
     u"Hello Mr. Smith and Mrs. Jones"},
    {"TitleBeforeLineBreakKeepsTheBreak", u"ASK MR.\r\nSMITH", CaseMode::Proper,
     u"Ask Mr.\r\nSmith"},
    {"ThreeLoneIs", u"i i i", CaseMode::Proper, u"I I i"},
    {"LoneIsShareASpace", u"so i i go", CaseMode::Proper, u"So I i go"},
    {"IWithApostrophe", u"YES I'M HERE", CaseMode::Proper, u"Yes I'm here"},
    {"WordsAtLineStartNotFixedButCapitalised", u"x.\r\ni go", CaseMode::Proper, u"X.\r\nI go"},
    {"ProperOutsideBmp", u"\U00010428\U00010400", CaseMode::Proper, u"\U00010400\U00010428"},
    {"ProperNonAscii", u"\u00C9COLE. \u00DFTRASSE", CaseMode::Proper, u"\u00C9cole. \u00DFtrasse"},
    {"ProperAllWordsHyphenAndApostrophe",
     u"the WELL-KNOWN o'neil\tfoo\r\nBAR\x0B"
     u"baz",
     CaseMode::ProperAllWords,
     u"The Well-known O'neil\tFoo\r\nBar\x0B"
     u"Baz"},
    {"ProperAllWordsNul", std::u16string(u"a\0b c", 5), CaseMode::ProperAllWords,
     std::u16string(u"A\0B C", 5)},
    {"ProperAllWordsPunctuationFirst", u"(hello) WORLD", CaseMode::ProperAllWords,
     u"(hello) World"},
    {"UpperSimpleMappings", u"stra\u00DFe \u017F \u03C3\u03C2 \U00010428 \u0131", CaseMode::Upper,
     u"STRA\u00DFE S \u03A3\u03A3 \U00010400 I"},
    {"LowerSimpleMappings", u"\u00C9COLE \u03A3 \u212A \U00010400 \u0130", CaseMode::Lower,
     u"\u00E9cole \u03C3 k \U00010428 i"},
    {"LoneSurrogatesUnchanged",
     u"a\xD801"
     u"b\xDC00"
     u"c",
     CaseMode::Upper,
     u"A\xD801"
     u"B\xDC00"
     u"C"},
    {"NoSelectionConvertsNothing", u"MiXeD", CaseMode(-1), u"MiXeD"},
    {"ModeFourConvertsNothing", u"MiXeD", CaseMode(4), u"MiXeD"},
    {"EmptyProper", u"", CaseMode::Proper, u""},
    {"EmptyAllWords", u"", CaseMode::ProperAllWords, u""},
    {"EmptyLower", u"", CaseMode::Lower, u""},
    {"EmptyUpper", u"", CaseMode::Upper, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaseTable, testing::ValuesIn(kCaseCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A text far longer than a 16-bit counter converts like a short one.
TEST(ChangeCase, HasNoLengthLimit)
{
    std::u16string text;
    std::u16string expected;
    for (int i = 0; i < 20000; ++i) {
        text += u"OK. ";
        expected += u"Ok. ";
    }
    ASSERT_GT(text.size(), 32767u);
    EXPECT_TEXT_EQ(ChangeCase(text), expected);
}

// The engine converts a long text a stretch of 4 Ki units at a time and seeks
// the word fixes behind it: a fix, or two that share a space, at every place
// around a stretch's end is found once and whole.
TEST(ChangeCase, FixesWordsAnywhereInALongText)
{
    for (std::size_t at = 4072; at < 4112; ++at) {
        for (const char16_t *words : {u" I i I MRS. I'M mR.", u".  i I\r\ni MR"}) {
            const std::u16string text =
                std::u16string(at, u'x') + words + std::u16string(at % 7, u'Y');
            ASSERT_EQ(Escape(ChangeCase(text)), Escape(reference::ChangeCase(text)))
                << "at " << at << " " << Escape(words);
        }
    }
}

TEST(CaseFold, UnitsThatMatchOnlyThemselves)
{
    // Units a case-blind search may seek exactly.
    for (char16_t u : {u'>', u' ', u'\r', u'#', u'1', u'\u00D7'})
        EXPECT_TRUE(casefold::IsFoldUnique(u)) << int(u);
    // Letters, and units that another unit folds to (Kelvin sign to k,
    // long s to s, final sigma to sigma).
    for (char16_t u : {u'a', u'A', u'k', u's', u'\u03C3', u'\u00E9', u'\xD801'})
        EXPECT_FALSE(casefold::IsFoldUnique(u)) << int(u);
    // Every ASCII unit, against its definition: it folds to itself and no
    // other unit of the BMP folds to it.
    for (char16_t u = 0; u < 0x80; ++u) {
        bool unique = casefold::Fold(u) == u;
        for (char32_t v = 0; v < 0x10000 && unique; ++v)
            unique = v == u || unicode::IsSurrogate(v) || casefold::Fold(v) != u;
        EXPECT_EQ(casefold::IsFoldUnique(u), unique) << int(u);
    }
}

TEST(CaseFold, CaseBlindEqualReadsEachTextOnItsOwn)
{
    EXPECT_TRUE(casefold::CaseBlindEqual(u"Stra\u00DFE", u"sTRA\u00DFe"));
    EXPECT_TRUE(casefold::CaseBlindEqual(u"\u212A\u017F", u"ks"));
    EXPECT_TRUE(casefold::CaseBlindEqual(u"\U00010400", u"\U00010428"));
    EXPECT_FALSE(casefold::CaseBlindEqual(u"\u00DF", u"ss"));
    EXPECT_FALSE(casefold::CaseBlindEqual(u"ab", u"abc"));
    // A lone half of a pair compares as itself.
    EXPECT_TRUE(casefold::CaseBlindEqual(u"\xD801", u"\xD801"));
    EXPECT_FALSE(casefold::CaseBlindEqual(u"\xDC00", u"\xDC28"));
}

} // namespace
