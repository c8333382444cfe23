// How the main window looks, as Setup Options changes it: the document font,
// its skin control and skin labels, and its hook, which goes away while a
// skin is applied.
#pragma once

#include <QFont>

class Skin;

class MainAppearance
{
  public:
    virtual ~MainAppearance() = default;

    // Font of txtContent; setting it changes both document boxes.
    virtual QFont documentFont() const = 0;
    virtual void setDocumentFont(const QFont &font) = 0;

    // The main window's skin control (Skin1).
    virtual Skin &mainSkin() = 0;
    // Once a skin is applied to the main window (true), its skin labels show
    // in place of the plain labels of the same text; without one, the plain ones.
    virtual void showSkinLabels(bool skinned) = 0;
    // Takes the main window's hook away and puts it back, as around applying
    // a skin to the main window.
    virtual void UnhookWindow() = 0;
    virtual void HookWindow() = 0;
};
