// Skin: loading (errors, keeping the old skin) and applying (the colours the
// window's controls are drawn in, replacing one skin by another, what the
// window's own code set). Colours are checked in the drawn picture where the
// test skin's distinct colours make that possible.
#include "skin/Skin.h"
#include "TestSkin.h"
#include "platform/AppError.h"
#include "skin/SkinFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A window with the kinds of controls Tidewell's windows hold.
struct SampleWindow {
    // Every control below is created with a parent inside this widget, which deletes them; the raw
    // pointers need no cleanup.
    QWidget window;
    QPlainTextEdit *text;
    QPlainTextEdit *hiddenText;
    QGroupBox *frame;
    QCheckBox *check;
    QLineEdit *edit;
    QPushButton *button;

    SampleWindow()
    {
        window.resize(320, 200);
        text = new QPlainTextEdit(&window);
        text->setGeometry(10, 10, 200, 80);
        // Same place as `text` but hidden. A later test swaps the two to see whether a skin
        // reached a control that was hidden while it was applied.
        hiddenText = new QPlainTextEdit(QStringLiteral("wrapped"), &window);
        hiddenText->setGeometry(10, 10, 200, 80);
        hiddenText->hide();
        frame = new QGroupBox(&window);
        frame->setGeometry(10, 100, 200, 70);
        // The check box and line edit are children of the group box, so their positions are
        // relative to it.
        check = new QCheckBox(QStringLiteral("Remove"), frame);
        check->setGeometry(8, 8, 90, 20);
        edit = new QLineEdit(frame);
        edit->setGeometry(100, 8, 80, 22);
        button = new QPushButton(&window);
        button->setGeometry(220, 10, 90, 40);
    }

    // The tests read the colours that were actually drawn from this rendered picture.
    QImage picture() { return window.grab().toImage(); }
};

QColor pixel(const QImage &img, QPoint at)
{
    // QColor built from a QRgb is opaque, so it compares equal to the opaque colours the tests
    // expect.
    return QColor(img.pixel(at));
}

QColor pixelOf(QWidget *w, QPoint at)
{
    // Grabs only this control, so `at` is in its own coordinates.
    return QColor(w->grab().toImage().pixel(at));
}

class SkinTest : public testing::Test
{
  protected:
    QTemporaryDir dir;

    // Writes a skin from TestSkin; the overload below writes raw bytes for broken files.
    QString skinFile(const char *name, const TestSkin &skin)
    {
        return writeFile(dir.filePath(QString::fromUtf8(name)), skin.toText());
    }

    QString skinFile(const char *name, const QByteArray &bytes)
    {
        return writeFile(dir.filePath(QString::fromUtf8(name)), bytes);
    }
};

TEST_F(SkinTest, LoadErrorsCarryNumberSourceAndLine)
{
    QByteArray bad = TestSkin().toText();
    bad.replace("base = #102030", "base = #10203");
    const QString badFile = skinFile("bad.skn", bad);
    const QString missing = dir.filePath(QStringLiteral("missing.skn"));

    struct Case {
        QString path;
        // The AppError number expected for this kind of fault.
        int number;
        QString mustName;
    } cases[] = {
        {badFile, 380,
         QStringLiteral("Skin file \"%1\", line 6: bad colour \"#10203\" for base")
             .arg(QDir::toNativeSeparators(badFile))},
        {missing, 53,
         QStringLiteral("Skin file \"%1\": the file does not exist")
             .arg(QDir::toNativeSeparators(missing))},
        {dir.path(), 75, QStringLiteral("folder")},
    };
    // Each case uses a new Skin, so isLoaded() checks that a failed first load leaves nothing
    // loaded.
    for (const Case &c : cases) {
        Skin skin;
        try {
            skin.LoadSkin(c.path);
            // Reached only if LoadSkin returned without throwing.
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, c.number) << e.description;
            EXPECT_EQ(e.source, "tidewell.Skin");
            // Paths in the message use native separators. The folder case checks only for the word
            // "folder".
            EXPECT_TRUE(QString::fromStdString(e.description).contains(c.mustName))
                << e.description;
        }
        EXPECT_FALSE(skin.isLoaded());
    }
}

