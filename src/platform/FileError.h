// A text file that cannot be read or written, as the program reports it: the
// system's error turned into a number and words of the program's error family
// ("Path not found", 76; "Disk full", 61; ...), with the file's path.
#pragma once

#include "platform/AppError.h"

#include <QString>

enum class FileAccess { Read, Write };

// systemError is the error code taken right after the failing call (errno; 0
// when the call left none), reason the library's own words, used when the code
// says nothing we know.
AppError fileError(int systemError, const QString &path, FileAccess access, const QString &reason);
