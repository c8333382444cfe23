// Entry point of tidewell-reg, which `tidewell reg ...` becomes: the settings
// store needs Qt Core, which the text verbs of `tidewell` do without. Its
// arguments are those of `tidewell`, "reg" first.
#include "cli/RegCommand.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    return runRegCommand(args, std::cin, std::cout, std::cerr);
}