TEST_F(SkinTest, FailedLoadKeepsTheSkinLoadedBefore)
{
    TestSkin first;
    first.name = QStringLiteral("First");
    first.window = QStringLiteral("#336699");
    Skin skin;
    skin.LoadSkin(skinFile("first.skn", first));

    // The first file lacks [colors] and the second does not exist; neither may replace the skin
    // loaded before them.
    EXPECT_THROW(skin.LoadSkin(skinFile("bad.skn", "[skin]\nname = Broken\n")), AppError);
    EXPECT_THROW(skin.LoadSkin(dir.filePath(QStringLiteral("gone.skn"))), AppError);

    EXPECT_TRUE(skin.isLoaded());
    EXPECT_EQ(skin.skinName(), QStringLiteral("First"));
    SampleWindow w;
    skin.ApplySkin(&w.window);
    // (300, 190) lies outside every control, so it shows the bare window background.
    EXPECT_EQ(pixel(w.picture(), {300, 190}), QColor(0x33, 0x66, 0x99));
}

TEST_F(SkinTest, WithoutLoadedSkinApplyChangesNothing)
{
    SampleWindow w;
    w.window.setStyleSheet(QStringLiteral("QPushButton { min-width: 10px; }"));
    const QImage before = w.picture();
    const QPalette palette = w.window.palette();

    Skin skin;
    skin.ApplySkin(&w.window);
    // Must do nothing for a null window either.
    skin.ApplySkin(nullptr);

    EXPECT_EQ(w.window.styleSheet(), QStringLiteral("QPushButton { min-width: 10px; }"));
    EXPECT_EQ(w.window.palette(), palette);
    EXPECT_EQ(w.picture(), before);
}

