#include "CliMain.h"

#include "RegCommand.h"

#include <array>
#include <ostream>

namespace {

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
    static constexpr std::array<std::string_view, 6> kVerbs = {
        "cleanse", "case", "paragraphs", "reg", "--help", "--version"};
    for (auto verb : kVerbs)
        if (firstArgument == verb)
            return true;
    return false;
}

int runCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                   std::ostream &err)
{
    if (args.empty() || args[0] == "--help") {
        out << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        out << "tidewell " TIDEWELL_VERSION "\n";
        return 0;
    }
    if (args[0] == "reg")
        return runRegCommand(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err);
    err << "tidewell: unknown verb '" << args[0] << "' (try tidewell --help)\n";
    return 2;
}
