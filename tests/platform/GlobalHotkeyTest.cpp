// The system-wide key's rules, through the fake: which keys can be asked for,
// a key held elsewhere, the key before kept when the new one cannot be had;
// the messages; the keysyms of Qt's keys; the real key where there is no X11.
#include "platform/GlobalHotkey.h"
#include "mainwindow/Fakes.h"
#include "platform/X11KeySym.h"

#include <gtest/gtest.h>

namespace
{

QKeySequence keyOf(const char *portable)
{
    return QKeySequence::fromString(QString::fromLatin1(portable), QKeySequence::PortableText);
}

const QString kChooseOne = QStringLiteral(
    "A system-wide key needs Ctrl or Meta (such as Ctrl+Alt+V), or is a function key; Alt with a "
    "letter or digit is left to the menus and buttons.");

struct AskCase {
    const char *name;
    const char *key;
    bool granted;
};

void PrintTo(const AskCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeysAsked : public ::testing::TestWithParam<AskCase>
{
  protected:
    EventLog log;
    FakeGlobalHotkey hotkey{log};
};

// A key that types or edits, held alone, would stop doing so in every program;
// Alt with a letter or digit would take the access keys of every menu and button.
TEST_P(KeysAsked, OnlyOneKeyWithCtrlAltOrMetaOrAFunctionKey)
{
    const AskCase &c = GetParam();
    const HotkeyResult result = hotkey.registerKey(keyOf(c.key));
    if (c.granted) {
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(hotkey.key(), keyOf(c.key));
        EXPECT_EQ(log.entries, QStringList{QStringLiteral("hotkey grab: ") + QLatin1String(c.key)});
    } else {
        EXPECT_EQ(result.outcome, HotkeyResult::Outcome::NotPossible);
        EXPECT_EQ(result.reason, kChooseOne);
        EXPECT_TRUE(hotkey.key().isEmpty());
        EXPECT_TRUE(log.entries.isEmpty()) << "nothing asked of the desktop";
    }
}

INSTANTIATE_TEST_SUITE_P(
    GlobalHotkey, KeysAsked,
    ::testing::Values(AskCase{"CtrlAltV", "Ctrl+Alt+V", true}, AskCase{"MetaV", "Meta+V", true},
                      AskCase{"CtrlShiftF", "Ctrl+Shift+F", true},
                      AskCase{"AltSpace", "Alt+Space", true}, AskCase{"F12Alone", "F12", true},
                      AskCase{"ShiftF5", "Shift+F5", true}, AskCase{"AltF4", "Alt+F4", true},
                      AskCase{"AltLeft", "Alt+Left", true}, AskCase{"CtrlAltO", "Ctrl+Alt+O", true},
                      AskCase{"MetaAlt1", "Meta+Alt+1", true}, AskCase{"AltO", "Alt+O", false},
                      AskCase{"AltShiftO", "Alt+Shift+O", false}, AskCase{"Alt7", "Alt+7", false},
                      AskCase{"AltLetterBeyondAscii", "Alt+\xe9", false},
                      AskCase{"EscAlone", "Esc", false}, AskCase{"ShiftTab", "Shift+Tab", false},
                      AskCase{"SpaceAlone", "Space", false}, AskCase{"LetterAlone", "V", false},
                      AskCase{"ShiftLetter", "Shift+V", false},
                      AskCase{"DeleteAlone", "Del", false}, AskCase{"ReturnAlone", "Return", false},
                      AskCase{"TwoChords", "Ctrl+Alt+V, Ctrl+B", false}),
    [](const ::testing::TestParamInfo<AskCase> &info) { return std::string(info.param.name); });

TEST(GlobalHotkey, AKeyHeldElsewhereLeavesTheKeyBeforeHeld)
{
    EventLog log;
    FakeGlobalHotkey hotkey{log};
    hotkey.taken = {keyOf("Ctrl+Alt+B")};
    ASSERT_TRUE(hotkey.registerKey(keyOf("Ctrl+Alt+V")).ok());

    const HotkeyResult result = hotkey.registerKey(keyOf("Ctrl+Alt+B"));
    EXPECT_EQ(result.outcome, HotkeyResult::Outcome::Taken);
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("hotkey grab: Ctrl+Alt+V"),
                                        QStringLiteral("hotkey release: Ctrl+Alt+V"),
                                        QStringLiteral("hotkey grab: Ctrl+Alt+B"),
                                        QStringLiteral("hotkey grab: Ctrl+Alt+V")}));

    // Asking again for the key held asks the desktop nothing; none gives it up.
    log.entries.clear();
    EXPECT_TRUE(hotkey.registerKey(keyOf("Ctrl+Alt+V")).ok());
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_TRUE(hotkey.registerKey(QKeySequence()).ok());
    EXPECT_TRUE(hotkey.key().isEmpty());
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("hotkey release: Ctrl+Alt+V")});
    hotkey.unregisterKey();
    EXPECT_EQ(log.entries.size(), 1) << "nothing more to give up";
}

