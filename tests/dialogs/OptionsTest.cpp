// Setup Options: what it reads as it opens, OK's steps, "[change]" with the
// file box and a skin that fails, skins switched off, the font lists.
#include "DialogFixture.h"

#include "dialogs/HotkeyField.h"
#include "dialogs/LinkLabel.h"
#include "platform/FontFamilies.h"
#include "shell/WindowHook.h"
#include "skin/Skin.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace
{

// Setup Options over the stand-in main window.
class OptionsTest : public FakeDialogTest
{
  protected:
    // Writes family and size straight into main.font, which the dialog reads as it opens and which
    // OK writes back into.
    void setDocumentFont(const QString &family, double points)
    {
        main.font.setFamily(family);
        main.font.setPointSizeF(points);
    }
    // The first family the platform lists; QList::value gives an empty string when nothing is
    // installed, which the tests that need a family assert against.
    static QString anInstalledFamily() { return fontFamilies().value(0); }
};

// Setup Options opened from the real main window, which OK changes.
class OptionsWindowTest : public DialogTest
{
  protected:
    // Starts from a copy of the window's current document font, so only family and size change,
    // and hands it back through setDocumentFont.
    void setDocumentFont(const QString &family, double points)
    {
        QFont font = window->documentFont();
        font.setFamily(family);
        font.setPointSizeF(points);
        window->setDocumentFont(font);
    }
    static QString anInstalledFamily() { return fontFamilies().value(0); }
};

TEST_F(OptionsTest, OpensWithTheProgramsOptions)
{
    // A mix of set and clear values, so Check1, Check2, Check3, Check5 and the two marks are each
    // seen to follow their own source.
    main.workspace.gAutoStart = 1;
    main.workspace.gAutoLoad = 0;
    main.workspace.gAutoCopy = 1;
    main.workspace.gCaseSensitive = 1;
    main.setChecked(MainMarks::Mark::ReflowText, false);
    main.setChecked(MainMarks::Mark::RemoveDoubleSpaces, true);
    ASSERT_FALSE(anInstalledFamily().isEmpty());
    // The family is given in upper case and at 9.75 points, which is not a listed size, so the
    // dialog must match the name ignoring case and round the size.
    setDocumentFont(anInstalledFamily().toUpper(), 9.75);

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tidewell Setup Options"));
    const QStringList pages{QStringLiteral("General"), QStringLiteral("Cleanse"),
                            QStringLiteral("Skin"), QStringLiteral("Display"),
                            QStringLiteral("Mail")};
    // The order of the pages is checked as well as their number.
    ASSERT_EQ(dialog->SSActiveTabs1->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(dialog->SSActiveTabs1->tabText(i), pages[i]);

    EXPECT_TRUE(dialog->Check1->isChecked());
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_TRUE(dialog->Check3->isChecked());
    EXPECT_TRUE(dialog->Check5->isChecked());
    EXPECT_FALSE(dialog->chkReflow->isChecked());
    EXPECT_TRUE(dialog->chkDouble->isChecked());
    // The name matches whatever its case; the size is the nearest in the list.
    EXPECT_EQ(dialog->Combo1->currentText(), anInstalledFamily());
    EXPECT_EQ(dialog->Combo2->currentText(), QStringLiteral("10"));
    // Combo2 offers seven sizes; the rounding cases in the next test pick from these.
    EXPECT_EQ(dialog->Combo2->count(), 7);
}

TEST_F(OptionsTest, FontSizeIsRoundedHalfToEvenOrStaysAtEight)
{
    // Each pair is a document size and the size Combo2 must show: 8.25 gives 8 and 9.75 gives 10;
    // 12.5 gives 12 and 13.5 gives 14, half to even; 11 and 20 round to sizes the list does not
    // hold, so the box stays at 8.
    const std::pair<double, const char *> cases[] = {
        {8.25, "8"}, {9.75, "10"}, {12.5, "12"}, {13.5, "14"}, {11, "8"}, {18, "18"}, {20, "8"}};
    for (const auto &[points, shown] : cases) {
        setDocumentFont(anInstalledFamily(), points);
        frmOptions *dialog = openOptions();
        ASSERT_NE(dialog, nullptr);
        // Streaming the size names the failing case in the output.
        EXPECT_EQ(dialog->Combo2->currentText(), QString::fromLatin1(shown)) << points;
        // Each round closes and settles, so the next openOptions builds a new dialog that reads
        // the new font.
        dialog->close();
        settle();
    }
}

TEST_F(OptionsTest, AFontNotInTheListIsLeftAlone)
{
    // An unlisted family at 11 points: no font entry is selected, and the size falls back to 8.
    setDocumentFont(QStringLiteral("No Such Family 4711"), 11);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Combo1->currentIndex(), -1);
    EXPECT_EQ(dialog->Combo1->currentText(), QString());
    EXPECT_EQ(dialog->Combo2->currentText(), QStringLiteral("8"));

    // OK with no family selected leaves the document font as it was, size included, whereas with a
    // listed family the shown 8 is applied.
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(main.font.family(), QStringLiteral("No Such Family 4711"));
    EXPECT_DOUBLE_EQ(main.font.pointSizeF(), 11);
}

// The first run's "Courier New" where it is not installed: the font standing
// in for it shows and is chosen, so that a size chosen applies.
TEST_F(OptionsWindowTest, AStandInForAMissingDesignFontIsShownAndASizeApplies)
{
    // The test only means something where Courier New is missing, so that the requested family and
    // the family actually used differ.
    if (fontFamilies().contains(QStringLiteral("Courier New"), Qt::CaseInsensitive))
        GTEST_SKIP() << "Courier New is installed here";
    // QFontInfo reports the family the box's font really resolves to, which differs from the
    // requested family asserted next.
    const QString standIn = QFontInfo(control<DocumentEdit>("txtContent")->font()).family();
    ASSERT_EQ(control<DocumentEdit>("txtContent")->font().family(), QStringLiteral("Courier New"));
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // The dialog selects the resolved family, instead of leaving the list unselected as it does
    // for an unknown name.
    EXPECT_EQ(dialog->Combo1->currentText(), standIn);
    dialog->Combo2->setCurrentText(QStringLiteral("14"));
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // After OK both document boxes take the resolved family and the chosen size.
    EXPECT_EQ(control<DocumentEdit>("txtContent")->font().family(), standIn);
    EXPECT_DOUBLE_EQ(control<DocumentEdit>("txtContent")->font().pointSizeF(), 14);
    EXPECT_DOUBLE_EQ(control<DocumentEdit>("txtWrapped")->font().pointSizeF(), 14);
}

TEST_F(OptionsWindowTest, OkSetsTheFontOfBothBoxesWithTheListedSize)
{
    // 11 is not a listed size, so Combo2 opens at 8 and OK applies 8.
    setDocumentFont(anInstalledFamily(), 11);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Combo1->currentText(), anInstalledFamily());
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // The content box and the wrapped box must both receive the font.
    for (QPlainTextEdit *box :
         {static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtContent")),
          static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtWrapped"))}) {
        EXPECT_EQ(box->font().family(), anInstalledFamily());
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 8) << "11 is not offered; 8 was shown";
    }
}

