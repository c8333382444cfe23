// What the process was given, in the form the text verbs take on every system.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8. On Windows they are read
// from the process's UTF-16 command line, not from argv in the ANSI code page,
// which cannot hold every character that --remove or --replace may be given.
std::vector<std::string> programArguments(int argc, char *argv[]);

// Standard input, output and error carry bytes exactly as they are. On Windows
// the C runtime's text mode would add a CR before each LF written and drop the
// CR of each CR LF read.
void useBinaryStandardStreams();
