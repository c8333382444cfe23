// The fast engine against the literal reference on generated texts: thousands
// of short texts from an alphabet of everything the stages treat specially,
// a few longer ones, and random option sets. A mismatch prints the input so
// it can be replayed.

#include "TestText.h"
#include "engine/Explain.h"
#include "engine/Pieces.h"
#include "engine/TextFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

// The alphabet that Text draws from, one entry at a time and each entry equally likely. "\r\n" is
// listed twice, so it comes up twice as often as any other single piece. The NUL is built with
// std::u16string(1, u'\0') because a literal u"\0" would go through the pointer constructor, which
// stops at the first NUL and gives an empty piece. "\xD801" and "\xDC00" are lone surrogates, and
// they form a valid pair only when the first is drawn right before the second.
const std::vector<std::u16string> kPieces = {u">",
                                             u"> ",
                                             u" ",
                                             u"  ",
                                             u"\r\n",
                                             u"\r\n",
                                             u"\r\n\r\n",
                                             u"\r",
                                             u"\n",
                                             u".",
                                             u"?",
                                             u":",
                                             u"!",
                                             u"*",
                                             u"'",
                                             u"\"",
                                             u"#~2~#",
                                             u"#~4~#",
                                             u"#~5~#",
                                             u"#~6~#",
                                             u"#~7~#",
                                             u"#",
                                             u"~",
                                             u"2",
                                             u"CRLF",
                                             u"crlf",
                                             u"a",
                                             u"b",
                                             u"A",
                                             u"B",
                                             u"Z",
                                             u"x",
                                             u"i",
                                             u"I",
                                             u"m",
                                             u"mr",
                                             u" i ",
                                             u" i'",
                                             u" mr.",
                                             u" mrs.",
                                             u" MR.",
                                             u"\t",
                                             u"\u00E9",
                                             u"\u00C9",
                                             u"\u00DF",
                                             u"\u017F",
                                             u"s",
                                             u"S",
                                             u"\u212A",
                                             u"k",
                                             u"K",
                                             u"\u03A3",
                                             u"\u03C3",
                                             u"\u03C2",
                                             u"\U00010400",
                                             u"\U00010428",
                                             u"\xD801",
                                             u"\xDC00",
                                             std::u16string(1, u'\0'),
                                             u"\x0B"};

// Seeded draws for all the generated texts and options. Each test makes its own Generator with a
// fixed seed, so every run produces the same cases in the same order, and a failure reported as
// "case i" can be reached again.
class Generator
{
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Returns a uniform value in [0, n - 1], so Below(3) gives 0, 1 or 2. n must be at least 1,
    // because the distribution needs its lower bound not above its upper one. Every call draws
    // from the one engine, so adding or removing a draw anywhere shifts every later case.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // True with probability percent/100, since Below(100) is 0..99. Chance(0) is never true and
    // Chance(100) is always true.
    bool Chance(int percent) { return Below(100) < percent; }

    std::u16string Text(int maxPieces)
    {
        std::u16string text;
        // Below(maxPieces + 1) gives 0..maxPieces, so the empty text is one of the cases. With
        // maxPieces 25 a text has from 0 to 25 pieces.
        const int pieces = Below(maxPieces + 1);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[std::size_t(Below(int(kPieces.size())))];
        return text;
    }

    // Texts that stay within a few characters, so replacements chain.
    std::u16string SmallText(const std::vector<std::u16string> &pieces, int maxPieces)
    {
        std::u16string text;
        // Between 0 and maxPieces pieces, drawn only from the caller's list, so a text built from
        // few distinct pieces repeats them often.
        const int count = Below(maxPieces + 1);
        for (int i = 0; i < count; ++i)
            text += pieces[std::size_t(Below(int(pieces.size())))];
        return text;
    }

