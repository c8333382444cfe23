// The installed font families as the font list offers them: each once, under
// its plain name, in the font database's order.
#include "platform/FontFamilies.h"

#include <QFontDatabase>
#include <QSet>

#include <gtest/gtest.h>

namespace
{

TEST(FontFamilies, FoundryNamesFoldIntoThePlainNameWhereItFirstAppears)
{
    const QStringList reported{
        QStringLiteral("C059 [urw]"),        QStringLiteral("C059"),
        QStringLiteral("DejaVu Sans"),       QStringLiteral("Nimbus Sans [UKWN]"),
        QStringLiteral("Nimbus Sans [urw]"), QStringLiteral("Z003"),
        QStringLiteral("Odd [name"),         QStringLiteral("[bracketed]")};
    EXPECT_EQ(plainFamilyNames(reported),
              (QStringList{QStringLiteral("C059"), QStringLiteral("DejaVu Sans"),
                           QStringLiteral("Nimbus Sans"), QStringLiteral("Z003"),
                           QStringLiteral("Odd [name"), QStringLiteral("[bracketed]")}));
    EXPECT_TRUE(plainFamilyNames({}).isEmpty());
}

TEST(FontFamilies, TheSystemsFamiliesOnceEachInTheDatabasesOrder)
{
    const QStringList families = fontFamilies();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(QSet<QString>(families.begin(), families.end()).size(), families.size());
    // In the order the database names them (the first name of each family).
    EXPECT_EQ(families, plainFamilyNames(QFontDatabase::families()));
    for (const QString &family : families)
        EXPECT_FALSE(family.endsWith(u']')) << family.toStdString();
}

} // namespace
