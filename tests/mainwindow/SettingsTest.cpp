// The stored settings: the first run from an empty store, every value that
// SaveSettings writes carried to the next start, the reading rules that
// matter, start at login, a store that refuses writes, and the order of
// start-up and shut-down.
#include "settings/Settings.h"
#include "WatchedStore.h"
#include "WindowFixture.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/AutostartEntry.h"
#include "platform/DesktopEntry.h"
#include "skin/SkinLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <cmath>
#include <functional>

namespace
{

// Header of the program's settings key in the hive file; section() matches it without regard to
// case, so the case written here need not match the store's.
const QString kSection =
    QStringLiteral("[HKEY_CURRENT_USER\\Software\\Morvane Software\\Tidewell]");
// Header of the per-user run key that start-at-login writes to; the tests expect this section to
// be empty whenever gAutoStart is 0 at close.
const QString kRunSection =
    QStringLiteral("[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]");

// Each test gets its own temporary program folder and home, and the fakes from FakeServices, whose
// log, messages, clipboard and settings the tests read back after the window has acted.
class SettingsWindowTest : public ::testing::Test, protected FakeServices
{
  protected:
    // A failed ASSERT here stops the test before HOME is changed, so TearDown never restores a
    // HOME that was not saved.
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(home.isValid());
        // A home of the test's own, with a documents folder.
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        // Kept so TearDown can put the process's HOME back, since every later test and the
        // documents-folder default depend on it.
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // The window is destroyed before HOME is restored, so anything its destruction does still
        // runs under the test's home.
        window.reset();
        qputenv("HOME", savedHome);
    }

    // Replaces any window held before, destroying it, and passes the optional store on to
    // services(); the same workspace object goes to every window the test opens.
    frmMain &open(RegistryStore *store = nullptr)
    {
        window = std::make_unique<frmMain>(services(store), workspace, program.path());
        return *window;
    }
    // The program ends: the next window starts with nothing held but the store.
    void closeWindow()
    {
        // close() runs the save; the reset and a fresh Workspace then drop everything held in
        // memory, so the next open() can learn only what the store kept.
        window->close();
        window.reset();
        workspace = Workspace();
    }

    // The lines of one section of the hive file, as a person reads them.
    QStringList section(const QString &header) const
    {
        // A missing hive file yields an empty list, so checks that a section is empty also pass
        // when nothing was ever written.
        QFile file(settings.folder() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QStringList found;
        // Every header line sets or clears the flag, so the section ends at the next header; empty
        // lines are skipped.
        bool inside = false;
        for (const QString &line : lines) {
            // Key names compare case-blind and keep the case they were made in.
            if (line.startsWith(u'['))
                inside = line.compare(header, Qt::CaseInsensitive) == 0;
            else if (inside && !line.isEmpty())
                found << line;
        }
        // Lines come back in file order, and the tests compare whole lists, so the order in which
        // values are written matters.
        return found;
    }

    // Twips per pixel: 1440 twips an inch over the logical dots per inch, so 15 at 96 dpi and 12
    // at 120.
    double tx() const { return 1440.0 / window->logicalDpiX(); }
    double ty() const { return 1440.0 / window->logicalDpiY(); }

    QTemporaryDir program;
    QTemporaryDir home;
    QByteArray savedHome;
    // Tests change its g-values after open() and expect the window to see them at close, so the
    // window works on this object rather than on a snapshot.
    Workspace workspace;
    std::unique_ptr<frmMain> window;
};

// With nothing stored the window takes the designed 6375 by 5550 twips; the top is (11520 - 5550)
// / 2 = 2985 exactly, and the left 4492.5 rounds to the even 4492.
TEST(WindowPlacement, CentredByTheDesignedSizeAHalfToEven)
{
    // 1024 by 768 pixels at 15 twips each; (15360 - 6375) / 2 = 4492.5.
    const TwipsRect screen{0, 0, 15360, 11520};
    // An empty set of stored values: neither place nor size is known.
    const TwipsRect first = StartupPlacement({}, screen);
    EXPECT_EQ(first.left, 4492);
    EXPECT_EQ(first.top, 2985);
    EXPECT_EQ(first.width, 6375);
    EXPECT_EQ(first.height, 5550);
    // (15390 - 6375) / 2 = 4507.5 goes up to the even 4508; the screen's
    // origin counts; a stored size does not move the centre.
    const TwipsRect other =
        StartupPlacement({std::nullopt, 30, 9000, std::nullopt}, TwipsRect{15360, 0, 15390, 11520});
    // The left adds the screen's own origin of 15360; the top of 30 and width of 9000 come from
    // the stored values, while the height, not stored, stays at the designed 5550.
    EXPECT_EQ(other.left, 15360 + 4508);
    EXPECT_EQ(other.top, 30);
    EXPECT_EQ(other.width, 9000);
    EXPECT_EQ(other.height, 5550);
    // Half values go to the even neighbour, 2.5 to 2 and 3.5 to 4; -0.4 rounds to zero.
    EXPECT_EQ(WholeTwips(2.5), 2);
    EXPECT_EQ(WholeTwips(3.5), 4);
    EXPECT_EQ(WholeTwips(-0.4), 0);
}

// The name becomes the suffix of the generated test name; stored and expected are whole-twip
// rectangles.
struct OnScreens {
    const char *name;
    TwipsRect stored;
    TwipsRect expected;
};

class KeptOnScreens : public testing::TestWithParam<OnScreens>
{
};

// Two screens side by side, 1024 by 768 pixels each at 15 twips, the left one primary.
TEST_P(KeptOnScreens, WithinReachAndOtherwiseUnchanged)
{
    // The primary is passed both in the list and on its own, as the screen the placement falls
    // back to.
    const TwipsRect primary{0, 0, 15360, 11520};
    const std::vector<TwipsRect> screens = {primary, {15360, 0, 15360, 11520}};
    // Each case checks all four edges of the result against the expected rectangle, so a case that
    // should pass through unchanged also proves nothing was clamped.
    const TwipsRect kept = KeepOnScreens(GetParam().stored, screens, primary);
    const TwipsRect &e = GetParam().expected;
    EXPECT_EQ(kept.left, e.left);
    EXPECT_EQ(kept.top, e.top);
    EXPECT_EQ(kept.width, e.width);
    EXPECT_EQ(kept.height, e.height);
}

// Sizes larger than reach are clamped to the combined 30720-twip width or to the 11520-twip
// height; FarRight lands at 8985, whose right edge 8985 + 6375 meets the primary's 15360;
// BelowEveryScreen moves up to 11520 - 5550 = 5970; the last case does both.
INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, KeptOnScreens,
    testing::Values(
        OnScreens{"Ordinary", {4492, 2985, 6375, 5550}, {4492, 2985, 6375, 5550}},
        OnScreens{"OnTheSecondScreen", {20000, 300, 9000, 6000}, {20000, 300, 9000, 6000}},
        OnScreens{"AcrossBothScreens", {12000, 300, 9000, 6000}, {12000, 300, 9000, 6000}},
        // Partly off the right edge, the title bar still within reach.
        OnScreens{"HangingOffTheEdge", {29000, 9000, 6375, 5550}, {29000, 9000, 6375, 5550}},
        OnScreens{"AbsurdWidth", {4492, 2985, 2147483647, 5550}, {4492, 2985, 30720, 5550}},
        OnScreens{"AbsurdHeight", {4492, 2985, 6375, 268435456}, {4492, 2985, 6375, 11520}},
        OnScreens{"FarRight", {2147483000, 2985, 6375, 5550}, {8985, 2985, 6375, 5550}},
        OnScreens{"BelowEveryScreen", {4492, 11400, 6375, 5550}, {4492, 5970, 6375, 5550}},
        OnScreens{"FarAwayAndHuge",
                  {2147483000, 2147483000, 2147483647, 2147483647},
                  {0, 0, 30720, 11520}}),
    [](const auto &info) { return std::string(info.param.name); });

