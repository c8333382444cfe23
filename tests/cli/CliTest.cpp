// The command-line modes driven through runCommandLine with string streams. Every expected
// text below was worked out by hand from the rules of the window's commands.
#include "cli/CliMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result run(const std::vector<std::string> &args, std::istream &in)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCommandLine(args, in, out, err);
    return {status, out.str(), err.str()};
}

Result run(const std::vector<std::string> &args, const std::string &input)
{
    std::istringstream in(input);
    return run(args, in);
}

std::string describe(const std::vector<std::string> &args)
{
    std::string text = "tidewell";
    for (const auto &arg : args)
        text += " [" + arg + "]";
    return text;
}

// ---- Each verb's main paths, options and line breaks -------------------------------------

struct FilterCase {
    std::vector<std::string> args;
    std::string input;
    std::string expected;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << describe(c.args) << " on " << testing::PrintToString(c.input);
}

class Filters : public testing::TestWithParam<FilterCase>
{
};

TEST_P(Filters, WriteWhatTheWindowWouldLeave)
{
    const auto &c = GetParam();
    const Result r = run(c.args, c.input);
    EXPECT_EQ(r.status, 0) << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.expected) << describe(c.args);
}

INSTANTIATE_TEST_SUITE_P(
    Cleanse, Filters,
    testing::Values(
        // First-run settings: ">" removed, spaces collapsed, line edges cleaned, lines rejoined.
        FilterCase{
            {"cleanse"}, "> Hello  there,\n> how are\n> you?\n", "Hello there, how are you?"},
        FilterCase{{"cleanse"}, "one\ntwo\n", "one two"},
        FilterCase{{"cleanse", "--no-reflow"}, "one\ntwo\n", "one\ntwo"},
        FilterCase{{"cleanse", "--no-remove"}, "> a", "> a"},
        FilterCase{{"cleanse", "--remove", ""}, "> a", "> a"},
        FilterCase{{"cleanse", "--remove", "|"}, "| a  b", "a b"},
        FilterCase{{"cleanse", "--remove=|"}, "| a  b", "a b"},
        FilterCase{{"cleanse", "--no-double-spaces"}, "a  b", "a  b"},
        // Case-blind unless asked, also beyond ASCII; option texts arrive as UTF-8.
        FilterCase{{"cleanse", "--remove", "x"}, "aXbxc", "abc"},
        FilterCase{{"cleanse", "--remove", "x", "--case-sensitive"}, "aXbxc", "aXbc"},
        FilterCase{{"cleanse", "--remove", "\xC3\x89"}, "caf\xC3\xA9x", "cafx"},
        FilterCase{{"cleanse", "--remove", "\xC3\x89", "--case-sensitive"},
                   "caf\xC3\xA9x",
                   "caf\xC3\xA9x"},
        // Replacement: --with defaults to nothing; "CRLF" is a line break, passes repeat.
        FilterCase{{"cleanse", "--replace", "x"}, "axbxc", "abc"},
        FilterCase{{"cleanse", "--replace", "CRLFCRLF", "--with", "CRLF", "--no-reflow"},
                   "a\n\n\nb\n\nc",
                   "a\nb\nc"},
        FilterCase{
            {"cleanse", "--replace=crlf", "--with=-", "--case-sensitive"}, "a crlf b", "a - b"},
        // Values that look like options are still values.
        FilterCase{{"cleanse", "--remove", "--"}, "a--b", "ab"}));

// The options for real mail, each off unless given.
INSTANTIATE_TEST_SUITE_P(
    Mail, Filters,
    testing::Values(FilterCase{{"cleanse"},
                               "Anna <a@b.org> wrote:\n> > x -> y\n",
                               "Anna <a@b.org wrote:\nx - y"},
                    FilterCase{{"cleanse", "--quote-markers-only"},
                               "Anna <a@b.org> wrote:\n> > x -> y\n",
                               "Anna <a@b.org> wrote:\nx -> y"},
                    FilterCase{{"cleanse", "--keep-blank-lines"},
                               "Hi Anna,\n\nthe build\nis green\n",
                               "Hi Anna,\n\nthe build is green"},
                    // No line of 60 or more: nothing was wrapped.
                    FilterCase{{"cleanse", "--keep-short-lines"}, "Thanks,\nBob\n", "Thanks,\nBob"},
                    FilterCase{{"cleanse", "--smart", "--no-reflow"}, "a\n> b -> c", "a\nb -> c"}));

