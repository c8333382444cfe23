// The text filters of the command line: standard input through one engine command to
// standard output, leaving exactly what the window's command leaves in the text box.
#pragma once

#include "cli/CommandIo.h"

#include <span>
#include <string>

// Each takes the arguments that follow its verb and returns the exit status:
// 0 done, 1 invalid input or a failed read or write, 2 a usage error.
int runCleanse(std::span<const std::string> args, CommandIo &io);
int runCase(std::span<const std::string> args, CommandIo &io);
int runParagraphs(std::span<const std::string> args, CommandIo &io);