    CleanseOptions Options()
    {
        // Every flag is drawn with its own chance, so any mix of stages can be switched on or off
        // together.
        CleanseOptions o;
        o.RemoveEnabled = Chance(60);
        // Half the time ">" is removed. Otherwise it is a text of up to two pieces, which may be
        // empty or may contain a line break or a surrogate.
        o.RemoveCharacter = Chance(50) ? u">" : Text(2);
        o.RemoveDoubleSpaces = Chance(60);
        o.ReplaceEnabled = Chance(60);
        // May be empty, and may contain "CRLF", which the replacement stage reads as a line break.
        o.ReplaceCharacter = Text(3);
        // One time in five the replacement begins with the text it replaces. Example: "a" is
        // replaced by "a" + "b", so each pass can find its own output again.
        o.WithCharacter = Chance(20) ? o.ReplaceCharacter + Text(1) : Text(3);
        o.Reflow = Chance(60);
        o.CaseSensitive = Chance(50);
        o.QuoteMarkersOnly = Chance(30);
        o.KeepBlankLines = Chance(30);
        o.KeepShortLines = Chance(30);
        return o;
    }

    // A text of mail-like lines: words that fill lines to the widths a wrapper
    // leaves, quote markers, blank lines, items, tags, blocks, sentence ends.
    std::u16string MailText(int maxLines)
    {
        // Built once and shared by every call. "" is listed four times and "\t" three times, so
        // plain lines and tab-opened lines dominate the other openings.
        static const std::vector<std::u16string> kOpenings = {u"",
                                                              u"",
                                                              u"",
                                                              u"",
                                                              u"> ",
                                                              u"> > ",
                                                              u">>",
                                                              u" > ",
                                                              u"  ",
                                                              u"- ",
                                                              u"* ",
                                                              u"+",
                                                              u"\u2022 ",
                                                              u"| ",
                                                              u"= ",
                                                              u"@@ ",
                                                              u"@ ",
                                                              u"diff ",
                                                              u"dif ",
                                                              u"1. ",
                                                              u"12) ",
                                                              u"1234. ",
                                                              u"7x. ",
                                                              u"a) ",
                                                              u"A) ",
                                                              u"ab) ",
                                                              u"Cc: ",
                                                              u"Signed-off-by: ",
                                                              u"signed-off-by: ",
                                                              u"B_2: ",
                                                              u":",
                                                              u"#~2~#",
                                                              u"|",
                                                              u"| ",
                                                              u"> | ",
                                                              u"Ann> ",
                                                              u"> Ann> ",
                                                              u"AB>",
                                                              u"abcdefghijk> ",
                                                              u"Ann>",
                                                              u"   ",
                                                              u"# ",
                                                              u"## ",
                                                              u"\t",
                                                              u"\t",
                                                              u"\t",
                                                              u"\t\t",
                                                              u"\t ",
                                                              u"\t- ",
                                                              u"\t# ",
                                                              u" \t",
                                                              u"On ",
                                                              u"In ",
                                                              u"550-",
                                                              u"550 ",
                                                              u"[1] "};
        // Whole lines that stand alone without words: rules, bare quote markers, tabs and
        // separators. One line in seven or so (15%) is drawn from here.
        static const std::vector<std::u16string> kLines = {
            u"",   u"--",    u"-- ", u">",     u"> >",  u"|",  u"Ann>",       u"-----", u"===",
            u"__", u"a | b", u"\t>", u"\t> >", u" \t>", u"\t", u"__________", u"\t____"};
        // The empty end is listed three times, so most lines end in a word. The others give
        // sentence ends, attribution endings and code-like endings.
        static const std::vector<std::u16string> kEnds = {
            u"",  u"",  u"",  u".",  u",", u":",       u"?",        u" ",     u">",
            u"#", u"{", u";", u"\\", u"|", u" wrote:", u"\twrote:", u"said:", u"-----"};
        std::u16string text;
        const int lines = Below(maxLines + 1);
        for (int i = 0; i < lines; ++i) {
            // Only the lines after the first get a break before them. The break is a lone CR 5% of
            // the time, so the stages also meet old-style line ends.
            if (i != 0)
                text += Chance(5) ? u"\r" : u"\r\n";
            if (Chance(15)) {
                text += kLines[std::size_t(Below(int(kLines.size())))];
                continue;
            }
            if (Chance(4)) {
                // A run of empty (or quoted empty) lines: pieces may be cut inside it.
                const std::u16string empty = Chance(70) ? u"" : u">";
                // Below(10) adds 0 to 9 breaks, and then one more copy of the line follows, so the
                // run has 1 to 10 lines, all empty or all ">".
                for (int k = Below(10); k > 0; --k)
                    text += empty + u"\r\n";
                text += empty;
                continue;
            }
            if (Chance(5)) {
                // A short line of its own: a fragment, when it falls between
                // two quoted lines.
                text += std::u16string(std::size_t(1 + Below(12)), char16_t(u'a' + Below(26)));
                continue;
            }
            text += kOpenings[std::size_t(Below(int(kOpenings.size())))];
            // Usually 20..89 units (20 + Below(70)). In 10% of lines the width is 20..219, and in
            // a fifth of those it is 20..2019, so some lines are far past any mail width.
            const int width = 20 + Below(Chance(10) ? (Chance(20) ? 2000 : 200) : 70);
            std::u16string line;
            if (Chance(10))
                line += char16_t(u'A' + Below(26));
            // Words are added while the line is shorter than width. The last word can carry the
            // line past width, by up to 30 units plus its separator.
            while (int(line.size()) < width) {
                // No separator before the first word, so a line never opens with a space after its
                // opening.
                if (!line.empty())
                    line += Chance(8) ? (Chance(50) ? u"  " : u".  ") : u" ";
                // 5% of words are an address in angle brackets and 5% of the rest are "->", so the
                // ">" removal meets ">" inside text. Other words repeat one letter 1..9 times, or
                // 1..30 times in 5% of cases.
                if (Chance(5))
                    line += u"<a@b.org>";
                else if (Chance(5))
                    line += u"->";
                else
                    line.append(std::size_t(1 + Below(Chance(5) ? 30 : 9)),
                                char16_t(u'a' + Below(26)));
            }
            text += line;
            text += kEnds[std::size_t(Below(int(kEnds.size())))];
        }
        return text;
    }