// A real quoted reply, as the issue asks: every address, paragraph break and short line
// kept, the wrapped prose rejoined. The open line breaks explain the widths [64, 67],
// [67, 72], [69, 74], [71, 77] and [69, 75]: four at 71, three at 69 and 70, one at 68; the
// width is 69, and every wrapped line was full at it.
const std::string kReply =
    "Hi Anna,\n"
    "\n"
    "On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org> wrote:\n"
    "> Bob Smith <bob@example.org> wrote:\n"
    "> > Could you look at the parser change before Friday? The tests -> all\n"
    "> > green on my machine, but the old machines in the lab are still slow\n"
    ">\n"
    "> I will, but the cache rebuild on start is what makes the old machines\n"
    "> slow, not the parser\n"
    "\n"
    "Agreed, the cache is the problem. I moved the rebuild after the version\n"
    "check, so the old machines now start in a few seconds, and the parser\n"
    "change can go in as it is\n"
    "\n"
    "Before Friday we still need to:\n"
    "- update the notes\n"
    "- tell the list\n"
    "\n"
    "Thanks,\n"
    "Bob\n"
    "-- \n"
    "Bob Smith, Example Org\n";
const std::string kSmartReply =
    "Hi Anna,\n"
    "\n"
    "On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org> wrote:\n"
    "Bob Smith <bob@example.org> wrote:\n"
    "Could you look at the parser change before Friday? The tests -> all green on my machine, "
    "but the old machines in the lab are still slow\n"
    "\n"
    "I will, but the cache rebuild on start is what makes the old machines slow, not the "
    "parser\n"
    "\n"
    "Agreed, the cache is the problem. I moved the rebuild after the version check, so the old "
    "machines now start in a few seconds, and the parser change can go in as it is\n"
    "\n"
    "Before Friday we still need to:\n"
    "- update the notes\n"
    "- tell the list\n"
    "\n"
    "Thanks,\n"
    "Bob\n"
    "--\n"
    "Bob Smith, Example Org";

TEST(Mail, SmartKeepsWhatARealReplyNeeds)
{
    const Result r = run({"cleanse", "--smart"}, kReply);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kSmartReply);
    // --smart is the three options together.
    EXPECT_EQ(
        run({"cleanse", "--quote-markers-only", "--keep-blank-lines", "--keep-short-lines"}, kReply)
            .out,
        kSmartReply);
}

// Many replies in one input, through many blocks and pieces: the same wrap width for the whole
// text, every reply as it comes out alone.
TEST(Mail, SmartStreamsALongInputAsOneText)
{
    std::string input;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        input += kReply + "\n";
        expected += (i == 0 ? "" : "\n\n") + kSmartReply;
    }
    const Result r = run({"cleanse", "--smart"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == expected)
        << "differs from byte "
        << std::mismatch(r.out.begin(), r.out.end(), expected.begin(), expected.end()).first -
               r.out.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Case, Filters,
    testing::Values(
        FilterCase{
            {"case", "proper"}, "HELLO THERE. i am MR. SMITH\n", "Hello there. I am Mr. Smith\n"},
        FilterCase{{"case", "proper"}, "one.\r\ntwo", "One.\r\nTwo"},
        FilterCase{{"case", "proper-all"}, "  the bee-loud GLADE  ", "The Bee-loud Glade"},
        FilterCase{{"case", "lower"},
                   "MiXeD \xC3\x9CN\xC3\x8F"
                   "CODE",
                   "mixed \xC3\xBCn\xC3\xAF"
                   "code"},
        // U+10428 (outside the 16-bit range) maps to U+10400; sharp s has no one-letter upper case.
        FilterCase{{"case", "upper"},
                   "\xF0\x90\x90\xA8 stra\xC3\x9F"
                   "e",
                   "\xF0\x90\x90\x80 STRA\xC3\x9F"
                   "E"},
        FilterCase{{"case", "--raw", "upper"}, "a\nb", "A\nB"}));

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, Filters,
    testing::Values(
        // Unset numbers are 0 and 0.
        FilterCase{{"paragraphs"}, "One two\nthree.\nFour five.", "One two three.\nFour five."},
        FilterCase{{"paragraphs", "--lines", "1", "--indent", "2"},
                   "One two\nthree.\nFour five.",
                   "  One two three.\n\n  Four five."},
        FilterCase{{"paragraphs", "--indent=10", "--lines=10"},
                   "A.\r\nB.",
                   "          A.\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n          B."},
        // After "?" the joined blank line leaves one space, as in the window.
        FilterCase{{"paragraphs"}, "Why?\n\nBecause.", "Why?\n Because."}));

