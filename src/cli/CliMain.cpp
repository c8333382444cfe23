/*
 * Decides from the arguments whether the program opens the window, hands over to the settings
 * program or runs a command-line verb, and runs those verbs. chooseLaunch tries reg first, then
 * the verbs and help options, and otherwise checks the arguments against the options Qt takes for
 * the window. runCommandLine passes the arguments after the verb to runCleanse, runCase or
 * runParagraphs, which work through a CommandIo, and then checks the flush of its output. The
 * stream overload wraps the streams as a ByteSource and ByteSink for this.
 */
#include "cli/CliMain.h"

#include "cli/IstreamSource.h"
#include "cli/OstreamSink.h"
#include "cli/TextModes.h"

#include <array>
#include <ostream>
#include <span>

namespace
{

constexpr std::string_view kUsage =
    "usage: tidewell [VERB [options]]\n"
    "\n"
    "Without a verb, opens the window. Verbs:\n"
    "  cleanse      standard input to standard output through Cleanse\n"
    "  case         convert the character case (proper, proper-all, lower, upper)\n"
    "  paragraphs   reformat paragraphs (--lines N --indent M, 0 to 10)\n"
    "  reg          read and change the settings store (query, add, delete)\n"
    "\n"
    "Common options: --raw, -h or --help, --version. 'tidewell VERB --help' tells more.\n"
    "The window takes the options of its toolkit, Qt (-platform NAME, -style NAME, ...).\n";

// Qt's own options, which it takes off the command line of the window: those
// that take a value (the next argument, or after '=' for the style ones), and
// those that stand alone. Qt also accepts them with two dashes.
constexpr std::array<std::string_view, 15> kQtValueOptions = {"-platform",
                                                              "-platformpluginpath",
                                                              "-platformtheme",
                                                              "-plugin",
                                                              "-qwindowgeometry",
                                                              "-geometry",
                                                              "-qwindowicon",
                                                              "-icon",
                                                              "-qwindowtitle",
                                                              "-title",
                                                              "-session",
                                                              "-style",
                                                              "-stylesheet",
                                                              "-display",
                                                              "-name"};
constexpr std::array<std::string_view, 6> kQtFlags = {"-reverse", "-widgetcount", "-sync",
                                                      "-nograb",  "-dograb",      "-testability"};

// A linear search, since the lists are short.
bool contains(std::span<const std::string_view> list, std::string_view item)
{
    for (const std::string_view entry : list)
        if (entry == item)
            return true;
    return false;
}

// The problem with arguments meant for the window, or empty when Qt takes them all.
std::string windowArgumentsProblem(const std::vector<std::string> &args)
{
    // Each argument must be an option. A value option also takes the next argument, and the loop
    // skips over it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with('-'))
            return "unknown verb '" + args[i] + "'";
        // One of two dashes is dropped, so --platform matches -platform in the lists.
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        const std::string_view name = arg.substr(0, arg.find('='));
        // --style=fusion becomes -style=fusion with the name -style and is taken whole.
        // -qmljsdebugger is in neither list, so it passes only in this form.
        if (name == "-style" || name == "-stylesheet" || name == "-qmljsdebugger") {
            if (name.size() < arg.size())
                continue; // -style=NAME
        }
        // Any other option with '=' is refused.
        if (name.size() < arg.size())
            return "unknown option '" + args[i] + "'";
        if (contains(kQtFlags, name))
            continue;
        if (!contains(kQtValueOptions, name))
            return "unknown option '" + args[i] + "'";
        // With {"-platform"}, i becomes 1, the size, and the message names the argument as it was
        // given.
        if (++i == args.size())
            return args[i - 1] + " needs a value";
    }
    return {};
}

} // namespace

// reg is checked before the verbs. With no arguments, windowArgumentsProblem finds nothing, so the
// window opens.
Launch chooseLaunch(const std::vector<std::string> &args, std::ostream &err)
{
    static constexpr std::array<std::string_view, 6> kCommandLine = {
        "cleanse", "case", "paragraphs", "--help", "-h", "--version"};
    if (!args.empty() && args[0] == "reg")
        return Launch::Settings;
    if (!args.empty() && contains(kCommandLine, args[0]))
        return Launch::CommandLine;
    const std::string problem = windowArgumentsProblem(args);
    if (problem.empty())
        return Launch::Window;
    err << "tidewell: " << problem << " (try tidewell --help)\n";
    return Launch::UsageError;
}

int runCommandLine(const std::vector<std::string> &args, CommandIo &io)
{
    // One line per verb; each gets the arguments after its name.
    const std::string verb = args.empty() ? "--help" : args[0];
    // With no arguments the verb is --help, and subspan(0) keeps the rest empty.
    const auto rest = std::span<const std::string>(args).subspan(args.empty() ? 0 : 1);
    int status = 0;
    if (verb == "--help" || verb == "-h") {
        io.out << kUsage;
    } else if (verb == "--version") {
        io.out << "tidewell " TIDEWELL_VERSION "\n";
    } else if (verb == "cleanse") {
        status = runCleanse(rest, io);
    } else if (verb == "case") {
        status = runCase(rest, io);
    } else if (verb == "paragraphs") {
        status = runParagraphs(rest, io);
    } else {
        // A leading dash makes this an unknown option, and anything else an unknown verb. Usage
        // errors return 2 without a flush.
        io.err << "tidewell: unknown " << (verb.starts_with('-') ? "option" : "verb") << " '"
               << verb << "' (try tidewell --help)\n";
        return 2;
    }
    // flush returns the stream, which tests false once a write to it has failed. A verb that
    // failed keeps its own status.
    if (status == 0 && !io.out.flush()) {
        io.err << "tidewell: cannot write standard output\n";
        return 1;
    }
    return status;
}

int runCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                   std::ostream &err)
{
    // The text verbs write their bytes through textOut to the same stream that takes help and
    // version.
    IstreamSource textIn(in);
    OstreamSink textOut(out);
    CommandIo io{out, err, textIn, textOut};
    return runCommandLine(args, io);
}