  private:
    // The one engine behind every draw, seeded once in the constructor.
    std::mt19937 random_;
};

// Each tag says what came of its line break: a "kept" tag stands just before
// its line break, a "joined" one where the lines met, which may be just
// before the next line break (tags in a row: joins, then at most one kept
// break). Empty when all agree.
std::string TagMismatch(std::u16string_view text)
{
    // Walks each run of tags, which begin with U+23CE. The run starts at i, and the loop ends when
    // no further mark is found after the run.
    for (std::size_t i = text.find(u'\u23ce'); i != std::u16string_view::npos;) {
        std::size_t end = i;
        bool keptLast = false;
        bool keptBefore = false;
        // Consumes consecutive tags. keptBefore turns true once a kept tag has another tag after
        // it, which the rule forbids.
        while (end < text.size() && text[end] == u'\u23ce') {
            keptBefore = keptBefore || keptLast;
            keptLast = text.substr(end + 2, 4) == u"kept";
            // Moves just past this tag's closing bracket, where the next tag may start.
            end = text.find(u']', end) + 1;
        }
        // Checks what follows the whole run: a CR LF pair or anything else.
        const bool breakFollows = text.substr(end, 2) == u"\r\n";
        // Three cases fail. A kept tag is not last in its run. The run ends in a kept tag with no
        // "\r\n" after it. The run ends in a joined tag and a "\r\n" follows. Example: "[joined:
        // …][kept: …]\r\n" passes, and "[kept: …]x" fails.
        if (keptBefore || keptLast != breakFollows)
            return "tags at " + std::to_string(i) + ": " +
                   Escape(std::u16string(text.substr(i, end - i)));
        i = text.find(u'\u23ce', end);
    }
    return "";
}

