// The fonts the windows are designed with ("Tahoma" 8.25, "Courier New" 8.25):
// asked for by name, with a fallback of the same kind where the family is not
// installed.
#pragma once

#include <QFont>
#include <QString>

// True for the families the windows are designed with, which a font of the
// same kind stands in for where they are not installed.
inline bool isDesignFamily(const QString &family)
{
    for (const char *name : {"Tahoma", "MS Sans Serif", "Courier New"}) {
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

inline QFont designFont(const QString &family, double points,
                        QFont::StyleHint hint = QFont::SansSerif)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    return font;
}
