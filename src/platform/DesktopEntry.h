// The program's desktop entry: the menu entry (resources/tidewell.desktop,
// built in) and the login autostart entry made from it, so that both show the
// same name, comment and icon.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DesktopEntry
{

// The entry's file name without ".desktop": the name by which the desktop
// knows the program's windows.
inline constexpr char kId[] = "tidewell";

// One argument of an Exec= value, written so that the desktop passes exactly
// this text to the program: in double quotes, with ", `, $ and \ escaped by a
// backslash, % doubled, and then the escapes of a key file's string values
// (\\, \n, \t, \r) applied on top.
QString execArgument(const QString &argument);

// entry (the text of a desktop entry) with the Exec= line of its
// [Desktop Entry] group naming executable (an absolute path, quoted) and
// extraLines added at the end of that group; UTF-8.
QByteArray startingExecutable(const QString &entry, const QString &executable,
                              const QStringList &extraLines);

// The menu entry, so changed.
QByteArray text(const QString &executable, const QStringList &extraLines = {});

} // namespace DesktopEntry
