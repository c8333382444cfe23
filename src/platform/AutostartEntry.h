// Starting the program when the user logs in. On Windows the Run value of the
// registry is all it takes (the settings write it); on other desktops the same
// step writes or removes the file $XDG_CONFIG_HOME/autostart/tidewell.desktop
// (userConfigFolder() of ConfigFolder.h, the same folder the settings use).
//
// Only a file that this program wrote (it carries the line
// X-Tidewell-Autostart=true) is ever replaced or removed: a file of that name
// made by someone else, or a link, is left alone; writing over it fails.
#pragma once

#include <QString>

namespace AutostartEntry
{

// The words of the option that turns this on: "Launch when Windows starts"
// on Windows, "Launch at login" on the other desktops.
QString optionCaption();

// The file's path; empty where the desktop has no such file (Windows) or the user
// has no home folder.
QString path();

// Writes the entry starting executable (an absolute path), replacing the
// file in one step so that it is never seen half written. Throws AppError
// (75) naming the file and the reason when it cannot be written, also when
// a file of that name that is not ours is in the way (it is left alone).
void write(const QString &executable);

// Removes the entry when it is there and ours. Throws AppError (75) when it
// cannot be removed.
void remove();

} // namespace AutostartEntry