// The workspace flags are set to 1 first so the test shows that reading an empty store sets them
// back to 0 rather than leaving what was there.
TEST_F(SettingsWindowTest, FirstRunFromAnEmptyStore)
{
    workspace.gAutoCopy = 1;
    workspace.gCaseSensitive = 1;
    workspace.gAutoLoad = 1;
    frmMain &w = open();

    // 6375 by 5550 twips, frame included, centred on the screen by that size.
    const QRect screen = w.screen()->geometry();
    // The expected centre is worked out in twips from the window's own screen and rounded with
    // nearbyint, which rounds halves to even in the default rounding mode, as WholeTwips does.
    const double left = std::nearbyint((screen.width() * tx() - 6375) / 2);
    const double top = std::nearbyint((screen.height() * ty() - 5550) / 2);
    const QRect outer = w.frameGeometry();
    // Positions may be off by half a pixel and sizes by a whole one, because each edge is rounded
    // to pixels separately.
    EXPECT_NEAR(outer.x() * tx(), left, tx() / 2);
    EXPECT_NEAR(outer.y() * ty(), top, ty() / 2);
    EXPECT_NEAR(outer.width() * tx(), 6375, tx());
    EXPECT_NEAR(outer.height() * ty(), 5550, ty());

    // The user's documents folder: the program's folder is no place for files.
    EXPECT_EQ(workspace.gOpenFolder, home.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(workspace.gSaveFolder, home.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(workspace.gAutoCopy, 0);
    EXPECT_EQ(workspace.gCaseSensitive, 0);
    EXPECT_EQ(workspace.gAutoLoad, 0);
    EXPECT_EQ(workspace.gAutoStart, 0);
    // The program folder is a new empty temporary folder, so no skin can be found.
    EXPECT_FALSE(w.isSkinned()) << "no skin file in the program folder";
    EXPECT_FALSE(findControl<QAction>(w, "mnuOnTop")->isChecked());
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtContent")->font().family(),
              QStringLiteral("Courier New"));
    // The designed size is fractional, 8.25 points, so it is compared as a double.
    EXPECT_DOUBLE_EQ(findControl<DocumentEdit>(w, "txtContent")->font().pointSizeF(), 8.25);

    // The wrapped view is the default: txtWrapped is the active box and shown, txtContent hidden.
    EXPECT_TRUE(findControl<QAction>(w, "mnuWrap")->isChecked());
    EXPECT_EQ(w.activeTextBox(), findControl<DocumentEdit>(w, "txtWrapped"));
    EXPECT_FALSE(findControl<DocumentEdit>(w, "txtWrapped")->isHidden());
    EXPECT_TRUE(findControl<DocumentEdit>(w, "txtContent")->isHidden());

    // Remove is on with the marker ">" and its box and label enabled; replace is off, so both
    // replace boxes and their label are disabled and empty.
    EXPECT_TRUE(findControl<QCheckBox>(w, "chkRemove")->isChecked());
    EXPECT_EQ(findControl<QLineEdit>(w, "txtChar")->text(), QStringLiteral(">"));
    EXPECT_TRUE(findControl<QLineEdit>(w, "txtChar")->isEnabled());
    EXPECT_TRUE(findControl<SkinLabel>(w, "Label1")->labelEnabled());
    EXPECT_FALSE(findControl<QCheckBox>(w, "chkReplace")->isChecked());
    EXPECT_TRUE(findControl<QLineEdit>(w, "txtR1")->text().isEmpty());
    EXPECT_TRUE(findControl<QLineEdit>(w, "txtR2")->text().isEmpty());
    EXPECT_FALSE(findControl<QLineEdit>(w, "txtR1")->isEnabled());
    EXPECT_FALSE(findControl<QLineEdit>(w, "txtR2")->isEnabled());
    EXPECT_FALSE(findControl<SkinLabel>(w, "SkinLabel2")->labelEnabled());
    EXPECT_TRUE(findControl<QAction>(w, "mnuRemoveDoubleSpaces")->isChecked());
    EXPECT_TRUE(findControl<QAction>(w, "mnuReflow")->isChecked());
    EXPECT_FALSE(findControl<QAction>(w, "mnuQuoteMarkersOnly")->isChecked());
    EXPECT_FALSE(findControl<QAction>(w, "mnuKeepBlankLines")->isChecked());
    EXPECT_FALSE(findControl<QAction>(w, "mnuKeepShortLines")->isChecked());

    // Nothing but the hook: no topmost, no clipboard, no message.
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("hooked")});
    // The hook is the only logged step, and open() never shows the window; tests call show()
    // themselves where they need it.
    EXPECT_TRUE(w.isHooked());
    EXPECT_FALSE(w.isVisible());
}

