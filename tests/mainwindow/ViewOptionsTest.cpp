// View Wrapped, Stay On Top, the Remove and Replace check boxes, Help Topics
// and Exit.
#include "WindowFixture.h"

#include "DocumentEdit.h"
#include "SkinLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace
{

TEST_F(WindowTest, ViewWrappedRoundTripCarriesTheText)
{
    // Typed into the wrapped box, shown by the plain box after switching.
    ASSERT_EQ(window->activeTextBox(), window->txtWrapped);
    window->txtWrapped->setFocus();
    QTest::keyClicks(window->txtWrapped, QStringLiteral("typed here"));
    QTest::keyClick(window->txtWrapped, Qt::Key_Return);
    QTest::keyClicks(window->txtWrapped, QStringLiteral("and here"));

    window->mnuWrap->trigger();
    EXPECT_FALSE(window->mnuWrap->isChecked());
    EXPECT_TRUE(window->txtWrapped->isHidden());
    EXPECT_FALSE(window->txtContent->isHidden());
    EXPECT_EQ(window->activeTextBox(), window->txtContent);
    EXPECT_EQ(text(), QStringLiteral("typed here\r\nand here"));

    QTest::keyClick(window->txtContent, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window->txtContent, QStringLiteral("!"));
    window->mnuWrap->trigger();
    EXPECT_TRUE(window->mnuWrap->isChecked());
    EXPECT_FALSE(window->txtWrapped->isHidden());
    EXPECT_TRUE(window->txtContent->isHidden());
    EXPECT_EQ(text(), QStringLiteral("typed here\r\nand here!"));

    // Switching saves nothing.
    expectNothingToRevert();
}

TEST_F(WindowTest, CheckBoxesEnableTheirBoxes)
{
    window->txtChar->setText(QStringLiteral("#"));
    QTest::mouseClick(window->chkRemove, Qt::LeftButton);
    EXPECT_FALSE(window->chkRemove->isChecked());
    EXPECT_FALSE(window->txtChar->isEnabled());
    EXPECT_FALSE(window->Label1->labelEnabled());
    EXPECT_TRUE(window->Label2->isEnabled()) << "the plain label is left alone";

    QTest::mouseClick(window->chkRemove, Qt::LeftButton);
    EXPECT_TRUE(window->txtChar->isEnabled());
    EXPECT_TRUE(window->Label1->labelEnabled());
    EXPECT_EQ(window->txtChar->text(), QStringLiteral("#"));

    QTest::mouseClick(window->chkReplace, Qt::LeftButton);
    EXPECT_TRUE(window->chkReplace->isChecked());
    EXPECT_TRUE(window->txtR1->isEnabled());
    EXPECT_TRUE(window->txtR2->isEnabled());
    EXPECT_TRUE(window->SkinLabel2->labelEnabled());

    window->txtR1->setText(QStringLiteral("a"));
    window->txtR2->setText(QStringLiteral("b"));
    QTest::mouseClick(window->chkReplace, Qt::LeftButton);
    EXPECT_FALSE(window->txtR1->isEnabled());
    EXPECT_FALSE(window->txtR2->isEnabled());
    EXPECT_FALSE(window->SkinLabel2->labelEnabled());
    EXPECT_EQ(window->txtR1->text(), QStringLiteral("a"));
    EXPECT_EQ(window->txtR2->text(), QStringLiteral("b"));
}

TEST_F(WindowTest, StayOnTopFollowsItsCheckMark)
{
    const QRect place = window->geometry();
    window->mnuOnTop->trigger();
    EXPECT_TRUE(window->mnuOnTop->isChecked());
    window->mnuOnTop->trigger();
    EXPECT_FALSE(window->mnuOnTop->isChecked());
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("topmost on"), QStringLiteral("topmost off")}));
    EXPECT_EQ(window->geometry(), place);
}

TEST_F(WindowTest, HelpTopicsShowsOurHelp)
{
    press(Qt::Key_F1);
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("help: ") + folder.path() +
                                       QStringLiteral("/help/index.html")});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, ExitClosesTheWindow)
{
    window->mnuExit->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, AccessSetsMarksAndFollowsView)
{
    MainMarks &marks = *window;
    MainDocument &document = *window;
    type(QStringLiteral("doc"));
    marks.setChecked(MainMarks::Mark::ViewWrapped, false);
    EXPECT_EQ(window->activeTextBox(), window->txtContent);
    EXPECT_EQ(document.documentText(), QStringLiteral("doc"));

    marks.setChecked(MainMarks::Mark::ReflowText, false);
    EXPECT_FALSE(window->mnuReflow->isChecked());
    EXPECT_TRUE(log.entries.isEmpty());

    marks.setChecked(MainMarks::Mark::StayOnTop, true);
    EXPECT_TRUE(marks.isChecked(MainMarks::Mark::StayOnTop));
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("topmost on")});

    document.pushRevert(QStringLiteral("saved"));
    expectRevertTo(QStringLiteral("saved"));
}

} // namespace
