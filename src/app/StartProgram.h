// Starting another executable of the program in place of this process: the
// window (tidewell-window) and the settings verb (tidewell-reg) are programs
// of their own, so the text verbs load neither Qt nor the window system.
#pragma once

#include <string>
#include <vector>

// The reason why no window can be opened, or empty: on a desktop of X11 or
// Wayland, neither display named and no Qt platform (-platform NAME or
// QT_QPA_PLATFORM) chosen instead. args: the arguments without the program name.
std::string displayProblem(const std::vector<std::string> &args);

// Runs the companion executable `name` with the same arguments, environment and
// standard streams. POSIX: it replaces this process, and this returns (the exit
// status to give) only when that fails, after saying why on standard error.
// Windows, which has no such replacement: this process waits for it and returns
// its exit status (StartCompanion_win.cpp).
int startCompanion(const char *name, char *argv[]);
