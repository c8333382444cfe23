// View Wrapped, Stay On Top, the Remove and Replace check boxes, Help Topics
// and Exit.
#include "WindowFixture.h"

#include "mainwindow/DocumentEdit.h"
#include "skin/SkinLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace
{

TEST_F(WindowTest, ViewWrappedRoundTripCarriesTheText)
{
    // Typed into the wrapped box, shown by the plain box after switching.
    ASSERT_EQ(window->activeTextBox(), control<DocumentEdit>("txtWrapped"));
    // Focus goes to the wrapped box, the one SetUp found active, before the keys are sent to it.
    control<DocumentEdit>("txtWrapped")->setFocus();
    QTest::keyClicks(control<DocumentEdit>("txtWrapped"), QStringLiteral("typed here"));
    // The Return between the two pieces is what text() later reports as "\r\n", so the document is
    // expected as "typed here\r\nand here".
    QTest::keyClick(control<DocumentEdit>("txtWrapped"), Qt::Key_Return);
    QTest::keyClicks(control<DocumentEdit>("txtWrapped"), QStringLiteral("and here"));

    // The wrapped view starts checked, so one trigger clears the mark, hides txtWrapped, shows
    // txtContent and makes it the active box with the same text.
    control<QAction>("mnuWrap")->trigger();
    EXPECT_FALSE(control<QAction>("mnuWrap")->isChecked());
    EXPECT_TRUE(control<DocumentEdit>("txtWrapped")->isHidden());
    EXPECT_FALSE(control<DocumentEdit>("txtContent")->isHidden());
    EXPECT_EQ(window->activeTextBox(), control<DocumentEdit>("txtContent"));
    EXPECT_EQ(text(), QStringLiteral("typed here\r\nand here"));

    // Ctrl+End puts the caret at the end of the document, so the "!" lands after "and here".
    // Without it, the caret position in the newly shown box would decide where the character goes.
    QTest::keyClick(control<DocumentEdit>("txtContent"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(control<DocumentEdit>("txtContent"), QStringLiteral("!"));
    // A second trigger checks the mark again and swaps the boxes back. The "!" typed in the plain
    // box must show up in the wrapped box's text.
    control<QAction>("mnuWrap")->trigger();
    EXPECT_TRUE(control<QAction>("mnuWrap")->isChecked());
    EXPECT_FALSE(control<DocumentEdit>("txtWrapped")->isHidden());
    EXPECT_TRUE(control<DocumentEdit>("txtContent")->isHidden());
    EXPECT_EQ(text(), QStringLiteral("typed here\r\nand here!"));

    // Switching saves nothing.
    expectNothingToRevert();
}

TEST_F(WindowTest, CheckBoxesEnableTheirBoxes)
{
    control<QLineEdit>("txtChar")->setText(QStringLiteral("#"));
    // chkRemove starts checked, so the first click clears it. Its txtChar box and the SkinLabel
    // Label1 go disabled, and a SkinLabel is checked through labelEnabled() rather than
    // isEnabled().
    QTest::mouseClick(control<QCheckBox>("chkRemove"), Qt::LeftButton);
    EXPECT_FALSE(control<QCheckBox>("chkRemove")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("txtChar")->isEnabled());
    EXPECT_FALSE(control<SkinLabel>("Label1")->labelEnabled());
    EXPECT_TRUE(control<QLabel>("Label2")->isEnabled()) << "the plain label is left alone";

    // Checking the box again enables the box and label once more. The "#" set before disabling is
    // still there, so disabling never clears the text.
    QTest::mouseClick(control<QCheckBox>("chkRemove"), Qt::LeftButton);
    EXPECT_TRUE(control<QLineEdit>("txtChar")->isEnabled());
    EXPECT_TRUE(control<SkinLabel>("Label1")->labelEnabled());
    EXPECT_EQ(control<QLineEdit>("txtChar")->text(), QStringLiteral("#"));

    // chkReplace starts unchecked, and one click enables both replace boxes and their label.
    QTest::mouseClick(control<QCheckBox>("chkReplace"), Qt::LeftButton);
    EXPECT_TRUE(control<QCheckBox>("chkReplace")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("txtR1")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("txtR2")->isEnabled());
    EXPECT_TRUE(control<SkinLabel>("SkinLabel2")->labelEnabled());

    // Texts are set while the boxes are enabled. Unchecking disables them, yet "a" and "b" must
    // survive.
    control<QLineEdit>("txtR1")->setText(QStringLiteral("a"));
    control<QLineEdit>("txtR2")->setText(QStringLiteral("b"));
    QTest::mouseClick(control<QCheckBox>("chkReplace"), Qt::LeftButton);
    EXPECT_FALSE(control<QLineEdit>("txtR1")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("txtR2")->isEnabled());
    EXPECT_FALSE(control<SkinLabel>("SkinLabel2")->labelEnabled());
    EXPECT_EQ(control<QLineEdit>("txtR1")->text(), QStringLiteral("a"));
    EXPECT_EQ(control<QLineEdit>("txtR2")->text(), QStringLiteral("b"));
}

TEST_F(WindowTest, StayOnTopFollowsItsCheckMark)
{
    // The geometry is captured before toggling, so the check at the end proves that switching
    // stay-on-top neither moves nor resizes the window.
    const QRect place = window->geometry();
    control<QAction>("mnuOnTop")->trigger();
    EXPECT_TRUE(control<QAction>("mnuOnTop")->isChecked());
    control<QAction>("mnuOnTop")->trigger();
    EXPECT_FALSE(control<QAction>("mnuOnTop")->isChecked());
    // Each trigger logs one entry through the fake services, in order, matching the new check
    // mark.
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("topmost on"), QStringLiteral("topmost off")}));
    EXPECT_EQ(window->geometry(), place);
}

TEST_F(WindowTest, HelpTopicsShowsOurHelp)
{
    // F1 goes to the focused control, as the user would press it. The logged help path sits under
    // the folder that SetUp passed to frmMain, and no message box appears.
    press(Qt::Key_F1);
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("help: ") + folder.path() +
                                       QStringLiteral("/help/index.html")});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, ExitClosesTheWindow)
{
    // The window object stays owned by the fixture until TearDown resets it; only its visibility
    // is checked here.
    control<QAction>("mnuExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, AccessSetsMarksAndFollowsView)
{
    // frmMain converts to MainMarks and MainDocument references, so these steps drive the window
    // through those interfaces rather than its menu.
    MainMarks &marks = *window;
    MainDocument &document = *window;
    type(QStringLiteral("doc"));
    // Clearing ViewWrapped through the marks switches the active box to txtContent just as the
    // menu does, and documentText() still gives the "doc" typed beforehand.
    marks.setChecked(MainMarks::Mark::ViewWrapped, false);
    EXPECT_EQ(window->activeTextBox(), control<DocumentEdit>("txtContent"));
    EXPECT_EQ(document.documentText(), QStringLiteral("doc"));

    // Setting ReflowText only clears the menu mark and logs nothing.
    marks.setChecked(MainMarks::Mark::ReflowText, false);
    EXPECT_FALSE(control<QAction>("mnuReflow")->isChecked());
    EXPECT_TRUE(log.entries.isEmpty());

    marks.setChecked(MainMarks::Mark::StayOnTop, true);
    EXPECT_TRUE(marks.isChecked(MainMarks::Mark::StayOnTop));
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("topmost on")});

    // The revert entry goes straight into the Workspace the window was built with, and F9 brings
    // it back with no message, so the window reverts from that workspace.
    workspace.PushRevert(QStringLiteral("saved"));
    expectRevertTo(QStringLiteral("saved"));
}

} // namespace
