// The window as it opens: controls, menus, first-run state, skin, layout.
#include "WindowFixture.h"

#include "mainwindow/DocumentEdit.h"
#include "settings/Settings.h"
#include "skin/Skin.h"
#include "skin/SkinLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <stdexcept>
#include <type_traits>
#include <vector>

namespace
{

// Looks up a descendant of `window`, at any depth, by objectName and kind. A miss records a
// non-fatal failure tagged with the name and returns null, so callers follow it with ASSERT_NE
// before they use the pointer.
template <class T> T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// One expected entry of a menu, in the order the menu holds it. For a separator only the
// objectName and the separator flag are checked; its shortcut and checkable values are ignored.
struct MenuItem {
    const char *name;
    QString caption; // "-" for a separator
    QKeySequence shortcut;
    bool checkable;
};

// The expected top-level menu. `name` is the QMenu's objectName, `caption` is the text of its
// menuAction with the mnemonic ampersand, and `items` lists every entry in order.
struct MenuCase {
    const char *name;
    QString caption;
    std::vector<MenuItem> items;
};

// Makes googletest print a failing parameter as the menu's name instead of a byte dump of the
// struct.
void PrintTo(const MenuCase &c, std::ostream *out)
{
    *out << c.name;
}

class Menus : public WindowTest, public ::testing::WithParamInterface<MenuCase>
{
};

// Compares one menu against its MenuCase entry by entry, so an extra, missing or reordered action
// fails the test.
TEST_P(Menus, ItemsInOrderWithCaptionsAndShortcuts)
{
    const MenuCase &expected = GetParam();
    auto *menu = child<QMenu>(window.get(), expected.name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction()->text(), expected.caption);

    const QList<QAction *> actions = menu->actions();
    // The count is asserted, not just expected, so the index loop below can never step past the
    // end of `actions` when the menu is shorter than expected.
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), expected.items.size());
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
        const MenuItem &item = expected.items[i];
        const QAction *action = actions[static_cast<qsizetype>(i)];
        // Tags every failure inside this iteration with the entry's name, since several entries
        // share captions such as "-".
        SCOPED_TRACE(item.name);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
        // A "-" caption means a separator. The loop moves on before the text, shortcut and
        // checkable checks, which do not apply to separators.
        if (item.caption == QStringLiteral("-")) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_EQ(action->text(), item.caption);
        // An entry without a shortcut must compare equal to the empty QKeySequence in `none`.
        EXPECT_EQ(action->shortcut(), item.shortcut);
        EXPECT_EQ(action->isCheckable(), item.checkable);
    }
}

// The empty key sequence shared by every entry that has no shortcut.
const QKeySequence none;