// Spaces at the two ends are trimmed; a text of spaces alone comes back unchanged, except
// from case, whose Apply writes the empty trimmed text.
INSTANTIATE_TEST_SUITE_P(
    EmptyAndSpaces, Filters,
    testing::Values(FilterCase{{"cleanse"}, "   ", "   "},
                    FilterCase{{"paragraphs", "--lines", "2"}, "   ", "   "},
                    FilterCase{{"case", "upper"}, "   ", ""}, FilterCase{{"cleanse"}, "", ""},
                    FilterCase{{"case", "proper"}, "", ""}, FilterCase{{"paragraphs"}, "", ""},
                    FilterCase{{"cleanse"}, "  a  ", "a"},
                    // Line breaks alone are not empty: the cleanse removes them all.
                    FilterCase{{"cleanse"}, "\n\n", ""}));

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, Filters,
    testing::Values(
        FilterCase{{"cleanse", "--no-reflow"}, "one\ntwo\n", "one\ntwo"},
        FilterCase{{"cleanse", "--no-reflow"}, "one\r\ntwo\r\n", "one\r\ntwo"},
        // The first line break decides the output's convention.
        FilterCase{{"cleanse", "--no-reflow"}, "a\nb\r\nc", "a\nb\nc"},
        FilterCase{{"cleanse", "--no-reflow"}, "a\r\nb\nc", "a\r\nb\r\nc"},
        // A lone CR is no line break and stays.
        FilterCase{{"cleanse", "--no-reflow"}, "a\rb\nc", "a\rb\nc"},
        FilterCase{{"cleanse", "--no-reflow"}, "a\rb\r\nc", "a\rb\r\nc"},
        // An LF is a line break to the engine: the space before it goes.
        FilterCase{{"cleanse", "--no-reflow"}, "a \nb", "a\nb"},
        // Breaks made by the engine follow the input's convention, LF when it has none.
        FilterCase{{"cleanse", "--replace", "+", "--with", "CRLF", "--no-reflow"}, "a+b", "a\nb"},
        FilterCase{{"cleanse", "--replace", "+", "--with", "CRLF", "--no-reflow"},
                   "x\r\ny+z",
                   "x\r\ny\r\nz"},
        // --raw: nothing translated, so only CR LF is a line break.
        FilterCase{{"cleanse", "--raw", "--no-reflow"}, "a \nb\n", "a \nb\n"},
        FilterCase{{"cleanse", "--raw", "--no-reflow"}, "a \r\nb\r\n", "a\r\nb"},
        FilterCase{{"cleanse", "--raw"},
                   "> Hello  there,\r\n> how are\r\n> you?\r\n",
                   "Hello there, how are you?"}));

// Every boundary of the UTF-8 ranges, NUL and DEL go through unchanged.
TEST(Utf8, BoundaryCodePointsRoundTrip)
{
    const std::string text = std::string("a") + '\0' + "\x7F" + "\xC2\x80" + "\xDF\xBF" +
                             "\xE0\xA0\x80" + "\xED\x9F\xBF" + "\xEE\x80\x80" + "\xEF\xBF\xBF" +
                             "\xF0\x90\x80\x80" + "\xF4\x8F\xBF\xBF" + "b";
    for (const bool raw : {false, true}) {
        std::vector<std::string> args = {"cleanse", "--no-remove", "--no-reflow",
                                         "--no-double-spaces"};
        if (raw)
            args.push_back("--raw");
        const Result r = run(args, text);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, text) << "raw " << raw;
    }
}

// ---- Usage errors ---------------------------------------------------------------------------

struct BadLine {
    std::vector<std::string> args;
    std::string named; // what the message must name
};

void PrintTo(const BadLine &c, std::ostream *os)
{
    *os << describe(c.args);
}