std::string Describe(const CleanseOptions &o)
{
    // Puts every option on one line, with strings escaped, so a failing case can be rebuilt from
    // its message.
    return "remove=" + std::to_string(o.RemoveEnabled) + " " + Escape(o.RemoveCharacter) +
           " doubleSpaces=" + std::to_string(o.RemoveDoubleSpaces) +
           " replace=" + std::to_string(o.ReplaceEnabled) + " " + Escape(o.ReplaceCharacter) +
           " with " + Escape(o.WithCharacter) + " reflow=" + std::to_string(o.Reflow) +
           " caseSensitive=" + std::to_string(o.CaseSensitive) +
           " quoteMarkersOnly=" + std::to_string(o.QuoteMarkersOnly) +
           " keepBlankLines=" + std::to_string(o.KeepBlankLines) +
           " keepShortLines=" + std::to_string(o.KeepShortLines);
}

// The filter over a text cut at random: a survey first when it asks for one
// (or, now and then, none: the filter then holds the text whole).
std::u16string Streamed(const std::u16string &text, const FilterSpec &spec, std::size_t pieceUnits,
                        Generator &g)
{
    std::u16string streamed;
    // The sink appends each unit span the filter emits, in order. pieceUnits is passed on to the
    // filter unchanged.
    TextFilter filter(
        spec, [&streamed](std::u16string_view units) { streamed += units; }, pieceUnits);
    // Feeds the text in parts of 1 to 12 units drawn from g, so the survey and the push see
    // different cuts of the same text. substr clips the last part to what is left.
    const auto give = [&](auto feed) {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t part = std::size_t(1 + g.Below(12));
            feed(std::u16string_view(text).substr(at, part));
            at += part;
        }
    };
    // The Survey calls all come before any Push, and Finish comes after the last Push, the order
    // the filter is driven in here.
    if (filter.NeedsSurvey() && g.Chance(90))
        give([&](std::u16string_view units) { filter.Survey(units); });
    give([&](std::u16string_view units) { filter.Push(units); });
    // Flushes whatever the filter still holds, so streamed is complete only after this call.
    filter.Finish();
    return streamed;
}

// The text as the replacement stage uses it, "CRLF" standing for a line break.
std::u16string AsReplaced(std::u16string text)
{
    // Each "CRLF" becomes "\r\n". The search resumes at at + 2, just past the inserted break, so
    // the new units are not scanned again. Example: "CRCRLFLF" becomes "CR\r\nLF", and the next
    // search from 4 finds nothing. Lower-case "crlf" is left alone.
    for (std::size_t at = text.find(u"CRLF"); at != std::u16string::npos;
         at = text.find(u"CRLF", at + 2))
        text.replace(at, 4, u"\r\n");
    return text;
}

// What a cleanse gives, or that it fails. The limit keeps texts that a
// replacement makes grow at every pass small enough for the reference.
constexpr std::size_t kLimit = 1024;

// Turns a result, or a TextTooLong, into one string, so both implementations failing on the same
// input counts as agreement. Any other exception leaves the test through gtest.
template <typename Cleanse> std::string Outcome(Cleanse cleanse)
{
    try {
        return Escape(cleanse());
    } catch (const TextTooLong &) {
        return "(too long)";
    }
}

// The fast engine, with the same limit as the reference.
std::string EngineOutcome(const std::u16string &text, const CleanseOptions &options)
{
    return Outcome([&] { return CleanseTextWithin(text, options, kLimit); });
}

std::string ReferenceOutcome(const std::u16string &text, const CleanseOptions &options)
{
    // The reference, given the same kLimit so both refuse the same texts.
    return Outcome([&] { return reference::CleanseTextWithin(text, options, kLimit); });
}

// Mostly short texts, every 50th a long one.
int PiecesFor(int i)
{
    // Cases 49, 99, 149 … get up to 300 pieces. That is 120 of 6000 in the tests that use it; the
    // rest get up to 25.
    return i % 50 == 49 ? 300 : 25;
}