TEST_F(OptionsWindowTest, OkSetsTheGlobalsAndTheCheckMarksOnly)
{
    // Both marks start checked; the dialog then clears only chkReflow, so chkDouble goes back
    // checked.
    window->setChecked(MainMarks::Mark::ReflowText, true);
    window->setChecked(MainMarks::Mark::RemoveDoubleSpaces, true);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->Check1->setChecked(true);
    dialog->Check2->setChecked(true);
    dialog->Check3->setChecked(true);
    dialog->Check5->setChecked(true);
    dialog->chkReflow->setChecked(false);
    // Two spaces in the document: a double-space cleanse run by OK would collapse them.
    type(QStringLiteral("a  b"));

    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(workspace.gAutoStart, 1);
    EXPECT_EQ(workspace.gAutoLoad, 1);
    EXPECT_EQ(workspace.gAutoCopy, 1);
    EXPECT_EQ(workspace.gCaseSensitive, 1);
    EXPECT_FALSE(control<QAction>("mnuReflow")->isChecked());
    EXPECT_TRUE(control<QAction>("mnuRemoveDoubleSpaces")->isChecked());
    EXPECT_EQ(text(), QStringLiteral("a  b")) << "no cleanse runs";
    // The dialog closes itself on OK; settling lets the deferred deletion run before the registry
    // is asked for it.
    settle();
    EXPECT_EQ(window->dialogs().options(), nullptr);
    // Start at login is only stored when the main window closes.
    EXPECT_EQ(stored("AutoStart").type, 0);
}

