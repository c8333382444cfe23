// Entry point of `tidewell`: a command-line mode when a verb is given, else the
// window. The window lives in a second executable, tidewell-window, which this
// one becomes (exec) when the window is asked for: only that one links Qt Gui
// and Widgets, so a verb starts without loading them.
#include "CliMain.h"
#include "FdSink.h"
#include "FdSource.h"
#include "StartWindow.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (chooseLaunch(args, std::cerr)) {
    case Launch::UsageError:
        return 2;
    case Launch::CommandLine: {
        std::ios::sync_with_stdio(false);
        FdSource textIn(0);
        FdSink textOut(1);
        CommandIo io{std::cin, std::cout, std::cerr, textIn, textOut};
        return runCommandLine(args, io);
    }
    case Launch::Window:
        break;
    }
    if (const std::string problem = displayProblem(args); !problem.empty()) {
        std::cerr << "tidewell: " << problem << "\n";
        return 1;
    }
    return startWindow(argv);
}
