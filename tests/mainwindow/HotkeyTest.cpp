// The system-wide key through the fake: nothing without the Hotkey setting,
// the stored key taken as loading ends and given up first at shut-down, a
// press running "Paste, Cleanse && Copy" with the window left where it is, a
// key held elsewhere, and the key changed and cleared through the window.
#include "WindowFixture.h"
#include "settings/Settings.h"
#include "shell/TrayIcon.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace
{

QKeySequence keyOf(const char *portable)
{
    // Parses the same PortableText form the fake writes to the log, so the keys compared match
    // "hotkey grab: Ctrl+Alt+V" whatever the platform's own key names are.
    return QKeySequence::fromString(QString::fromLatin1(portable), QKeySequence::PortableText);
}

// Quoted clipboard text and what Paste, Cleanse & Copy must leave of it. The "> " marks, the line
// breaks and the double space are gone, giving one line with single spaces.
const QString kQuoted = QStringLiteral("> Hello  there,\r\n> how are\r\n> you?\r\n");
const QString kCleansed = QStringLiteral("Hello there, how are you?");

// The fixture's window opens without the setting; reopen() opens another one
// after the test has prepared the store and the fakes.
class HotkeyTest : public WindowTest
{
  protected:
    void storeKey(const QString &text)
    {
        // Written straight to the private store, so only a window opened afterwards by reopen()
        // reads it.
        Settings(settings.store()).write(Catalogue::Hotkey, text);
    }
    std::optional<QString> storedKey()
    {
        return Settings(settings.store()).text(Catalogue::Hotkey);
    }

    frmMain &reopen()
    {
        // The old window is destroyed first, so its shut-down entries (release, unhook) are logged
        // before the clear. The log then holds only what the new window's constructor asks of the
        // fakes.
        window.reset();
        log.entries.clear();
        // The new window gets the same fakes, workspace and folder, so a test's preparation of the
        // store and the fakes reaches it.
        window = std::make_unique<frmMain>(services(), workspace, folder.path());
        return *window;
    }
    // Reopened, shown, and behind another program's window that has the focus.
    frmMain &reopenBehind()
    {
        reopen().show();
        // A plain widget shown and activated stands for another program's window that has the
        // focus.
        other.show();
        other.activateWindow();
        // Waits until the other widget is active, so that a press tests a window that is not
        // active; the show and activation entries are then cleared.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        log.entries.clear();
        return *window;
    }

    QStringList hotkeyEntries() const
    {
        // Keeps only grab and release entries, dropping the clipboard, topmost and hook entries
        // that other steps add.
        return log.entries.filter(QRegularExpression(QStringLiteral("^hotkey ")));
    }

    QWidget other;
};

class WithoutTheSetting : public HotkeyTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(WithoutTheSetting, NothingIsAskedOfTheDesktop)
{
    // nullptr stores nothing; the empty and space-only strings are written as they are.
    if (GetParam() != nullptr)
        storeKey(QString::fromLatin1(GetParam()));
    frmMain &w = reopen();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.hotkey().isEmpty());
    EXPECT_TRUE(w.hotkeyStatus().ok());
    // With nothing grabbed the fake's key is empty, so press() returns false without emitting.
    EXPECT_FALSE(hotkey.press()) << "no key held";
    w.close();
    // No grab at start-up and no release at close: an unset, empty or blank setting asks nothing
    // of the desktop.
    EXPECT_EQ(hotkeyEntries(), QStringList());
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WithoutTheSetting, ::testing::Values(nullptr, "", "   "),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             const char *stored = info.param;
                             // Gives readable names to the three runs: Missing, Empty and Spaces.
                             return std::string(stored == nullptr ? "Missing"
                                                : *stored == 0    ? "Empty"
                                                                  : "Spaces");
                         });

TEST_F(HotkeyTest, TheStoredKeyIsTakenAsLoadingEndsAndGivenUpFirstAtShutDown)
{
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    {
        // OnTop and AutoLoad are also set, so their steps appear in the log and the grab can be
        // placed among them.
        Settings stored(settings.store());
        stored.write(Catalogue::OnTop, true);
        stored.write(Catalogue::AutoLoad, true);
    }
    frmMain &w = reopen();
    // The construction order: topmost, the AutoLoad clipboard read, the hook, and only then the
    // key grab.
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("topmost on"), QStringLiteral("clipboard read"),
                           QStringLiteral("hooked"), QStringLiteral("hotkey grab: Ctrl+Alt+V")}));
    EXPECT_EQ(w.hotkey(), keyOf("Ctrl+Alt+V"));
    EXPECT_TRUE(w.hotkeyStatus().ok());

    w.show();
    log.entries.clear();
    w.close();
    // Only the first two shut-down entries are pinned down: the key is given up before the hook.
    ASSERT_GE(log.entries.size(), 2);
    EXPECT_EQ(log.entries.mid(0, 2), (QStringList{QStringLiteral("hotkey release: Ctrl+Alt+V"),
                                                  QStringLiteral("unhooked")}));
    EXPECT_FALSE(hotkey.press());
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+V")) << "shut-down leaves the choice alone";
}