// The Mail page shows the Options menu's three mail marks and OK gives them
// back, each on its own; Cancel keeps them.
TEST_F(OptionsTest, MailPageShowsAndSetsTheMailMarks)
{
    using Mark = MainMarks::Mark;
    // Mixed values, so each mail checkbox is seen to read its own mark.
    main.setChecked(Mark::QuoteMarkersOnly, true);
    main.setChecked(Mark::KeepBlankLines, false);
    main.setChecked(Mark::KeepShortLines, true);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // The checkbox sits directly on the Mail page widget.
    EXPECT_EQ(dialog->chkQuoteMarkersOnly->parentWidget(), dialog->mailPage);
    EXPECT_TRUE(dialog->chkQuoteMarkersOnly->isChecked());
    EXPECT_FALSE(dialog->chkKeepBlankLines->isChecked());
    EXPECT_TRUE(dialog->chkKeepShortLines->isChecked());

    dialog->chkQuoteMarkersOnly->setChecked(false);
    dialog->chkKeepBlankLines->setChecked(true);
    // Command2 is Cancel, so the changed checkboxes must not reach the marks.
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    settle();
    EXPECT_TRUE(main.isChecked(Mark::QuoteMarkersOnly)) << "Cancel keeps the marks";
    EXPECT_FALSE(main.isChecked(Mark::KeepBlankLines));

    // A new dialog, because Cancel closed the first one.
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->chkQuoteMarkersOnly->setChecked(false);
    dialog->chkKeepBlankLines->setChecked(true);
    // A quoted mail line in the document, which a cleanse using the mail marks could change.
    main.document = QStringLiteral("a\r\n> b");
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_FALSE(main.isChecked(Mark::QuoteMarkersOnly));
    EXPECT_TRUE(main.isChecked(Mark::KeepBlankLines));
    EXPECT_TRUE(main.isChecked(Mark::KeepShortLines));
    EXPECT_EQ(main.document, QStringLiteral("a\r\n> b")) << "no cleanse runs";
    // An empty reverts() shows that OK recorded no undo step for the document.
    EXPECT_TRUE(main.reverts().empty());
}

TEST_F(OptionsTest, EscIsCancelAndKeepsEverything)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->Check3->setChecked(true);
    // Flips the checkbox against the mark; marked is read after the flip, so it still matches the
    // mark only if the checkbox does not write through before OK.
    dialog->chkDouble->setChecked(!main.isChecked(MainMarks::Mark::RemoveDoubleSpaces));
    const bool marked = main.isChecked(MainMarks::Mark::RemoveDoubleSpaces);
    dialog->Command1->setFocus();
    // Return with the focus on OK must leave the dialog open.
    pressIn(dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter does not press OK";
    // Esc closes the dialog as Cancel does, so neither the changed Check3 nor chkDouble may be
    // applied.
    pressIn(dialog, Qt::Key_Escape);
    settle();
    EXPECT_EQ(dialogs->options(), nullptr);
    EXPECT_EQ(main.workspace.gAutoCopy, 0);
    EXPECT_EQ(main.isChecked(MainMarks::Mark::RemoveDoubleSpaces), marked);
    // The fixture stores DisableSkin as 1, and Esc must not rewrite it.
    EXPECT_EQ(stored("DisableSkin").text, QStringLiteral("1")) << "as it was";
    EXPECT_TRUE(messages.shown.empty());
}

