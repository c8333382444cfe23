// The scorer proven on pairs whose every count was worked out by hand, before
// it judges the engine on the corpus.

#include "MailScore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace
{

using mailscore::Sep;

TEST(MailScore, TokenizeSeparators)
{
    const auto words = mailscore::Tokenize("  a  b\r\n c\n \n\nd ");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, "a");
    EXPECT_EQ(words[0].after, Sep::Space);
    EXPECT_EQ(words[1].after, Sep::Line);
    EXPECT_EQ(words[2].after, Sep::Paragraph); // a line of spaces is a blank line
    EXPECT_EQ(words[3].text, "d");
    EXPECT_EQ(words[3].after, Sep::End);
}

// Each tag is found at the gap of the plain output it stands at: a kept
// break's before its line break, a joined one's where the lines met; a tag
// before the first word belongs to no gap.
TEST(MailScore, ExplainedGapsPlaceEachTag)
{
    const std::string mark = "\xE2\x8F\x8E";
    const auto tags =
        mailscore::ExplainedGaps("one two" + mark + "[joined: full at W=60] three" + mark +
                                 "[kept: blank line]\n" + mark + "[kept: blank line]\nfour");
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0], "");
    EXPECT_EQ(tags[1], "[joined: full at W=60]");
    EXPECT_EQ(tags[2], "[kept: blank line] [kept: blank line]");
    EXPECT_EQ(tags[3], "");
    mailscore::WrongGap gap{};
    gap.outputFrom = 1;
    gap.outputTo = 3;
    EXPECT_EQ(mailscore::GapRules(tags, gap),
              "[joined: full at W=60] [kept: blank line] [kept: blank line]");
}

struct ScoreCase {
    const char *name;
    const char *input;
    const char *ideal;
    const char *output;
    std::size_t decisions, right, joined, kept, kinds, lost, added;
    bool perfect;
};

const ScoreCase kCases[] = {
    {"rejoined paragraph", "one two\nthree four\n", "one two three four\n", "one two three four\n",
     1, 1, 0, 0, 0, 0, 0, true},
    {"wrapped break left apart", "one two\nthree four\n", "one two three four\n",
     "one two\nthree four\n", 1, 0, 0, 1, 0, 0, 0, false},
    // The marker's own line counts as the input's break: two decisions.
    {"quote run into the reply", "Bob wrote:\n> yes\nNo.\n", "Bob wrote:\nyes\nNo.\n",
     "Bob wrote: yes No.\n", 2, 0, 2, 0, 0, 0, 0, false},
    {"blank line made a line break", "Hi,\n\nthanks\n", "Hi,\n\nthanks\n", "Hi,\nthanks\n", 1, 1, 0,
     0, 1, 0, 0, false},
    // `<a@b>` and `->` each lose their `>`; the break after `wrote:` is right.
    {"arrows lost inside words", "<a@b> wrote:\n> x -> y\n", "<a@b> wrote:\nx -> y\n",
     "<a@b wrote:\nx - y\n", 1, 1, 0, 0, 0, 2, 0, false},
    // Two `Ann>` prefixes left in the text: 8 characters added, the join right.
    {"supercite prefix left in", "Ann> one\nAnn> two\n", "one two\n", "Ann> one Ann> two\n", 1, 1,
     0, 0, 0, 0, 8, false},
    {"CR LF output", "Hi Bob,\nyes.\n", "Hi Bob,\nyes.\n", "Hi Bob,\r\nyes.\r\n", 1, 1, 0, 0, 0, 0,
     0, true},
    {"characters, not bytes", "naïve café\n", "naïve café\n", "naive café\n", 0, 0, 0, 0, 0, 1, 1,
     false},
    {"no line break to decide", "a b c", "a b c", "a b c", 0, 0, 0, 0, 0, 0, 0, true},
    // `two` is gone: its break is judged between the words around it.
    {"word lost at a break", "one\ntwo three\n", "one\ntwo three\n", "one three\n", 1, 0, 1, 0, 0,
     3, 0, false},
    // `>=c` loses its `>` and the break before it stays: the two gaps around
    // the changed word are one miss, not two.
    {"changed word judged once", "a b\n>=c d\n", "a b >=c d\n", "a b\n=c d\n", 1, 0, 0, 1, 0, 1, 0,
     false},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScoreCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScoreTable : public testing::TestWithParam<ScoreCase>
{
};

TEST_P(ScoreTable, Counts)
{
    const ScoreCase &c = GetParam();
    const auto score = mailscore::ScoreMessage(c.input, c.ideal, c.output);
    EXPECT_EQ(score.decisions, c.decisions);
    EXPECT_EQ(score.decisionsRight, c.right);
    EXPECT_EQ(score.wronglyJoined, c.joined);
    EXPECT_EQ(score.wronglyKept, c.kept);
    EXPECT_EQ(score.breakKinds, c.kinds);
    EXPECT_EQ(score.charsLost, c.lost);
    EXPECT_EQ(score.charsAdded, c.added);
    EXPECT_EQ(score.perfect, c.perfect);
}

INSTANTIATE_TEST_SUITE_P(MailScore, ScoreTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScoreCase> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(MailScore, DescribeGapShowsWordsAround)
{
    const char *ideal = "w1 w2 w3 w4 w5 w6\nw7 w8\n";
    const auto score =
        mailscore::ScoreMessage("w1 w2 w3 w4 w5 w6\nw7 w8\n", ideal, "w1 w2 w3 w4 w5 w6 w7 w8\n");
    ASSERT_EQ(score.wrong.size(), 1u);
    EXPECT_EQ(score.wrong[0].idealWord, 5u);
    EXPECT_TRUE(score.wrong[0].decision);
    EXPECT_EQ(mailscore::DescribeGap(ideal, score.wrong[0]),
              "w2 w3 w4 w5 w6 [ideal: line break, output: space] w7 w8");
}

} // namespace