// One test per top-level menu, named after its objectName; those names contain only letters and
// digits, as googletest parameter names require. "&&" in a caption is Qt's escape for a literal
// ampersand, and the trailing space in "&Help Topics " is part of the exact text compared.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Menus,
    ::testing::Values(
        MenuCase{"mnuFile",
                 QStringLiteral("&File"),
                 {{"mnuOpen", QStringLiteral("&Open"), none, false},
                  {"mnuSave", QStringLiteral("&Save As"), none, false},
                  {"mnuDiv0", QStringLiteral("-"), none, false},
                  {"mnuExit", QStringLiteral("E&xit"), none, false}}},
        MenuCase{
            "mnuAction",
            QStringLiteral("&Action"),
            {{"mnuPCC", QStringLiteral("Paste, Cleanse && Copy"), QKeySequence(Qt::Key_F5), false},
             {"mnuDiv1", QStringLiteral("-"), none, false},
             {"mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::Key_F2), false},
             {"mnuCleanup", QStringLiteral("Clea&nse"), QKeySequence(Qt::Key_F3), false},
             {"mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::Key_F4), false},
             {"mnuDiv2", QStringLiteral("-"), none, false},
             {"mnuRevert", QStringLiteral("&Revert"), QKeySequence(Qt::Key_F9), false},
             {"mnuClear", QStringLiteral("C&lear"), none, false}}},
        MenuCase{"mnuTools",
                 QStringLiteral("&Tools"),
                 {{"mnuFixCharCase", QStringLiteral("&Change Character Case"), none, false},
                  {"mnuParagraph", QStringLiteral("&Paragraph formatting"), none, false}}},
        MenuCase{"mnuOptions",
                 QStringLiteral("&Options"),
                 {{"mnuFont", QStringLiteral("Setup Options"), none, false},
                  {"mnuDiv9", QStringLiteral("-"), none, false},
                  {"mnuReflow", QStringLiteral("Reflow Text"), none, true},
                  {"mnuRemoveDoubleSpaces", QStringLiteral("Remove Double Spaces"), none, true},
                  {"mnuQuoteMarkersOnly", QStringLiteral("&Quote Markers Only"), none, true},
                  {"mnuKeepBlankLines", QStringLiteral("Keep Paragraph &Breaks"), none, true},
                  {"mnuKeepShortLines", QStringLiteral("Keep &Short Lines"), none, true},
                  {"mnuDiv8", QStringLiteral("-"), none, false},
                  {"mnuWrap", QStringLiteral("View Wrapped"), none, true},
                  {"mnuOnTop", QStringLiteral("Stay On Top"), none, true}}},
        MenuCase{"mnuHelp",
                 QStringLiteral("&Help"),
                 {{"mnuOnline", QStringLiteral("&Help Topics "), QKeySequence(Qt::Key_F1), false},
                  {"mnuDiv4", QStringLiteral("-"), none, false},
                  {"mnuAbout", QStringLiteral("&About"), none, false}}}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

TEST_F(WindowTest, MenuBarOrder)
{
    QStringList captions;
    for (const QAction *action : window->menuBar()->actions())
        captions << action->text();
    // QStringList equality is ordered, so this checks the left-to-right order of the menu bar as
    // well as its titles.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&File"), QStringLiteral("&Action"),
                                     QStringLiteral("&Tools"), QStringLiteral("&Options"),
                                     QStringLiteral("&Help")}));
}

// Tests find the window's controls by name, as UI tools do: every control has
// its name as its objectName(), held by it alone, and is of its kind.
TEST_F(WindowTest, EveryControlIsFoundByItsName)
{
    // Only the pointer's type matters here. A typed null pointer carries the control type into the
    // generic lambda, and remove_pointer_t recovers it for control<>.
    const auto expectFound = [this](auto *kind, std::initializer_list<const char *> names) {
        using Control = std::remove_pointer_t<decltype(kind)>;
        for (const char *name : names)
            EXPECT_NO_THROW(control<Control>(name)) << name;
    };
    // The text boxes are checked as DocumentEdit, so a plain QPlainTextEdit with the right name
    // would not pass.
    expectFound(static_cast<DocumentEdit *>(nullptr), {"txtContent", "txtWrapped"});
    expectFound(static_cast<QGroupBox *>(nullptr), {"Frame1"});
    expectFound(static_cast<QCheckBox *>(nullptr), {"chkRemove", "chkReplace"});
    expectFound(static_cast<QLineEdit *>(nullptr), {"txtChar", "txtR1", "txtR2"});
    expectFound(static_cast<QLabel *>(nullptr), {"Label2", "Label3"});
    expectFound(static_cast<SkinLabel *>(nullptr), {"Label1", "SkinLabel2"});
    expectFound(static_cast<QPushButton *>(nullptr),
                {"Command1", "Command2", "Command3", "Command4"});
    expectFound(static_cast<Skin *>(nullptr), {"Skin1"});
    expectFound(static_cast<QMenu *>(nullptr),
                {"mnuFile", "mnuAction", "mnuTools", "mnuOptions", "mnuHelp"});
    expectFound(static_cast<QAction *>(nullptr), {"mnuOpen",
                                                  "mnuSave",
                                                  "mnuDiv0",
                                                  "mnuExit",
                                                  "mnuPCC",
                                                  "mnuDiv1",
                                                  "mnuPaste",
                                                  "mnuCleanup",
                                                  "mnuCopy",
                                                  "mnuDiv2",
                                                  "mnuRevert",
                                                  "mnuClear",
                                                  "mnuFixCharCase",
                                                  "mnuParagraph",
                                                  "mnuFont",
                                                  "mnuDiv9",
                                                  "mnuReflow",
                                                  "mnuRemoveDoubleSpaces",
                                                  "mnuQuoteMarkersOnly",
                                                  "mnuKeepBlankLines",
                                                  "mnuKeepShortLines",
                                                  "mnuDiv8",
                                                  "mnuWrap",
                                                  "mnuOnTop",
                                                  "mnuOnline",
                                                  "mnuDiv4",
                                                  "mnuAbout"});
    // control<> is expected to throw std::runtime_error both for an unknown name and for a known
    // name of the wrong kind.
    EXPECT_THROW(control<QAction>("mnuNoSuchItem"), std::runtime_error);
    EXPECT_THROW(control<QAction>("txtContent"), std::runtime_error) << "not an action";
}

