/*
 * Drives APIStuff through a FakeDesktop that records top-most and shell-open requests and can be
 * told to fail. SetTopMost must pass each wish on and swallow a platform failure; ShellOpen must
 * fill defaults and return the platform's result unchanged. FileExists is tried on files, links,
 * folders and bad paths. CompactPathToFit measures text in the main window's font against 96 % of
 * the control's width, shortens only when asked, and keeps the full path in the Tag property and,
 * when shortened, the tooltip. EditClear must delete only a selection, only in editable boxes,
 * undoably.
 */
#include "shell/APIStuff.h"

#include "platform/AppError.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace
{

// Records what reaches the platform; can be told to fail.
class FakeDesktop final : public Desktop
{
  public:
    struct OpenCall {
        QString target, parameters, directory, operation;
        int showCommand = -1;
    };
    QList<std::pair<QWidget *, bool>> topMostCalls;
    QList<OpenCall> openCalls;
    // Returned by every shellOpen, so tests can check that the result is passed back unchanged.
    int openResult = 42;
    bool failTopMost = false;

    // The call is recorded before the throw, so a failing request still counts.
    void setTopMost(QWidget *window, bool onTop) override
    {
        topMostCalls.append({window, onTop});
        if (failTopMost)
            throw std::runtime_error("no window manager");
    }
    int shellOpen(const QString &target, const QString &parameters, int showCommand,
                  const QString &directory, const QString &operation) override
    {
        // Aggregate order is target, parameters, directory, operation, showCommand, unlike the
        // parameter order, so each value lands in its own field.
        openCalls.append({target, parameters, directory, operation, showCommand});
        return openResult;
    }
    // Help and beep are not under test here and do nothing.
    void showHelp(const QString &, QWidget *) override {}
    void beep() override {}
};

// The second call throws inside the fake; SetTopMost must not let it through, and both wishes must
// reach the platform in order.
TEST(APIStuffSetTopMost, PassesTheWishOnAndSwallowsFailure)
{
    FakeDesktop desktop;
    APIStuff api(desktop, nullptr);
    QWidget window;
    api.SetTopMost(&window, true);
    desktop.failTopMost = true;
    EXPECT_NO_THROW(api.SetTopMost(&window, false));
    ASSERT_EQ(desktop.topMostCalls.size(), 2);
    EXPECT_EQ(desktop.topMostCalls[0], std::make_pair(&window, true));
    EXPECT_EQ(desktop.topMostCalls[1], std::make_pair(&window, false));
}

TEST(APIStuffFileExists, AnswersWhetherAFileLengthCanBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile empty(dir.filePath(QStringLiteral("empty.skn")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile full(dir.filePath(QStringLiteral("winaqua.skn")));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write("[colors]\n");
    full.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("skins")));
    // A link to an existing file counts as that file; gone.skn is never created, so dangling.skn
    // points at nothing.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("winaqua.skn")),
                            dir.filePath(QStringLiteral("link.skn"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.skn")),
                            dir.filePath(QStringLiteral("dangling.skn"))));

    // A path running through a regular file, a null path and one starting with a zero character
    // have no readable length either.
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {dir.filePath(QStringLiteral("winaqua.skn")), true},
        {dir.filePath(QStringLiteral("empty.skn")), true}, // length 0 is still a length
        {dir.filePath(QStringLiteral("link.skn")), true},
        {dir.filePath(QStringLiteral("missing.skn")), false},
        {dir.filePath(QStringLiteral("dangling.skn")), false},
        {dir.filePath(QStringLiteral("skins")), false}, // a folder has no length
        {dir.filePath(QStringLiteral("winaqua.skn/inner")), false},
        {QString(), false},
        {QStringLiteral("\0bad"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(APIStuff::FileExists(c.path), c.exists);
    }
}

// Results on either side of 32, and zero, all come back unchanged, so ShellOpen applies no success
// threshold.
TEST(APIStuffShellOpen, FillsDefaultsAndReturnsTheResultUnchanged)
{
    FakeDesktop desktop;
    APIStuff api(desktop, nullptr);
    for (int result : {42, 33, 32, 31, 2, 0}) {
        desktop.openResult = result;
        EXPECT_EQ(api.ShellOpen(QStringLiteral("mailto:support@tidewell.example.org")), result);
    }
    // The first call gave only the target, so it shows the defaults: show command 1 and null
    // parameters, directory and operation.
    const FakeDesktop::OpenCall &call = desktop.openCalls.first();
    EXPECT_EQ(call.target, QStringLiteral("mailto:support@tidewell.example.org"));
    EXPECT_TRUE(call.parameters.isNull()) << "absent, not an empty string";
    EXPECT_EQ(call.showCommand, 1);
    EXPECT_TRUE(call.directory.isNull());
    EXPECT_TRUE(call.operation.isNull());

    // With every argument given, each must arrive unchanged in its own field.
    api.ShellOpen(QStringLiteral("doc.txt"), QStringLiteral("-x"), 3, QStringLiteral("/tmp"),
                  QStringLiteral("open"));
    const FakeDesktop::OpenCall &full = desktop.openCalls.last();
    EXPECT_EQ(full.parameters, QStringLiteral("-x"));
    EXPECT_EQ(full.showCommand, 3);
    EXPECT_EQ(full.directory, QStringLiteral("/tmp"));
    EXPECT_EQ(full.operation, QStringLiteral("open"));
}

class CompactPathToFitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The main window's font differs from the label's, so measuring in the
        // wrong one shows.
        mainWindow.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        // The label is a child of mainWindow, which deletes it.
        label = new QLabel(&mainWindow);
        label->setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    }

    int mainWidth(const QString &text) const
    {
        return QFontMetrics(mainWindow.font()).horizontalAdvance(text);
    }
    // 96 % of a width, rounded to the nearest pixel: a 250-pixel label leaves 240.
    static int room(int width) { return static_cast<int>(std::nearbyint(width * 0.96)); }

    FakeDesktop desktop;
    QWidget mainWindow;
    QLabel *label = nullptr;
    // Declared after mainWindow, so that member is already built when api takes its address.
    APIStuff api{desktop, &mainWindow};
};