class UsageErrors : public testing::TestWithParam<BadLine>
{
};

TEST_P(UsageErrors, OneLineNamingTheProblemAndStatus2)
{
    const auto &c = GetParam();
    const Result r = run(c.args, "text\n");
    EXPECT_EQ(r.status, 2) << describe(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("tidewell: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err << "should name " << c.named;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrors,
    testing::Values(
        BadLine{{"frobnicate"}, "'frobnicate'"}, BadLine{{"cleanse", "--bogus"}, "'--bogus'"},
        BadLine{{"cleanse", "-x"}, "'-x'"}, BadLine{{"cleanse", "--bo\ngus"}, "'--bo\\x0Agus'"},
        BadLine{{"cleanse", "stray"}, "'stray'"},
        BadLine{{"cleanse", "--remove"}, "--remove needs a value"},
        BadLine{{"cleanse", "--replace", "a", "--with"}, "--with needs a value"},
        BadLine{{"cleanse", "--with", "x"}, "--with needs --replace"},
        BadLine{{"cleanse", "--remove", "a", "--no-remove"}, "--no-remove"},
        BadLine{{"cleanse", "--raw", "--raw"}, "--raw given more than once"},
        BadLine{{"cleanse", "--no-reflow=yes"}, "--no-reflow takes no value"},
        BadLine{{"cleanse", "--remove", "\xFF"}, "--remove is not valid UTF-8"},
        BadLine{{"cleanse", "--replace", "a", "--with", "\xC3"}, "--with is not valid UTF-8"},
        BadLine{{"cleanse", "--", "--raw"}, "'--raw'"}, BadLine{{"case"}, "proper-all"},
        BadLine{{"case", "title"}, "'title'"}, BadLine{{"case", "Upper"}, "'Upper'"},
        BadLine{{"case", "upper", "lower"}, "'lower'"},
        BadLine{{"case", "--lines", "1"}, "'--lines'"},
        BadLine{{"paragraphs", "--lines", "11"}, "--lines"},
        BadLine{{"paragraphs", "--lines", "-1"}, "'-1'"},
        BadLine{{"paragraphs", "--lines", "+1"}, "'+1'"},
        BadLine{{"paragraphs", "--lines", " 1"}, "' 1'"},
        BadLine{{"paragraphs", "--indent", "1.0"}, "'1.0'"},
        BadLine{{"paragraphs", "--indent", ""}, "--indent takes a whole number"},
        BadLine{{"paragraphs", "--indent", "99999999999999999999"}, "'9999"},
        BadLine{{"paragraphs", "--indent"}, "--indent needs a value"},
        BadLine{{"paragraphs", "upper"}, "'upper'"}));

TEST(Help, EachVerbExplainsItselfWithoutReadingInput)
{
    for (const std::string verb : {"cleanse", "case", "paragraphs"}) {
        for (const std::string help : {"--help", "-h"}) {
            // Invalid input proves that the input is not read.
            const Result r = run({verb, "--raw", help}, "\xFF");
            EXPECT_EQ(r.status, 0) << verb;
            EXPECT_TRUE(r.out.starts_with("usage: tidewell " + verb)) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_EQ(run({"-h"}, "").out, run({"--help"}, "").out);
    EXPECT_NE(run({"paragraphs", "--help"}, "").out.find("default 0"), std::string::npos);
    EXPECT_NE(run({"cleanse", "--help"}, "").out.find("--with TEXT"), std::string::npos);
    EXPECT_NE(run({"cleanse", "--help"}, "").out.find("--smart"), std::string::npos);
    // Each verb's help names only its own options.
    EXPECT_EQ(run({"paragraphs", "--help"}, "").out.find("--remove"), std::string::npos);
    EXPECT_EQ(run({"case", "--help"}, "").out.find("--remove"), std::string::npos);
}

// ---- Which half of the program a command line is for ---------------------------------------

TEST(Launch, WindowForNothingOrQtsOwnOptions)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{},
          {"-platform", "offscreen"},
          {"--platform", "xcb"},
          {"-style=fusion"},
          {"-style", "fusion", "-reverse", "-qwindowgeometry", "640x480+0+0"},
          {"-stylesheet=my.qss", "-widgetcount"}}) {
        std::ostringstream err;
        EXPECT_EQ(chooseLaunch(args, err), Launch::Window) << describe(args);
        EXPECT_EQ(err.str(), "");
    }
}

TEST(Launch, VerbsAndUsageErrors)
{
    std::ostringstream err;
    EXPECT_EQ(chooseLaunch({"reg", "query", "HKCU"}, err), Launch::Settings);
    for (const std::vector<std::string> &args : {std::vector<std::string>{"cleanse"},
                                                 {"case", "upper"},
                                                 {"paragraphs"},
                                                 {"-h"},
                                                 {"--help"},
                                                 {"--version"}})
        EXPECT_EQ(chooseLaunch(args, err), Launch::CommandLine) << describe(args);
    EXPECT_EQ(err.str(), "");

    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"clean"}, "tidewell: unknown verb 'clean' (try tidewell --help)\n"},
        {{"-v"}, "tidewell: unknown option '-v' (try tidewell --help)\n"},
        {{"--remove", ">"}, "tidewell: unknown option '--remove' (try tidewell --help)\n"},
        {{"-platform"}, "tidewell: -platform needs a value (try tidewell --help)\n"},
        {{"-reverse=yes"}, "tidewell: unknown option '-reverse=yes' (try tidewell --help)\n"},
        {{"-style", "fusion", "mail.txt"},
         "tidewell: unknown verb 'mail.txt' (try tidewell --help)\n"},
    };
    for (const auto &[args, message] : bad) {
        std::ostringstream errors;
        EXPECT_EQ(chooseLaunch(args, errors), Launch::UsageError) << describe(args);
        EXPECT_EQ(errors.str(), message);
    }
}

