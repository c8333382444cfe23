// The system-wide key on Setup Options' Mail page, through the fake: turned
// on (Ctrl+Alt+V proposed), changed and cleared on OK and remembered; the keys
// the key editor records, refuses or leaves to the dialog; a key another
// program holds reported in the dialog; the option disabled with its reason
// where the desktop allows no such key.
#include "DialogFixture.h"

#include "dialogs/HotkeyField.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace
{

QKeySequence keyOf(const char *portable)
{
    return QKeySequence::fromString(QString::fromLatin1(portable), QKeySequence::PortableText);
}

class OptionsHotkeyTest : public DialogTest
{
  protected:
    QStringList hotkeyEntries() const
    {
        return log.entries.filter(QRegularExpression(QStringLiteral("^hotkey ")));
    }
    // The key as the user types it into the key editor.
    static void typeKey(HotkeyField *field, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(field->keyEdit, key, modifiers);
    }
    bool optionsOpen() const
    {
        const frmOptions *dialog = window->dialogs().options();
        return dialog != nullptr && dialog->isVisible();
    }
    void okAndSettle(frmOptions *dialog)
    {
        dialog->Command1->click();
        settle();
    }
};

TEST_F(OptionsHotkeyTest, TurnedOnChangedAndClearedOnOkAndRemembered)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->SSActiveTabs1->count(), 5);
    EXPECT_EQ(dialog->SSActiveTabs1->tabText(4), QStringLiteral("Mail"));
    HotkeyField *field = dialog->fldHotkey;
    EXPECT_TRUE(field->optNone->isChecked());
    EXPECT_FALSE(field->keyEdit->isEnabled());
    EXPECT_TRUE(field->status().isEmpty());

    // Turning the key on proposes one; nothing is taken before OK.
    field->optKey->click();
    EXPECT_TRUE(field->keyEdit->isEnabled());
    EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(hotkeyEntries(), QStringList());
    okAndSettle(dialog);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V"));

    // Another key: one combination, the last one pressed.
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    field = dialog->fldHotkey;
    EXPECT_TRUE(field->optKey->isChecked());
    EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+V"));
    typeKey(field, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    typeKey(field, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+B"));
    log.entries.clear();
    okAndSettle(dialog);
    EXPECT_EQ(hotkeyEntries(), (QStringList{QStringLiteral("hotkey release: Ctrl+Alt+V"),
                                            QStringLiteral("hotkey grab: Ctrl+Alt+B")}));
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+B"));

    // A key chosen and then cancelled, with Esc in the key editor, changes nothing.
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->mailPage);
    dialog->fldHotkey->keyEdit->setFocus();
    typeKey(dialog->fldHotkey, Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(dialog->fldHotkey->key(), keyOf("F12"));
    log.entries.clear();
    pressIn(dialog, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkeyEntries(), QStringList());
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+B"));

    // None: given up and no longer stored.
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->fldHotkey->optNone->click();
    okAndSettle(dialog);
    EXPECT_TRUE(hotkey.key().isEmpty());
    EXPECT_EQ(stored("Hotkey").type, 0);
    EXPECT_FALSE(hotkey.press());
}

TEST_F(OptionsHotkeyTest, AKeyAnotherProgramHoldsIsReportedAndNothingIsApplied)
{
    ASSERT_TRUE(window->setHotkey(keyOf("Ctrl+Alt+V")).ok());
    hotkey.taken = {keyOf("Ctrl+Alt+B")};
    workspace.gAutoCopy = 0;

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->Check3->setChecked(true);
    typeKey(dialog->fldHotkey, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    dialog->SSActiveTabs1->setCurrentIndex(0);
    dialog->Command1->click();
    settle();

    // Still open on the key's page, saying why; the key before still held.
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(dialog->SSActiveTabs1->currentWidget(), dialog->mailPage);
    EXPECT_EQ(dialog->fldHotkey->status(), QStringLiteral("Ctrl+Alt+B is used by another program"));
    // The reason shows in the caption's place, which the page has no room to spare for both.
    EXPECT_TRUE(dialog->fldHotkey->lblStatus->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->fldHotkey->lblCaption->isVisibleTo(dialog));
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V"));
    EXPECT_EQ(workspace.gAutoCopy, 0) << "nothing else applied either";

    // A key typed anew has no verdict yet.
    typeKey(dialog->fldHotkey, Qt::Key_F12, Qt::NoModifier);
    EXPECT_TRUE(dialog->fldHotkey->status().isEmpty());
    EXPECT_TRUE(dialog->fldHotkey->lblCaption->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->fldHotkey->lblStatus->isVisibleTo(dialog));
    dialog->Command1->click();
    settle();
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkey.key(), keyOf("F12"));
    EXPECT_EQ(workspace.gAutoCopy, 1);
}

TEST_F(OptionsHotkeyTest, AKeyTakenAtStartUpShowsAsTheDialogOpens)
{
    hotkey.taken = {keyOf("Ctrl+Alt+V")};
    Settings(settings.store()).write(Catalogue::Hotkey, QStringLiteral("Ctrl+Alt+V"));
    window.reset();
    window = std::make_unique<frmMain>(services(), workspace, folder.path());
    window->show();
    QCoreApplication::processEvents();
    messages.shown.clear();

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fldHotkey->key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(dialog->fldHotkey->status(), QStringLiteral("Ctrl+Alt+V is used by another program"));
    // OK with the key as it was leaves it chosen for the next start.
    log.entries.clear();
    okAndSettle(dialog);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkeyEntries(), QStringList());
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V"));
}

