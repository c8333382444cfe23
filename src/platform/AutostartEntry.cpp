/*
 * Writes and removes the login-start desktop file, and touches a file only when isOursOrAbsent
 * finds it absent or finds a regular file carrying kOwnMarker. path() builds the location from
 * userConfigFolder() and DesktopEntry::kId; on Windows it is empty, and write then returns doing
 * nothing. write checks ownership, makes the folder and replaces the file through QSaveFile. Every
 * failure raises AppError 75 by way of fail.
 */
#include "platform/AutostartEntry.h"

#include "platform/AppError.h"
#include "platform/ConfigFolder.h"
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

const QString kOwnMarker = QStringLiteral("X-Tidewell-Autostart=true");

[[noreturn]] void fail(const QString &what, const QString &file, const QString &reason)
{
    throw AppError(errc::PathFileAccessError, "tidewell.AutostartEntry",
                   (what + QStringLiteral(" '") + QDir::toNativeSeparators(file) +
                    QStringLiteral("': ") + reason)
                       .toStdString());
}

// Absent, or a regular file holding our marker line.
bool isOursOrAbsent(const QString &file)
{
    const QFileInfo info(file);
    // A dangling link fails QFileInfo's exists test but is still a link, so it is not counted as
    // absent.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link or a folder is never ours, whatever it points at.
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile existing(file);
    if (!existing.open(QIODevice::ReadOnly))
        return false;
    // Our file is a few hundred bytes; a large one is someone else's.
    const QByteArray content = existing.read(64 * 1024);
    // Only the first 64 KiB are searched. The marker must stand on a line of its own; trimming
    // drops surrounding spaces and a CR, so CR LF endings still match.
    for (const QByteArray &line : content.split('\n')) {
        if (line.trimmed() == kOwnMarker.toLatin1())
            return true;
    }
    return false;
}

} // namespace

namespace AutostartEntry
{

QString optionCaption()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Launch when Windows starts");
#else
    return QStringLiteral("Launch at login");
#endif
}

QString path()
{
#ifdef Q_OS_WIN
    return QString();
#else
    const QString config = QString::fromStdString(userConfigFolder());
    if (config.isEmpty())
        return QString();
    return config + QStringLiteral("/autostart/") + QLatin1String(DesktopEntry::kId) +
           QStringLiteral(".desktop");
#endif
}

void write(const QString &executable)
{
    const QString file = path();
    // An empty path means Windows, where the entry is left to the registry, or a user without a
    // config folder, which is an error.
    if (file.isEmpty()) {
#ifndef Q_OS_WIN
        throw AppError(errc::PathFileAccessError, "tidewell.AutostartEntry",
                       "Cannot write the autostart entry: the user has no home folder");
#endif
        return;
    }
    // Someone else's file is left alone, but the user must know that the program
    // will not start at login.
    if (!isOursOrAbsent(file))
        fail(QStringLiteral("Cannot write the autostart entry"), file,
             QStringLiteral("another program's file of that name is in the way"));
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Cannot create the autostart folder for"), file,
             QStringLiteral("the folder cannot be made"));

    QSaveFile out(file);
    // With the fallback off, open fails when no temporary file can be made beside the target,
    // rather than writing over the old file in place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot write the autostart entry"), file, out.errorString());
    const QByteArray content = DesktopEntry::text(executable, {kOwnMarker});
    // After a short write or a failed commit, the temporary file is discarded and any earlier
    // entry stays as it was.
    if (out.write(content) != content.size() || !out.commit())
        fail(QStringLiteral("Cannot write the autostart entry"), file, out.errorString());
}

void remove()
{
    const QString file = path();
    // An absent file, or one that is not ours, leaves nothing to do and is not an error.
    if (file.isEmpty() || !QFileInfo::exists(file) || !isOursOrAbsent(file))
        return;
    QFile entry(file);
    if (!entry.remove())
        fail(QStringLiteral("Cannot remove the autostart entry"), file, entry.errorString());
}

} // namespace AutostartEntry