const QString longPath = QStringLiteral("/home/user/Documents/Tidewell/skins/ocean/deep-water.skn");
const QString shortPath = QStringLiteral("/opt/a.skn");

TEST_F(CompactPathToFitTest, TooWidePathIsShortenedAndGetsItsToolTip)
{
    // Half the path's width in the main font, so the path must be shortened.
    label->resize(mainWidth(longPath) / 2, 20);
    const QString fitted = api.CompactPathToFit(label, longPath, APIStuff::DT_PATH_ELLIPSIS);

    EXPECT_NE(fitted, longPath);
    EXPECT_TRUE(fitted.contains(QStringLiteral("...")));
    // Path ellipsis keeps the start of the path and the file name and drops the middle.
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("/home/")));
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("/deep-water.skn")));
    EXPECT_LE(mainWidth(fitted), room(label->width()));
    // The Tag property holds the full path whatever is shown.
    EXPECT_EQ(label->property("Tag").toString(), longPath);
    EXPECT_EQ(label->toolTip(), longPath);
}

TEST_F(CompactPathToFitTest, RoomIsNinetySixPercentOfTheLabel)
{
    // Exactly as wide as the label: too wide for 96 % of it.
    label->resize(mainWidth(longPath), 20);
    EXPECT_NE(api.CompactPathToFit(label, longPath, APIStuff::DT_PATH_ELLIPSIS), longPath);

    // 96 % of this label is just enough.
    label->resize(static_cast<int>(std::ceil(mainWidth(longPath) / 0.96)) + 1, 20);
    // Cleared first, so an empty tooltip below shows that a fitting path sets none.
    label->setToolTip(QString());
    EXPECT_EQ(api.CompactPathToFit(label, longPath, APIStuff::DT_PATH_ELLIPSIS), longPath);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(CompactPathToFitTest, FittingPathKeepsTheEarlierToolTip)
{
    label->resize(mainWidth(longPath) / 2, 20);
    api.CompactPathToFit(label, longPath, APIStuff::DT_PATH_ELLIPSIS);
    ASSERT_EQ(label->toolTip(), longPath);

    // A fitting path replaces Tag but leaves the earlier tooltip, and so does an empty path.
    EXPECT_EQ(api.CompactPathToFit(label, shortPath, APIStuff::DT_PATH_ELLIPSIS), shortPath);
    EXPECT_EQ(label->property("Tag").toString(), shortPath);
    EXPECT_EQ(label->toolTip(), longPath);

    EXPECT_EQ(api.CompactPathToFit(label, QString(), APIStuff::DT_PATH_ELLIPSIS), QString());
    EXPECT_EQ(label->property("Tag").toString(), QString());
    EXPECT_EQ(label->toolTip(), longPath);
}

TEST_F(CompactPathToFitTest, OtherControlsMeasureTheirWindowRectangle)
{
    // Shown and exposed so the button's screen position is real.
    mainWindow.setGeometry(100, 100, 800, 200);
    auto *button = new QPushButton(&mainWindow);
    button->setGeometry(37, 10, mainWidth(longPath) / 2, 30);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    const int left = button->mapToGlobal(QPoint(0, 0)).x();
    const int right = left + button->width();
    // The room comes from both screen edges, each scaled and rounded on its own, which can differ
    // by one from scaling the width: with left 13 and width 13 the edges give 25 - 12 = 13, while
    // 96 % of 13 rounds to 12.
    const int expectedRoom =
        static_cast<int>(std::nearbyint(right * 0.96) - std::nearbyint(left * 0.96));
    const QString fitted = api.CompactPathToFit(button, longPath, APIStuff::DT_PATH_ELLIPSIS);
    EXPECT_TRUE(fitted.contains(QStringLiteral("...")));
    EXPECT_LE(mainWidth(fitted), expectedRoom);
    EXPECT_EQ(button->toolTip(), longPath);
}

TEST_F(CompactPathToFitTest, WithoutPathEllipsisNothingIsShortened)
{
    label->resize(10, 20);
    // Flags 0 mean no path ellipsis: even a 10-pixel label returns the whole path; Tag is set, but
    // no tooltip appears.
    EXPECT_EQ(api.CompactPathToFit(label, longPath, 0), longPath);
    EXPECT_EQ(label->property("Tag").toString(), longPath);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(CompactPathToFitTest, NoControlIsTheCallersError)
{
    // A null control is reported as an AppError, not ignored.
    EXPECT_THROW(api.CompactPathToFit(nullptr, longPath, APIStuff::DT_PATH_ELLIPSIS), AppError);
}

// The Clear command: select all, EditClear, then the box's own Ctrl+Z.
template <typename Box> void clearAndUndo(Box &box, const QString &text)
{
    box.show();
    box.setFocus();
    box.selectAll();
    APIStuff::EditClear(&box);
    ASSERT_TRUE(box.toPlainText().isEmpty());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), text);
}

