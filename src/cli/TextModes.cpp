/*
 * Runs the cleanse, case and paragraphs verbs as text filters. Each verb lists its options as
 * OptionSpec entries and lets parseCommandLine gather them into a CommandLine of named options and
 * plain words, or end the command early with help, version or a usage error. The verb then checks
 * what parseCommandLine cannot, fills a FilterSpec and hands it to runFilter with the text streams
 * of CommandIo. Usage errors go to err with exit status 2, and kCommonHelp follows each verb's own
 * help text.
 */
#include "cli/TextModes.h"

#include "cli/FilterRun.h"
#include "engine/Unicode.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// The exit statuses described at the end of kCommonHelp.
constexpr int kDone = 0;
constexpr int kInputOutputError = 1;
constexpr int kUsageError = 2;

// Appended after each verb's own text, so all three verbs share these options and the notes on
// line breaks and exit status.
constexpr std::string_view kCommonHelp =
    "  --raw                no line-break translation (see below)\n"
    "  -h, --help           this text\n"
    "  --version            the program's version\n"
    "\n"
    "Input is UTF-8; other input is refused, naming the offset of its first bad byte\n"
    "(counted from 0). LF and CR LF both count as line breaks, a lone CR stays as it is,\n"
    "and the output uses CR LF when the input's first line break is CR LF, else LF.\n"
    "With --raw the bytes go through untranslated and only CR LF is a line break.\n"
    "Exit status: 0 done, 1 input not UTF-8 or a failed read or write, 2 a usage error.\n";

constexpr std::string_view kCleanseHelp =
    "usage: tidewell cleanse [options] < mail.txt > clean.txt\n"
    "\n"
    "Cleans standard input as the window's Cleanse command does with the program's\n"
    "first-run settings, changed by the options below, and writes the result to standard\n"
    "output. Spaces at the two ends of the text are trimmed first; a text of spaces alone\n"
    "comes back unchanged.\n"
    "\n"
    "  --remove TEXT        delete every TEXT (default \">\")\n"
    "  --no-remove          delete nothing\n"
    "  --replace TEXT       replace every TEXT by the --with text, pass after pass while\n"
    "                       new ones appear; the capital letters CRLF stand for a line break\n"
    "  --with TEXT          the replacement (default: nothing); needs --replace\n"
    "  --no-double-spaces   keep runs of spaces\n"
    "  --no-reflow          keep hard-wrapped lines as they are\n"
    "  --case-sensitive     letter case counts in --remove and --replace\n"
    "\n"
    "Smarter cleansing for real mail, each off unless asked for:\n"
    "  --quote-markers-only delete the --remove text only where it quotes: at the start\n"
    "                       of a line, after spaces, repeated (\"> > \", \">>\"); addresses\n"
    "                       and arrows (<a@b.org>, x -> y) keep their \">\"\n"
    "  --keep-blank-lines   never join across a blank line: paragraph breaks stay\n"
    "  --keep-short-lines   join a line to the next only when the text shows it was\n"
    "                       wrapped; greetings, sign-offs, list items, trailers, patches\n"
    "                       and the signature after \"-- \" keep their line breaks\n"
    "  --smart              all three\n"
    "\n"
    "  --explain            tag each line break that the reflow kept or joined with the\n"
    "                       rule that decided it, such as \u23ce[kept: list item] or\n"
    "                       \u23ce[joined: full at W=72]; without the tags the text is the\n"
    "                       plain result\n";

constexpr std::string_view kCaseHelp =
    "usage: tidewell case proper|proper-all|lower|upper [--raw] < in.txt > out.txt\n"
    "\n"
    "Converts the character case of standard input as Apply in the window's Change\n"
    "Character Case dialog does: spaces at the two ends of the text are trimmed, then\n"
    "  proper               sentence case: a capital after each period and line break,\n"
    "                       the rest lower case, with \" i \", \" i'\", \" mr.\", \" mrs.\" fixed\n"
    "  proper-all           a capital at the start of every word, the rest lower case\n"
    "  lower                every letter lower case\n"
    "  upper                every letter upper case\n"
    "A text of spaces alone comes out empty, as in the window.\n"
    "\n";

