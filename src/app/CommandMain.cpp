// Entry point of `tidewell`: a text verb runs here; the window and the settings
// verb are executables of their own, tidewell-window (Qt Gui and Widgets) and
// tidewell-reg (Qt Core), which this process becomes (exec) when they are
// asked for. So a text verb starts without loading Qt at all.
#include "app/ProgramArguments.h"
#include "app/StartProgram.h"
#include "cli/CliMain.h"
#include "cli/FdSink.h"
#include "cli/FdSource.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args = programArguments(argc, argv);
    switch (chooseLaunch(args, std::cerr)) {
    case Launch::UsageError:
        return 2;
    case Launch::Settings:
        return startCompanion("tidewell-reg", argv);
    case Launch::CommandLine: {
        std::ios::sync_with_stdio(false);
        useBinaryStandardStreams();
        FdSource textIn(0);
        FdSink textOut(1);
        CommandIo io{std::cout, std::cerr, textIn, textOut};
        return runCommandLine(args, io);
    }
    case Launch::Window:
        break;
    }
    if (const std::string problem = displayProblem(args); !problem.empty()) {
        std::cerr << "tidewell: " << problem << "\n";
        return 1;
    }
    return startCompanion("tidewell-window", argv);
}
