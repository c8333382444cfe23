// The Resize rule as a pure function of the client size in twips.
#include "mainwindow/MainLayout.h"

#include <gtest/gtest.h>

namespace
{

void expectRect(const TwipsRect &rect, double left, double top, double width, double height)
{
    EXPECT_DOUBLE_EQ(rect.left, left);
    EXPECT_DOUBLE_EQ(rect.top, top);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

TEST(MainLayout, ClientOf6000By4000)
{
    const MainLayout l = Resize(DesignedLayout(), 6000, 4000, false);
    expectRect(l.txtContent, 60, 60, 5880, 2325);
    expectRect(l.txtWrapped, 60, 60, 5880, 2325);
    expectRect(l.Frame1, 60, 2365, 5880, 1095);
    expectRect(l.Command2, 420, 3540, 1200, 400);  // Paste
    expectRect(l.Command1, 1740, 3540, 1200, 400); // Cleanse
    expectRect(l.Command3, 3060, 3540, 1200, 400); // Copy
    expectRect(l.Command4, 4380, 3540, 1200, 400); // Clear
}

TEST(MainLayout, HalfTheWidthIsNotRounded)
{
    const MainLayout l = Resize(DesignedLayout(), 6001, 4000, false);
    EXPECT_DOUBLE_EQ(l.Command1.left, 1740.5);
    EXPECT_DOUBLE_EQ(l.Command2.left, 420.5);
    EXPECT_DOUBLE_EQ(l.Command3.left, 3060.5);
    EXPECT_DOUBLE_EQ(l.Command4.left, 4380.5);
}

TEST(MainLayout, DesignedClientArea)
{
    // 6255 x 5130: boxes to 60 from each side, buttons 60 above the bottom.
    const MainLayout l = DesignedLayout();
    expectRect(l.txtContent, 60, 60, 6135, 3455);
    expectRect(l.Frame1, 60, 3495, 6135, 1095);
    EXPECT_DOUBLE_EQ(l.Command2.top + l.Command2.height, 5130 - 60);
}

TEST(MainLayout, MinimizedWindowChangesNothing)
{
    const MainLayout before = Resize(DesignedLayout(), 6000, 4000, false);
    const MainLayout after = Resize(before, 0, 0, true);
    expectRect(after.txtContent, 60, 60, 5880, 2325);
    expectRect(after.Frame1, 60, 2365, 5880, 1095);
    expectRect(after.Command4, 4380, 3540, 1200, 400);
}

TEST(MainLayout, SizesThatWouldBeNegativeAreSkipped)
{
    const MainLayout before = Resize(DesignedLayout(), 6000, 4000, false);

    // Too narrow: the widths stay, the places still follow the client area.
    const MainLayout narrow = Resize(before, 100, 4000, false);
    EXPECT_DOUBLE_EQ(narrow.txtContent.width, 5880);
    EXPECT_DOUBLE_EQ(narrow.txtWrapped.width, 5880);
    EXPECT_DOUBLE_EQ(narrow.Frame1.width, 5880);
    EXPECT_DOUBLE_EQ(narrow.Command1.left, 50 - 1260);

    // Too low: the heights stay, the frame and buttons move up past the top.
    const MainLayout low = Resize(before, 6000, 1000, false);
    EXPECT_DOUBLE_EQ(low.txtContent.height, 2325);
    EXPECT_DOUBLE_EQ(low.txtWrapped.height, 2325);
    EXPECT_DOUBLE_EQ(low.Frame1.top, 1000 - 1635);
    EXPECT_DOUBLE_EQ(low.Command3.top, 1000 - 460);

    // Exactly nothing left is a size of 0, not a failure.
    const MainLayout edge = Resize(before, 120, 1675, false);
    EXPECT_DOUBLE_EQ(edge.txtContent.width, 0);
    EXPECT_DOUBLE_EQ(edge.txtContent.height, 0);
}

TEST(MainLayout, TwipsToPixelsRoundsEachEdge)
{
    // 15 twips a pixel at 96 dots an inch; 12 at 120.
    EXPECT_EQ(TwipsToPixels({60, 60, 5880, 2325}, 15, 15), QRect(4, 4, 392, 155));
    EXPECT_EQ(TwipsToPixels({1200, 240, 500, 300}, 12, 12), QRect(100, 20, 42, 25));
    // Neighbours 120 twips apart stay 8 pixels apart whatever the half twips.
    const QRect cleanse = TwipsToPixels({1740.5, 3540, 1200, 400}, 15, 15);
    const QRect copy = TwipsToPixels({3060.5, 3540, 1200, 400}, 15, 15);
    EXPECT_EQ(copy.left() - (cleanse.left() + cleanse.width()), 8);
}

} // namespace