enum class Where { Behind, Minimized };

class APress : public HotkeyTest, public ::testing::WithParamInterface<Where>
{
};

TEST_P(APress, RunsPasteCleanseCopyAndLeavesTheWindowWhereItIs)
{
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    frmMain &w = reopenBehind();
    // The minimized run also checks that a press does not restore the window.
    if (GetParam() == Where::Minimized)
        w.showMinimized();
    DocumentBox::setText(w.activeTextBox(), QStringLiteral("before"));
    clipboard.content = kQuoted;
    log.entries.clear();

    ASSERT_TRUE(hotkey.press());
    // Exactly read, set and beep: no topmost or activation entry, so the press never brings the
    // window forward.
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("clipboard read"),
                           QStringLiteral("clipboard set: ") + kCleansed, QStringLiteral("beep")}));
    EXPECT_EQ(DocumentBox::text(w.activeTextBox()), kCleansed);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_FALSE(w.isActiveWindow());
    // A minimized window stays minimized, and a normal one stays unminimized, behind the other
    // widget.
    EXPECT_EQ(w.isMinimized(), GetParam() == Where::Minimized);

    // The revert entries of F5: the pasted text (no spaces at its ends to
    // trim), then the text before.
    log.entries.clear();
    // The first revert step is the pasted, uncleansed text; the second is the text from before the
    // press.
    w.revert();
    EXPECT_EQ(DocumentBox::text(w.activeTextBox()), kQuoted);
    w.revert();
    EXPECT_EQ(DocumentBox::text(w.activeTextBox()), QStringLiteral("before"));
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, APress, ::testing::Values(Where::Behind, Where::Minimized),
                         [](const ::testing::TestParamInfo<Where> &info) {
                             return std::string(info.param == Where::Behind ? "Behind"
                                                                            : "Minimized");
                         });

TEST_F(HotkeyTest, APressWhileOneRunsIsDropped)
{
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    // reopenBehind() is used so a press runs as it does when another program has the focus.
    reopenBehind();
    clipboard.content = kQuoted;
    // Waiting when the first press lets waiting events run, midway.
    QMetaObject::invokeMethod(
        &hotkey, [this] { hotkey.press(); }, Qt::QueuedConnection);
    // The queued lambda sits in the event queue. It runs midway only if the first press lets
    // events run while waiting, and it finds a command still running. A single beep afterwards
    // shows the second press was dropped.
    ASSERT_TRUE(hotkey.press());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.entries.count(QStringLiteral("beep")), 1);
}

TEST_F(HotkeyTest, TheTrayIconSaysWhatAPressDidOnceItShows)
{
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    frmMain &w = reopenBehind();
    QSignalSpy said(&w.trayIcon(), &TrayIcon::messageShown);
    clipboard.content = kQuoted;
    hotkey.press();
    // Before taskbar.report() there is no tray icon, so the press shows nothing even though it
    // ran.
    EXPECT_EQ(said.count(), 0) << "no tray icon yet";

    taskbar.report();
    ASSERT_NE(w.trayIcon().icon(), nullptr);
    hotkey.press();
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said[0][0].toString(), QStringLiteral("The clipboard was cleansed."));

    // An unreadable clipboard ends the command before anything changes.
    clipboard.content = std::nullopt;
    log.entries.clear();
    hotkey.press();
    // The clipboard read fails, so no set and no beep follow, yet the tray icon still reports the
    // failure.
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("clipboard read")});
    ASSERT_EQ(said.count(), 2);
    EXPECT_EQ(said[1][0].toString(), QStringLiteral("The clipboard could not be read."));
}

