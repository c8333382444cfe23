// The system-wide key on Setup Options' Mail page, through the fake: turned
// on (Ctrl+Alt+V proposed), changed and cleared on OK and remembered; a key
// another program holds reported in the dialog; the option disabled with its
// reason where the desktop allows no such key.
#include "DialogFixture.h"

#include "HotkeyField.h"
#include "SettingsGlobals.h"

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
    gAutoCopy = 0;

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
    EXPECT_EQ(gAutoCopy, 0) << "nothing else applied either";

    // A key typed anew has no verdict yet.
    typeKey(dialog->fldHotkey, Qt::Key_F12, Qt::NoModifier);
    EXPECT_TRUE(dialog->fldHotkey->status().isEmpty());
    EXPECT_TRUE(dialog->fldHotkey->lblCaption->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->fldHotkey->lblStatus->isVisibleTo(dialog));
    dialog->Command1->click();
    settle();
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(hotkey.key(), keyOf("F12"));
    EXPECT_EQ(gAutoCopy, 1);
}

TEST_F(OptionsHotkeyTest, AKeyTakenAtStartUpShowsAsTheDialogOpens)
{
    hotkey.taken = {keyOf("Ctrl+Alt+V")};
    Settings(settings.store()).write(Catalogue::Hotkey, QStringLiteral("Ctrl+Alt+V"));
    window.reset();
    window = std::make_unique<frmMain>(services(), folder.path());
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

} // namespace