constexpr std::string_view kParagraphsHelp =
    "usage: tidewell paragraphs [--lines N] [--indent M] [--raw] < in.txt > out.txt\n"
    "\n"
    "Reformats the paragraphs of standard input as the window's paragraph formatting\n"
    "does: hard-wrapped lines are joined, a line that ends with . ? ! ' or \" ends a\n"
    "paragraph, and the paragraphs are laid out with N empty lines between them and M\n"
    "spaces before each. Spaces at the two ends of the text are trimmed first; a text of\n"
    "spaces alone comes back unchanged.\n"
    "\n"
    "  --lines N            empty lines between paragraphs, 0 to 10 (default 0)\n"
    "  --indent M           spaces before each paragraph, 0 to 10 (default 0)\n";

// How an option's value may be written, with an option of the verb as example.
std::string valueHelp(std::string_view example)
{
    // With --lines=N this gives the line: A value may also follow its option after '='
    // (--lines=N).
    return "A value may also follow its option after '=' (" + std::string(example) + ").\n";
}

// One accepted option of a verb; takesValue says whether parseCommandLine takes a value after it.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

struct CommandLine {
    // Options in the order given. Each name views the verb's spec entry, and an option without a
    // value holds an empty string.
    std::vector<std::pair<std::string_view, std::string>> options;
    std::vector<std::string> words;

    // A linear search by name that returns null when the option was not given; has() is built on
    // it.
    const std::string *value(std::string_view name) const
    {
        for (const auto &[optionName, optionValue] : options)
            if (optionName == name)
                return &optionValue;
        return nullptr;
    }
    bool has(std::string_view name) const { return value(name) != nullptr; }
};

// An argument as it can be shown in a one-line message: control characters and bytes that are
// not UTF-8 appear as \xHH.
std::string quoted(std::string_view arg)
{
    // Well-formedness is judged once for the whole argument. In valid UTF-8, bytes from 0x80 up
    // stay as they are; in invalid text every such byte is escaped. A tab always becomes \x09, so
    // a<tab>b shows as 'a\x09b'.
    const bool utf8 = unicode::WellFormedUtf8Length(arg) == arg.size();
    std::string shown = "'";
    for (const char ch : arg) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0F];
        } else {
            shown += ch;
        }
    }
    return shown + "'";
}

// Writes the problem and a pointer to the verb's help, as "tidewell: --with needs --replace (try
// 'tidewell cleanse --help')", and returns 2.
int usageError(std::ostream &err, std::string_view verb, const std::string &problem)
{
    err << "tidewell: " << problem << " (try 'tidewell " << verb << " --help')\n";
    return kUsageError;
}

int showText(std::string_view text, std::ostream &out, std::ostream &err)
{
    // Flushing inside the check makes a write error show up now, as status 1.
    if (out << text && out.flush())
        return kDone;
    err << "tidewell: cannot write standard output\n";
    return kInputOutputError;
}

// Options in any order, each at most once; "--name VALUE" or "--name=VALUE"; "--" ends the
// options. --help and --version answer as soon as they are met. Gives the exit status when
// the command ends here, nothing when it goes on.
std::optional<int> parseCommandLine(std::string_view verb, std::span<const std::string> args,
                                    std::span<const OptionSpec> specs, std::string_view help,
                                    CommandLine &line, std::ostream &out, std::ostream &err)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // After "--", and for "-" alone or anything not starting with '-', the argument is a plain
        // word.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Arguments after --help or --version are not examined, so --help --bogus still shows the
        // help.
        if (arg == "--help" || arg == "-h")
            return showText(help, out, err);
        if (arg == "--version")
            return showText("tidewell " TIDEWELL_VERSION "\n", out, err);

        std::string_view name = arg;
        std::optional<std::string> joinedValue;
        // Only long options split at '=', and only at the first one: --remove=a=b gives the value
        // a=b, and --remove= gives an empty value.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            joinedValue = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const OptionSpec &s) { return s.name == name; });
        if (spec == specs.end()) {
            return usageError(err, verb,
                              "unknown option " + quoted(arg) + " for " + std::string(verb));
        }
        if (line.has(spec->name)) {
            return usageError(err, verb, std::string(spec->name) + " given more than once");
        }
        if (!spec->takesValue) {
            if (joinedValue) {
                return usageError(err, verb, std::string(spec->name) + " takes no value");
            }
            line.options.emplace_back(spec->name, std::string());
            continue;
        }
        if (!joinedValue) {
            // The next argument is the value whatever it looks like, so "--remove --" works.
            if (i + 1 >= args.size()) {
                return usageError(err, verb, std::string(spec->name) + " needs a value");
            }
            joinedValue = args[++i];
        }
        line.options.emplace_back(spec->name, std::move(*joinedValue));
    }
    return std::nullopt;
}

