// Where the user's settings belong, one rule for the settings store and the login
// autostart entry alike.
#pragma once

#include <string>

// $XDG_CONFIG_HOME when it is absolute, else <home>/.config, the home folder being
// $HOME or, when that is unset or empty, the one the password database gives the
// user. Empty when no home folder is known: never the current folder, which would
// scatter settings wherever the program happens to run.
std::string userConfigFolder();
