/*
 * Builds the Setup Options dialog as five tab pages (General, Cleanse, Skin, Display, Mail) with
 * OK and Cancel, then fills them from the stored skin settings, the document's font, the workspace
 * flags, the main window's check marks and the system-wide key. The full path of the skin in use
 * is kept in Label5's Tag property. Changing the skin loads it at once on this dialog and on the
 * main window. Everything else is stored only by OK, which checks the key first, then writes the
 * font, the skin settings, the workspace flags and the marks, and closes.
 */
#include "dialogs/frmOptions.h"

#include "dialogs/HotkeyField.h"
#include "dialogs/LinkLabel.h"
#include "platform/AutostartEntry.h"
#include "platform/CommandFailure.h"
#include "platform/CommonDialog.h"
#include "platform/DesignFont.h"
#include "platform/Messages.h"
#include "settings/Settings.h"
#include "shell/basFontCharset.h"
#include "skin/Skin.h"
#include "skin/WindowSkin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <cmath>

namespace
{

// The file box's flags: the Explorer look, the file and its folder must exist,
// no read-only check box.
constexpr std::uint32_t kSkinBoxFlags =
    CommonDialog::OFN_EXPLORER | CommonDialog::OFN_FILEMUSTEXIST | CommonDialog::OFN_PATHMUSTEXIST |
    CommonDialog::OFN_HIDEREADONLY;

} // namespace

// These are Combo2's items in this order; index 0 ("8") is the one left chosen when the font's
// size is not listed.
QStringList frmOptions::fontSizes()
{
    // There is no 11.
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18")};
}