TEST(Equivalence, CleanseText)
{
    // Seed 1. Each test has its own seed, so the tests draw different cases.
    Generator g(1);
    for (int i = 0; i < 6000; ++i) {
        const std::u16string text = g.Text(PiecesFor(i));
        const CleanseOptions options = g.Options();
        // ASSERT_EQ ends the loop at the first mismatch. The message holds the case index, the
        // escaped input and the options, all that is needed to replay it.
        ASSERT_EQ(EngineOutcome(text, options), ReferenceOutcome(text, options))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
    }
}

// Replacement on texts of few distinct characters, where passes feed each
// other: chains of many passes, growth, shrinking, case-blind re-finding.
TEST(Equivalence, CleanseReplacementPasses)
{
    // Both "\r\n" and "CRLF" are here, so a replacement can target a break written either way.
    // U+10400 and U+10428 are a capital and small letter pair outside the BMP, written as
    // surrogate pairs, which the case-blind search must match across two units.
    const std::vector<std::u16string> pieces = {u"a",    u"b", u"A",          u"B",         u"\r\n",
                                                u"CRLF", u" ", u"\U00010400", u"\U00010428"};
    Generator g(2);
    for (int i = 0; i < 4000; ++i) {
        CleanseOptions options;
        options.ReplaceEnabled = true;
        // May be empty (SmallText can draw zero pieces). The engine and the reference must then
        // agree on what that gives.
        options.ReplaceCharacter = g.SmallText(pieces, 3);
        options.WithCharacter = g.SmallText(pieces, 4);
        options.CaseSensitive = g.Chance(50);
        options.Reflow = g.Chance(20);
        // A replacement longer than what it replaces may grow the text at
        // every one of 1001 passes; the reference needs such texts short.
        const bool mayGrow =
            AsReplaced(options.WithCharacter).size() > AsReplaced(options.ReplaceCharacter).size();
        // A growing replacement gets up to 3 pieces. Otherwise every 50th case gets up to 400
        // pieces and the rest up to 30.
        const std::u16string text = g.SmallText(pieces, mayGrow ? 3 : i % 50 == 49 ? 400 : 30);
        ASSERT_EQ(EngineOutcome(text, options), ReferenceOutcome(text, options))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
    }
}

// A few busy places in a long quiet text, near its start, its end or both:
// passes that rebuild only part of the text.
TEST(Equivalence, CleanseReplacementAtFewPlaces)
{
    const std::vector<std::u16string> pieces = {u"a", u"b", u"A", u"\r\n", u"CRLF"};
    Generator g(6);
    for (int i = 0; i < 1500; ++i) {
        CleanseOptions options;
        options.ReplaceEnabled = true;
        options.ReplaceCharacter = g.SmallText(pieces, 3);
        options.WithCharacter = g.SmallText(pieces, 4);
        options.CaseSensitive = g.Chance(50);
        std::u16string text;
        // One to three busy places, each after a run of 'x'.
        const int places = 1 + g.Below(3);
        for (int p = 0; p < places; ++p) {
            // A third of the time the run is one 'x'; otherwise it is 0 to 299. 'x' is not among
            // the pieces, so no replacement text drawn here can contain it.
            text += std::u16string(std::size_t(g.Below(3) == 0 ? 1 : g.Below(300)), u'x');
            text += g.SmallText(pieces, 8);
        }
        // A final quiet run of 0 to 299 units, so the busy places can sit at the very end as well.
        text += std::u16string(std::size_t(g.Below(300)), u'x');
        ASSERT_EQ(EngineOutcome(text, options), ReferenceOutcome(text, options))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
    }
}

