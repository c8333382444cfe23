// The command-line modes of the program: `tidewell VERB ...`.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// True when the first argument selects a command-line mode instead of the window.
bool isCommandLineVerb(std::string_view firstArgument);

// Runs one command line (arguments without the program name) on the given
// streams and returns the exit status: 0 success, 1 input/output, 2 usage.
int runCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                   std::ostream &err);
