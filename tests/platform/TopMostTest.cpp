/*
 * Checks SystemDesktop::setTopMost against real Qt widgets. The stays-on-top hint must land on
 * both the widget's flags and its QWindow's flags. The window must keep its geometry and native
 * handle, and another window must stay active. A hidden or never-shown window is shown at its own
 * geometry, and a child control is resolved to its top-level window.
 */
#include "platform/Desktop.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace
{

bool hasOnTopFlag(const QWidget &w)
{
    // True only when the widget and its native window both carry the hint; a widget with no
    // windowHandle yet fails here, so a pass also proves a native window exists.
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w.windowHandle() != nullptr &&
           w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(SetTopMost, OnAndOffKeepsTheWindowInPlaceWithoutActivatingIt)
{
    SystemDesktop desktop;
    QWidget other;
    other.setGeometry(400, 300, 200, 100);
    QWidget window;
    window.setGeometry(120, 80, 320, 240);
    window.show();
    other.show();
    other.activateWindow();
    // Making other the active window first lets the loop check that setTopMost never takes
    // activation away from it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QRect placed = window.geometry();
    const WId nativeWindow = window.winId();

    // On, off, then on again proves the hint can return after being cleared, not only be set once.
    for (bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop);
        desktop.setTopMost(&window, onTop);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), placed);
        // Compared with the handle taken before the loop, so any flag change that rebuilt the
        // native window shows up here.
        EXPECT_EQ(window.winId(), nativeWindow) << "the native window was re-created";
        EXPECT_EQ(QApplication::activeWindow(), &other);
    }
}

TEST(SetTopMost, HiddenWindowIsShownWhereItWas)
{
    SystemDesktop desktop;
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide();

    desktop.setTopMost(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(hasOnTopFlag(window));
    EXPECT_EQ(window.geometry(), QRect(200, 150, 300, 200));
    // The attribute is only borrowed for that show().
    EXPECT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(SetTopMost, NeverShownWindowGetsTheFlagAndShows)
{
    SystemDesktop desktop;
    QWidget window;
    window.setGeometry(60, 70, 250, 150);
    desktop.setTopMost(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(hasOnTopFlag(window));
    EXPECT_EQ(window.geometry(), QRect(60, 70, 250, 150));
}

TEST(SetTopMost, ControlInsideAWindowActsOnItsWindow)
{
    SystemDesktop desktop;
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("x"), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    desktop.setTopMost(button, true);
    EXPECT_TRUE(hasOnTopFlag(window));
    EXPECT_FALSE(button->isWindow());
    desktop.setTopMost(nullptr, true); // nothing to do, nothing to crash
}

} // namespace
