// LoadFontList: the installed families into a drop-down list, once each.
#include "shell/basFontCharset.h"

#include "platform/FontFamilies.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace
{

TEST(LoadFontList, FillsTheListOnceEvenWhenCalledTwice)
{
    QComboBox list;
    list.addItem(QStringLiteral("left over"));
    LoadFontList(&list);
    LoadFontList(&list);
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.itemText(i);
    EXPECT_EQ(shown, fontFamilies());
}

} // namespace
