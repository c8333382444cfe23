#include "DesktopEntry.h"

namespace DesktopEntry
{

QString execArgument(const QString &argument)
{
    // First the quoting of an Exec argument...
    QString quoted = QStringLiteral("\"");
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

QByteArray text(const QString &executable, const QStringList &extraLines)
{
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + QLatin1String(kName),
        QStringLiteral("Comment=") + QLatin1String(kComment),
        QStringLiteral("Icon=") + QLatin1String(kIcon),
        QStringLiteral("Exec=") + execArgument(executable),
        QStringLiteral("Terminal=false"),
    };
    lines += extraLines;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace DesktopEntry
