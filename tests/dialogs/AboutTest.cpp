// The About box: its version text, the two links and what a failing one says,
// its picture, and moving it by its surface but not by its labels.
#include "DialogFixture.h"

#include "dialogs/LinkLabel.h"
#include "settings/ProgramInfo.h"

#include <QLabel>

namespace
{

// VersionText gives "version major.minor" and adds " (build NNN)" only for a non-zero revision.
// The revision is padded to three digits, so 5 becomes "005", and 1234 keeps all four.
TEST(VersionText, BuildPartOnlyAfterRevisionZero)
{
    EXPECT_EQ(VersionText(1, 6, 0), QStringLiteral("version 1.6"));
    EXPECT_EQ(VersionText(1, 6, 5), QStringLiteral("version 1.6 (build 005)"));
    EXPECT_EQ(VersionText(1, 6, 7), QStringLiteral("version 1.6 (build 007)"));
    EXPECT_EQ(VersionText(1, 6, 1234), QStringLiteral("version 1.6 (build 1234)"));
    EXPECT_EQ(VersionText(2, 10, 0), QStringLiteral("version 2.10")) << "the minor is not padded";
}

using AboutTest = FakeDialogTest;

TEST_F(AboutTest, ShowsTheProgramsVersionOverItsPicture)
{
    frmAbout *dialog = openAbout();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Tidewell"));
    EXPECT_EQ(dialog->lblVersion->text(), QStringLiteral("version 1.6")) << "the project's 1.6.0";
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("Tidewell"));
    EXPECT_EQ(dialog->Label3->text(), ProgramInfo::supportAddress());
    EXPECT_EQ(dialog->Label7->text(), ProgramInfo::webAddress());

    // White where the picture leaves it so, and drawn on: the picture loaded.
    const QImage picture = dialog->Picture1->grab().toImage();
    // For a 400×300 picture the samples are (397, 297), which must be white, and (80, 225), which
    // must not be; the second fails if nothing is drawn.
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 3, picture.height() - 3)), QColor(Qt::white));
    EXPECT_NE(QColor(picture.pixel(picture.width() / 5, picture.height() * 3 / 4)),
              QColor(Qt::white));
    // Every label lies inside the picture.
    for (QLabel *label : dialog->Picture1->findChildren<QLabel *>())
        EXPECT_TRUE(dialog->Picture1->rect().contains(label->geometry()))
            << label->objectName().toStdString();
}

TEST_F(AboutTest, LinksGoToTheDesktopAndNameTheAddressWhenTheyFail)
{
    frmAbout *dialog = openAbout();
    ASSERT_NE(dialog, nullptr);
    // Each link label goes to the fake desktop. The mail one goes with "mailto:" put before the
    // support address and the web one as it is, each logged as "shell open: " and the target.
    QTest::mouseClick(dialog->Label3, Qt::LeftButton);
    QTest::mouseClick(dialog->Label7, Qt::LeftButton);
    EXPECT_TRUE(log.entries.contains(QStringLiteral("shell open: mailto:") +
                                     ProgramInfo::supportAddress()));
    EXPECT_TRUE(log.entries.contains(QStringLiteral("shell open: ") + ProgramInfo::webAddress()));
    // With the fake's default shell result both opens count as successes, so no message appears.
    EXPECT_TRUE(messages.shown.empty());

    // Shell results 31 and 32 each count as failures. The list is cleared on each pass, so the two
    // warnings checked below come from that pass only, in click order: mail first, then web.
    for (const int failure : {31, 32}) {
        desktop.shellResult = failure;
        messages.shown.clear();
        QTest::mouseClick(dialog->Label3, Qt::LeftButton);
        QTest::mouseClick(dialog->Label7, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 2u) << failure;
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Unable to launch the default email client\r\n"
                                 "Please send support requests to ") +
                      ProgramInfo::supportAddress());
        EXPECT_EQ(messages.shown[1].text,
                  QStringLiteral("Unable to launch the default web browser\r\nPlease visit ") +
                      ProgramInfo::webAddress());
        EXPECT_TRUE(dialog->isVisible()) << "the box stays open";
    }
}

TEST_F(AboutTest, MovesWithThePointerFromItsSurfaceNotFromItsLabels)
{
    frmAbout *dialog = openAbout();
    ASSERT_NE(dialog, nullptr);
    // drag presses at a point in the given widget, moves 30 right and 20 down, and releases there.
    // It returns how far the dialog's position changed: (30, 20) when the surface moves the box,
    // (0, 0) when it does not.
    auto drag = [&](QWidget *from, QPoint at) {
        const QPoint before = dialog->pos();
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(from, at + QPoint(30, 20));
        QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 20));
        return dialog->pos() - before;
    };
    // A press on the picture at (200, 150), and one on the dialog 10 px above its lower edge, both
    // carry the box the full (30, 20).
    EXPECT_EQ(drag(dialog->Picture1, QPoint(200, 150)), QPoint(30, 20));
    EXPECT_EQ(drag(dialog, QPoint(20, dialog->height() - 10)), QPoint(30, 20));
    // Pressing at (5, 5) in the title label or the web link leaves the box in place.
    EXPECT_EQ(drag(dialog->lblTitle, QPoint(5, 5)), QPoint(0, 0));
    EXPECT_EQ(drag(dialog->Label7, QPoint(5, 5)), QPoint(0, 0));
}

} // namespace