TEST_F(OptionsHotkeyTest, DisabledWithItsReasonWhereTheDesktopAllowsNoSystemWideKey)
{
    const QString reason = QStringLiteral("Wayland does not let programs take a key for the "
                                          "whole desktop.");
    hotkey.notPossible = reason;
    Settings(settings.store()).write(Catalogue::Hotkey, QStringLiteral("Ctrl+Alt+V"));

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    HotkeyField *field = dialog->fldHotkey;
    EXPECT_FALSE(field->available());
    EXPECT_FALSE(field->optNone->isEnabled());
    EXPECT_FALSE(field->optKey->isEnabled());
    EXPECT_FALSE(field->keyEdit->isEnabled());
    EXPECT_EQ(field->status(), reason);
    EXPECT_TRUE(field->lblStatus->isEnabled()) << "the reason stays readable";

    okAndSettle(dialog);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkeyEntries(), QStringList());
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V")) << "kept for another desktop";
}

const QString kKeyNeeds = QStringLiteral(
    "A system-wide key needs Ctrl or Meta (such as Ctrl+Alt+V), or is a function key; Alt with a "
    "letter or digit is left to the menus and buttons.");

// One key pressed in the key editor, which shows Ctrl+Alt+V before it.
struct KeyFieldCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *recorded; // the key chosen after it; nullptr: refused with kKeyNeeds
};

void PrintTo(const KeyFieldCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeyField : public OptionsHotkeyTest, public ::testing::WithParamInterface<KeyFieldCase>
{
};

TEST_P(KeyField, RecordsASystemWideKeyOrSaysWhatOneNeeds)
{
    const KeyFieldCase &c = GetParam();
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->mailPage);
    HotkeyField *field = dialog->fldHotkey;
    field->optKey->click();
    ASSERT_EQ(QApplication::focusWidget(), field->keyEdit);

    typeKey(field, c.key, c.modifiers);
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(QApplication::focusWidget(), field->keyEdit);
    EXPECT_EQ(dialog->SSActiveTabs1->currentWidget(), dialog->mailPage);
    if (c.recorded != nullptr) {
        EXPECT_EQ(field->key(), keyOf(c.recorded));
        EXPECT_TRUE(field->status().isEmpty());
    } else {
        EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+V")) << "the key before stays";
        EXPECT_EQ(field->status(), kKeyNeeds);
        EXPECT_TRUE(field->lblStatus->isVisibleTo(dialog));
    }
}

// Alt with a letter is refused also where it presses no control (Alt+J, and
// Alt+Shift with any letter); Esc, Tab, the page keys and the access keys in
// use pass on to the dialog (the tests below).
INSTANTIATE_TEST_SUITE_P(
    Options, KeyField,
    ::testing::Values(
        KeyFieldCase{"CtrlAltB", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+B"},
        KeyFieldCase{"CtrlAltO", Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+O"},
        KeyFieldCase{"CtrlShiftF", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier,
                     "Ctrl+Shift+F"},
        KeyFieldCase{"MetaV", Qt::Key_V, Qt::MetaModifier, "Meta+V"},
        KeyFieldCase{"F12Alone", Qt::Key_F12, Qt::NoModifier, "F12"},
        KeyFieldCase{"ShiftF5", Qt::Key_F5, Qt::ShiftModifier, "Shift+F5"},
        KeyFieldCase{"AltLeft", Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
        KeyFieldCase{"CtrlHome", Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
        KeyFieldCase{"AltJ", Qt::Key_J, Qt::AltModifier, nullptr},
        KeyFieldCase{"AltShiftQ", Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, nullptr},
        KeyFieldCase{"Alt7", Qt::Key_7, Qt::AltModifier, nullptr},
        KeyFieldCase{"SpaceAlone", Qt::Key_Space, Qt::NoModifier, nullptr},
        KeyFieldCase{"ShiftSpace", Qt::Key_Space, Qt::ShiftModifier, nullptr},
        KeyFieldCase{"ReturnAlone", Qt::Key_Return, Qt::NoModifier, nullptr},
        KeyFieldCase{"ShiftEnter", Qt::Key_Enter, Qt::ShiftModifier, nullptr},
        KeyFieldCase{"LetterAlone", Qt::Key_V, Qt::NoModifier, nullptr},
        KeyFieldCase{"ShiftLetter", Qt::Key_V, Qt::ShiftModifier, nullptr},
        KeyFieldCase{"DeleteAlone", Qt::Key_Delete, Qt::NoModifier, nullptr}),
    [](const ::testing::TestParamInfo<KeyFieldCase> &info) {
        return std::string(info.param.name);
    });

// Alt+O in the key editor is OK's access key: the dialog closes with the key
// shown, and Alt+O never becomes the system-wide key.
TEST_F(OptionsHotkeyTest, AnAccessKeyInTheKeyEditorPressesItsButton)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->mailPage);
    dialog->fldHotkey->optKey->click();
    ASSERT_EQ(QApplication::focusWidget(), dialog->fldHotkey->keyEdit);
    typeKey(dialog->fldHotkey, Qt::Key_O, Qt::AltModifier);
    // An access key presses its button as a click does, after a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return !optionsOpen();
    }));
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V"));

    // Alt+C is Cancel's: nothing changes.
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->mailPage);
    dialog->fldHotkey->keyEdit->setFocus();
    typeKey(dialog->fldHotkey, Qt::Key_F11, Qt::NoModifier);
    typeKey(dialog->fldHotkey, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return !optionsOpen();
    }));
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
}

