// The installed font families in a drop-down list.
#pragma once

class QComboBox;

// Empties the list, then fills it with each installed font family once, in the
// order the platform gives them (fontFamilies()).
void LoadFontList(QComboBox *combo);