TEST(Help, VersionEverywhere)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--version"}, {"cleanse", "--version"}, {"case", "--version"}}) {
        const Result r = run(args, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "tidewell 1.6.0\n") << describe(args);
    }
}

// ---- Invalid UTF-8 input --------------------------------------------------------------------

struct BadInput {
    std::string bytes;
    std::size_t offset; // of the first byte of the ill-formed sequence, counted from 0
};

void PrintTo(const BadInput &c, std::ostream *os)
{
    *os << testing::PrintToString(c.bytes) << " bad at " << c.offset;
}

class InvalidUtf8 : public testing::TestWithParam<BadInput>
{
};

TEST_P(InvalidUtf8, RejectedNamingTheByteWithNothingWritten)
{
    const auto &c = GetParam();
    for (const bool raw : {false, true}) {
        std::vector<std::string> args = {"cleanse"};
        if (raw)
            args.push_back("--raw");
        const Result r = run(args, c.bytes);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "tidewell: input is not valid UTF-8 at byte " + std::to_string(c.offset) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InvalidUtf8,
    testing::Values(BadInput{"\x80", 0},             // continuation byte without a lead
                    BadInput{"ab\xBF", 2},           //
                    BadInput{"\xC0\x80", 0},         // overlong NUL
                    BadInput{"a\xC1\xBF", 1},        // overlong U+007F
                    BadInput{"\xE0\x80\x80", 0},     // overlong three-byte
                    BadInput{"xy\xE0\x9F\xBF", 2},   // overlong U+07FF
                    BadInput{"\xF0\x8F\xBF\xBF", 0}, // overlong U+FFFF
                    BadInput{"abc\xED\xA0\x80", 3},  // surrogate U+D800
                    BadInput{"\xED\xBF\xBF", 0},     // surrogate U+DFFF
                    BadInput{"\xF4\x90\x80\x80", 0}, // U+110000
                    BadInput{"\xF5\x80\x80\x80", 0}, // lead byte beyond U+10FFFF
                    BadInput{"\xFF", 0}, BadInput{"\xFE\xFF", 0},
                    BadInput{"abcd\xE2\x82", 4}, // truncated at the end
                    BadInput{"\xF0\x9F\x98", 0}, //
                    BadInput{"a\xC3", 1},        //
                    BadInput{"\xE2\x82"
                             "A",
                             0}, // truncated inside the text
                    BadInput{"\xF0\x9F\x98"
                             "\xF0\x9F\x98\x80",
                             0},
                    BadInput{"\xC3\xA9\x80", 2},         // after a valid two-byte letter
                    BadInput{"\xF0\x9F\x98\x80\xC0", 4}, // after a valid four-byte character
                    // Offsets count input bytes, not decoded units or translated line breaks.
                    BadInput{"a\r\nb\n\xFF", 5}, BadInput{"\xE2\x82\xAC\xE2\x82\xAC\xFF", 6},
                    BadInput{"ok\xFF\xFF", 2},
                    // A byte-order mark set aside still counts.
                    BadInput{"\xEF\xBB\xBF"
                             "a\xFF",
                             4},
                    BadInput{"\xEF\xBB", 0}));

// A UTF-8 byte-order mark at the very start is set aside: the verb works on the text
// after it, and the output starts with it again.
TEST(ByteOrderMark, SetAsideAndWrittenBackInEveryVerb)
{
    const std::string mark = "\xEF\xBB\xBF";
    // Worked out by hand: the mark no longer hides the first line's quote marker or
    // its leading space.
    EXPECT_EQ(run({"cleanse"}, mark + "> hi\n> there\n").out, mark + "hi there");
    EXPECT_EQ(run({"cleanse", "--raw"}, mark + " > hi\r\n").out, mark + "hi");
    EXPECT_EQ(run({"cleanse"}, mark).out, mark);
    EXPECT_EQ(run({"case", "upper"}, mark + " a\r\nb").out, mark + "A\r\nB");
    // A second mark is text, and so is a mark anywhere else.
    EXPECT_EQ(run({"cleanse", "--no-remove"}, mark + mark + "a").out, mark + mark + "a");
    EXPECT_EQ(run({"cleanse", "--no-reflow"}, "a\n" + mark).out, "a\n" + mark);

    const std::vector<std::vector<std::string>> verbs = {
        {"cleanse", "--smart"},
        {"cleanse", "--raw"},
        {"paragraphs", "--lines", "1"},
        {"case", "proper"},
        {"cleanse", "--keep-short-lines", "--explain"}};
    const std::string text = "> > Hi Ann,\n>\n> the figures for May\n> are in.\n>\n> Bob\n";
    for (const auto &args : verbs) {
        const Result plain = run(args, text), marked = run(args, mark + text);
        EXPECT_EQ(marked.status, 0) << describe(args) << marked.err;
        EXPECT_EQ(marked.out, mark + plain.out) << describe(args);
    }
}

TEST(InvalidUtf8, EveryVerbChecks)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"case", "upper"}, {"paragraphs"}, {"case", "proper", "--raw"}}) {
        const Result r = run(args, "fine\n\xC3\x28");
        EXPECT_EQ(r.status, 1) << describe(args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tidewell: input is not valid UTF-8 at byte 5\n");
    }
}

