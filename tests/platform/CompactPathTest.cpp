/*
 * Checks compactPath, which shortens a path string to fit a pixel width under a given font by
 * keeping a beginning of the path, one "...", and an end of it. The fixture holds one font and its
 * metrics. Each expected result is measured with those same metrics, so a test can hand
 * compactPath the exact width of the answer it expects. The tests move from paths that already
 * fit, to dropping the middle folders, to sweeping every width below the full one, and then to odd
 * path shapes and UTF-16 surrogate pairs.
 */
#include "platform/Desktop.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace
{

// Three folders lie between the first folder and the file name, so the tests can see which folders
// are dropped first.
const QString skinPath = QStringLiteral("/home/user/tidewell/skins/winaqua.skn");

class CompactPathTest : public ::testing::Test
{
  protected:
    // Both compactPath and width() use this one font, so the expectations depend on both measuring
    // the same way, not on exact glyph sizes.
    QFont font{QStringLiteral("DejaVu Sans"), 10};
    QFontMetrics metrics{font};

    int width(const QString &text) const { return metrics.horizontalAdvance(text); }

    // The shortened text is a beginning of the path, "...", and an end of it.
    static bool isPrefixEllipsisSuffix(const QString &shortened, const QString &path)
    {
        // Only the first "..." counts. The text after it starts three characters on. For
        // "/home/.../winaqua.skn", dots is 6, the beginning is "/home/" and the end is
        // "/winaqua.skn".
        const qsizetype dots = shortened.indexOf(QStringLiteral("..."));
        // Text with no ellipsis fails, so an unchanged path never passes this check.
        if (dots < 0)
            return false;
        // For "..." alone, both parts are empty, and startsWith and endsWith of an empty string
        // are true, so the bare ellipsis passes.
        return path.startsWith(shortened.left(dots)) && path.endsWith(shortened.mid(dots + 3));
    }
};

TEST_F(CompactPathTest, PathThatFitsComesBackUnchanged)
{
    // The width limit is inclusive: exactly the path's own width still fits. An empty path stays
    // empty, even at zero width, rather than becoming "...".
    EXPECT_EQ(compactPath(skinPath, font, width(skinPath)), skinPath);
    EXPECT_EQ(compactPath(skinPath, font, 10000), skinPath);
    EXPECT_EQ(compactPath(QString(), font, 100), QString());
    EXPECT_EQ(compactPath(QString(), font, 0), QString());
}

TEST_F(CompactPathTest, FoldersBetweenGiveWayToEllipsis)
{
    // Room for the root, the first folder and the file name, and no more.
    const QString shortest = QStringLiteral("/home/.../winaqua.skn");
    EXPECT_EQ(compactPath(skinPath, font, width(shortest)), shortest);

    // A little more room keeps the next folder too.
    const QString longer = QStringLiteral("/home/user/.../winaqua.skn");
    EXPECT_EQ(compactPath(skinPath, font, width(longer)), longer);
    // One pixel short of the full width drops only the last folder before the file name.
    EXPECT_EQ(compactPath(skinPath, font, width(skinPath) - 1),
              QStringLiteral("/home/user/tidewell/.../winaqua.skn"));
}

TEST_F(CompactPathTest, EveryWidthGivesTextThatFits)
{
    const int full = width(skinPath);
    const int minimal = width(QStringLiteral("/home/.../winaqua.skn"));
    // Every width from 0 to one less than the full width must give a shortened text.
    for (int px = 0; px < full; ++px) {
        SCOPED_TRACE(px);
        const QString shortened = compactPath(skinPath, font, px);
        EXPECT_TRUE(isPrefixEllipsisSuffix(shortened, skinPath)) << shortened.toStdString();
        // At very small widths the bare ellipsis may be wider than px, so only that one result is
        // let off the width check.
        if (shortened != QStringLiteral("...")) {
            EXPECT_LE(width(shortened), px) << shortened.toStdString();
        }
        // From the width of the shortest folder form upward, the root, the first folder and the
        // file name are always kept.
        if (px >= minimal) {
            EXPECT_TRUE(shortened.startsWith(QStringLiteral("/home/")));
            EXPECT_TRUE(shortened.endsWith(QStringLiteral("/winaqua.skn")));
        }
    }
}

TEST_F(CompactPathTest, TooNarrowForTheFileNameShortensTheMiddle)
{
    // This width is less than the shortest folder form, so the file name itself must be cut in the
    // middle.
    const QString shortened = compactPath(skinPath, font, width(QStringLiteral("/hom...a.skn")));
    EXPECT_TRUE(isPrefixEllipsisSuffix(shortened, skinPath)) << shortened.toStdString();
    EXPECT_TRUE(shortened.startsWith(u'/'));
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".skn")));
    EXPECT_EQ(shortened.count(QStringLiteral("...")), 1);
    // Nothing fits at all: the ellipsis alone.
    EXPECT_EQ(compactPath(skinPath, font, 0), QStringLiteral("..."));
}