TEST_F(HotkeyTest, AKeyHeldElsewhereAtStartUpIsReportedOnceTheWindowShows)
{
    // Ctrl+Alt+V is marked as held by another program before the window starts, so its start-up
    // grab gets Taken.
    hotkey.taken = {keyOf("Ctrl+Alt+V")};
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    frmMain &w = reopen();
    // The warning is held back until the window is shown, so none appears during construction.
    EXPECT_TRUE(messages.shown.empty()) << "not before the window shows";
    w.show();
    QCoreApplication::processEvents();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Ctrl+Alt+V is used by another program, so it does not run Paste, "
                             "Cleanse & Copy in other programs this time. Setup Options can "
                             "choose another key."));
    // The failed grab does not clear the choice: hotkey() still returns it, and the status records
    // Taken.
    EXPECT_EQ(w.hotkey(), keyOf("Ctrl+Alt+V")) << "still the choice";
    EXPECT_EQ(w.hotkeyStatus().outcome, HotkeyResult::Outcome::Taken);
    EXPECT_EQ(hotkeyMessage(w.hotkey(), w.hotkeyStatus()),
              QStringLiteral("Ctrl+Alt+V is used by another program"));
    EXPECT_FALSE(hotkey.press());
    log.entries.clear();
    w.close();
    // The key was never held, so closing releases nothing; the stored setting is kept for the next
    // start.
    EXPECT_EQ(hotkeyEntries(), QStringList()) << "nothing to give up";
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+V"));
}

TEST_F(HotkeyTest, ADesktopWithoutSystemWideKeysStaysSilentAtStartUp)
{
    // A non-empty reason means this desktop allows no key. The stored key is then never grabbed,
    // at start-up or through setHotkey, and no message is shown.
    hotkey.notPossible = QStringLiteral("Not on this desktop.");
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    frmMain &w = reopen();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w.hotkeyUnavailableReason(), QStringLiteral("Not on this desktop."));
    EXPECT_EQ(w.hotkeyStatus().outcome, HotkeyResult::Outcome::NotPossible);
    EXPECT_EQ(hotkeyMessage(w.hotkey(), w.hotkeyStatus()), QStringLiteral("Not on this desktop."));
    // setHotkey answers with the desktop's reason and changes no stored value.
    EXPECT_EQ(w.setHotkey(keyOf("Ctrl+Alt+B")).reason, QStringLiteral("Not on this desktop."));
    EXPECT_EQ(hotkeyEntries(), QStringList());
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+V"));
}

TEST_F(HotkeyTest, ChangedAndClearedThroughTheWindowAndRemembered)
{
    storeKey(QStringLiteral("Ctrl+Alt+V"));
    frmMain &w = reopen();
    log.entries.clear();

    EXPECT_TRUE(w.setHotkey(keyOf("Ctrl+Alt+B")).ok());
    // A change gives up the old key before grabbing the new one, and the new key is stored only
    // once it is held.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("hotkey release: Ctrl+Alt+V"),
                                        QStringLiteral("hotkey grab: Ctrl+Alt+B")}));
    EXPECT_EQ(w.hotkey(), keyOf("Ctrl+Alt+B"));
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+B"));

    // A key held elsewhere changes nothing: the key before stays, held and stored.
    hotkey.taken = {keyOf("Ctrl+Alt+T")};
    log.entries.clear();
    const HotkeyResult taken = w.setHotkey(keyOf("Ctrl+Alt+T"));
    EXPECT_EQ(taken.outcome, HotkeyResult::Outcome::Taken);
    EXPECT_EQ(hotkeyMessage(keyOf("Ctrl+Alt+T"), taken),
              QStringLiteral("Ctrl+Alt+T is used by another program"));
    // The failed grab is followed by a fresh grab of Ctrl+Alt+B, so the program holds its previous
    // key again.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("hotkey release: Ctrl+Alt+B"),
                                        QStringLiteral("hotkey grab: Ctrl+Alt+T"),
                                        QStringLiteral("hotkey grab: Ctrl+Alt+B")}));
    EXPECT_EQ(w.hotkey(), keyOf("Ctrl+Alt+B"));
    EXPECT_TRUE(w.hotkeyStatus().ok());
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+B"));
    // So does a key that would stop typing.
    EXPECT_EQ(w.setHotkey(keyOf("V")).outcome, HotkeyResult::Outcome::NotPossible);
    EXPECT_EQ(storedKey(), QStringLiteral("Ctrl+Alt+B"));

    // The key chosen is the one the next start takes.
    w.close();
    // The new window's start-up grab leaves the fake holding the key stored by setHotkey.
    reopen();
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+B"));

    // None: given up and no longer stored, so the next start asks nothing.
    log.entries.clear();
    // An empty sequence releases the held key and deletes the setting, so storedKey() returns
    // nullopt rather than an empty string.
    EXPECT_TRUE(window->setHotkey(QKeySequence()).ok());
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("hotkey release: Ctrl+Alt+B")});
    EXPECT_TRUE(window->hotkey().isEmpty());
    EXPECT_FALSE(hotkey.press());
    EXPECT_EQ(storedKey(), std::nullopt);
    window->close();
    reopen();
    // With no stored key, the next window asks the desktop for nothing at start-up.
    EXPECT_EQ(hotkeyEntries(), QStringList());
}

} // namespace
