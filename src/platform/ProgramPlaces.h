// Where the program's own files are, and where the user's files go.
//
// Installed, the executables that the user never starts by name live in
// <prefix>/libexec/tidewell, the program's files (skins/, help/) in
// <prefix>/share/tidewell and `tidewell` itself in <prefix>/bin. Each is found
// from the running executable's folder, so a prefix moved elsewhere still
// works. In a build tree everything sits in one folder, as it does on Windows.
#pragma once

#include <QString>

namespace ProgramPlaces
{

// The program's folder, which holds skins/ and help/: the installed data
// folder seen from executableFolder when there is one, else executableFolder.
QString programFolder(const QString &executableFolder);
// The same for the running executable.
QString programFolder();

// The executable a user starts the program with (`tidewell`), as an absolute
// path: next to executableFolder, else in the installed bin folder seen from
// it; running (the executable itself) when neither holds it.
QString programExecutable(const QString &executableFolder, const QString &running);
// The same for the running executable.
QString programExecutable();

// Where the Open and Save As boxes start when no folder is stored: the user's
// documents folder, or the home folder when there is no documents folder.
// (The program's folder is no place for the user's files: once installed it
// cannot be written.)
QString documentsFolder();

} // namespace ProgramPlaces
