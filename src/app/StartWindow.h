// Starting the window half of the program, tidewell-window, in place of this
// process: the command-line verbs never load the window system's libraries.
#pragma once

#include <string>
#include <vector>

// The reason why no window can be opened, or empty: on a desktop of X11 or
// Wayland, neither display named and no Qt platform (-platform NAME or
// QT_QPA_PLATFORM) chosen instead. args: the arguments without the program name.
std::string displayProblem(const std::vector<std::string> &args);

// Replaces this process by tidewell-window with the same arguments and
// environment; returns (the exit status to give) only when that fails.
int startWindow(char *argv[]);