// Whole numbers 0 to 10 as the paragraph dialog offers them: digits only.
std::optional<int> smallNumber(std::string_view text)
{
    // A limit of four digits keeps the sum far from overflow before the range check. Leading zeros
    // count, so 0010 gives 10, while 00010, +1 and a leading space are refused.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value > 10)
        return std::nullopt;
    return value;
}

// The text of an option as UTF-16, or nothing after reporting that it is not UTF-8.
std::optional<std::u16string> optionText(const CommandLine &line, std::string_view name,
                                         std::string_view verb, std::ostream &err)
{
    // Needs the option to be present, which the callers check with has(). The report is written
    // here, and the empty result tells the caller to end with status 2.
    auto text = unicode::Utf16FromUtf8(*line.value(name));
    if (!text)
        usageError(err, verb, "the value of " + std::string(name) + " is not valid UTF-8");
    return text;
}

} // namespace

// Checks the option combinations parseCommandLine cannot, then starts from FirstRunCleanseOptions
// and adjusts it by the flags and texts before running the filter.
int runCleanse(std::span<const std::string> args, CommandIo &io)
{
    static constexpr OptionSpec kSpecs[] = {
        {"--remove", true},
        {"--no-remove", false},
        {"--replace", true},
        {"--with", true},
        {"--no-double-spaces", false},
        {"--no-reflow", false},
        {"--case-sensitive", false},
        {"--quote-markers-only", false},
        {"--keep-blank-lines", false},
        {"--keep-short-lines", false},
        {"--smart", false},
        {"--explain", false},
        {"--raw", false},
    };
    // Built once, on the first call.
    static const std::string kHelp =
        std::string(kCleanseHelp) + std::string(kCommonHelp) + "\n" + valueHelp("--remove=TEXT");
    constexpr std::string_view kVerb = "cleanse";
    std::ostream &err = io.err;

    CommandLine line;
    if (const auto status = parseCommandLine(kVerb, args, kSpecs, kHelp, line, io.out, err))
        return *status;
    // cleanse reads only standard input, so any plain word is an error.
    if (!line.words.empty())
        return usageError(err, kVerb, "unexpected argument " + quoted(line.words.front()));
    if (line.has("--remove") && line.has("--no-remove"))
        return usageError(err, kVerb, "--remove and --no-remove exclude each other");
    if (line.has("--with") && !line.has("--replace"))
        return usageError(err, kVerb, "--with needs --replace");

    // The first-run settings of the window, changed by the options.
    FilterSpec spec;
    CleanseOptions &options = spec.cleanse;
    // The --no options can only turn off what the first-run settings turn on. Replace, case
    // sensitivity and the smart choices are set from the flags alone, whatever the first-run
    // settings hold.
    options = FirstRunCleanseOptions();
    options.RemoveEnabled = options.RemoveEnabled && !line.has("--no-remove");
    options.RemoveDoubleSpaces = options.RemoveDoubleSpaces && !line.has("--no-double-spaces");
    options.ReplaceEnabled = line.has("--replace");
    options.Reflow = options.Reflow && !line.has("--no-reflow");
    options.CaseSensitive = line.has("--case-sensitive");
    const bool smart = line.has("--smart");
    // --smart turns on all three, and each can also be asked for on its own.
    options.QuoteMarkersOnly = smart || line.has("--quote-markers-only");
    options.KeepBlankLines = smart || line.has("--keep-blank-lines");
    options.KeepShortLines = smart || line.has("--keep-short-lines");
    spec.explain = line.has("--explain");
    // Only the texts that were given replace the first-run ones; with --no-remove the remove text
    // stays, but RemoveEnabled is false.
    const std::pair<std::string_view, std::u16string *> texts[] = {
        {"--remove", &options.RemoveCharacter},
        {"--replace", &options.ReplaceCharacter},
        {"--with", &options.WithCharacter},
    };
    for (const auto &[name, field] : texts) {
        if (!line.has(name))
            continue;
        // The texts become UTF-16 for the filter, and a value that is not UTF-8 ends the command
        // with status 2 before any input is read.
        auto text = optionText(line, name, kVerb, err);
        if (!text)
            return kUsageError;
        *field = std::move(*text);
    }

    // --raw is passed on to runFilter, which reads textIn and writes textOut.
    return runFilter(spec, line.has("--raw"), io.textIn, io.textOut, err);
}