struct ShapeCase {
    const char *name;
    QString path;
};

class CompactPathShapeTest : public CompactPathTest, public ::testing::WithParamInterface<ShapeCase>
{
};

// Paths without folders between, or of unusual shape, still shorten to fit
// without losing both ends.
TEST_P(CompactPathShapeTest, ShortensToFitKeepingBothEnds)
{
    const QString &path = GetParam().path;
    // Integer division: a path 300 pixels wide gets a room of 200.
    const int room = width(path) * 2 / 3;
    const QString shortened = compactPath(path, font, room);
    EXPECT_LE(width(shortened), room) << shortened.toStdString();
    EXPECT_TRUE(isPrefixEllipsisSuffix(shortened, path)) << shortened.toStdString();
    // The first and last characters survive whatever the shape, including a trailing '/'.
    EXPECT_EQ(shortened.front(), path.front());
    EXPECT_EQ(shortened.back(), path.back());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CompactPathShapeTest,
    ::testing::Values(
        ShapeCase{"NameOnly", QStringLiteral("averyveryverylongfilenamewithoutfolders.txt")},
        ShapeCase{"RootAndName", QStringLiteral("/averyveryverylongfilename.txt")},
        ShapeCase{"OneFolder", QStringLiteral("/home/averyveryverylongfilename.txt")},
        ShapeCase{"TrailingSeparator", QStringLiteral("/usr/share/tidewell/skins/dark/")},
        ShapeCase{"DoubledSeparators", QStringLiteral("//server/share//deep/folder/file.skn")},
        ShapeCase{"Surrogates", QStringLiteral("/\U0001F30A\U0001F30A\U0001F30A\U0001F30A"
                                               "\U0001F30A\U0001F30A/tide.skn")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CompactPathTest, NeverSplitsASurrogatePair)
{
    const QString paths[] = {
        QStringLiteral("\U0001F30A\U0001F30A\U0001F30A\U0001F30A\U0001F30A"),
        QStringLiteral("a\U0001F30A\U0001F30A\U0001F30A\U0001F30A\U0001F30A"),
        QStringLiteral("/x/\U0001F30A\U0001F30A\U0001F30A/\U0001F30A\U0001F30A/y"),
    };
    for (const QString &path : paths)
        for (int px = 0; px < width(path); ++px) {
            const QString shortened = compactPath(path, font, px);
            // Walks the result in UTF-16 units. Each high surrogate must be followed by a low one
            // and is then skipped together with it, so any low surrogate reached on its own means
            // a pair was split.
            for (qsizetype i = 0; i < shortened.size(); ++i) {
                if (shortened[i].isHighSurrogate()) {
                    EXPECT_TRUE(i + 1 < shortened.size() && shortened[i + 1].isLowSurrogate())
                        << px;
                    ++i;
                } else {
                    EXPECT_FALSE(shortened[i].isLowSurrogate()) << px;
                }
            }
        }
}

} // namespace
