// What the four dialogs share: owned by the main window and in front of it,
// one of each, Stay On Top given up and given back by Setup Options and the
// About box however they close, closing with the main window, and each
// dialog's own skin whatever the main window wears.
#include "DialogFixture.h"

#include "dialogs/LinkLabel.h"
#include "skin/Skin.h"

#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QTextDocument>
#include <QWindow>

#include <functional>
#include <vector>

namespace
{

// One row per dialog: the menu item that opens it, how to find it or open it, its fixed client
// size, and whether it takes Stay On Top away while open.
struct Kind {
    const char *name;
    const char *item; // the menu item that opens it
    // Returns the open dialog of this kind, or null.
    OwnedDialog *(*find)(MainDialogs &);
    OwnedDialog *(*show)(MainDialogs &); // as the menu item asks for it
    // In twips: at 15 twips per pixel (96 dpi), 5040 twips is 336 pixels.
    double width;                        // the client area in twips
    double height;
    bool releasesStayOnTop;
};

// Turns a MainDialogs getter into a plain function pointer, so each row of the table can hold one
// whatever the dialog's type.
template <class Dialog, Dialog *(MainDialogs::*Find)() const> OwnedDialog *finder(MainDialogs &d)
{
    return (d.*Find)();
}

// The same for the show members, which the fixtures expect to open the dialog or return the one
// already open.
template <class Dialog, Dialog *(MainDialogs::*Show)()> OwnedDialog *shower(MainDialogs &d)
{
    return (d.*Show)();
}

// Only options and about release Stay On Top; mnuFont is the item that opens Setup Options.
const Kind kKinds[] = {
    {"case", "mnuFixCharCase", finder<frmFixCase, &MainDialogs::fixCase>,
     shower<frmFixCase, &MainDialogs::showFixCase>, 5040, 2910, false},
    {"paragraph", "mnuParagraph", finder<frmParagraph, &MainDialogs::paragraph>,
     shower<frmParagraph, &MainDialogs::showParagraph>, 4200, 1995, false},
    {"options", "mnuFont", finder<frmOptions, &MainDialogs::options>,
     shower<frmOptions, &MainDialogs::showOptions>, 4815, 2685, true},
    {"about", "mnuAbout", finder<frmAbout, &MainDialogs::about>,
     shower<frmAbout, &MainDialogs::showAbout>, 5895, 5490, true},
};

// Lets gtest print a parameter by its name.
void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

class EveryDialog : public DialogTest, public testing::WithParamInterface<Kind>
{
  protected:
    // Opens the dialog through the real menu item, then finds it and activates it.
    OwnedDialog *openIt()
    {
        control<QAction>(GetParam().item)->trigger();
        OwnedDialog *dialog = shown();
        activate(dialog);
        return dialog;
    }
    OwnedDialog *shown() { return GetParam().find(window->dialogs()); }
};

// The same over the stand-in main window, for what the dialogs do by themselves.
class EveryDialogAlone : public FakeDialogTest, public testing::WithParamInterface<Kind>
{
  protected:
    // Calls the show member directly, with no menu.
    OwnedDialog *openIt()
    {
        OwnedDialog *dialog = GetParam().show(*dialogs);
        activate(dialog);
        return dialog;
    }
    OwnedDialog *shown() { return GetParam().find(*dialogs); }
};

TEST_P(EveryDialogAlone, IsOwnedFixedAndOneOfAKind)
{
    OwnedDialog *dialog = openIt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &main.owner);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), main.owner.windowHandle())
        << "in front of the main window, not in the task bar";
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dialog->isModal());
    // Converts the twips to pixels with the dialog's own ratios; size, minimum and maximum must
    // all equal the result, so the dialog cannot be resized.
    const QSize client(qRound(GetParam().width / dialog->twipsPerPixelX()),
                       qRound(GetParam().height / dialog->twipsPerPixelY()));
    EXPECT_EQ(dialog->size(), client);
    EXPECT_EQ(dialog->minimumSize(), client);
    EXPECT_EQ(dialog->maximumSize(), client);
    // Centred on the main window.
    EXPECT_LE(
        (dialog->frameGeometry().center() - main.owner.frameGeometry().center()).manhattanLength(),
        4);

    // Asking again brings the same one back without opening it again.
    dialog->move(dialog->pos() + QPoint(7, 7));
    const QPoint moved = dialog->pos();
    // Activating the main window first means the second openIt must bring back a dialog that is no
    // longer active.
    main.owner.activateWindow();
    EXPECT_EQ(openIt(), dialog);
    EXPECT_EQ(dialog->pos(), moved);
    // Exactly one dialog exists under the owner afterwards.
    EXPECT_EQ(main.owner.findChildren<OwnedDialog *>().size(), 1);
}