// Everything that SaveSettings writes, set in the window.
struct Remembered {
    const char *name;
    bool onTop;
    QString fontName;
    int fontSize;
    int autoCopy;
    int caseSensitive;
    bool viewWrapped;
    int autoLoad;
    bool remove;
    QString removeText;
    QString openFolder;
    QString saveFolder;
    bool replace;
    QString replaceText;
    QString withText;
    bool doubleSpaces;
    bool reflow;
    bool quoteMarkersOnly;
    bool keepBlankLines;
    bool keepShortLines;
    QRect outer;      // pixels at 96 dpi
    QStringList hive; // the settings key as the hive file shows it
};

// Only the name is printed, so a failing case is named in the output instead of dumping every
// field.
void PrintTo(const Remembered &c, std::ostream *out)
{
    *out << c.name;
}

// Adds to the window fixture a way to set every remembered value at once.
class RememberedSettings : public SettingsWindowTest,
                           public ::testing::WithParamInterface<Remembered>
{
  protected:
    // Values with a control or mark go through the window; the rest are set straight in the
    // workspace, which the window saves from.
    void set(frmMain &w, const Remembered &r)
    {
        w.setChecked(MainMarks::Mark::StayOnTop, r.onTop);
        // Starting from the box's current font keeps its other attributes, so only family and size
        // change; setDocumentFont must apply to both boxes, as the reopened window is checked for
        // each.
        QFont font = findControl<DocumentEdit>(w, "txtContent")->font();
        font.setFamily(r.fontName);
        font.setPointSize(r.fontSize);
        w.setDocumentFont(font);
        workspace.gAutoCopy = r.autoCopy;
        workspace.gCaseSensitive = r.caseSensitive;
        w.setChecked(MainMarks::Mark::ViewWrapped, r.viewWrapped);
        workspace.gAutoLoad = r.autoLoad;
        findControl<QCheckBox>(w, "chkRemove")->setChecked(r.remove);
        findControl<QLineEdit>(w, "txtChar")->setText(r.removeText);
        workspace.gOpenFolder = r.openFolder;
        workspace.gSaveFolder = r.saveFolder;
        findControl<QCheckBox>(w, "chkReplace")->setChecked(r.replace);
        findControl<QLineEdit>(w, "txtR1")->setText(r.replaceText);
        findControl<QLineEdit>(w, "txtR2")->setText(r.withText);
        w.setChecked(MainMarks::Mark::RemoveDoubleSpaces, r.doubleSpaces);
        w.setChecked(MainMarks::Mark::ReflowText, r.reflow);
        w.setChecked(MainMarks::Mark::QuoteMarkersOnly, r.quoteMarkersOnly);
        w.setChecked(MainMarks::Mark::KeepBlankLines, r.keepBlankLines);
        w.setChecked(MainMarks::Mark::KeepShortLines, r.keepShortLines);
        w.setGeometry(r.outer);
    }
};

