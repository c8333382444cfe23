// The window hook: the smallest size the window can be dragged to while it is
// in place, and the notification-area icon a newly appeared tray gets.
#include "WindowFixture.h"
#include "shell/TrayIcon.h"
#include "shell/WindowHook.h"

#include <QWindow>

namespace
{

class HookTest : public WindowTest
{
  protected:
    QSize frame() const { return window->frameGeometry().size() - window->size(); }
    QSize nativeMinimum() const { return window->windowHandle()->minimumSize(); }

    QSystemTrayIcon *addedIcon()
    {
        taskbar.report();
        return window->trayIcon().icon();
    }
};

TEST_F(HookTest, MinimumDragSizeOnlyWhileHooked)
{
    ASSERT_TRUE(window->isHooked());
    ASSERT_NE(window->windowHandle(), nullptr);
    // 450 by 300 pixels with the frame; the native window's minimum counts
    // without it.
    EXPECT_EQ(nativeMinimum(), QSize(450, 300) - frame());
    // The limit is the window system's, for dragging: the window's own
    // minimum, which would resize it at once, stays as it was.
    EXPECT_LT(window->minimumWidth(), 450 - frame().width());

    window->UnhookWindow();
    EXPECT_FALSE(window->isHooked());
    EXPECT_EQ(nativeMinimum(), window->minimumSize());
    EXPECT_LT(nativeMinimum().width(), 450 - frame().width());

    window->HookWindow();
    EXPECT_EQ(nativeMinimum(), QSize(450, 300) - frame());
    // Larger sizes are not affected.
    window->resize(900, 700);
    EXPECT_EQ(window->size(), QSize(900, 700));
    EXPECT_EQ(nativeMinimum(), QSize(450, 300) - frame());
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("unhooked"), QStringLiteral("hooked")}));
}

TEST_F(HookTest, NoIconUntilANotificationAreaAppearsWhileHooked)
{
    EXPECT_EQ(window->trayIcon().icon(), nullptr) << "never at start-up";
    window->UnhookWindow();
    EXPECT_EQ(addedIcon(), nullptr);

    window->HookWindow();
    QSystemTrayIcon *icon = addedIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Tidewell"));
    EXPECT_EQ(icon->icon().cacheKey(), window->windowIcon().cacheKey());
    // The program's icon, drawn in each size of the icon theme.
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_TRUE(icon->isVisible());

    // Another report changes nothing; taking the hook away keeps the icon.
    EXPECT_EQ(addedIcon(), icon);
    window->UnhookWindow();
    EXPECT_EQ(window->trayIcon().icon(), icon);
    EXPECT_TRUE(icon->isVisible());
}

struct Activation {
    const char *name;
    QSystemTrayIcon::ActivationReason reason;
    bool singleActivationHost;
    bool bringsBack;
};

void PrintTo(const Activation &a, std::ostream *out)
{
    *out << a.name;
}

class TrayActivation : public HookTest, public ::testing::WithParamInterface<Activation>
{
};

TEST_P(TrayActivation, OnlyTheDoubleClickBringsTheWindowBack)
{
    const Activation &a = GetParam();
    taskbar.singleActivation = a.singleActivationHost;
    QSystemTrayIcon *icon = addedIcon();
    ASSERT_NE(icon, nullptr);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    emit icon->activated(a.reason);
    EXPECT_EQ(window->isMinimized(), !a.bringsBack);
    EXPECT_TRUE(window->isVisible());
    if (a.bringsBack) {
        EXPECT_EQ(window->windowState() & Qt::WindowMaximized, 0) << "normal, not maximized";
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, TrayActivation,
    ::testing::Values(Activation{"DoubleClick", QSystemTrayIcon::DoubleClick, false, true},
                      Activation{"SingleClick", QSystemTrayIcon::Trigger, false, false},
                      Activation{"RightClick", QSystemTrayIcon::Context, false, false},
                      Activation{"MiddleClick", QSystemTrayIcon::MiddleClick, false, false},
                      Activation{"SingleActivationOfADBusHost", QSystemTrayIcon::Trigger, true,
                                 true},
                      Activation{"RightClickOnADBusHost", QSystemTrayIcon::Context, true, false}),
    [](const ::testing::TestParamInfo<Activation> &info) { return std::string(info.param.name); });

TEST_F(HookTest, DoubleClickShowsAHiddenWindowAndLeavesAMaximizedOneMaximized)
{
    QSystemTrayIcon *icon = addedIcon();
    ASSERT_NE(icon, nullptr);
    window->hide();
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window->isVisible());

    window->showMaximized();
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window->isMaximized());
}

} // namespace
