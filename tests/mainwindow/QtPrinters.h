// Lets GoogleTest print Qt strings readably in failure messages.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest picks this overload up by argument lookup for failure messages; carriage returns and
// line feeds are shown as escapes, so texts that differ only in line endings still print
// differently.
inline void PrintTo(const QString &text, std::ostream *out)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    *out << '"' << shown.toStdString() << '"';
}

// Each element goes through the QString overload, so list items get the same quotes and escapes,
// joined by commas inside braces.
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *out << ", ";
        PrintTo(list[i], out);
    }
    *out << '}';
}