// Sets every value, closes, checks the hive text, then opens a fresh window on the same store and
// checks that each value came back.
TEST_P(RememberedSettings, StoredAtCloseAndBackAtTheNextStart)
{
    const Remembered &r = GetParam();
    // The expected dword values were worked out at 15 twips a pixel, which holds only at 96 dpi.
    ASSERT_EQ(open().logicalDpiX(), 96) << "the expected twips assume 96 dpi";
    set(*window, r);
    closeWindow();
    // The whole section is compared, so an extra, missing or reordered value fails the case.
    EXPECT_EQ(section(kSection), r.hive);
    // gAutoStart stays 0 in both cases, so nothing may appear under the run key.
    EXPECT_TRUE(section(kRunSection).isEmpty());
    EXPECT_TRUE(messages.shown.empty());

    // Set before the second start, so a case with autoLoad on shows the clipboard text loaded into
    // the active box and one with it off shows the box empty.
    clipboard.content = QStringLiteral("clipboard text");
    frmMain &w = open();
    EXPECT_EQ(findControl<QAction>(w, "mnuOnTop")->isChecked(), r.onTop);
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtContent")->font().family(), r.fontName);
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtWrapped")->font().family(), r.fontName);
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtContent")->font().pointSize(), r.fontSize);
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtWrapped")->font().pointSize(), r.fontSize);
    EXPECT_EQ(workspace.gAutoCopy, r.autoCopy);
    EXPECT_EQ(workspace.gCaseSensitive, r.caseSensitive);
    EXPECT_EQ(findControl<QAction>(w, "mnuWrap")->isChecked(), r.viewWrapped);
    // txtWrapped is hidden exactly when the wrapped view is off.
    EXPECT_EQ(findControl<DocumentEdit>(w, "txtWrapped")->isHidden(), !r.viewWrapped);
    EXPECT_EQ(workspace.gAutoLoad, r.autoLoad);
    EXPECT_EQ(DocumentBox::text(w.activeTextBox()),
              r.autoLoad ? QStringLiteral("clipboard text") : QString());
    EXPECT_EQ(findControl<QCheckBox>(w, "chkRemove")->isChecked(), r.remove);
    // Each text box's enabled state follows its check box, restored together with it.
    EXPECT_EQ(findControl<QLineEdit>(w, "txtChar")->isEnabled(), r.remove);
    EXPECT_EQ(findControl<QLineEdit>(w, "txtChar")->text(), r.removeText);
    EXPECT_EQ(workspace.gOpenFolder, r.openFolder);
    EXPECT_EQ(workspace.gSaveFolder, r.saveFolder);
    EXPECT_EQ(findControl<QCheckBox>(w, "chkReplace")->isChecked(), r.replace);
    EXPECT_EQ(findControl<QLineEdit>(w, "txtR1")->isEnabled(), r.replace);
    EXPECT_EQ(findControl<QLineEdit>(w, "txtR2")->isEnabled(), r.replace);
    EXPECT_EQ(findControl<SkinLabel>(w, "SkinLabel2")->labelEnabled(), r.replace);
    EXPECT_EQ(findControl<QLineEdit>(w, "txtR1")->text(), r.replaceText);
    EXPECT_EQ(findControl<QLineEdit>(w, "txtR2")->text(), r.withText);
    EXPECT_EQ(findControl<QAction>(w, "mnuRemoveDoubleSpaces")->isChecked(), r.doubleSpaces);
    EXPECT_EQ(findControl<QAction>(w, "mnuReflow")->isChecked(), r.reflow);
    EXPECT_EQ(findControl<QAction>(w, "mnuQuoteMarkersOnly")->isChecked(), r.quoteMarkersOnly);
    EXPECT_EQ(findControl<QAction>(w, "mnuKeepBlankLines")->isChecked(), r.keepBlankLines);
    EXPECT_EQ(findControl<QAction>(w, "mnuKeepShortLines")->isChecked(), r.keepShortLines);
    // The frame rectangle comes back to the pixel, after the round trip through twips.
    EXPECT_EQ(w.frameGeometry(), r.outer);
}

// The first case turns over every default; R1 to R4 carry remove, replace, double spaces and
// reflow, and an empty replacement text in the second case writes no WithCharacter line while a
// quote in a folder is escaped with a backslash.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, RememberedSettings,
    ::testing::Values(
        Remembered{
            "EverythingTurnedOver",
            true,
            QStringLiteral("DejaVu Sans"),
            12,
            1,
            1,
            false,
            1,
            false,
            QStringLiteral("|"),
            QStringLiteral("/tmp/open here"),
            QStringLiteral("/tmp/save"),
            true,
            QStringLiteral("CRLFCRLF"),
            QStringLiteral("CRLF"),
            false,
            false,
            true,
            true,
            true,
            QRect(50, 40, 500, 400),
            {QStringLiteral("\"OnTop\"=\"Yes\""), QStringLiteral("\"FontName\"=\"DejaVu Sans\""),
             QStringLiteral("\"FontSize\"=dword:0000000c"), QStringLiteral("\"AutoCopy\"=\"Yes\""),
             QStringLiteral("\"CaseSensitive\"=\"Yes\""), QStringLiteral("\"ViewWrapped\"=\"No\""),
             QStringLiteral("\"AutoLoad\"=\"Yes\""), QStringLiteral("\"AutoStart\"=\"No\""),
             QStringLiteral("\"R1\"=\"No\""), QStringLiteral("\"RemoveCharacter\"=\"|\""),
             QStringLiteral("\"OpenFolder\"=\"/tmp/open here\""),
             QStringLiteral("\"SaveFolder\"=\"/tmp/save\""),
             QStringLiteral("\"ReplaceCharacter\"=\"CRLFCRLF\""),
             QStringLiteral("\"WithCharacter\"=\"CRLF\""), QStringLiteral("\"R2\"=\"Yes\""),
             QStringLiteral("\"R3\"=\"No\""), QStringLiteral("\"R4\"=\"No\""),
             QStringLiteral("\"QuoteMarkersOnly\"=\"Yes\""),
             QStringLiteral("\"KeepBlankLines\"=\"Yes\""),
             QStringLiteral("\"KeepShortLines\"=\"Yes\""),
             // 50, 40, 500 and 400 pixels of 15 twips
             QStringLiteral("\"Left\"=dword:000002ee"), QStringLiteral("\"Top\"=dword:00000258"),
             QStringLiteral("\"Width\"=dword:00001d4c"),
             QStringLiteral("\"Height\"=dword:00001770")}},
        Remembered{"MixedElsewhere",
                   false,
                   QStringLiteral("Courier New"),
                   18,
                   1,
                   0,
                   true,
                   0,
                   true,
                   QStringLiteral(" > "),
                   QStringLiteral("/home/user/mail"),
                   QStringLiteral("/home/user/clean \"copies\""),
                   false,
                   QStringLiteral("a"),
                   QString(),
                   true,
                   false,
                   false,
                   true,
                   false,
                   QRect(1, 2, 450, 300),
                   {QStringLiteral("\"OnTop\"=\"No\""),
                    QStringLiteral("\"FontName\"=\"Courier New\""),
                    QStringLiteral("\"FontSize\"=dword:00000012"),
                    QStringLiteral("\"AutoCopy\"=\"Yes\""),
                    QStringLiteral("\"CaseSensitive\"=\"No\""),
                    QStringLiteral("\"ViewWrapped\"=\"Yes\""),
                    QStringLiteral("\"AutoLoad\"=\"No\""),
                    QStringLiteral("\"AutoStart\"=\"No\""),
                    QStringLiteral("\"R1\"=\"Yes\""),
                    QStringLiteral("\"RemoveCharacter\"=\" > \""),
                    QStringLiteral("\"OpenFolder\"=\"/home/user/mail\""),
                    QStringLiteral("\"SaveFolder\"=\"/home/user/clean \\\"copies\\\"\""),
                    QStringLiteral("\"ReplaceCharacter\"=\"a\""),
                    QStringLiteral("\"R2\"=\"No\""),
                    QStringLiteral("\"R3\"=\"Yes\""),
                    QStringLiteral("\"R4\"=\"No\""),
                    QStringLiteral("\"QuoteMarkersOnly\"=\"No\""),
                    QStringLiteral("\"KeepBlankLines\"=\"Yes\""),
                    QStringLiteral("\"KeepShortLines\"=\"No\""),
                    QStringLiteral("\"Left\"=dword:0000000f"),
                    QStringLiteral("\"Top\"=dword:0000001e"),
                    QStringLiteral("\"Width\"=dword:00001a5e"),
                    QStringLiteral("\"Height\"=dword:00001194")}}),
    [](const ::testing::TestParamInfo<Remembered> &info) { return std::string(info.param.name); });

