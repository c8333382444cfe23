#include "shell/basFontCharset.h"

#include "platform/FontFamilies.h"

#include <QComboBox>

void LoadFontList(QComboBox *combo)
{
    combo->clear();
    // All at once: the list then lays itself out once, not once per family.
    combo->addItems(fontFamilies());
}
