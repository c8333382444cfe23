/*
 * Rewrites the built-in menu entry so that its Exec= line names a given executable and extra keys
 * join its main group. execArgument does the quoting, startingExecutable edits the lines, and text
 * applies both to the embedded entry.
 */
#include "platform/DesktopEntry.h"

#include "MenuEntry.h"

namespace DesktopEntry
{

QString execArgument(const QString &argument)
{
    // First the quoting of an Exec argument...
    QString quoted = QStringLiteral("\"");
    // The quoting pass comes before the key-file escapes because the second pass must double the
    // backslashes the first one adds. For a"b% the first pass gives "a\"b%%" and the second gives
    // "a\\"b%%".
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';

    // ...then the escapes every string value of the file goes through.
    QString value;
    value.reserve(quoted.size());
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\':
            value += QStringLiteral("\\\\");
            break;
        case u'\n':
            value += QStringLiteral("\\n");
            break;
        case u'\t':
            value += QStringLiteral("\\t");
            break;
        case u'\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QByteArray startingExecutable(const QString &entry, const QString &executable,
                              const QStringList &extraLines)
{
    QStringList lines = entry.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype groupEnd = lines.size();
    bool inMainGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'[')) {
            if (inMainGroup) {
                groupEnd = i;
                break;
            }
            // Only the first [Desktop Entry] group is edited. The next header after it ends the
            // loop, and Exec= lines in other groups stay as they are.
            inMainGroup = lines[i] == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && lines[i].startsWith(QLatin1String("Exec="))) {
            lines[i] = QStringLiteral("Exec=") + execArgument(executable);
        }
    }
    // Extra lines go after the group's last non-blank line, before any blank line that separates
    // it from the next group. With no [Desktop Entry] group they go at the end.
    while (groupEnd > 0 && lines[groupEnd - 1].isEmpty())
        --groupEnd;
    for (qsizetype i = 0; i < extraLines.size(); ++i)
        lines.insert(groupEnd + i, extraLines[i]);
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QByteArray text(const QString &executable, const QStringList &extraLines)
{
    return startingExecutable(QString::fromUtf8(kMenuEntry), executable, extraLines);
}

} // namespace DesktopEntry