// A value written by another tool, and what the next start makes of it.
struct StoredCase {
    // store writes raw values before the window opens; check inspects the window and the event log
    // it produced.
    const char *name;
    std::function<void(Settings &)> store;
    std::function<void(frmMain &, const EventLog &)> check;
};

// Only the name is printed, since the two functions cannot be shown.
void PrintTo(const StoredCase &c, std::ostream *out)
{
    *out << c.name;
}

class StoredValues : public SettingsWindowTest, public ::testing::WithParamInterface<StoredCase>
{
};

// Every case must start without showing any message, however odd the stored value.
TEST_P(StoredValues, ReadAtStartUp)
{
    {
        // The inner scope ends this Settings object before open(), so the window reads the store
        // only after the writer is gone.
        Settings stored(settings.store());
        GetParam().store(stored);
    }
    frmMain &w = open();
    GetParam().check(w, log);
    EXPECT_TRUE(messages.shown.empty());
}

// Writes the size as a whole number, the form SaveSettings uses for FontSize.
void storeFontSize(Settings &s, std::int32_t points)
{
    s.write(Catalogue::FontSize, points);
}

// Both boxes are checked because the stored font must reach each of them.
void expectFontSize(frmMain &w, double points)
{
    EXPECT_DOUBLE_EQ(findControl<DocumentEdit>(w, "txtContent")->font().pointSizeF(), points);
    EXPECT_DOUBLE_EQ(findControl<DocumentEdit>(w, "txtWrapped")->font().pointSizeF(), points);
}

// Any text, also under a Yes/No name, as another tool may write it.
template <StoredForm Form> void storeText(Settings &s, Setting<Form> setting, const char *text)
{
    // Going through TextSetting with the same index writes plain text under any name, so a value
    // normally stored as Yes or No can hold any text.
    s.write(TextSetting{setting.index}, QString::fromUtf8(text));
}

