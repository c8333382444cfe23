// The fonts the windows are designed with ("Tahoma" 8.25, "Courier New" 8.25):
// asked for by name, with a fallback of the same kind where the family is not
// installed.
#pragma once

#include <QFont>
#include <QString>

inline QFont designFont(const QString &family, double points,
                        QFont::StyleHint hint = QFont::SansSerif)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    return font;
}