// Long texts with much to take out (quote markers, runs of spaces, blank lines
// before quoted lines): the stages then copy their text far back while they
// scan it, block by block.
TEST(Equivalence, CleanseLongTextsWithMuchToRemove)
{
    const std::vector<std::u16string> pieces = {u"> ",    u"> > ",     u"  ", u"word ", u"Word",
                                                u"\r\n",  u"\r\n\r\n", u".",  u":",     u" ",
                                                u"\r\n>", u"#~2~#",    u"\r", u"x"};
    Generator g(8);
    for (int i = 0; i < 60; ++i) {
        // Up to 1500 pieces of markers, spaces and breaks, so much of each text is removed. Only
        // 60 cases because of their length.
        const std::u16string text = g.SmallText(pieces, 1500);
        CleanseOptions options = g.Options();
        // The replacement is off and ">" is the Remove text, so the removal and reflow stages are
        // the ones under test.
        options.ReplaceEnabled = false;
        options.RemoveCharacter = u">";
        ASSERT_EQ(EngineOutcome(text, options), ReferenceOutcome(text, options))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
    }
}

// Mail-shaped lines long enough to have a wrap width, under the mail options
// (and the others at random), whole and streamed.
TEST(Equivalence, CleanseMailShapedLines)
{
    Generator g(9);
    for (int i = 0; i < 1500; ++i) {
        // Every 50th case has up to 120 lines; the rest have up to 14.
        const std::u16string text = g.MailText(i % 50 == 49 ? 120 : 14);
        CleanseOptions options = g.Options();
        // The replacement keeps its 60% chance only a further 10% of the time, so it is on in
        // about 6% of cases.
        options.ReplaceEnabled = options.ReplaceEnabled && g.Chance(10);
        options.RemoveCharacter = g.Chance(80) ? u">" : g.Text(2);
        options.Reflow = g.Chance(90);
        options.QuoteMarkersOnly = g.Chance(50);
        options.KeepBlankLines = g.Chance(50);
        options.KeepShortLines = g.Chance(70);
        ASSERT_EQ(EngineOutcome(text, options), ReferenceOutcome(text, options))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
        // Cases with a replacement are compared only between the engine and the reference.
        if (options.ReplaceEnabled)
            continue;
        FilterSpec spec;
        spec.cleanse = options;
        // Half the cases use filter pieces of 1..8 units and half 1..200.
        const std::size_t pieceUnits = std::size_t(1 + g.Below(g.Chance(50) ? 8 : 200));
        // The unstreamed filter result is the baseline for all later checks of this case.
        const std::u16string whole = FilterWhole(text, spec);
        // Streamed uses g for its cuts, so every later case depends on the draws made here.
        ASSERT_EQ(Escape(Streamed(text, spec, pieceUnits, g)), Escape(whole))
            << "case " << i << " pieces of " << pieceUnits << ": input " << Escape(text) << "\n"
            << Describe(options);
        // Explained: the same text with tags, streamed or whole.
        spec.explain = true;
        const std::u16string explained = FilterWhole(text, spec);
        // Removing the tags must give back exactly the plain result, so the explanation adds only
        // tags.
        ASSERT_EQ(Escape(engine::WithoutTags(explained)), Escape(whole))
            << "case " << i << ": input " << Escape(text) << "\n"
            << Describe(options);
        // On failure the whole explained text is printed as well, to show where the tags went
        // wrong.
        ASSERT_EQ(TagMismatch(explained), "") << "case " << i << ": input " << Escape(text) << "\n"
                                              << Describe(options) << "\n"
                                              << Escape(explained);
        // The explained text streamed in random cuts must match the whole explained text, tags
        // included.
        ASSERT_EQ(Escape(Streamed(text, spec, pieceUnits, g)), Escape(explained))
            << "case " << i << " pieces of " << pieceUnits << ": input " << Escape(text) << "\n"
            << Describe(options);
    }
}

TEST(Equivalence, ReflowAndJoin)
{
    // Seed 3. Each text is checked against both functions.
    Generator g(3);
    for (int i = 0; i < 6000; ++i) {
        const std::u16string text = g.Text(PiecesFor(i));
        ASSERT_EQ(Escape(ReflowText(text)), Escape(reference::ReflowText(text)))
            << "case " << i << ": input " << Escape(text);
        ASSERT_EQ(Escape(JoinWrappedLines(text)), Escape(reference::JoinWrappedLines(text)))
            << "case " << i << ": input " << Escape(text);
    }
}