// Sizes 8 and 18 are taken while 7 and 20 fall back to the designed 8.25; on/off texts are read
// without regard to case, and True does not count as Yes.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StoredValues,
    ::testing::Values(
        StoredCase{"FontSize7Ignored", [](Settings &s) { storeFontSize(s, 7); },
                   [](frmMain &w, const EventLog &) { expectFontSize(w, 8.25); }},
        StoredCase{"FontSize8", [](Settings &s) { storeFontSize(s, 8); },
                   [](frmMain &w, const EventLog &) { expectFontSize(w, 8); }},
        StoredCase{"FontSize18", [](Settings &s) { storeFontSize(s, 18); },
                   [](frmMain &w, const EventLog &) { expectFontSize(w, 18); }},
        StoredCase{"FontSize20Ignored", [](Settings &s) { storeFontSize(s, 20); },
                   [](frmMain &w, const EventLog &) { expectFontSize(w, 8.25); }},
        StoredCase{"EmptyFontNameKeepsTheDesignedFont",
                   [](Settings &s) { storeText(s, Catalogue::FontName, ""); },
                   [](frmMain &w, const EventLog &) {
                       // An empty stored name leaves the designed font family in place instead of
                       // an empty family.
                       EXPECT_EQ(findControl<DocumentEdit>(w, "txtContent")->font().family(),
                                 QStringLiteral("Courier New"));
                   }},
        StoredCase{
            "OnTopLowerCaseYesIsOn", [](Settings &s) { storeText(s, Catalogue::OnTop, "yes"); },
            [](frmMain &w, const EventLog &log) {
                EXPECT_TRUE(findControl<QAction>(w, "mnuOnTop")->isChecked());
                // A stored on-top value makes the window topmost before it hooks.
                EXPECT_EQ(log.entries,
                          (QStringList{QStringLiteral("topmost on"), QStringLiteral("hooked")}));
            }},
        StoredCase{"OnTopTrueIsOff", [](Settings &s) { storeText(s, Catalogue::OnTop, "True"); },
                   [](frmMain &w, const EventLog &log) {
                       EXPECT_FALSE(findControl<QAction>(w, "mnuOnTop")->isChecked());
                       EXPECT_FALSE(log.entries.contains(QStringLiteral("topmost on")));
                   }},
        StoredCase{"RemoveCharacterOfSpacesIsTheMarker",
                   [](Settings &s) { storeText(s, Catalogue::RemoveCharacter, "   "); },
                   [](frmMain &w, const EventLog &) {
                       // A marker made only of spaces falls back to ">", while the next case shows
                       // that spaces around a visible marker are kept.
                       EXPECT_EQ(findControl<QLineEdit>(w, "txtChar")->text(), QStringLiteral(">"));
                   }},
        StoredCase{"RemoveCharacterKeepsItsSpaces",
                   [](Settings &s) { storeText(s, Catalogue::RemoveCharacter, " > "); },
                   [](frmMain &w, const EventLog &) {
                       EXPECT_EQ(findControl<QLineEdit>(w, "txtChar")->text(),
                                 QStringLiteral(" > "));
                   }},
        StoredCase{"ReplaceOnEnablesItsBoxesAndLabel",
                   [](Settings &s) {
                       // Replace on and remove off each bring their boxes and labels with them,
                       // enabled or disabled.
                       storeText(s, Catalogue::R2, "YES");
                       storeText(s, Catalogue::R1, "No");
                   },
                   [](frmMain &w, const EventLog &) {
                       EXPECT_TRUE(findControl<QCheckBox>(w, "chkReplace")->isChecked());
                       EXPECT_TRUE(findControl<QLineEdit>(w, "txtR1")->isEnabled());
                       EXPECT_TRUE(findControl<QLineEdit>(w, "txtR2")->isEnabled());
                       EXPECT_TRUE(findControl<SkinLabel>(w, "SkinLabel2")->labelEnabled());
                       EXPECT_FALSE(findControl<QCheckBox>(w, "chkRemove")->isChecked());
                       EXPECT_FALSE(findControl<QLineEdit>(w, "txtChar")->isEnabled());
                       EXPECT_FALSE(findControl<SkinLabel>(w, "Label1")->labelEnabled());
                   }},
        StoredCase{"EmptyTextsReadAsOnWhereTheyShould",
                   [](Settings &s) {
                       // An empty text under these four names reads as on, the same as their
                       // defaults on a first run.
                       for (const YesNoSetting setting :
                            {Catalogue::ViewWrapped, Catalogue::R1, Catalogue::R3, Catalogue::R4})
                           storeText(s, setting, "");
                   },
                   [](frmMain &w, const EventLog &) {
                       EXPECT_TRUE(findControl<QAction>(w, "mnuWrap")->isChecked());
                       EXPECT_TRUE(findControl<QCheckBox>(w, "chkRemove")->isChecked());
                       EXPECT_TRUE(findControl<QAction>(w, "mnuRemoveDoubleSpaces")->isChecked());
                       EXPECT_TRUE(findControl<QAction>(w, "mnuReflow")->isChecked());
                   }},
        StoredCase{"MailOptionsOnOnlyForYes",
                   [](Settings &s) {
                       // These three mail options are on only for a Yes in any case; empty and
                       // True both read as off, unlike the four names above.
                       storeText(s, Catalogue::QuoteMarkersOnly, "yes");
                       storeText(s, Catalogue::KeepBlankLines, "");
                       storeText(s, Catalogue::KeepShortLines, "True");
                   },
                   [](frmMain &w, const EventLog &) {
                       EXPECT_TRUE(findControl<QAction>(w, "mnuQuoteMarkersOnly")->isChecked());
                       EXPECT_FALSE(findControl<QAction>(w, "mnuKeepBlankLines")->isChecked());
                       EXPECT_FALSE(findControl<QAction>(w, "mnuKeepShortLines")->isChecked());
                   }},
        StoredCase{"AbsurdSizesAndPlacesOpenOnTheScreen",
                   [](Settings &s) {
                       // Values near the top of the integer range must not push the window
                       // anywhere but fully onto the primary screen.
                       s.write(Catalogue::Left, 0x7ffffff0);
                       s.write(Catalogue::Top, 0x7ffffff0);
                       s.write(Catalogue::Width, 0x7fffffff);
                       s.write(Catalogue::Height, 0x10000000);
                   },
                   [](frmMain &w, const EventLog &) {
                       const QRect screen = QGuiApplication::primaryScreen()->geometry();
                       const QRect outer = w.frameGeometry();
                       EXPECT_TRUE(screen.contains(outer))
                           << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                           << outer.height();
                   }},
        StoredCase{"ClosedAtTheScreenEdgeReopensCentred",
                   [](Settings &s) {
                       // A top above the screen is not within reach, so the window is centred
                       // again by the designed size while keeping the stored width and height.
                       s.write(Catalogue::Left, 0);
                       s.write(Catalogue::Top, -300);
                       s.write(Catalogue::Width, 9000);
                       s.write(Catalogue::Height, 6000);
                   },
                   [](frmMain &w, const EventLog &) {
                       const double t = 1440.0 / w.logicalDpiX();
                       const QRect screen = w.screen()->geometry();
                       const QRect outer = w.frameGeometry();
                       // Centred by the designed size, sized as stored.
                       EXPECT_NEAR(outer.x() * t, std::nearbyint((screen.width() * t - 6375) / 2),
                                   t / 2);
                       EXPECT_NEAR(outer.y() * t, std::nearbyint((screen.height() * t - 5550) / 2),
                                   t / 2);
                       EXPECT_NEAR(outer.width() * t, 9000, t);
                       EXPECT_NEAR(outer.height() * t, 6000, t);
                   }}),
    [](const ::testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

// Fractional sizes are stored as whole points with halves going to the even neighbour: 8.25 gives
// 8, 10.5 gives 10, 11.5 gives 12 and 9.75 gives 10.
TEST_F(SettingsWindowTest, FontSizeStoredInWholePointsHalfToEven)
{
    const std::pair<double, QString> sizes[] = {
        {8.25, QStringLiteral("\"FontSize\"=dword:00000008")},
        {10.5, QStringLiteral("\"FontSize\"=dword:0000000a")},
        {11.5, QStringLiteral("\"FontSize\"=dword:0000000c")},
        {9.75, QStringLiteral("\"FontSize\"=dword:0000000a")},
    };
    // Each size gets a window of its own, opened and closed, and only its FontSize line is
    // checked.
    for (const auto &[points, line] : sizes) {
        frmMain &w = open();
        QFont font = findControl<DocumentEdit>(w, "txtContent")->font();
        font.setPointSizeF(points);
        w.setDocumentFont(font);
        closeWindow();
        EXPECT_TRUE(section(kSection).contains(line)) << points;
    }
}

// The store starts with both replace texts, so their absence after the close proves the save
// removes old values instead of merely not writing new ones.
TEST_F(SettingsWindowTest, AnEmptySearchTextTakesBothReplaceTextsAway)
{
    {
        Settings stored(settings.store());
        stored.write(Catalogue::ReplaceCharacter, QStringLiteral("old"));
        stored.write(Catalogue::WithCharacter, QStringLiteral("new"));
    }
    frmMain &w = open();
    // With the search box empty, the text left in the replacement box is not stored either.
    findControl<QLineEdit>(w, "txtR1")->clear();
    findControl<QLineEdit>(w, "txtR2")->setText(QStringLiteral("kept in the box only"));
    closeWindow();
    const QStringList stored = section(kSection);
    EXPECT_FALSE(stored.join(u'\n').contains(QStringLiteral("ReplaceCharacter")));
    EXPECT_FALSE(stored.join(u'\n').contains(QStringLiteral("WithCharacter")));

    // Both boxes start empty, since nothing of the old texts is left in the store.
    frmMain &again = open();
    EXPECT_TRUE(findControl<QLineEdit>(again, "txtR1")->text().isEmpty());
    EXPECT_TRUE(findControl<QLineEdit>(again, "txtR2")->text().isEmpty());

    // A search text with an empty replacement keeps the search text only.
    findControl<QLineEdit>(again, "txtR1")->setText(QStringLiteral("find"));
    // A search text alone is stored, and an empty replacement still writes no WithCharacter line.
    closeWindow();
    EXPECT_TRUE(section(kSection).contains(QStringLiteral("\"ReplaceCharacter\"=\"find\"")));
    EXPECT_FALSE(section(kSection).join(u'\n').contains(QStringLiteral("WithCharacter")));
    EXPECT_TRUE(messages.shown.empty());
}

// Folders left empty at close are written as the Documents folder under the test's home, never as
// empty texts.
TEST_F(SettingsWindowTest, EmptyFoldersAreStoredAsTheDocumentsFolder)
{
    open();
    workspace.gOpenFolder.clear();
    workspace.gSaveFolder.clear();
    closeWindow();
    const QString documents = home.filePath(QStringLiteral("Documents"));
    EXPECT_TRUE(section(kSection).contains(QStringLiteral("\"OpenFolder\"=\"") + documents +
                                           QStringLiteral("\"")));
    EXPECT_TRUE(section(kSection).contains(QStringLiteral("\"SaveFolder\"=\"") + documents +
                                           QStringLiteral("\"")));
}

// The window is closed but kept, so the test can see that the save also puts the marker back into
// the box.
TEST_F(SettingsWindowTest, AnEmptyRemoveBoxIsStoredAsTheMarker)
{
    findControl<QLineEdit>(open(), "txtChar")->clear();
    window->close();
    EXPECT_EQ(findControl<QLineEdit>(*window, "txtChar")->text(), QStringLiteral(">"));
    EXPECT_TRUE(section(kSection).contains(QStringLiteral("\"RemoveCharacter\"=\">\"")));
}

TEST_F(SettingsWindowTest, StartAtLoginWritesAndRemovesTheRunValueAndTheAutostartEntry)
{
    // The run value and the autostart entry both name this test executable.
    const QString executable = QCoreApplication::applicationFilePath();
    const QString entry = settings.folder() + QStringLiteral("/autostart/tidewell.desktop");
    // Stops the test unless the entry lies under the fake settings folder, so the test never
    // touches a real autostart folder.
    ASSERT_EQ(AutostartEntry::path(), entry) << "the entry must go to the private folder";

    open();
    workspace.gAutoStart = 1;
    closeWindow();
    // The run value holds the executable path in quotes, escaped in the hive text.
    EXPECT_EQ(section(kRunSection), QStringList{QStringLiteral("\"tidewell\"=\"\\\"") + executable +
                                                QStringLiteral("\\\"\"")});
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The Exec line must be exactly what DesktopEntry::execArgument makes of the executable.
    EXPECT_TRUE(QString::fromUtf8(file.readAll())
                    .contains(QStringLiteral("\nExec=") + DesktopEntry::execArgument(executable) +
                              QStringLiteral("\n")));
    file.close();

    // Written again at every close while it is on.
    open();
    // The start-at-login flag is read back as on from the store at the next start.
    EXPECT_EQ(workspace.gAutoStart, 1);
    closeWindow();
    // Writing again at close replaces the run value rather than adding a second line.
    EXPECT_EQ(section(kRunSection).size(), 1);

    open();
    workspace.gAutoStart = 0;
    closeWindow();
    // Turning it off removes both the run value and the autostart entry file.
    EXPECT_TRUE(section(kRunSection).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(entry));

    // Off with nothing stored: nothing to delete, nothing reported.
    open();
    closeWindow();
    // With it off and nothing left to delete, closing shows no message.
    EXPECT_TRUE(messages.shown.empty());
}

// A file of the entry's name that this program did not write is left untouched, and the save
// reports it once as a critical error.
TEST_F(SettingsWindowTest, StartAtLoginBlockedByAnotherProgramsEntryIsReported)
{
    const QString entry = settings.folder() + QStringLiteral("/autostart/tidewell.desktop");
    ASSERT_EQ(AutostartEntry::path(), entry) << "the entry must go to the private folder";
    ASSERT_TRUE(QDir().mkpath(settings.folder() + QStringLiteral("/autostart")));
    const QByteArray theirs = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n";
    {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(theirs);
    }
    open();
    workspace.gAutoStart = 1;
    closeWindow();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Save Settings Error: Cannot write the "
                                                     "autostart entry '") +
                                          entry +
                                          QStringLiteral("': another program's file of that "
                                                         "name is in the way - 75"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The other program's bytes are compared in full to show the file was not rewritten.
    EXPECT_EQ(file.readAll(), theirs);
}

TEST_F(SettingsWindowTest, SaveStopsAtTheFirstFailureAndSaysSo)
{
    // This store refuses the value named ViewWrapped and passes everything else on to the real
    // store.
    WatchedStore refusing(settings.store());
    refusing.refusedValue = "ViewWrapped";
    frmMain &w = open(&refusing);
    w.setChecked(MainMarks::Mark::StayOnTop, true);
    workspace.gAutoCopy = 1;
    // Cleared after open() so only the close's entries are compared below.
    log.entries.clear();
    closeWindow();

    // A single critical message carries the refused value and the store's error.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Save Settings Error: Failed to set registry value Key: "
                             "'-2147483647',Section: 'Software\\Morvane Software\\Tidewell',Key: "
                             "'ViewWrapped' to value: 'Yes' (access is denied) - -2147194455"));
    // The values before the failure stay written; the ones after it are not.
    EXPECT_EQ(section(kSection), (QStringList{QStringLiteral("\"OnTop\"=\"Yes\""),
                                              QStringLiteral("\"FontName\"=\"Courier New\""),
                                              QStringLiteral("\"FontSize\"=dword:00000008"),
                                              QStringLiteral("\"AutoCopy\"=\"Yes\""),
                                              QStringLiteral("\"CaseSensitive\"=\"No\"")}));
    // Unhooking and leaving topmost both come before the failure message, so they run ahead of the
    // save.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("unhooked"), QStringLiteral("topmost off"),
                                        QStringLiteral("message: ") + messages.shown[0].text}));
}