TEST_F(SkinTest, WindowAndControlsTakeTheSkinColours)
{
    const TestSkin t; // window black, base #102030, button #405060, frame green
    Skin skin;
    skin.LoadSkin(skinFile("test.skn", t));
    SampleWindow w;
    skin.ApplySkin(&w.window);
    const QImage img = w.picture();

    // Points are picked by the SampleWindow layout. (150, 70) is inside the text box, (300, 45)
    // inside the button near its bottom, (220, 30) on the button's left edge, and (10, 150) on the
    // group box's left edge.
    EXPECT_EQ(pixel(img, {300, 190}), QColor(0, 0, 0)) << "window background";
    EXPECT_EQ(pixel(img, {150, 70}), QColor(0x10, 0x20, 0x30)) << "text box base";
    EXPECT_EQ(pixel(img, {300, 45}), QColor(0x40, 0x50, 0x60)) << "button face";
    EXPECT_EQ(pixel(img, {220, 30}), QColor(0, 0xff, 0)) << "button border in the frame colour";
    EXPECT_EQ(pixel(img, {10, 150}), QColor(0, 0xff, 0)) << "frame border";
    // A point near the right end of the empty line edit, inside its frame.
    EXPECT_EQ(pixelOf(w.edit, {w.edit->width() - 4, w.edit->height() / 2}),
              QColor(0x10, 0x20, 0x30))
        << "line edit base";

    // What the check box and the text box draw their text with.
    EXPECT_EQ(w.check->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0xff));
    // The check box does not draw a base, but the skin still sets every role of its palette.
    EXPECT_EQ(w.check->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(w.text->palette().color(QPalette::Text), QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(w.text->palette().color(QPalette::Highlight), QColor(0, 0, 0xff));
    // Greyed text uses the skin's disabled colour (pure red in the test skin).
    EXPECT_EQ(w.check->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(0xff, 0, 0));
}

TEST_F(SkinTest, SecondApplyLeavesNothingOfTheFirst)
{
    TestSkin a;
    a.window = QStringLiteral("#ffff00");
    a.base = QStringLiteral("#ff00ff");
    a.button = QStringLiteral("#00ffff");
    // Every style switch of A differs from TestSkin's defaults, so anything A leaves behind would
    // change the picture.
    a.cornerRadius = 10;
    a.gradient = true;
    a.borderWidth = 4;
    TestSkin b;
    b.name = QStringLiteral("B");
    const QString fileA = skinFile("a.skn", a);
    const QString fileB = skinFile("b.skn", b);

    // The same skin object, as a window keeps one: A, then B twice.
    Skin skin;
    SampleWindow replaced;
    skin.LoadSkin(fileA);
    skin.ApplySkin(&replaced.window);
    skin.LoadSkin(fileB);
    skin.ApplySkin(&replaced.window);
    // A second apply of the same skin must change nothing more.
    skin.ApplySkin(&replaced.window);

    // The reference window has only ever worn B.
    Skin onlyB;
    onlyB.LoadSkin(fileB);
    SampleWindow fresh;
    onlyB.ApplySkin(&fresh.window);

    EXPECT_EQ(replaced.picture(), fresh.picture());
    // A control hidden while the skins changed shows B as well.
    replaced.text->hide();
    replaced.hiddenText->show();
    fresh.text->hide();
    fresh.hiddenText->show();
    EXPECT_EQ(replaced.picture(), fresh.picture());
    // The palettes are compared as well as the pixels, including roles the picture does not show.
    EXPECT_EQ(replaced.hiddenText->palette(), fresh.hiddenText->palette());
}

TEST_F(SkinTest, ColoursAndStyleSheetOfTheWindowsOwnAreKept)
{
    const QString ownSheet = QStringLiteral("QLineEdit { min-width: 30px; }");
    SampleWindow w;
    w.window.setStyleSheet(ownSheet);
    // An About-style picture box: white, with dark text on it.
    auto *picture = new QWidget(&w.window);
    picture->setGeometry(220, 100, 90, 60);
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, QColor(0xff, 0xff, 0xff));
    white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    // A palette the window's own code set; it must survive both skins.
    picture->setPalette(white);
    auto *caption = new QLabel(QStringLiteral("Tidewell"), picture);

    TestSkin second;
    second.window = QStringLiteral("#202020");
    Skin skin;
    skin.LoadSkin(skinFile("one.skn", TestSkin()));
    skin.ApplySkin(&w.window);
    skin.LoadSkin(skinFile("two.skn", second));
    skin.ApplySkin(&w.window);

    // (300, 150) lies inside the picture box, which stays white.
    EXPECT_EQ(pixel(w.picture(), {300, 150}), QColor(0xff, 0xff, 0xff));
    // The caption inherits the picture box's text colour, not the skin's.
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(caption->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30))
        << "other roles come from the skin";
    EXPECT_EQ(w.window.styleSheet(), ownSheet);
    // The skin's rules sit on the button's own style sheet, not the window's, and the second apply
    // replaces them rather than adding a second block.
    EXPECT_EQ(w.button->styleSheet().count(QStringLiteral("QPushButton {")), 1)
        << "the second skin replaces the first";
}