// Quote markers, a doubled space and a blank line check that undo restores the text exactly.
const QString documentText = QStringLiteral("> Dear all,\n>  see below.\n\nBye");

TEST(APIStuffEditClear, PlainTextEditUndoBringsTheTextBack)
{
    QPlainTextEdit box;
    box.setPlainText(documentText);
    clearAndUndo(box, documentText);
}

TEST(APIStuffEditClear, TextEditUndoBringsTheTextBack)
{
    QTextEdit box;
    box.setPlainText(documentText);
    clearAndUndo(box, documentText);
}

TEST(APIStuffEditClear, LineEditUndoBringsTheTextBack)
{
    // QLineEdit reports its text through text(), so the template is not used here.
    QLineEdit box(QStringLiteral(">"));
    box.show();
    box.setFocus();
    box.selectAll();
    APIStuff::EditClear(&box);
    ASSERT_TRUE(box.text().isEmpty());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral(">"));
}

TEST(APIStuffEditClear, DeletesOnlyTheSelection)
{
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("keep this, drop this"));
    QTextCursor cursor = box.textCursor();
    // Positions 9 to 20 select ", drop this", leaving the first nine characters.
    cursor.setPosition(9);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    APIStuff::EditClear(&box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("keep this"));

    // No selection: nothing to delete, unlike the Delete key.
    APIStuff::EditClear(&box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("keep this"));

    // In a line box, a cursor without a selection likewise deletes nothing.
    QLineEdit line(QStringLiteral("abc"));
    line.setCursorPosition(1);
    APIStuff::EditClear(&line);
    EXPECT_EQ(line.text(), QStringLiteral("abc"));
}

TEST(APIStuffEditClear, ReadOnlyBoxesAndOtherControlsKeepTheirText)
{
    QPlainTextEdit plain(documentText);
    plain.setReadOnly(true);
    plain.selectAll();
    APIStuff::EditClear(&plain);
    EXPECT_EQ(plain.toPlainText(), documentText);

    QLineEdit line(QStringLiteral("abc"));
    line.setReadOnly(true);
    line.selectAll();
    APIStuff::EditClear(&line);
    EXPECT_EQ(line.text(), QStringLiteral("abc"));

    // A button is no edit box, so its text stays; a null control must be accepted without a crash.
    QPushButton button(QStringLiteral("C&lear"));
    APIStuff::EditClear(&button);
    EXPECT_EQ(button.text(), QStringLiteral("C&lear"));
    APIStuff::EditClear(nullptr);
}

} // namespace
