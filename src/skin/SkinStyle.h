// Turns a checked skin into what Qt draws with: a palette for every widget and a
// style sheet for the parts a palette cannot shape (rounded buttons, gradients,
// frame borders, menus). Both are built from the skin's colours and numbers only.
#pragma once

#include <QPalette>
#include <QString>

struct SkinData;

QPalette skinPalette(const SkinData &skin);
QString skinStyleSheet(const SkinData &skin);

// Colour a of the way from a to b (0 = a, 1 = b).
QColor mixColours(const QColor &a, const QColor &b, double towardB);
