// The program's desktop entry (a .desktop file): what launchers and the login
// autostart list show of it, and how its Exec= line names the executable.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DesktopEntry
{

inline constexpr char kName[] = "Tidewell";
inline constexpr char kComment[] = "Clean up text copied out of e-mail";
inline constexpr char kIcon[] = "tidewell";

// One argument of an Exec= value, written so that the desktop passes exactly
// this text to the program: in double quotes, with ", `, $ and \ escaped by a
// backslash, % doubled, and then the escapes of a key file's string values
// (\\, \n, \t, \r) applied on top.
QString execArgument(const QString &argument);

// The whole file, UTF-8: the [Desktop Entry] group with Type, Name, Comment,
// Icon, Exec (the executable, quoted) and Terminal, then extraLines as given.
QByteArray text(const QString &executable, const QStringList &extraLines = {});

} // namespace DesktopEntry
