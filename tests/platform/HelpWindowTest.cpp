/*
 * Tests SystemDesktop's help window: showHelp opens a local HTML file in a non-modal window, and
 * helpWindow() hands back that window or null. Before each test the fixture writes two linked
 * pages into a temporary folder and shows an owner widget. The browser() and shownText() helpers
 * search the current window for its QTextBrowser each time, so they keep working after the window
 * is reused or gone. The tests cover following links and going Back, reusing one window that
 * returns to the given file, a missing file reported inside the window, placement and window flags
 * relative to the owner, lifetime tied to the owner, and Esc closing.
 */
#include "platform/Desktop.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace
{

class ShowHelpTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each test gets its own fresh folder, which is removed with the fixture, so pages never
        // leak between tests.
        ASSERT_TRUE(dir.isValid());
        // The index holds a single link, to an anchor in commands.html, so one Tab press is enough
        // to reach it.
        write(QStringLiteral("index.html"),
              "<html><head><title>Contents</title></head><body><h1>Tidewell contents</h1>"
              "<p>See <a href=\"commands.html#paste\">the commands</a>.</p></body></html>");
        write(QStringLiteral("commands.html"),
              "<html><body><h1>Commands page</h1><p id=\"paste\">Paste</p></body></html>");
        // The owner is shown before any showHelp call so it has a native window, which the
        // transient-parent and geometry checks need.
        owner = std::make_unique<QWidget>();
        owner->show();
    }

    // A failed ASSERT here only returns from this helper, not from the test calling it.
    void write(const QString &name, const QByteArray &html)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    // Returns null when no help window exists yet or after it has gone with its owner, so the
    // tests can call it at any time.
    QTextBrowser *browser() const
    {
        return desktop.helpWindow() ? desktop.helpWindow()->findChild<QTextBrowser *>() : nullptr;
    }
    // An empty string rather than a crash when there is no browser, so a contains() check simply
    // fails.
    QString shownText() const { return browser() ? browser()->toPlainText() : QString(); }

    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner;
    // Declared last, desktop is destroyed first, before the owner and the temporary pages.
    SystemDesktop desktop;
};

TEST_F(ShowHelpTest, ShowsTheFileInTidewellHelpWindow)
{
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    QWidget *help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Tidewell Help"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Tidewell contents")));
    // The main window stays usable beside it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShowHelpTest, LinksBetweenPagesWorkAndBackReturns)
{
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    QTextBrowser *view = browser();
    ASSERT_NE(view, nullptr);
    // Key events are only delivered reliably once the window is mapped, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(desktop.helpWindow()));

    // Follow the link the way a keyboard user does: Tab to it, Enter.
    view->setFocus();
    // In a QTextBrowser, Tab moves focus onto the next link and Return follows the focused link.
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Commands page")));
    // fileName() drops the #paste fragment, leaving only the page's own name.
    EXPECT_EQ(view->source().fileName(), QStringLiteral("commands.html"));

    QPushButton *back = nullptr;
    for (QPushButton *button : desktop.helpWindow()->findChildren<QPushButton *>()) {
        // The '&' mnemonic marker is removed, so a button labelled "&Back" still matches.
        if (button->text().remove(u'&') == QStringLiteral("Back"))
            back = button;
    }
    ASSERT_NE(back, nullptr);
    // Back is enabled only because the browser's history now holds the index page.
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Tidewell contents")));
}

TEST_F(ShowHelpTest, OneWindowIsReusedAndStartsAtTheFileAgain)
{
    const QString index = dir.filePath(QStringLiteral("index.html"));
    desktop.showHelp(index, owner.get());
    QWidget *first = desktop.helpWindow();
    // Moving away from the index proves that the next showHelp goes back to the given file instead
    // of keeping the last page shown.
    browser()->setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("commands.html"))));
    // The same pointer is expected afterwards, so closing the window must leave the window object
    // alive.
    first->close();

    desktop.showHelp(index, owner.get());
    EXPECT_EQ(desktop.helpWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Tidewell contents")));

    int helpWindows = 0;
    // Counts top-level widgets by title, to show that the second call made no new window.
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += w->windowTitle() == QStringLiteral("Tidewell Help") ? 1 : 0;
    EXPECT_EQ(helpWindows, 1);
}

TEST_F(ShowHelpTest, MissingFileIsSaidPlainlyInTheWindow)
{
    const QString missing = dir.filePath(QStringLiteral("<none>/index.html"));
    desktop.showHelp(missing, owner.get());
    ASSERT_NE(desktop.helpWindow(), nullptr);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    const QString text = shownText();
    EXPECT_TRUE(text.contains(QStringLiteral("could not be found"))) << text.toStdString();
    EXPECT_TRUE(text.contains(missing)) << "the path, shown literally";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no message box of its own";

    // Once the file is there, the same window shows it.
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Tidewell contents")));
}

TEST_F(ShowHelpTest, OpensOverItsOwnerAndStaysInFrontOfIt)
{
    // The owner is 600 by 500 at (100, 50), so its centre is at (400, 300).
    owner->setGeometry(100, 50, 600, 500);
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    QWidget *help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // A dialog to the window system, transient for its owner, yet a window
    // that can be resized, minimized and maximized.
    EXPECT_EQ(help->windowType(), Qt::Dialog);
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), owner->windowHandle());
    EXPECT_TRUE(help->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(help->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Centred on the owner (the 640 by 560 window fits the screen here).
    EXPECT_LE((help->geometry().center() - owner->geometry().center()).manhattanLength(), 4);
    // The whole frame, title bar included, must lie on the owner's available screen area.
    EXPECT_TRUE(owner->screen()->availableGeometry().contains(help->frameGeometry()));
}

TEST_F(ShowHelpTest, GoesWithItsOwner)
{
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    ASSERT_NE(desktop.helpWindow(), nullptr);
    // Deleting the owner takes the help window with it, and helpWindow() must then report null
    // instead of a dangling pointer.
    owner.reset();
    EXPECT_EQ(desktop.helpWindow(), nullptr);
    // A later call makes a new window rather than touching the old one.
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), nullptr);
    EXPECT_NE(desktop.helpWindow(), nullptr);
}

} // namespace

namespace
{

// Esc closes the help window, as it closes the dialogs; the same window comes back.
TEST_F(ShowHelpTest, EscClosesIt)
{
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    QWidget *help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    browser()->setFocus();
    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    desktop.showHelp(dir.filePath(QStringLiteral("index.html")), owner.get());
    EXPECT_EQ(desktop.helpWindow(), help);
    EXPECT_TRUE(help->isVisible());
}

} // namespace