// The page keys work from wherever the focus is: OK as the dialog opens, a
// page's list, the page tabs themselves; the last page leads round to the first.
TEST_F(OptionsTest, PageKeysSwitchPagesFromAnywhereInTheDialog)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    QTabWidget *tabs = dialog->SSActiveTabs1;
    ASSERT_EQ(tabs->currentIndex(), 0);
    // Moves the focus first, so the key goes to the given control and not to whatever held the
    // focus before.
    auto pressAt = [&](QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
    };

    // Pages run 0 General, 1 Cleanse, 2 Skin, 3 Display, 4 Mail: Ctrl+Tab and Ctrl+PageDown step 0
    // to 1 to 2 to 3 to 4, and from 4 wrap to 0; Ctrl+Shift+Backtab and Ctrl+PageUp step back 0 to
    // 4 to 3 to 2.
    pressAt(dialog->Command1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    pressAt(dialog->Command2, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Check4 is on the Skin page, so one step forward must land on SSActiveTabPanel3.
    pressAt(dialog->Check4, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(tabs->currentWidget(), dialog->SSActiveTabPanel3);
    pressAt(dialog->Combo1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentWidget(), dialog->mailPage) << "from the font list";
    pressAt(dialog->chkKeepShortLines, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Qt reports Shift+Tab as Key_Backtab, so Shift is included among the modifiers.
    pressAt(dialog->Check1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentWidget(), dialog->mailPage);
    // Pressed on the tab bar itself, and exactly one step back is expected.
    pressAt(tabs->tabBar(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentWidget(), dialog->SSActiveTabPanel3);
    pressAt(dialog->Combo2, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentWidget(), dialog->SSActiveTabPanel2);
}

// The three mail options have the same access key in the Options menu and on
// the Mail page; no two controls a page shows share one, nor two items of the
// Options menu; the page's controls do not overlap and stay on the page.
TEST_F(OptionsWindowTest, MailOptionsHaveTheSameAccessKeysInTheMenuAndOnThePage)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // Returns the Alt key sequence of the ampersand letter in the text as a portable string, or an
    // empty string when the text has no access key.
    const auto accessKey = [](const QString &text) {
        return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText);
    };
    const std::pair<QAction *, QCheckBox *> pairs[] = {
        {control<QAction>("mnuQuoteMarkersOnly"), dialog->chkQuoteMarkersOnly},
        {control<QAction>("mnuKeepBlankLines"), dialog->chkKeepBlankLines},
        {control<QAction>("mnuKeepShortLines"), dialog->chkKeepShortLines},
    };
    for (const auto &[item, box] : pairs) {
        SCOPED_TRACE(item->text().toStdString());
        // Every menu item must have an access key, and its checkbox must have the same one.
        EXPECT_FALSE(accessKey(item->text()).isEmpty());
        EXPECT_EQ(accessKey(box->text()), accessKey(item->text()));
    }

    QStringList inMenu;
    for (const QAction *item : control<QMenu>("mnuOptions")->actions())
        if (const QString key = accessKey(item->text()); !key.isEmpty())
            inMenu << key;
    // removeDuplicates returns how many entries it dropped, so 0 means no two menu items share a
    // key; the joined list is printed when they do.
    EXPECT_EQ(inMenu.removeDuplicates(), 0) << inMenu.join(QLatin1Char(' ')).toStdString();

    // The Mail page with the dialog's own buttons and the key's choices.
    QStringList onPage{accessKey(dialog->Command1->text()), accessKey(dialog->Command2->text())};
    QList<QRect> places;
    // Each button on the Mail page that carries an access key joins the keys of OK and Cancel.
    for (const QAbstractButton *control : dialog->mailPage->findChildren<QAbstractButton *>()) {
        if (const QString key = accessKey(control->text()); !key.isEmpty())
            onPage << key;
    }
    // The same count check over OK, Cancel and the Mail page's buttons.
    EXPECT_EQ(onPage.removeDuplicates(), 0) << onPage.join(QLatin1Char(' ')).toStdString();
    const QWidget *controls[] = {dialog->chkQuoteMarkersOnly, dialog->chkKeepBlankLines,
                                 dialog->chkKeepShortLines, dialog->fldHotkey};
    // The Mail page is made current before any geometry is read, so the page and its controls are
    // measured as shown.
    dialog->SSActiveTabs1->setCurrentWidget(dialog->mailPage);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        // geometry() is given in the parent's coordinates and rect() in the page's own, so the
        // containment compares like with like for the page's children; the message prints the page
        // height and the control's bottom edge.
        EXPECT_TRUE(dialog->mailPage->rect().contains(controls[i]->geometry()))
            << dialog->mailPage->height() << " " << controls[i]->geometry().bottom() << " "
            << controls[i]->objectName().toStdString();
        // j starts after i, so each pair is checked once.
        for (std::size_t j = i + 1; j < std::size(controls); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " and "
                << controls[j]->objectName().toStdString();
    }
    // The hotkey field must not be squeezed below the height it asks for.
    EXPECT_GE(dialog->fldHotkey->height(), dialog->fldHotkey->minimumSizeHint().height());
}

// The start-at-login option says what it does on this desktop.
TEST_F(OptionsTest, TheLoginOptionReadsAsThisDesktopSaysIt)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
#ifdef Q_OS_WIN
    // Windows builds name the system; other builds speak of login.
    EXPECT_EQ(dialog->Check1->text(), QStringLiteral("Launch when Windows starts"));
#else
    EXPECT_EQ(dialog->Check1->text(), QStringLiteral("Launch at login"));
#endif
}

TEST_F(OptionsTest, NoSkinAnywhereStoresAnEmptySkin)
{
    // An empty skin path, so there is no skin to load.
    useSkin(QString());
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // Without a skin, Check4 opens checked while the file label and skinFile stay empty.
    EXPECT_TRUE(dialog->Check4->isChecked());
    EXPECT_EQ(dialog->Label5->text(), QString());
    EXPECT_EQ(dialog->skinFile(), QString());
    EXPECT_FALSE(dialog->Skin1->isLoaded());

    // Cleared so that a failure message lists only what OK logged.
    log.entries.clear();
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // OK still writes Skin, as an empty string value, and sets DisableSkin to 0 because Check4 is
    // checked.
    EXPECT_EQ(stored("Skin").type, cRegistry::RegSz);
    EXPECT_EQ(stored("Skin").text, QString());
    EXPECT_EQ(stored("DisableSkin").text, QStringLiteral("0"));
    EXPECT_TRUE(messages.shown.empty());
    // The window hook is in place after OK, and skin labels are not switched on without a skin.
    EXPECT_TRUE(main.hooked) << log.entries.join(u'|').toStdString();
    EXPECT_FALSE(main.skinLabels);
}

TEST_F(OptionsTest, ALongSkinPathIsShortenedWithTheWholePathInItsToolTip)
{
    // Eight nested folders with long names make a path wider than Label5.
    QString deep = folder.filePath(QStringLiteral("skins"));
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/winaqua.skn");
    ASSERT_TRUE(QFile::copy(installSkin(QStringLiteral("winaqua.skn")), file));
    useSkin(file);

    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->skinFile(), file);
    // The label elides part of the path but keeps the file name at its end, and what remains fits
    // the label's width.
    EXPECT_TRUE(dialog->Label5->text().contains(QStringLiteral("...")));
    EXPECT_TRUE(dialog->Label5->text().endsWith(QStringLiteral("/winaqua.skn")));
    EXPECT_LE(dialog->Label5->fontMetrics().horizontalAdvance(dialog->Label5->text()),
              dialog->Label5->width());
    // The tooltip carries the full path.
    EXPECT_EQ(dialog->Label5->toolTip(), file);
}