// A control inside Frame1 with its expected caption and its designed place in twips.
struct FrameControl {
    const char *name;
    QString caption;
    TwipsRect place;
};

void PrintTo(const FrameControl &c, std::ostream *out)
{
    *out << c.name;
}

class FrameControls : public WindowTest, public ::testing::WithParamInterface<FrameControl>
{
};

// Inside the frame the places never change; a label may be wider than
// designed when the substituted font needs it, never narrower.
TEST_P(FrameControls, CaptionPlaceAndFont)
{
    // Checks one control of the frame: its caption, its place converted from twips to pixels, and
    // its font.
    const FrameControl &expected = GetParam();
    QGroupBox *frame = control<QGroupBox>("Frame1");
    // findChild searches at any depth, so the parentWidget check below is what proves the control
    // sits directly in the frame.
    auto *control = child<QWidget>(frame, expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), frame);

    QString caption;
    // Only check boxes, labels and line edits give a caption here. Any other kind leaves it empty.
    if (auto *button = qobject_cast<QCheckBox *>(control))
        caption = button->text();
    else if (auto *label = qobject_cast<QLabel *>(control))
        caption = label->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        caption = edit->text();
    EXPECT_EQ(caption, expected.caption);

    // Twips per pixel: 1440 twips make an inch, so at 96 dpi one pixel is 15 twips, and a 120-twip
    // offset becomes 8 pixels.
    const double tx = 1440.0 / window->logicalDpiX();
    const double ty = 1440.0 / window->logicalDpiY();
    const QRect designed = TwipsToPixels(expected.place, tx, ty);
    EXPECT_EQ(control->pos(), designed.topLeft());
    EXPECT_EQ(control->height(), designed.height());
    // Labels need only be at least as wide as designed and as their size hint, because a
    // substituted font may need more room. Every other control must match the designed width
    // exactly.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        EXPECT_GE(label->width(), designed.width());
        EXPECT_GE(label->width(), label->sizeHint().width()) << "caption clipped";
    } else {
        EXPECT_EQ(control->width(), designed.width());
    }
    EXPECT_EQ(control->font().family(), QStringLiteral("MS Sans Serif"));
    // EXPECT_DOUBLE_EQ expects 8.25 points, not a rounded 8.
    EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 8.25);
}

// Label2 and Label1 start at the same place, and Label3 and SkinLabel2 overlap. StartupSkin shows
// that only one of each pair is visible at a time. The two replacement edits are expected to start
// empty.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, FrameControls,
    ::testing::Values(FrameControl{"chkRemove", QStringLiteral("&Remove "), {120, 240, 1215, 255}},
                      FrameControl{"txtChar", QStringLiteral(">"), {1200, 240, 500, 300}},
                      FrameControl{"Label2", QStringLiteral("characters"), {1800, 240, 1695, 255}},
                      FrameControl{"Label1", QStringLiteral("characters"), {1800, 240, 855, 255}},
                      FrameControl{"chkReplace", QStringLiteral("R&eplace"), {120, 660, 1215, 255}},
                      FrameControl{"txtR1", QString(), {1200, 660, 1095, 300}},
                      FrameControl{"Label3", QStringLiteral("with"), {2400, 720, 300, 195}},
                      FrameControl{"SkinLabel2", QStringLiteral("&with"), {2400, 660, 615, 255}},
                      FrameControl{"txtR2", QString(), {2880, 660, 1095, 300}}),
    [](const ::testing::TestParamInfo<FrameControl> &info) {
        return std::string(info.param.name);
    });