frmOptions::frmOptions(const DialogContext &context)
    : OwnedDialog(context, "frmOptions", QStringLiteral("Tidewell Setup Options"), 4815, 2685)
{
    setFont(designFont(QStringLiteral("Tahoma"), 8.25));

    // The tab widget is placed before its pages exist; each page's controls are placed in twips
    // inside their page.
    SSActiveTabs1 = named(new QTabWidget(this), "SSActiveTabs1");
    place(SSActiveTabs1, {120, 120, 4575, 2055});
    // Pages appear in the order they are added, and the page keys step through them in that order.
    createGeneralPage();
    createCleansePage();
    createSkinPage();
    createDisplayPage();
    createMailPage();

    Command1 = named(new QPushButton(QStringLiteral("&OK"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&Cancel"), this), "Command2");
    place({
        {Command1, {2640, 2280, 975, 330}},
        {Command2, {3720, 2280, 975, 330}},
    });
    // Esc presses Cancel, which closes without storing anything.
    setEscapeButton(Command2);
    addPageKeys();

    connect(Command1, &QPushButton::clicked, this, &frmOptions::ok);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // This is connected before the reads, so when readSkin checks Check4 the skin labels already
    // follow.
    connect(Check4, &QCheckBox::toggled, this, &frmOptions::useSkinsClicked);
    connect(Label7, &LinkLabel::clicked, this, &frmOptions::changeSkin);

    // Opening; each step that fails is skipped.
    readSkin();
    readFont();
    // readOptions also calls useSkinsClicked directly. With skins off the box stays unchecked and
    // no toggle fires, so only that call disables the labels.
    readOptions();
}

void frmOptions::addPageKeys()
{
    // From anywhere in the dialog, the key editor and the lists included, as in
    // any window with pages; the last page leads round to the first.
    const QList<QKeySequence> keys = HotkeyField::pageKeys();
    // Keys at even positions in the list step forward and those at odd positions step back. A step
    // back adds count - 1 so the sum never goes negative: with five pages, back from page 0 gives
    // (0 + 4) % 5 = 4.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const bool forward = i % 2 == 0;
        // Each shortcut is parented to the dialog, so it acts wherever the focus is inside it.
        auto *shortcut = new QShortcut(keys[i], this);
        connect(shortcut, &QShortcut::activated, this, [this, forward] {
            const int count = SSActiveTabs1->count();
            const int step = forward ? 1 : count - 1;
            SSActiveTabs1->setCurrentIndex((SSActiveTabs1->currentIndex() + step) % count);
        });
    }
}

QWidget *frmOptions::addPage(const char *name, const QString &caption)
{
    auto *page = named(new QWidget(SSActiveTabs1), name);
    // The pages' controls keep the forms' own font.
    page->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    SSActiveTabs1->addTab(page, caption);
    return page;
}

void frmOptions::createGeneralPage()
{
    SSActiveTabPanel1 = addPage("SSActiveTabPanel1", QStringLiteral("General"));
    QWidget *page = SSActiveTabPanel1;
    Check1 = named(new QCheckBox(AutostartEntry::optionCaption(), page), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Load text from Clipboard on Start Up"), page),
                   "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("Auto Copy to Clipboard after Cleansing"), page),
                   "Check3");
    Check5 =
        named(new QCheckBox(QStringLiteral("Make character replacements case sensitive"), page),
              "Check5");
    place({
        {Check1, {120, 120, 3855, 255}},
        {Check2, {120, 600, 3855, 255}},
        {Check3, {120, 960, 3855, 255}},
        {Check5, {120, 1320, 3855, 255}},
    });
}

void frmOptions::createCleansePage()
{
    SSActiveTabPanel5 = addPage("SSActiveTabPanel5", QStringLiteral("Cleanse"));
    QWidget *page = SSActiveTabPanel5;
    chkReflow =
        named(new QCheckBox(QStringLiteral("Reflow Text (un-wrap and fix line breaks)"), page),
              "chkReflow");
    chkDouble = named(new QCheckBox(QStringLiteral("Remove Double Spaces"), page), "chkDouble");
    Label8 = named(new QLabel(QStringLiteral("These options are also available directly on the "
                                             "Option menu on the main Tidewell screen"),
                              page),
                   "Label8");
    // With word wrap on, place() keeps this label at its placed width instead of widening it to
    // fit one line.
    Label8->setWordWrap(true);
    place({
        {chkReflow, {120, 120, 3735, 255}},
        {chkDouble, {120, 420, 3735, 255}},
        {Label8, {120, 1080, 4215, 495}},
    });
}

void frmOptions::createSkinPage()
{
    SSActiveTabPanel2 = addPage("SSActiveTabPanel2", QStringLiteral("Skin"));
    QWidget *page = SSActiveTabPanel2;
    Check4 = named(new QCheckBox(QStringLiteral("Use Interface Skins"), page), "Check4");
    Label4 = named(new QLabel(QStringLiteral("Current Skin:"), page), "Label4");
    Label5 = named(new QLabel(page), "Label5");
    // Plain text, so a path is never taken as rich-text markup.
    Label5->setTextFormat(Qt::PlainText);
    // Placed with no width or height, the link takes the size of its caption.
    Label7 = named(new LinkLabel(QStringLiteral("[change]"), page), "Label7");
    Label7->setToolTip(QStringLiteral("Select a new skin"));
    place({
        {Check4, {120, 120, 3975, 255}},
        {Label4, {480, 480, 3975, 255}},
        {Label5, {480, 720, 3855, 255}},
        {Label7, {480, 1080, 0, 0}},
    });
}

void frmOptions::createDisplayPage()
{
    SSActiveTabPanel3 = addPage("SSActiveTabPanel3", QStringLiteral("Display"));
    QWidget *page = SSActiveTabPanel3;
    Label1 = named(new QLabel(QStringLiteral("Please choose the Font you would like to use for "
                                             "viewing and editing message text"),
                              page),
                   "Label1");
    Label1->setWordWrap(true);
    Label2 = named(new QLabel(QStringLiteral("Font Name: "), page), "Label2");
    // Right-aligned, so when its text needs more than 1095 twips it grows leftwards and still ends
    // next to its list.
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = named(new QComboBox(page), "Combo1");
    Label3 = named(new QLabel(QStringLiteral("Size: "), page), "Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo2 = named(new QComboBox(page), "Combo2");
    Label2->setBuddy(Combo1);
    Label3->setBuddy(Combo2);
    place({
        {Label1, {120, 120, 4215, 615}},
        {Label2, {120, 720, 1095, 255}},
        {Combo1, {1320, 720, 2775, 315}},
        {Label3, {120, 1200, 1095, 255}},
        {Combo2, {1320, 1200, 975, 315}},
    });
}

// Beyond the four first pages: the mail options, each also on the Options menu,
// and the system-wide key.
void frmOptions::createMailPage()
{
    mailPage = addPage("mailPage", QStringLiteral("Mail"));
    chkQuoteMarkersOnly = named(
        new QCheckBox(QStringLiteral("&Quote Markers Only (remove only at line starts)"), mailPage),
        "chkQuoteMarkersOnly");
    chkKeepBlankLines = named(
        new QCheckBox(QStringLiteral("Keep Paragraph &Breaks (never join blank lines)"), mailPage),
        "chkKeepBlankLines");
    chkKeepShortLines = named(
        new QCheckBox(QStringLiteral("Keep &Short Lines (join only wrapped lines)"), mailPage),
        "chkKeepShortLines");
    fldHotkey = named(new HotkeyField(mailPage), "fldHotkey");
    place({
        // The check boxes with room between them; the key's two rows fill
        // the rest of the page.
        {chkQuoteMarkersOnly, {120, 105, 4215, 255}},
        {chkKeepBlankLines, {120, 390, 4215, 255}},
        {chkKeepShortLines, {120, 675, 4215, 255}},
        {fldHotkey, {120, 960, 4215, 675}},
    });
}

QString frmOptions::skinFile() const
{
    // The full path lives in the Tag property because the label's text may be shortened to fit.
    // The result is an empty string when no file was ever recorded.
    return Label5->property("Tag").toString();
}

void frmOptions::showSkinFile(const QString &path)
{
    // The tool tip names the path shown now, never one shown before.
    Label5->setToolTip(QString());
    // The path is shortened to the label's current width.
    Label5->setText(api().CompactPathToFit(Label5, path, APIStuff::DT_PATH_ELLIPSIS));
}

void frmOptions::readSkin()
{
    Settings settings(services().store);
    // A missing DisableSkin value counts as 0, so skins are on unless they were stored as
    // disabled.
    skipOnFailure(
        [&] { Check4->setChecked(settings.number(Catalogue::DisableSkin).value_or(0) == 0); });
    skipOnFailure([&] {
        // An empty choice leaves the Tag unset, so the label later shows an empty path.
        const QString file = ChooseSkinFile(settings, programFolder());
        if (file.isEmpty())
            return;
        if (Check4->isChecked())
            skipOnFailure([&] { Skin1->LoadSkin(file); });
        Label5->setProperty("Tag", file);
    });
    skipOnFailure([&] { showSkinFile(skinFile()); });
    if (Check4->isChecked())
        skipOnFailure([&] { Skin1->ApplySkin(this); });
}

void frmOptions::readFont()
{
    skipOnFailure([&] { LoadFontList(Combo1); });
    const QFont font = appearance().documentFont();
    skipOnFailure([&] {
        // Names compare without regard to case; no match leaves no name chosen.
        int found = Combo1->findText(font.family(), Qt::MatchFixedString);
        // A design font that is not installed: the font standing in for it,
        // which the document shows, so that a size chosen here applies.
        if (found < 0 && isDesignFamily(font.family()))
            found = Combo1->findText(QFontInfo(font).family(), Qt::MatchFixedString);
        // found may still be -1, which clears the choice; OK then leaves the font alone because
        // the name is empty.
        Combo1->setCurrentIndex(found);
    });
    skipOnFailure([&] {
        Combo2->addItems(fontSizes());
        // Size 8 is chosen first, so a size missing from the list still leaves one chosen.
        Combo2->setCurrentIndex(0);
        // Whole points, a half to the even number (nearbyint's default rounding).
        const auto points = static_cast<int>(std::nearbyint(font.pointSizeF()));
        const int found = Combo2->findText(QString::number(points), Qt::MatchExactly);
        if (found >= 0)
            Combo2->setCurrentIndex(found);
    });
}

void frmOptions::readOptions()
{
    // The workspace flags are integers, and any nonzero value checks the box.
    Check1->setChecked(workspace().gAutoStart != 0);
    Check2->setChecked(workspace().gAutoLoad != 0);
    Check3->setChecked(workspace().gAutoCopy != 0);
    Check5->setChecked(workspace().gCaseSensitive != 0);
    chkReflow->setChecked(marks().isChecked(MainMarks::Mark::ReflowText));
    chkDouble->setChecked(marks().isChecked(MainMarks::Mark::RemoveDoubleSpaces));
    chkQuoteMarkersOnly->setChecked(marks().isChecked(MainMarks::Mark::QuoteMarkersOnly));
    chkKeepBlankLines->setChecked(marks().isChecked(MainMarks::Mark::KeepBlankLines));
    chkKeepShortLines->setChecked(marks().isChecked(MainMarks::Mark::KeepShortLines));
    useSkinsClicked();
    // The key and its status message both come from the main window's current hotkey state.
    fldHotkey->setKey(hotkeys().hotkey(),
                      hotkeyMessage(hotkeys().hotkey(), hotkeys().hotkeyStatus()));
    // A non-empty reason marks the key field as unavailable.
    if (const QString reason = hotkeys().hotkeyUnavailableReason(); !reason.isEmpty())
        fldHotkey->setUnavailable(reason);
}

void frmOptions::useSkinsClicked()
{
    // Only the labels follow; no skin is loaded or taken away here.
    Label4->setEnabled(Check4->isChecked());
    Label5->setEnabled(Label4->isEnabled());
    Label7->setEnabled(Label4->isEnabled());
}

void frmOptions::applyToMainWindow(const QString &path)
{
    appearance().UnhookWindow();
    // The hook goes back whatever happens: without it the window would lose
    // its smallest size and its notification-area icon.
    try {
        appearance().mainSkin().LoadSkin(path);
        appearance().mainSkin().ApplySkin(mainWindow());
        appearance().showSkinLabels(true);
    } catch (...) {
        appearance().HookWindow();
        // After rehooking, the failure still reaches the caller: changeSkin reports it, and ok()
        // skips it.
        throw;
    }
    appearance().HookWindow();
}

void frmOptions::changeSkin()
{
    // Clicks on the link do nothing while skins are off.
    if (!Label7->isEnabled())
        return;

    CommonDialog &box = services().commonDialog;
    box.InitDir = programFolder() + QStringLiteral("/skins");
    box.DialogTitle = QStringLiteral("Select a new skin");
    // The box is shared through the services, so its name is cleared and no earlier name is
    // offered.
    box.FileName = QString();
    box.Filter = QStringLiteral("Skins|*.skn");
    box.FilterIndex = 1;
    box.Flags = kSkinBoxFlags;
    box.CancelError = true;
    // Cancelled, or the box failed: nothing has changed, nothing to say.
    bool chosen = false;
    // chosen stays false both when ShowOpen returns false and when it fails.
    skipOnFailure([&] { chosen = box.ShowOpen(this); });
    if (!chosen)
        return;
    const QString path = box.FileName;

    // A skin that cannot be loaded is not taken: the label goes back to the
    // skin in use, so that OK never stores a file that failed.
    const QString shownBefore = skinFile();
    bool taken = false;
    // The label shows the new path first. taken records that loading and applying on this dialog
    // both succeeded before the main window is touched.
    const std::optional<Failure> failure = runReportingFailure([&] {
        showSkinFile(path);
        Skin1->LoadSkin(path);
        Skin1->ApplySkin(this);
        taken = true;
        applyToMainWindow(path);
    });
    if (!failure)
        return;
    // Only a failure on this dialog puts the earlier path back; after a failure on the main window
    // the new path stays shown. Either failure brings the warning below.
    if (!taken)
        skipOnFailure([&] { showSkinFile(shownBefore); });
    services().messages.showMessage(MessageIcon::Warning,
                                    failureText(QStringLiteral("Open Skin Error: "), *failure));
}

void frmOptions::ok()
{
    // The key checks come first, so a missing or refused key stores nothing and leaves the dialog
    // open on the Mail page.
    if (fldHotkey->available() && fldHotkey->keyMissing()) {
        fldHotkey->setStatus(QStringLiteral("No key was chosen: press the key to use, or choose "
                                            "None."));
        SSActiveTabs1->setCurrentWidget(mailPage);
        fldHotkey->keyEdit->setFocus();
        return;
    }
    // The key is set only when it differs from the current one, so an unchanged key is never
    // registered again.
    if (fldHotkey->available() && fldHotkey->key() != hotkeys().hotkey()) {
        const QKeySequence key = fldHotkey->key();
        if (const HotkeyResult result = hotkeys().setHotkey(key); !result.ok()) {
            fldHotkey->setStatus(hotkeyMessage(key, result));
            SSActiveTabs1->setCurrentWidget(mailPage);
            return;
        }
    }

    // Each step that fails is skipped.
    if (!Combo1->currentText().isEmpty()) {
        skipOnFailure([&] {
            QFont font = appearance().documentFont();
            font.setFamily(Combo1->currentText());
            // After readFont, Combo2 always has a size chosen, so toInt gets one of the listed
            // numbers.
            font.setPointSize(Combo2->currentText().toInt());
            appearance().setDocumentFont(font);
        });
    }

    Settings settings(services().store);
    skipOnFailure([&] { settings.write(Catalogue::Skin, skinFile()); });
    // DisableSkin is stored inverted: 1 when the box is off.
    skipOnFailure([&] { settings.write(Catalogue::DisableSkin, Check4->isChecked() ? 0 : 1); });

    if (!Check4->isChecked()) {
        // The skin showing stays until the next start.
        services().messages.showMessage(
            MessageIcon::Information,
            QStringLiteral("Please close Tidewell and restart it to use it without the current "
                           "skin."));
    } else {
        // With skins on, the main window takes the skin named by skinFile() now; a failure here is
        // skipped without a message, unlike in changeSkin.
        skipOnFailure([&] { applyToMainWindow(skinFile()); });
    }

    // Stored as 1 or 0, the form readOptions reads back.
    workspace().gAutoStart = Check1->isChecked() ? 1 : 0;
    workspace().gAutoLoad = Check2->isChecked() ? 1 : 0;
    workspace().gAutoCopy = Check3->isChecked() ? 1 : 0;
    workspace().gCaseSensitive = Check5->isChecked() ? 1 : 0;

    // The check marks only; the menu items' own handling does not run.
    marks().setChecked(MainMarks::Mark::ReflowText, chkReflow->isChecked());
    marks().setChecked(MainMarks::Mark::RemoveDoubleSpaces, chkDouble->isChecked());
    marks().setChecked(MainMarks::Mark::QuoteMarkersOnly, chkQuoteMarkersOnly->isChecked());
    marks().setChecked(MainMarks::Mark::KeepBlankLines, chkKeepBlankLines->isChecked());
    marks().setChecked(MainMarks::Mark::KeepShortLines, chkKeepShortLines->isChecked());

    // close() ends in done(), so closing() runs after everything is stored.
    close();
}

void frmOptions::closing()
{
    restoreStayOnTop();
}
