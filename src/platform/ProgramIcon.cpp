/*
 * Builds the icon from one tidewell.png in each subfolder of :/icons, one subfolder per size.
 */
#include "platform/ProgramIcon.h"

#include <QDir>

QIcon programIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString &size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size) + QStringLiteral("/tidewell.png"));
    return icon;
}