// ---- Read and write failures, large input -------------------------------------------------

// Gives its text a few bytes at a time and cannot seek, like a pipe; can fail mid-way.
class PipeBuffer : public std::streambuf
{
  public:
    explicit PipeBuffer(std::string text, bool failAtEnd = false)
        : text_(std::move(text)), failAtEnd_(failAtEnd)
    {
    }

  protected:
    int_type underflow() override
    {
        if (pos_ >= text_.size()) {
            if (failAtEnd_)
                throw std::runtime_error("read error");
            return traits_type::eof();
        }
        const std::size_t n = std::min<std::size_t>(4093, text_.size() - pos_);
        char *start = text_.data() + pos_;
        setg(start, start, start + n);
        pos_ += n;
        return traits_type::to_int_type(*start);
    }

  private:
    std::string text_;
    bool failAtEnd_;
    std::size_t pos_ = 0;
};

// Refuses every byte, like a full disk.
class FullBuffer : public std::streambuf
{
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

TEST(InputOutput, ReadFailureIsReportedNotTakenForTheEnd)
{
    PipeBuffer buffer("> some text\n", true);
    std::istream in(&buffer);
    const Result r = run({"cleanse"}, in);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tidewell: cannot read standard input\n");
}

TEST(InputOutput, WriteFailureIsReported)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"cleanse"}, {"case", "upper"}, {"paragraphs", "--help"}}) {
        FullBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        std::istringstream in("some text");
        EXPECT_EQ(runCommandLine(args, in, out, err), 1) << describe(args);
        EXPECT_EQ(err.str(), "tidewell: cannot write standard output\n");
    }
}

