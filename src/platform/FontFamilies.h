// The font families installed on the system, as a font list offers them.
#pragma once

#include <QStringList>

// Each installed family once, under its plain name, in the order the font
// database gives them.
QStringList fontFamilies();

// The font database names a family that several foundries make once per
// foundry ("C059 [urw]"), often beside the plain name. This keeps each family
// once under its plain name ("C059"), where it first appears.
QStringList plainFamilyNames(const QStringList &families);
