/*
 * Tests MessageBoxes::showMessage, which opens a modal QMessageBox that does not return until it
 * is closed. showAndLook queues a zero-delay timer before the blocking call. The timer fires
 * inside the box's own event loop, copies the box's properties into a Seen, and clicks OK so that
 * showMessage returns. If no modal box is active when the timer fires, found stays false and the
 * tests stop at their ASSERT.
 */
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// A snapshot of the box, taken while it is on screen.
struct Seen {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QWidget *parent = nullptr;
};

// Shows the message and looks at the box while it is up, then presses OK.
Seen showAndLook(MessageBoxes &boxes, MessageIcon icon, const QString &text)
{
    Seen seen;
    // seen is captured by reference; the timer runs while showMessage blocks, before showAndLook
    // returns.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.buttons = box->standardButtons();
        seen.parent = box->parentWidget();
        // Clicking OK ends the box's modal loop; without it the test would hang.
        box->button(QMessageBox::Ok)->click();
    });
    boxes.showMessage(icon, text);
    return seen;
}

// Pairs each program icon with the QMessageBox icon it must produce.
struct IconCase {
    MessageIcon icon;
    QMessageBox::Icon shown;
};

class MessageBoxesTest : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(MessageBoxesTest, ModalBoxWithTitleIconAndOk)
{
    QWidget mainWindow;
    mainWindow.show();
    MessageBoxes boxes(&mainWindow);
    const Seen seen = showAndLook(boxes, GetParam().icon, QStringLiteral("Nothing to revert to."));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QStringLiteral("Tidewell"));
    EXPECT_EQ(seen.icon, GetParam().shown);
    EXPECT_EQ(seen.text, QStringLiteral("Nothing to revert to."));
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box is parented to the window given to the constructor.
    EXPECT_EQ(seen.parent, &mainWindow);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxesTest,
                         ::testing::Values(IconCase{MessageIcon::Information,
                                                    QMessageBox::Information},
                                           IconCase{MessageIcon::Warning, QMessageBox::Warning},
                                           IconCase{MessageIcon::Critical, QMessageBox::Critical},
                                           IconCase{MessageIcon::Question, QMessageBox::Question}));

TEST(MessageBoxes, TextIsShownAsWrittenWithItsLineBreaks)
{
    // Built with no window, so the box has no parent, as the last check confirms.
    MessageBoxes boxes;
    const Seen seen = showAndLook(
        boxes, MessageIcon::Warning,
        QStringLiteral("Cleanse Error: <b>bad</b> > input - 7\r\n\r\nPlease report this error"));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.format, Qt::PlainText);
    // Plain text keeps the <b> tags as characters, while each CR LF pair becomes a single line
    // break.
    EXPECT_EQ(seen.text,
              QStringLiteral("Cleanse Error: <b>bad</b> > input - 7\n\nPlease report this error"));
    EXPECT_EQ(seen.parent, nullptr);
}

} // namespace
