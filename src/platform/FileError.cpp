#include "FileError.h"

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
            return Known{53, "File not found"};
        return Known{76, "Path not found"};
    case ENOTDIR:
        return Known{76, "Path not found"};
    case EACCES:
    case EPERM:
    case EROFS:
        return Known{70, "Permission denied"};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return Known{61, "Disk full"};
    case EIO:
        return Known{57, "Device I/O error"};
    case ENAMETOOLONG:
        return Known{52, "Bad file name or number"};
    case EMFILE:
    case ENFILE:
        return Known{67, "Too many files"};
    case ENOMEM:
        return Known{7, "Out of memory"};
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
    const QString words = reason.isEmpty() ? QStringLiteral("Path/File access error") : reason;
    return AppError(75, "tidewell.File", (words + where).toStdString());
}
