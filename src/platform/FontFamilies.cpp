/*
 * Lists the installed font families once each under their plain names, in the font database's
 * order.
 */
#include "platform/FontFamilies.h"

#include <QFontDatabase>
#include <QSet>

namespace
{

// "Family [foundry]" gives "Family"; any other name comes back as it is.
QString plainName(const QString &family)
{
    if (!family.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    // A name that is only " [x]", or that has no " [" before its final ']', is left whole.
    if (open <= 0)
        return family;
    return family.left(open);
}

} // namespace

QStringList plainFamilyNames(const QStringList &families)
{
    QStringList names;
    names.reserve(families.size());
    // For "C059 [urw]" followed by "C059", the second name is already seen, so only "C059" is
    // kept.
    QSet<QString> seen;
    seen.reserve(families.size());
    for (const QString &family : families) {
        QString name = plainName(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << std::move(name);
        }
    }
    return names;
}

QStringList fontFamilies()
{
    return plainFamilyNames(QFontDatabase::families());
}