TEST(Equivalence, ConvertCase)
{
    Generator g(4);
    for (int i = 0; i < 6000; ++i) {
        const std::u16string text = g.Text(PiecesFor(i));
        // Checked once per text, apart from the mode loop below.
        ASSERT_EQ(Escape(ChangeCase(text)), Escape(reference::ChangeCase(text)))
            << "case " << i << ": input " << Escape(text);
        // Six mode values, -1 to 4: one more on each side than the 0 to 3 the long-prose test
        // draws.
        for (int mode = -1; mode <= 4; ++mode)
            ASSERT_EQ(Escape(ConvertCase(text, CaseMode(mode))),
                      Escape(reference::ConvertCase(text, CaseMode(mode))))
                << "case " << i << " mode " << mode << ": input " << Escape(text);
    }
}

// FormatParagraphs against the reference, whole and as a long text goes (in
// pieces, here of pieceUnits units): what differs, or nothing.
std::string ParagraphsMismatch(const std::u16string &text, int blankLines, int indent,
                               std::size_t pieceUnits)
{
    // The reference is computed first, and the whole result is checked before the pieced one, so
    // the message names the first way that differs.
    const std::string expected = Escape(reference::FormatParagraphs(text, blankLines, indent));
    const std::string whole = Escape(FormatParagraphs(text, blankLines, indent));
    if (whole != expected)
        return "whole " + whole + ", expected " + expected;
    // The same text formatted a piece at a time, with pieceUnits units per piece.
    const std::string pieces =
        Escape(engine::FormatParagraphsInPieces(text, blankLines, indent, pieceUnits));
    if (pieces != expected)
        return "in pieces of " + std::to_string(pieceUnits) + " " + pieces + ", expected " +
               expected;
    // An empty string means the whole and pieced results both match the reference.
    return "";
}

TEST(Equivalence, FormatParagraphs)
{
    Generator g(5);
    for (int i = 0; i < 6000; ++i) {
        const std::u16string text = g.Text(PiecesFor(i));
        // Blank lines and indent each range over 0 to 10.
        const int blankLines = g.Below(11);
        const int indent = g.Below(11);
        // The piece size cycles through 2 to 30 (2 + i % 29), so each size is tried about 200
        // times over the 6000 cases.
        ASSERT_EQ(ParagraphsMismatch(text, blankLines, indent, std::size_t(2 + i % 29)), "")
            << "case " << i << " lines " << blankLines << " indent " << indent << ": input "
            << Escape(text);
    }
}