TEST_P(EveryDialog, GivesUpStayOnTopWhileOpenHoweverItCloses)
{
    // The ways a dialog closes; Esc only where the dialog answers it.
    const std::vector<std::pair<const char *, std::function<void(OwnedDialog *)>>> ways = {
        {"close box", [](OwnedDialog *d) { d->close(); }},
        {"Esc", [](OwnedDialog *d) { pressIn(d, Qt::Key_Escape); }},
        {"last button",
         [](OwnedDialog *d) {
             // The last push button in child order, which the test expects to close every dialog.
             QTest::mouseClick(d->findChildren<QPushButton *>().constLast(), Qt::LeftButton);
         }},
    };
    // Stay On Top is on, so the releasing dialogs have something to give up.
    window->setChecked(MainMarks::Mark::StayOnTop, true);
    for (const auto &[way, close] : ways) {
        log.entries.clear();
        OwnedDialog *dialog = openIt();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), window.get()) << "owned by the main window";
        // The entries logged while opening, kept apart from those logged while closing.
        const QStringList atOpening = log.entries;
        close(dialog);
        settle();
        // A null from find means the dialog closed.
        const bool closes = shown() == nullptr;
        const bool answersEsc = std::string(GetParam().name) == "paragraph" ||
                                std::string(GetParam().name) == "options";
        // Every way closes the dialog except Esc on case and about, which do not answer it.
        EXPECT_EQ(closes, std::string(way) != "Esc" || answersEsc) << way;
        // A dialog left open by Esc is closed, so the next way starts with none open.
        if (!closes) {
            dialog->close();
            settle();
        }
        if (GetParam().releasesStayOnTop) {
            // Opening logs exactly "topmost off"; closing logs one "topmost on" as the last entry,
            // whichever way it closed.
            EXPECT_EQ(atOpening, QStringList{QStringLiteral("topmost off")}) << way;
            EXPECT_EQ(log.entries.count(QStringLiteral("topmost on")), 1) << way;
            EXPECT_EQ(log.entries.constLast(), QStringLiteral("topmost on")) << way;
        } else {
            // Case and paragraph never touch topmost.
            EXPECT_FALSE(log.entries.join(u'|').contains(QStringLiteral("topmost"))) << way;
        }
    }

    // Stay On Top switched off meanwhile is not put back.
    OwnedDialog *dialog = openIt();
    ASSERT_NE(dialog, nullptr);
    // Stay On Top switched off while the dialog is open, so closing must not turn it back on.
    window->setChecked(MainMarks::Mark::StayOnTop, false);
    log.entries.clear();
    dialog->close();
    EXPECT_TRUE(log.entries.filter(QStringLiteral("topmost")).isEmpty());
}

TEST_P(EveryDialog, ClosesWithTheMainWindowRunningItsClosingSteps)
{
    window->setChecked(MainMarks::Mark::StayOnTop, true);
    OwnedDialog *dialog = openIt();
    ASSERT_NE(dialog, nullptr);
    // Leaves a change in two dialogs so the close shows what is kept: paragraph's line count is
    // stored, while options' Check3 is dropped.
    if (auto *paragraph = qobject_cast<frmParagraph *>(dialog))
        paragraph->Combo2->setCurrentIndex(5);
    if (auto *options = qobject_cast<frmOptions *>(dialog))
        options->Check3->setChecked(true);
    log.entries.clear();

    // Closing the main window must close the open dialog as well.
    window->close();
    settle();
    EXPECT_EQ(shown(), nullptr);
    if (std::string(GetParam().name) == "paragraph") {
        EXPECT_EQ(stored("ParaLines").text, QStringLiteral("5"));
    }
    EXPECT_EQ(workspace.gAutoCopy, 0) << "Setup Options discards like Cancel";
    // Its closing steps ran before the settings were stored.
    EXPECT_EQ(log.entries.indexOf(QStringLiteral("topmost on")) >= 0, GetParam().releasesStayOnTop);
    // indexOf gives -1 when "topmost on" is absent, so for case and paragraph this holds whenever
    // "unhooked" is logged; for the others "topmost on" must come first.
    EXPECT_LT(log.entries.indexOf(QStringLiteral("topmost on")),
              log.entries.indexOf(QStringLiteral("unhooked")));
}