TEST_F(WindowTest, ButtonsBoxesAndFonts)
{
    // Listed in the left-to-right order that ControlsFollowTheWindowSize checks: Command2,
    // Command1, Command3, Command4.
    const std::pair<const char *, QString> buttons[] = {
        {"Command2", QStringLiteral("&Paste")},
        {"Command1", QStringLiteral("Clea&nse")},
        {"Command3", QStringLiteral("&Copy")},
        {"Command4", QStringLiteral("C&lear")},
    };
    for (const auto &[name, caption] : buttons) {
        auto *button = child<QPushButton>(window.get(), name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), caption) << name;
        // Only Command1 must be bold. The pointer comparison is true for that button alone.
        EXPECT_EQ(button->font().bold(), button == control<QPushButton>("Command1")) << name;
    }
    // The window uses Tahoma, while the frame's controls are expected in MS Sans Serif.
    EXPECT_EQ(window->font().family(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(window->font().pointSizeF(), 8.25);

    for (const char *name : {"txtContent", "txtWrapped"}) {
        // Both boxes are looked up as their QPlainTextEdit base, because only base-class
        // properties are checked in this loop.
        auto *box = child<QPlainTextEdit>(window.get(), name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().family(), QStringLiteral("Courier New")) << name;
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 8.25) << name;
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << name;
    }
    // The unwrapped box scrolls sideways with a bar always shown; the wrapped box wraps at its
    // width and never shows one.
    EXPECT_EQ(control<DocumentEdit>("txtContent")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(control<DocumentEdit>("txtContent")->horizontalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(control<DocumentEdit>("txtWrapped")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(control<DocumentEdit>("txtWrapped")->horizontalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOff);
}

// The layout in pixels follows the client area: 60 twips (4 pixels at 96 dpi)
// of margin, the buttons centred, 120 twips between them.
TEST_F(WindowTest, ControlsFollowTheWindowSize)
{
    const double tx = 1440.0 / window->logicalDpiX();
    const double ty = 1440.0 / window->logicalDpiY();
    // Distances are measured in pixels and turned into twips, with one pixel (tx or ty twips) of
    // tolerance. QRect::right() is left + width − 1, hence the −1 terms. Example at 96 dpi: a
    // 600-pixel client with a 4-pixel margin puts right() at 595.
    auto check = [&] {
        const QSize client = window->centralWidget()->size();
        const QRect box = control<DocumentEdit>("txtWrapped")->geometry();
        EXPECT_NEAR(box.left() * tx, 60, tx);
        EXPECT_NEAR(box.top() * ty, 60, ty);
        EXPECT_NEAR((client.width() - box.right() - 1) * tx, 60, tx);
        // The two text boxes occupy exactly the same rectangle.
        EXPECT_EQ(control<DocumentEdit>("txtContent")->geometry(), box);
        EXPECT_EQ(control<QGroupBox>("Frame1")->width(), box.width());
        // The gap is −20 twips: Frame1 starts slightly above the text box's last row, so the two
        // overlap.
        EXPECT_NEAR((control<QGroupBox>("Frame1")->y() - box.bottom() - 1) * ty, -20, ty);

        const QRect paste = control<QPushButton>("Command2")->geometry();
        const QRect cleanse = control<QPushButton>("Command1")->geometry();
        const QRect copy = control<QPushButton>("Command3")->geometry();
        const QRect clear = control<QPushButton>("Command4")->geometry();
        // The bottom margin is measured from the Paste button, and all four buttons share one top
        // edge.
        EXPECT_NEAR((client.height() - paste.bottom() - 1) * ty, 60, ty);
        for (const QRect &button : {cleanse, copy, clear})
            EXPECT_EQ(button.top(), paste.top());
        EXPECT_NEAR((cleanse.left() - paste.right() - 1) * tx, 120, tx);
        EXPECT_NEAR((copy.left() - cleanse.right() - 1) * tx, 120, tx);
        EXPECT_NEAR((clear.left() - copy.right() - 1) * tx, 120, tx);
        // The row is centred: the midpoint of Paste's left edge and Clear's right edge must lie
        // within one pixel of the client's centre.
        EXPECT_NEAR((paste.left() + clear.right() + 1) / 2.0, client.width() / 2.0, 1);
    };
    check();
    const QSize before = control<DocumentEdit>("txtWrapped")->size();
    // Grows the window by 150×90 pixels. processEvents lets the resize reach the layout code
    // before the second check runs.
    window->resize(window->width() + 150, window->height() + 90);
    QCoreApplication::processEvents();
    check();
    // The text box must absorb the whole size change, 150 wider and 90 taller.
    EXPECT_EQ(control<DocumentEdit>("txtWrapped")->size(), before + QSize(150, 90));
}

// One start-up arrangement: the default skin file, the stored settings, and the skin name the
// window should end up with.
struct SkinCase {
    const char *name;
    QByteArray defaultSkin; // written as <folder>/skins/winaqua.skn; empty: no file
    bool copyShippedSkin;   // the shipped winaqua.skn as the default skin instead
    std::optional<std::int32_t> disableSkin; // stored DisableSkin
    const char *storedSkin;                  // stored Skin: a shipped skin's name, or ""
    QString expectedSkinName;                // empty: the window is not skinned
};

void PrintTo(const SkinCase &c, std::ostream *out)
{
    *out << c.name;
}

// Not a WindowTest: each case must prepare files and settings before it builds its own window.
class StartupSkin : public ::testing::TestWithParam<SkinCase>
{
};

TEST_P(StartupSkin, SkinAndLabels)
{
    const SkinCase &c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The skins subfolder must exist before the default skin file can be copied or written into
    // it.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("skins")));
    const QString target = folder.filePath(QStringLiteral("skins/winaqua.skn"));
    // The shipped skin takes precedence; the bytes in `defaultSkin` are used only when it is not
    // copied.
    if (c.copyShippedSkin) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/winaqua.skn"),
                                target));
    } else if (!c.defaultSkin.isEmpty()) {
        // The QFile lives in this block, so it is closed before the window reads the file.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.defaultSkin);
    }

    FakeServices fakes;
    {
        // The Settings object is scoped so that it is gone before frmMain is built over the same
        // store.
        Settings stored(fakes.settings.store());
        if (c.disableSkin)
            stored.write(Catalogue::DisableSkin, *c.disableSkin);
        // An empty `storedSkin` writes no Skin setting at all. Otherwise the stored value is the
        // full path of a shipped skin file.
        if (*c.storedSkin != 0)
            stored.write(Catalogue::Skin, QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/") +
                                              QLatin1String(c.storedSkin));
    }
    Workspace workspace;
    // The window is given the temporary folder, where the default skin is expected at
    // skins/winaqua.skn.
    frmMain window(fakes.services(), workspace, folder.path());

    // A case expects a skin exactly when it names one.
    const bool skinned = !c.expectedSkinName.isEmpty();
    EXPECT_EQ(window.isSkinned(), skinned);
    EXPECT_EQ(findControl<Skin>(window, "Skin1")->skinName(), c.expectedSkinName);
    // The skin labels are shown only when skinned, and the plain labels only when not.
    EXPECT_EQ(findControl<SkinLabel>(window, "Label1")->isHidden(), !skinned);
    EXPECT_EQ(findControl<SkinLabel>(window, "SkinLabel2")->isHidden(), !skinned);
    EXPECT_EQ(findControl<QLabel>(window, "Label2")->isHidden(), skinned);
    EXPECT_EQ(findControl<QLabel>(window, "Label3")->isHidden(), skinned);
    // Even an unreadable skin file must start without any message.
    EXPECT_TRUE(fakes.messages.shown.empty()) << "start-up reports nothing";
}

// In these cases, DisableSkin of 1 or −1 turns skins off even when a stored skin exists. A stored
// Midnight skin wins when skins are enabled. A stored path to a missing file falls back to the
// default Win Aqua. With no default file, or one that cannot be read, the window is not skinned.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartupSkin,
    ::testing::Values(
        SkinCase{"DefaultSkin", {}, true, std::nullopt, "", QStringLiteral("Win Aqua")},
        SkinCase{"NoSkinFile", {}, false, std::nullopt, "", QString()},
        SkinCase{"UnreadableSkin", "this is not a skin\n[[[\n", false, std::nullopt, "", QString()},
        SkinCase{"SkinsTurnedOff", {}, true, 1, "midnight.skn", QString()},
        SkinCase{"AnyNonzeroTurnsThemOff", {}, true, -1, "", QString()},
        SkinCase{"StoredSkin", {}, true, 0, "midnight.skn", QStringLiteral("Midnight")},
        SkinCase{"StoredSkinGoneFallsBackToDefault",
                 {},
                 true,
                 0,
                 "gone.skn",
                 QStringLiteral("Win Aqua")}),
    [](const ::testing::TestParamInfo<SkinCase> &info) { return std::string(info.param.name); });

} // namespace