TEST_F(OptionsTest, SkinsOffShowTheRestartMessageOnEveryOk)
{
    // The fixture stores DisableSkin 1.
    installSkin(QStringLiteral("winaqua.skn"));
    // Two rounds show the message comes on every OK and not only the first: the number of messages
    // shown must equal the round.
    for (int round = 1; round <= 2; ++round) {
        frmOptions *dialog = openOptions();
        ASSERT_NE(dialog, nullptr);
        // With skins switched off, Check4 is clear, the three labels are disabled and no skin
        // loads, even with winaqua installed.
        EXPECT_FALSE(dialog->Check4->isChecked());
        EXPECT_FALSE(dialog->Label4->isEnabled());
        EXPECT_FALSE(dialog->Label5->isEnabled());
        EXPECT_FALSE(dialog->Label7->isEnabled());
        EXPECT_FALSE(dialog->Skin1->isLoaded());
        // A disabled "[change]" does not react.
        QTest::mouseClick(dialog->Label7, Qt::LeftButton);
        // The handler is also called directly as well as by the click, and neither may open the
        // file box.
        dialog->changeSkin();
        EXPECT_TRUE(commonDialog.shown.empty());

        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), static_cast<std::size_t>(round));
        EXPECT_EQ(messages.shown.back().icon, MessageIcon::Information);
        EXPECT_EQ(messages.shown.back().text,
                  QStringLiteral("Please close Tidewell and restart it to use it without the "
                                 "current skin."));
        // DisableSkin stays 1 after each OK.
        EXPECT_EQ(stored("DisableSkin").text, QStringLiteral("1"));
        settle();
    }
}