TEST_F(SkinTest, WindowsTheWindowOwnsKeepTheirOwnLook)
{
    // A dialog and a message box owned by the window, as the program's are.
    SampleWindow w;
    // Owned by the window, but a separate top-level window.
    auto *dialog = new QDialog(&w.window);
    dialog->resize(120, 60);
    auto *button = new QPushButton(QStringLiteral("OK"), dialog);
    button->setGeometry(10, 10, 100, 40);
    const QImage unskinned = dialog->grab().toImage();

    TestSkin dark;
    Skin skin;
    skin.LoadSkin(skinFile("dark.skn", dark));
    skin.ApplySkin(&w.window);
    // Skinning the owner must leave the dialog's pixels untouched.
    EXPECT_EQ(dialog->grab().toImage(), unskinned) << "no skin of the owner's on the dialog";

    // Its own skin shows, whatever the owner wears.
    TestSkin light = dark;
    light.window = QStringLiteral("#eeeeee");
    light.button = QStringLiteral("#cccccc");
    Skin own;
    own.LoadSkin(skinFile("light.skn", light));
    own.ApplySkin(dialog);
    const QImage img = dialog->grab().toImage();
    // (115, 55) is below and to the right of the button, so it is dialog background.
    EXPECT_EQ(pixel(img, {115, 55}), QColor(0xee, 0xee, 0xee)) << "dialog background";
    // (60, 38) is inside the button's face.
    EXPECT_EQ(pixel(img, {60, 30 + 8}), QColor(0xcc, 0xcc, 0xcc)) << "button face";
}

TEST_F(SkinTest, FocusShowsInTheSkinsHighlight)
{
    // The keyboard focus on a button, a check box and a list, without a key
    // ever pressed: each outlines itself in the highlight colour (blue here).
    const TestSkin t;
    Skin skin;
    skin.LoadSkin(skinFile("test.skn", t));
    SampleWindow w;
    // Added before ApplySkin so the list is skinned with the rest.
    auto *list = new QComboBox(&w.window);
    list->addItem(QStringLiteral("Proper"));
    list->setGeometry(220, 60, 90, 24);
    skin.ApplySkin(&w.window);
    w.window.show();
    w.window.activateWindow();
    // Widgets hold keyboard focus only while their window is active, so the test waits until it
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));

    const QColor highlight(0, 0, 0xff);
    for (QWidget *control : {static_cast<QWidget *>(w.button), static_cast<QWidget *>(w.check),
                             static_cast<QWidget *>(list)}) {
        // The middle of the top row, where the focus outline is drawn.
        const QPoint edge(control->width() / 2, 0);
        // Given in code, not by Tab, so the outline may not depend on how focus arrived.
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_EQ(pixelOf(control, edge), highlight) << control->metaObject()->className();
        w.text->setFocus(Qt::OtherFocusReason);
        // Once focus moves to the text box, the outline must be gone.
        EXPECT_NE(pixelOf(control, edge), highlight) << control->metaObject()->className();
    }
}