// A stored Alt+letter from an earlier version is not taken at start-up: the
// dialog shows it with the reason.
TEST_F(OptionsHotkeyTest, AStoredAccessKeyIsNotTakenAtStartUp)
{
    Settings(settings.store()).write(Catalogue::Hotkey, QStringLiteral("Alt+O"));
    window.reset();
    window = std::make_unique<frmMain>(services(), workspace, folder.path());
    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hotkey.key().isEmpty());
    EXPECT_TRUE(hotkeyEntries().isEmpty());

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fldHotkey->key(), keyOf("Alt+O"));
    EXPECT_EQ(dialog->fldHotkey->status(), kKeyNeeds);
}

// Tab and Shift+Tab move on from the key editor; Esc cancels; the page keys
// switch pages there as everywhere in the dialog, and none of them is recorded.
TEST_F(OptionsHotkeyTest, TabEscAndThePageKeysKeepTheirWorkInTheKeyEditor)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    QTabWidget *tabs = dialog->SSActiveTabs1;
    HotkeyField *field = dialog->fldHotkey;
    tabs->setCurrentWidget(dialog->mailPage);
    field->optKey->click();
    const int mail = tabs->indexOf(dialog->mailPage);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } pageKeys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, mail - 1},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, mail - 1},
        {Qt::Key_PageUp, Qt::ControlModifier, mail - 1},
    };
    for (const auto &k : pageKeys) {
        SCOPED_TRACE(QKeySequence(k.modifiers | k.key).toString().toStdString());
        tabs->setCurrentWidget(dialog->mailPage);
        field->keyEdit->setFocus();
        typeKey(field, k.key, k.modifiers);
        EXPECT_EQ(tabs->currentIndex(), k.page);
        EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+V"));
        EXPECT_TRUE(field->status().isEmpty());
    }

    tabs->setCurrentWidget(dialog->mailPage);
    field->keyEdit->setFocus();
    typeKey(field, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_NE(QApplication::focusWidget(), field->keyEdit);
    field->keyEdit->setFocus();
    typeKey(field, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), field->keyEdit);
    EXPECT_EQ(field->key(), keyOf("Ctrl+Alt+V"));

    field->keyEdit->setFocus();
    typeKey(field, Qt::Key_Escape, Qt::NoModifier);
    settle();
    EXPECT_FALSE(optionsOpen());
    EXPECT_TRUE(hotkey.key().isEmpty());
}

// "Key" with nothing in the key editor is not taken for "None".
TEST_F(OptionsHotkeyTest, KeyChosenWithAnEmptyEditorSaysSoOnOk)
{
    ASSERT_TRUE(window->setHotkey(keyOf("Ctrl+Alt+V")).ok());
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->fldHotkey->keyEdit->clear();
    dialog->SSActiveTabs1->setCurrentIndex(0);
    dialog->Command1->click();
    settle();
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(dialog->SSActiveTabs1->currentWidget(), dialog->mailPage);
    EXPECT_EQ(dialog->fldHotkey->status(),
              QStringLiteral("No key was chosen: press the key to use, or choose None."));
    EXPECT_EQ(hotkey.key(), keyOf("Ctrl+Alt+V"));
    EXPECT_EQ(stored("Hotkey").text, QStringLiteral("Ctrl+Alt+V"));
}

} // namespace