// Megabytes of multi-byte text cross every read and write block boundary intact, from a
// seekable stream and from a pipe.
TEST(InputOutput, LargeInputStreamsThroughIntact)
{
    std::string text;
    while (text.size() < 3'500'000)
        text += "\xC3\xBCn\xC3\xAF"
                "c\xC3\xB6"
                "d\xC3\xA9 \xF0\x9F\x98\x80 w\xC3\xB6rds, "
                "and more text\n";
    {
        const Result r = run({"case", "lower"}, text);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out == text) << "seekable stream: output differs";
    }
    {
        PipeBuffer buffer(text);
        std::istream in(&buffer);
        const Result r = run({"case", "lower"}, in);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out == text) << "pipe: output differs";
    }
    // Invalid at the very end: nothing is written, from a pipe or from a file.
    const std::string expected =
        "tidewell: input is not valid UTF-8 at byte " + std::to_string(text.size()) + "\n";
    {
        PipeBuffer buffer(text + "\xED\xA0\x80");
        std::istream in(&buffer);
        const Result r = run({"case", "lower"}, in);
        EXPECT_EQ(r.err, expected);
        EXPECT_EQ(r.out, "");
    }
    {
        const Result r = run({"cleanse"}, text + "\xED\xA0\x80");
        EXPECT_EQ(r.err, expected);
        EXPECT_EQ(r.out, "");
    }
}

// The output's line breaks follow the input's first one, however far into the
// input it comes: it is known before anything is written.
TEST(InputOutput, FirstLineBreakFarIntoTheInput)
{
    const std::string words(300'000, 'w');
    for (const std::string &first : {std::string("\r\n"), std::string("\n")}) {
        const std::string input = words + first + "a\nb\r\nc";
        const std::string expected =
            std::string(words.size(), 'W') + first + "A" + first + "B" + first + "C";
        EXPECT_TRUE(run({"case", "upper"}, input).out == expected);
        PipeBuffer buffer(input);
        std::istream in(&buffer);
        EXPECT_TRUE(run({"case", "upper"}, in).out == expected);
    }
}

// Line breaks are translated inside blocks of the input and output: every offset of a break
// within a block, a CR at the end of one block with its LF at the start of the next, several
// breaks in one block, a break next to a letter of two bytes, and a lone CR, which is no break
// and stays. The words after them keep the breaks out of the last few bytes of the text, which
// take a slower path.
TEST(InputOutput, LineBreaksAtEveryOffsetOfABlock)
{
    for (const std::string &br : {std::string("\n"), std::string("\r\n")}) {
        for (std::size_t pad = 0; pad < 80; ++pad) {
            const std::string input = std::string(pad, 'a') + br + "b" + br + br + br +
                                      "c\xC3\xA9" + br + "d\re" + br + std::string(20, 'f') + br +
                                      "g";
            EXPECT_EQ(run({"case", "lower"}, input).out, input) << "pad " << pad;
        }
    }
}

// The first line break decides: the other kind is made like it, at every offset of a block.
TEST(InputOutput, OtherLineBreaksFollowTheFirstAtEveryOffset)
{
    const std::string tail(40, 'z');
    for (std::size_t pad = 0; pad < 80; ++pad) {
        const std::string words(pad, 'a');
        EXPECT_EQ(run({"case", "lower"}, "x\n" + words + "\r\nb\r\n\r\nc\r\n" + tail).out,
                  "x\n" + words + "\nb\n\nc\n" + tail)
            << "pad " << pad;
        EXPECT_EQ(run({"case", "lower"}, "x\r\n" + words + "\nb\n\nc\n" + tail).out,
                  "x\r\n" + words + "\r\nb\r\n\r\nc\r\n" + tail)
            << "pad " << pad;
    }
}

// Hundreds of kilobytes of short lines: breaks fall on every offset of the read blocks and of
// the slices decoded at a time, CR LF split across them too.
TEST(InputOutput, ShortLinesAcrossEveryBlockEdge)
{
    for (const std::string &br : {std::string("\n"), std::string("\r\n")}) {
        std::string input;
        for (std::size_t i = 0; input.size() < 300'000; ++i)
            input += std::string(i % 23, 'w') + br;
        input += "end";
        EXPECT_TRUE(run({"case", "lower"}, input).out == input) << "line break " << br.size();
    }
}

} // namespace
