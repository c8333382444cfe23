// The skin a window wears, one rule for the main window and every dialog:
//   1. DisableSkin set (nonzero): no skin, nothing more is done;
//   2. else the stored Skin file when it exists,
//   3. else the program's default skin file when it exists, is loaded;
//   4. the skin control is applied to the window, whether or not a file was
//      loaded.
#pragma once

#include <QString>

class QWidget;
class Settings;
class Skin;

// The shipped skin in the program's folder: <folder>/skins/winaqua.skn.
QString DefaultSkinFile(const QString &programFolder);

// The file the rule loads when skins are on: the stored Skin file when it
// exists, else the default skin file when it exists, else an empty text.
QString ChooseSkinFile(Settings &settings, const QString &programFolder);

// Applies the rule to window with its own skin control. True when a skin file
// was loaded and applied. A file that cannot be loaded or applied ends the rule
// there and leaves the window in the look it had; nothing is reported.
bool ApplyWindowSkin(Skin &skin, QWidget *window, Settings &settings, const QString &programFolder);