TEST_F(SkinTest, SkinFileTextNeverReachesTheStyleSheet)
{
    TestSkin t;
    t.name = QStringLiteral("x } QWidget { background: #ff00ff; } y {");
    QByteArray text = t.toText();
    // The author value holds style-sheet comment marks meant to break out of a comment.
    text.replace("[colors]", "author = */ QWidget { background: #ff00ff; } /*\n[colors]");
    Skin skin;
    skin.LoadSkin(skinFile("sneaky.skn", text));
    SampleWindow w;
    skin.ApplySkin(&w.window);

    EXPECT_FALSE(w.window.styleSheet().contains(QStringLiteral("ff00ff")));
    // The window background stays the skin's black, not the colour hidden in the text.
    EXPECT_EQ(pixel(w.picture(), {300, 190}), QColor(0, 0, 0));
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor &c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        // Converts an 8-bit sRGB channel to linear light: 0 gives 0 and 255 gives ((1 + 0.055) /
        // 1.055)^2.4 = 1.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05) =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The style switches, seen on a button without text.
struct ButtonShape {
    const char *label;
    int radius;
    bool gradient;
    int border;
    QColor corner;   // the button's top-left pixel
    bool shadedFace; // top and bottom of the face differ
};

void PrintTo(const ButtonShape &c, std::ostream *os)
{
    *os << c.label;
}

class SkinButtonShape : public testing::TestWithParam<ButtonShape>
{
};

TEST_P(SkinButtonShape, FollowsTheStyleSection)
{
    const ButtonShape &c = GetParam();
    TestSkin t;
    t.cornerRadius = c.radius;
    t.gradient = c.gradient;
    t.borderWidth = c.border;
    QTemporaryDir dir;
    Skin skin;
    skin.LoadSkin(writeFile(dir.filePath(QStringLiteral("s.skn")), t.toText()));
    SampleWindow w;
    skin.ApplySkin(&w.window);
    const QImage img = w.picture();
    const QRect r = w.button->geometry();

    // With radius 0 the corner shows the border in the frame colour. With radius 10 it shows the
    // black window behind the rounded corner. With no border it shows the face colour.
    EXPECT_EQ(pixel(img, r.topLeft()), c.corner);
    // Samples six pixels in from the top and bottom, on the centre column, clear of the border.
    const QColor top = pixel(img, {r.center().x(), r.top() + 6});
    const QColor bottom = pixel(img, {r.center().x(), r.bottom() - 6});
    if (c.shadedFace) {
        EXPECT_GT(luminance(top), luminance(bottom) + 0.01) << "lighter at the top";
    } else {
        // A flat face is exactly the test skin's button colour.
        EXPECT_EQ(top, QColor(0x40, 0x50, 0x60));
        EXPECT_EQ(bottom, QColor(0x40, 0x50, 0x60));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkinButtonShape,
    testing::Values(ButtonShape{"square_flat", 0, false, 1, QColor(0, 0xff, 0), false},
                    ButtonShape{"rounded_corner_shows_window", 10, false, 1, QColor(0, 0, 0),
                                false},
                    ButtonShape{"no_border", 0, false, 0, QColor(0x40, 0x50, 0x60), false},
                    ButtonShape{"gradient", 0, true, 2, QColor(0, 0xff, 0), true}));

TEST(SkinContrast, FormulaMatchesKnownPairs)
{
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    // #777777 on white gives about 4.48, just under 4.5.
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

struct Shipped {
    const char *file;
    // Whether the skin is expected to be dark; this decides which luminance check below must hold.
    bool dark;
};

void PrintTo(const Shipped &c, std::ostream *os)
{
    *os << c.file;
}

class ShippedSkin : public testing::TestWithParam<Shipped>
{
};

TEST_P(ShippedSkin, LoadsAndReadsWell)
{
    const QString path = QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/") +
                         QString::fromUtf8(GetParam().file);
    Skin skin;
    ASSERT_NO_THROW(skin.LoadSkin(path));
    EXPECT_FALSE(skin.skinName().isEmpty());

    // Dereferencing assumes the read succeeds, which the LoadSkin check above has already shown.
    const SkinData s = *readSkinFile(path).skin;
    // A dark skin's window is below 0.1 and a light one's is above 0.5; a window in between fails
    // one of the two checks.
    EXPECT_EQ(luminance(s.window) < 0.1, GetParam().dark);
    EXPECT_EQ(luminance(s.window) > 0.5, !GetParam().dark);
    // Body text needs 7:1, highlighted text and links 4.5:1, and greyed text 3:1 against the
    // window.
    EXPECT_GE(contrast(s.text, s.window), 7.0);
    EXPECT_GE(contrast(s.text, s.base), 7.0);
    EXPECT_GE(contrast(s.buttonText, s.button), 7.0);
    EXPECT_GE(contrast(s.highlightText, s.highlight), 4.5);
    EXPECT_GE(contrast(s.link, s.window), 4.5);
    EXPECT_GE(contrast(s.disabled, s.window), 3.0) << "greyed, yet legible";
    EXPECT_GE(contrast(s.text, s.disabled), 2.0) << "disabled text looks different";
    EXPECT_GE(contrast(s.frame, s.window), 2.0) << "borders stand out";
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedSkin,
                         testing::Values(Shipped{"winaqua.skn", false},
                                         Shipped{"midnight.skn", true}));

} // namespace