// Long runs of plain prose, which the engine converts many units at a time,
// broken by what it must look at one by one: sentence ends at every distance
// from each other, the word fixes, letters outside ASCII (one that lowers to
// "i"), pairs and lone surrogates; whole and streamed.
TEST(Equivalence, CaseAndParagraphsOnLongProse)
{
    // Whole-alphabet runs give long stretches that need no per-unit look. The pieces around them
    // break those stretches at random spots: sentence ends, " i", " mr.", letters outside ASCII,
    // surrogates and the "#~" forms.
    const std::vector<std::u16string> pieces = {u"word",
                                                u"WORD",
                                                u"Word",
                                                u" ",
                                                u" ",
                                                u"  ",
                                                u".",
                                                u". ",
                                                u".  ",
                                                u"?",
                                                u"!",
                                                u"\"",
                                                u"'",
                                                u"\r\n",
                                                u"\r\n",
                                                u"\r\n\r\n",
                                                u"\n",
                                                u"\r",
                                                u" i ",
                                                u" i'",
                                                u" mr.",
                                                u" mrs.",
                                                u" MR",
                                                u" i",
                                                u"i",
                                                u"m",
                                                u"\u0130",
                                                u"\u0131",
                                                u"\u00E9",
                                                u"\u00C9",
                                                u"\u03A3",
                                                u"\u212A",
                                                u"\U00010400",
                                                u"\U00010428",
                                                u"\xD801",
                                                u"\xDC00",
                                                u"#~2~#",
                                                u"#~4~#",
                                                u"#",
                                                u"~",
                                                u"abcdefghijklmnopqrstuvwxyz",
                                                u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    Generator g(10);
    for (int i = 0; i < 150; ++i) {
        // Every 10th case has up to 3000 pieces and the rest up to 300, across 150 cases.
        const std::u16string text = g.SmallText(pieces, i % 10 == 9 ? 3000 : 300);
        // Modes 0 to 3, each compared on the same text.
        for (int mode = 0; mode <= 3; ++mode)
            ASSERT_EQ(Escape(ConvertCase(text, CaseMode(mode))),
                      Escape(reference::ConvertCase(text, CaseMode(mode))))
                << "case " << i << " mode " << mode << ": input " << Escape(text);
        const int blankLines = g.Below(11);
        const int indent = g.Below(11);
        // Piece sizes 2 to 201 (2 + i % 200), larger than in the FormatParagraphs test, to match
        // the longer texts.
        ASSERT_EQ(ParagraphsMismatch(text, blankLines, indent, std::size_t(2 + i % 200)), "")
            << "case " << i << " lines " << blankLines << " indent " << indent << ": input "
            << Escape(text);
        FilterSpec spec;
        // Only the case and paragraph commands are streamed here, half each. Their settings reuse
        // the blankLines and indent drawn above.
        spec.command = g.Chance(50) ? FilterCommand::Case : FilterCommand::Paragraphs;
        spec.caseMode = CaseMode(g.Below(4));
        spec.blankLines = blankLines;
        spec.indent = indent;
        // Filter pieces of 1..40 units half the time and 1..400 otherwise.
        const std::size_t pieceUnits = std::size_t(1 + g.Below(g.Chance(50) ? 40 : 400));
        ASSERT_EQ(Escape(Streamed(text, spec, pieceUnits, g)), Escape(FilterWhole(text, spec)))
            << "case " << i << " command " << int(spec.command) << " pieces of " << pieceUnits
            << ": input " << Escape(text);
    }
}

// The filter over a text cut at random, against the whole text: every command,
// random options (a replacement included, which the filter holds whole).
TEST(Equivalence, StreamedEqualsWhole)
{
    Generator g(7);
    for (int i = 0; i < 3000; ++i) {
        std::u16string text = g.Text(PiecesFor(i));
        // In 30% of cases, 0 to 3 spaces are added at each end, so leading and trailing spaces are
        // also cut across piece borders.
        if (g.Chance(30))
            text = std::u16string(std::size_t(g.Below(4)), u' ') + text +
                   std::u16string(std::size_t(g.Below(4)), u' ');
        FilterSpec spec;
        // Below(3) gives command values 0, 1 and 2.
        spec.command = FilterCommand(g.Below(3));
        spec.cleanse = g.Options();
        // Replacement stays on in about 12% of cases (60% × 20%).
        spec.cleanse.ReplaceEnabled = spec.cleanse.ReplaceEnabled && g.Chance(20);
        // Case modes 0 to 4.
        spec.caseMode = CaseMode(g.Below(5));
        spec.blankLines = g.Below(11);
        spec.indent = g.Below(11);
        std::string whole;
        // A text the whole filter refuses as too long skips the case, so no streamed result is
        // compared for it.
        try {
            whole = Escape(FilterWhole(text, spec));
        } catch (const TextTooLong &) {
            continue;
        }
        // Small pieces, 1..4 units half the time and 1..40 otherwise, so piece borders fall inside
        // most constructs.
        const std::size_t pieceUnits = std::size_t(1 + g.Below(g.Chance(50) ? 4 : 40));
        ASSERT_EQ(Escape(Streamed(text, spec, pieceUnits, g)), whole)
            << "case " << i << " command " << int(spec.command) << " pieces of " << pieceUnits
            << ": input " << Escape(text) << "\n"
            << Describe(spec.cleanse);
    }
}

} // namespace