TEST_F(OptionsTest, UseInterfaceSkinsOnlySwitchesTheLabels)
{
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->SSActiveTabPanel2);
    // Both clicks land at this point near the left edge of the check box.
    const QPoint box(6, dialog->Check4->height() / 2);
    // Checking Check4 enables the three skin labels but loads nothing.
    QTest::mouseClick(dialog->Check4, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_TRUE(dialog->Check4->isChecked());
    EXPECT_TRUE(dialog->Label4->isEnabled());
    EXPECT_TRUE(dialog->Label5->isEnabled());
    EXPECT_TRUE(dialog->Label7->isEnabled());
    EXPECT_FALSE(dialog->Skin1->isLoaded()) << "no skin is loaded here";
    // Unchecking it disables "[change]" again.
    QTest::mouseClick(dialog->Check4, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_FALSE(dialog->Label7->isEnabled());
}

TEST_F(OptionsTest, ChangeShowsTheSkinAtOnceAndCancelKeepsTheStoredOne)
{
    const QString aqua = installSkin(QStringLiteral("winaqua.skn"));
    const QString midnight = installSkin(QStringLiteral("midnight.skn"));
    useSkin(aqua);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->skinFile(), aqua);

    // commonDialog will answer with midnight's path.
    commonDialog.answer = midnight;
    log.entries.clear();
    // Clicking the "[change]" link opens the file box once, with the fields checked below.
    QTest::mouseClick(dialog->Label7, Qt::LeftButton);
    ASSERT_EQ(commonDialog.shown.size(), 1u);
    const FakeCommonDialog::Shown &box = commonDialog.shown[0];
    EXPECT_EQ(box.box, CommonDialog::Box::Open);
    EXPECT_EQ(box.InitDir, folder.path() + QStringLiteral("/skins"));
    EXPECT_EQ(box.DialogTitle, QStringLiteral("Select a new skin"));
    EXPECT_EQ(box.FileName, QString());
    EXPECT_EQ(box.Filter, QStringLiteral("Skins|*.skn"));
    EXPECT_EQ(box.FilterIndex, 1);
    // The flags are compared as the exact value the dialog passes.
    EXPECT_EQ(box.Flags, 0x81804u);
    EXPECT_TRUE(box.CancelError);

    // The Window colour the midnight skin gives.
    const QColor night(0x1f, 0x24, 0x30);
    EXPECT_EQ(dialog->skinFile(), midnight);
    // The chosen skin is applied at once to the dialog and to the main window.
    EXPECT_EQ(dialog->palette().color(QPalette::Window), night);
    EXPECT_EQ(main.owner.palette().color(QPalette::Window), night);
    EXPECT_TRUE(main.skinLabels);
    // After the file box the hook is removed and set again around the change of skin.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("open box"), QStringLiteral("unhooked"),
                                        QStringLiteral("hooked")}));
    EXPECT_TRUE(messages.shown.empty());

    // Cancel after a change: the stored skin stays aqua, but the skin already on the main window
    // stays for this run.
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    EXPECT_EQ(stored("Skin").text, aqua) << "only OK stores it";
    EXPECT_EQ(main.owner.palette().color(QPalette::Window), night) << "kept for this run";
}

TEST_F(OptionsTest, CancellingTheFileBoxChangesNothing)
{
    const QString aqua = installSkin(QStringLiteral("winaqua.skn"));
    useSkin(aqua);
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // With no answer, commonDialog acts as if its box were cancelled.
    commonDialog.answer.reset();
    log.entries.clear();
    QTest::mouseClick(dialog->Label7, Qt::LeftButton);
    // Only the box was opened; no unhooking or rehooking follows.
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("open box")});
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialog->skinFile(), aqua);
}

TEST_F(OptionsTest, ASkinThatFailsIsReportedAndNotTaken)
{
    const QString aqua = installSkin(QStringLiteral("winaqua.skn"));
    useSkin(aqua);
    // A file with a skin header and a name but nothing more, which the test expects loading to
    // reject.
    const QString broken = folder.filePath(QStringLiteral("skins/broken.skn"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[skin]\nname = Broken\n");
    }
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    // Kept so the label can be shown unchanged after the failure.
    const QString shownBefore = dialog->Label5->text();

    commonDialog.answer = broken;
    QTest::mouseClick(dialog->Label7, Qt::LeftButton);
    // One warning, whose text starts with the error prefix and ends with " - 380".
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Open Skin Error: Skin file \"")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral(" - 380")));
    // The failed file is not taken: skinFile, the label and the hook stay as they were.
    EXPECT_EQ(dialog->skinFile(), aqua);
    EXPECT_EQ(dialog->Label5->text(), shownBefore);
    EXPECT_TRUE(main.hooked);

    // OK afterwards stores the skin from before the failure.
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(stored("Skin").text, aqua);
}

} // namespace
