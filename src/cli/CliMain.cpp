#include "CliMain.h"

#include "RegCommand.h"
#include "TextModes.h"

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
    "Common options: --raw, --help, --version. 'tidewell VERB --help' tells more.\n";

} // namespace

bool isCommandLineVerb(std::string_view firstArgument)
{
    static constexpr std::array<std::string_view, 6> kVerbs = {"cleanse", "case",   "paragraphs",
                                                               "reg",     "--help", "--version"};
    for (auto verb : kVerbs)
        if (firstArgument == verb)
            return true;
    return false;
}

int runCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                   std::ostream &err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "--version") {
        if (args.empty() || args[0] == "--help")
            out << kUsage;
        else
            out << "tidewell " TIDEWELL_VERSION "\n";
        if (out.flush())
            return 0;
        err << "tidewell: cannot write standard output\n";
        return 1;
    }
    // One line per verb; each gets the arguments after its name.
    const std::string &verb = args[0];
    const auto rest = std::span<const std::string>(args).subspan(1);
    if (verb == "cleanse")
        return runCleanse(rest, in, out, err);
    if (verb == "case")
        return runCase(rest, in, out, err);
    if (verb == "paragraphs")
        return runParagraphs(rest, in, out, err);
    if (verb == "reg")
        return runRegCommand(std::vector<std::string>(rest.begin(), rest.end()), in, out, err);

    err << "tidewell: unknown verb '" << verb << "' (try tidewell --help)\n";
    return 2;
}
