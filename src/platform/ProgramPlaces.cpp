/*
 * Locates the program's data folder and its user-started executable relative to the running
 * executable's folder, using relative paths the build defines. It also picks the folder where file
 * dialogs start.
 */
#include "platform/ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

#ifdef Q_OS_WIN
const QString kExecutableName = QStringLiteral("tidewell.exe");
#else
const QString kExecutableName = QStringLiteral("tidewell");
#endif

// A place relative to executableFolder, written without ".." steps.
QString seenFrom(const QString &executableFolder, const char *relative)
{
    // cleanPath folds away the ".." steps of the relative path, so the result compares and
    // displays as a plain path.
    return QDir::cleanPath(executableFolder + u'/' + QLatin1String(relative));
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

namespace ProgramPlaces
{

QString programFolder(const QString &executableFolder)
{
    const QString installed = seenFrom(executableFolder, TIDEWELL_DATA_FROM_LIBEXEC);
    return QFileInfo(installed).isDir() ? installed : QDir::cleanPath(executableFolder);
}

QString programFolder()
{
    return programFolder(QCoreApplication::applicationDirPath());
}

QString programExecutable(const QString &executableFolder, const QString &running)
{
    // The executable's own folder is tried first, which covers build trees and Windows; the
    // installed bin folder is tried second.
    for (const QString &place :
         {QDir::cleanPath(executableFolder + u'/' + kExecutableName),
          seenFrom(executableFolder, TIDEWELL_BIN_FROM_LIBEXEC) + u'/' + kExecutableName}) {
        if (isExecutableFile(place))
            return place;
    }
    return running;
}

QString programExecutable()
{
    return programExecutable(QCoreApplication::applicationDirPath(),
                             QCoreApplication::applicationFilePath());
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or missing documents location falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace ProgramPlaces