TEST(GlobalHotkey, ADesktopWithoutSystemWideKeysIsAskedNothing)
{
    EventLog log;
    FakeGlobalHotkey hotkey{log};
    hotkey.notPossible = QStringLiteral("Not on this desktop.");
    const HotkeyResult result = hotkey.registerKey(keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(result.outcome, HotkeyResult::Outcome::NotPossible);
    EXPECT_EQ(result.reason, QStringLiteral("Not on this desktop."));
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST(GlobalHotkey, MessagesNameTheKeyAsTheUserReadsIt)
{
    const QKeySequence key = keyOf("Ctrl+Alt+V");
    EXPECT_EQ(hotkeyMessage(key, {}), QString());
    EXPECT_EQ(hotkeyMessage(key, {HotkeyResult::Outcome::Taken, QString()}),
              QStringLiteral("Ctrl+Alt+V is used by another program"));
    EXPECT_EQ(hotkeyMessage(keyOf("Meta+F12"), {HotkeyResult::Outcome::Taken, QString()}),
              QStringLiteral("Meta+F12 is used by another program"));
    EXPECT_EQ(hotkeyMessage(key, HotkeyResult::notPossible(QStringLiteral("Why not."))),
              QStringLiteral("Why not."));
}

struct KeySymCase {
    Qt::Key key;
    std::uint32_t keySym; // from X11/keysymdef.h
};

TEST(X11KeySym, AsTheXServerNamesTheKey)
{
    const KeySymCase cases[] = {
        {Qt::Key_V, 0x0076},          // XK_v: the letter the key types unshifted
        {Qt::Key_A, 0x0061},          // XK_a
        {Qt::Key_1, 0x0031},          // XK_1
        {Qt::Key_Space, 0x0020},      // XK_space
        {Qt::Key_Exclam, 0x0021},     // XK_exclam
        {Qt::Key_Adiaeresis, 0x00E4}, // XK_adiaeresis
        {Qt::Key_multiply, 0x00D7},   // XK_multiply, no letter
        {Qt::Key_ssharp, 0x00DF},     // XK_ssharp
        {Qt::Key_F1, 0xFFBE},         // XK_F1
        {Qt::Key_F12, 0xFFC9},        // XK_F12
        {Qt::Key_F35, 0xFFE0},        // XK_F35
        {Qt::Key_Return, 0xFF0D},     // XK_Return
        {Qt::Key_Enter, 0xFF8D},      // XK_KP_Enter
        {Qt::Key_Delete, 0xFFFF},     // XK_Delete
        {Qt::Key_PageDown, 0xFF56},   // XK_Next
        {Qt::Key_Print, 0xFF61},      // XK_Print
        {Qt::Key_Launch0, 0},         // none
    };
    for (const KeySymCase &c : cases)
        EXPECT_EQ(x11KeySym(c.key), c.keySym) << QKeySequence(c.key).toString().toStdString();
}

// The tests run offscreen: no window system that has system-wide keys.
TEST(SystemGlobalHotkey, NotPossibleWithoutX11AndSaysWhy)
{
    SystemGlobalHotkey hotkey;
    const QString reason = hotkey.unavailableReason();
    EXPECT_EQ(reason,
              QStringLiteral("System-wide keys need an X11 desktop; this one is \"offscreen\"."));
    const HotkeyResult result =
        hotkey.registerKey(QKeySequence::fromString(QStringLiteral("Ctrl+Alt+V")));
    EXPECT_EQ(result.outcome, HotkeyResult::Outcome::NotPossible);
    EXPECT_EQ(result.reason, reason);
    EXPECT_TRUE(hotkey.key().isEmpty());
}

} // namespace
