// The command line of the program: `tidewell VERB ...`, or the window.
#pragma once

#include "cli/CommandIo.h"

#include <iosfwd>
#include <string>
#include <vector>

// What the program's arguments (without the program name) ask for: the window
// (none, or only options of the window's toolkit, which it hands on), the
// settings verb (reg, a program of its own), a text verb, --help or --version
// (runCommandLine), or none of these: then a one-line usage error has gone to err.
enum class Launch { Window, Settings, CommandLine, UsageError };
Launch chooseLaunch(const std::vector<std::string> &args, std::ostream &err);

// Runs one command line of a text verb, --help or --version (arguments without
// the program name) and returns the exit status: 0 success, 1 input/output,
// 2 usage. A failure to write what went to io.out is reported too.
int runCommandLine(const std::vector<std::string> &args, CommandIo &io);

// The same with the text filters reading `in` and writing `out` (for tests).
int runCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                   std::ostream &err);