// The stored on-top and auto-load values show that settings are applied first, the clipboard is
// read next, and the hook comes last.
TEST_F(SettingsWindowTest, StartUpLoadsSettingsThenTheClipboardThenHooks)
{
    {
        Settings stored(settings.store());
        stored.write(Catalogue::OnTop, true);
        stored.write(Catalogue::AutoLoad, true);
    }
    clipboard.content = QStringLiteral("first line\r\nsecond line");
    frmMain &w = open();
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("topmost on"), QStringLiteral("clipboard read"),
                           QStringLiteral("hooked")}));
    // open() leaves the window hidden even after all loading is done.
    EXPECT_FALSE(w.isVisible()) << "shown only after loading";
    // The clipboard text goes into the active box unchanged, carriage returns and line feeds
    // included.
    EXPECT_EQ(DocumentBox::text(w.activeTextBox()), QStringLiteral("first line\r\nsecond line"));
    log.entries.clear();
    // Loading the clipboard at start-up leaves nothing to revert to, which the window says in a
    // message.
    w.revert();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Nothing to revert to."));
}

TEST_F(SettingsWindowTest, AnUnreadableClipboardAtStartUpLeavesTheBoxEmpty)
{
    // The temporary Settings is destroyed at the end of this statement, before the window opens.
    Settings(settings.store()).write(Catalogue::AutoLoad, true);
    // An unreadable clipboard leaves the box empty and shows no message.
    clipboard.content = std::nullopt;
    frmMain &w = open();
    EXPECT_TRUE(DocumentBox::text(w.activeTextBox()).isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

// The three ways the program can end, each run as its own case below.
enum class Closing { Exit, CloseBox, ApplicationQuits };

// Turns each way into the suffix of its test name; the final return only covers a value outside
// the enum.
std::string closingName(Closing how)
{
    switch (how) {
    case Closing::Exit:
        return "Exit";
    case Closing::CloseBox:
        return "CloseBox";
    case Closing::ApplicationQuits:
        return "ApplicationQuits";
    }
    return "?";
}

class ShutDown : public SettingsWindowTest, public ::testing::WithParamInterface<Closing>
{
};

// Whichever way the window closes, it must unhook, leave topmost and save exactly once.
TEST_P(ShutDown, UnhookThenSaveOnce)
{
    frmMain &w = open();
    // Stay on top is turned on so leaving topmost at close shows up in the log.
    w.setChecked(MainMarks::Mark::StayOnTop, true);
    w.show();
    // Cleared after setting up, so only the close's own entries are compared.
    log.entries.clear();
    switch (GetParam()) {
    case Closing::Exit:
        findControl<QAction>(w, "mnuExit")->trigger();
        break;
    case Closing::CloseBox: {
        // A close event sent straight to the window, as the window system would send it, without
        // going through close().
        QCloseEvent fromTheWindowSystem;
        QCoreApplication::sendEvent(&w, &fromTheWindowSystem);
        break;
    }
    case Closing::ApplicationQuits:
        // The application's aboutToQuit signal is emitted directly, without actually quitting.
        ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                              Qt::DirectConnection));
        break;
    }
    // Closing again, or the application ending afterwards, saves nothing more.
    w.close();
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);

    // One unhook and one leaving of topmost, whichever way the window was closed.
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("unhooked"), QStringLiteral("topmost off")}));
    EXPECT_FALSE(w.isHooked());
    EXPECT_TRUE(section(kSection).contains(QStringLiteral("\"OnTop\"=\"Yes\"")));
    // 22 of the 24 values a save can write; the two replace texts are missing because both replace
    // boxes are empty.
    EXPECT_EQ(section(kSection).size(), 22) << "every value but the replace texts";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ShutDown,
                         ::testing::Values(Closing::Exit, Closing::CloseBox,
                                           Closing::ApplicationQuits),
                         [](const ::testing::TestParamInfo<Closing> &info) {
                             // Names each case after the way it closes, such as
                             // MainWindow/ShutDown.UnhookThenSaveOnce/CloseBox.
                             return closingName(info.param);
                         });

} // namespace