TEST_P(EveryDialogAlone, WearsItsOwnSkinWhateverTheMainWindowWears)
{
    const QString midnight = installSkin(QStringLiteral("midnight.skn"));
    const QColor night(0x1f, 0x24, 0x30);
    // The application's plain Window colour, which a dialog without a skin keeps.
    const QColor plain = QApplication::palette().color(QPalette::Window);

    // The main window dark, the dialogs without skins.
    main.skin.LoadSkin(midnight);
    // The skin is applied to the main window only and is not stored for the dialogs.
    main.skin.ApplySkin(&main.owner);
    OwnedDialog *dialog = openIt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->palette().color(QPalette::Window), plain);
    QPushButton *button = dialog->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->palette().color(QPalette::Button),
              QApplication::palette().color(QPalette::Button));
    // The plain button's image, to compare with the skinned one below.
    const QImage unskinned = button->grab().toImage();
    dialog->close();
    settle();

    // The dialogs dark by their own rule.
    useSkin(midnight);
    // After useSkin the dialog opens with its own skin loaded.
    dialog = openIt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Skin1->isLoaded());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), night);
    button = dialog->findChild<QPushButton *>();
    EXPECT_NE(button->grab().toImage(), unskinned);
    // A link on the dark page takes the skin's link colour; on the About
    // picture's white it keeps the links' blue.
    for (LinkLabel *link : dialog->findChildren<LinkLabel *>()) {
        // The About dialog's links sit on its white picture.
        const bool onWhite = qobject_cast<frmAbout *>(dialog) != nullptr;
        EXPECT_EQ(link->textColour(), onWhite ? LinkLabel::linkBlue() : QColor(0x7d, 0xb9, 0xff))
            << link->objectName().toStdString();
    }
}

// The name generator gives tests names such as
// Dialogs/EveryDialog.GivesUpStayOnTopWhileOpenHoweverItCloses/options.
INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialogAlone, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param.name);
                         });

// The link colour follows the skin switch: blue with the light skin, the palette's disabled text
// colour with skins off, and blue again once Check4 is checked.
TEST_F(FakeDialogTest, LinksAreBlueOnALightSkinAndWithout)
{
    useSkin(installSkin(QStringLiteral("winaqua.skn")));
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Label7->textColour(), LinkLabel::linkBlue());
    dialog->close();
    settle();
    // DisableSkin is written as 1 before reopening, so the dialog opens with skins off.
    Settings(settings.store()).write(Catalogue::DisableSkin, 1);
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Label7->textColour(),
              QColor(dialog->palette().color(QPalette::Disabled, QPalette::WindowText)))
        << "switched off with the skins";
    dialog->Check4->setChecked(true);
    EXPECT_EQ(dialog->Label7->textColour(), LinkLabel::linkBlue());
}

} // namespace

namespace
{

// The tools' Apply shows the busy pointer while it changes the document.
TEST_F(DialogTest, ApplyShowsTheBusyPointerWhileItChangesTheDocument)
{
    std::vector<int> pointers; // the override pointer at each change; -1: none
    // Records the override cursor at each change of the active box's document.
    QObject::connect(window->activeTextBox()->document(), &QTextDocument::contentsChanged,
                     window.get(), [&pointers] {
                         const QCursor *shown = QApplication::overrideCursor();
                         pointers.push_back(shown != nullptr ? shown->shape() : -1);
                     });
    const std::function<QPushButton *()> applies[] = {
        [this] { return openCase()->Command3; },
        [this] { return openParagraph()->Command5; },
    };
    for (const auto &apply : applies) {
        // Padded, mixed-case text over two lines, so that each Apply has something to change.
        type(QStringLiteral("  FIRST line\r\nwraps here  "));
        QPushButton *button = apply();
        pointers.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(pointers.empty()) << "the document did not change";
        for (const int pointer : pointers)
            EXPECT_EQ(pointer, Qt::WaitCursor);
        // The busy pointer is gone once Apply returns.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
