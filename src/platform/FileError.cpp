/*
 * Turns a failed file read or write into the program's error type. known maps errno values onto
 * the program's own error numbers and words, and fileError appends the native form of the path or
 * falls back to the library's reason.
 */
#include "platform/FileError.h"

#include <QDir>

#include <cerrno>
#include <optional>

namespace
{

struct Known {
    std::int32_t number;
    const char *description;
};

std::optional<Known> known(int systemError, FileAccess access)
{
    switch (systemError) {
    case ENOENT:
        // A file being written is created, so what is missing is a folder.
        if (access == FileAccess::Read)
            return Known{errc::FileNotFound, "File not found"};
        return Known{errc::PathNotFound, "Path not found"};
    case ENOTDIR:
        return Known{errc::PathNotFound, "Path not found"};
    case EACCES:
    case EPERM:
    case EROFS:
        return Known{errc::PermissionDenied, "Permission denied"};
    // Running out of quota and a file grown too large are reported as a full disk too.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return Known{errc::DiskFull, "Disk full"};
    case EIO:
        return Known{errc::DeviceIoError, "Device I/O error"};
    case ENAMETOOLONG:
        return Known{errc::BadFileNameOrNumber, "Bad file name or number"};
    case EMFILE:
    case ENFILE:
        return Known{errc::TooManyFiles, "Too many files"};
    case ENOMEM:
        return Known{errc::OutOfMemory, "Out of memory"};
    default:
        return std::nullopt;
    }
}

} // namespace

AppError fileError(int systemError, const QString &path, FileAccess access, const QString &reason)
{
    const QString where = QStringLiteral(" (") + QDir::toNativeSeparators(path) + u')';
    if (const std::optional<Known> k = known(systemError, access))
        return AppError(k->number, "tidewell.File",
                        (QString::fromLatin1(k->description) + where).toStdString());
    // An unknown code, or 0 when the call set none, gives the library's words, or a generic text
    // when those are empty. For example, an empty reason and path /tmp/a give "Path/File access
    // error (/tmp/a)".
    const QString words = reason.isEmpty() ? QStringLiteral("Path/File access error") : reason;
    return AppError(errc::PathFileAccessError, "tidewell.File", (words + where).toStdString());
}