// Takes exactly one plain word naming the case mode and passes that mode to runFilter.
int runCase(std::span<const std::string> args, CommandIo &io)
{
    static constexpr OptionSpec kSpecs[] = {{"--raw", false}};
    // No valueHelp here, because the only option of case takes no value.
    static const std::string kHelp = std::string(kCaseHelp) + std::string(kCommonHelp);
    constexpr std::string_view kVerb = "case";
    std::ostream &err = io.err;
    static constexpr std::pair<std::string_view, CaseMode> kModes[] = {
        {"proper", CaseMode::Proper},
        {"proper-all", CaseMode::ProperAllWords},
        {"lower", CaseMode::Lower},
        {"upper", CaseMode::Upper},
    };

    CommandLine line;
    if (const auto status = parseCommandLine(kVerb, args, kSpecs, kHelp, line, io.out, err))
        return *status;
    if (line.words.empty())
        return usageError(err, kVerb, "case needs proper, proper-all, lower or upper");
    if (line.words.size() > 1)
        return usageError(err, kVerb, "unexpected argument " + quoted(line.words[1]));
    // Modes match exactly and in lower case, so Upper is an unknown case.
    const auto mode = std::find_if(std::begin(kModes), std::end(kModes),
                                   [&](const auto &m) { return m.first == line.words[0]; });
    if (mode == std::end(kModes))
        return usageError(err, kVerb,
                          "unknown case " + quoted(line.words[0]) +
                              " (proper, proper-all, lower or upper)");

    // Apply in the case dialog converts whatever the trim leaves, an empty text included.
    FilterSpec spec;
    spec.command = FilterCommand::Case;
    spec.caseMode = mode->second;
    return runFilter(spec, line.has("--raw"), io.textIn, io.textOut, err);
}

// Reads --lines and --indent, each from 0 to 10, and reformats paragraphs with them; plain words
// are refused.
int runParagraphs(std::span<const std::string> args, CommandIo &io)
{
    static constexpr OptionSpec kSpecs[] = {
        {"--lines", true}, {"--indent", true}, {"--raw", false}};
    static const std::string kHelp =
        std::string(kParagraphsHelp) + std::string(kCommonHelp) + "\n" + valueHelp("--lines=N");
    constexpr std::string_view kVerb = "paragraphs";
    std::ostream &err = io.err;

    CommandLine line;
    if (const auto status = parseCommandLine(kVerb, args, kSpecs, kHelp, line, io.out, err))
        return *status;
    if (!line.words.empty())
        return usageError(err, kVerb, "unexpected argument " + quoted(line.words.front()));

    // Unset numbers are the paragraph dialog's first-use choice: 0 and 0.
    int numbers[2] = {0, 0};
    const std::string_view names[2] = {"--lines", "--indent"};
    for (int k = 0; k < 2; ++k) {
        const std::string *value = line.value(names[k]);
        if (!value)
            continue;
        const auto number = smallNumber(*value);
        if (!number)
            return usageError(err, kVerb,
                              std::string(names[k]) + " takes a whole number from 0 to 10, not " +
                                  quoted(*value));
        numbers[k] = *number;
    }

    FilterSpec spec;
    spec.command = FilterCommand::Paragraphs;
    spec.blankLines = numbers[0];
    spec.indent = numbers[1];
    return runFilter(spec, line.has("--raw"), io.textIn, io.textOut, err);
}
