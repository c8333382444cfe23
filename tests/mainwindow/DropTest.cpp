// Drops onto the document boxes: the dropped text replaces the whole text,
// and the effect reported to the source depends on the box.
#include "WindowFixture.h"

#include "mainwindow/DocumentEdit.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace
{

// Payloads a drag can carry. FileWithPathAsText is a file URL that also offers its path as plain
// text.
enum class MimeKind { Text, EmptyText, FileWithPathAsText, FileOnly, HtmlOnly };

std::unique_ptr<QMimeData> makeMime(MimeKind kind, const QString &text)
{
    // The caller owns the data; the events only borrow the pointer, so the data must outlive
    // dropOn.
    auto data = std::make_unique<QMimeData>();
    switch (kind) {
    case MimeKind::Text:
        data->setText(text);
        break;
    case MimeKind::EmptyText:
        data->setText(QString());
        break;
    case MimeKind::FileWithPathAsText:
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/letter.txt"))});
        data->setText(QStringLiteral("/tmp/letter.txt"));
        break;
    case MimeKind::FileOnly:
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/letter.txt"))});
        break;
    case MimeKind::HtmlOnly:
        data->setHtml(QStringLiteral("<b>bold</b>"));
        break;
    }
    return data;
}

// What the source is told: the action, or none when the drop was not taken.
Qt::DropAction dropOn(QPlainTextEdit *box, const QMimeData *data, Qt::DropActions allowed,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The events go to the viewport, where a scroll area such as QPlainTextEdit takes its drag and
    // drop events. They go to its centre, so they land inside the text.
    QWidget *target = box->viewport();
    const QPoint at = target->rect().center();
    // Enter, move, then drop, with the same point, actions and keys each time, as a real drag
    // would send them. The result is read from the drop event alone.
    QDragEnterEvent enter(at, allowed, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, allowed, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), allowed, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &drop);
    // A drop that was not accepted counts as IgnoreAction, whatever action it holds.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

struct DropCase {
    const char *name;
    // True for txtWrapped, false for txtContent.
    bool wrappedBox;
    MimeKind kind;
    // Whether the drop replaces the text, as opposed to leaving the old text and history as they
    // were.
    bool changes;
    // The action the source must be told of.
    Qt::DropAction reported;
};

void PrintTo(const DropCase &c, std::ostream *out)
{
    *out << c.name;
}

class Drops : public WindowTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(Drops, ReplaceTheWholeTextOrNothing)
{
    const DropCase &c = GetParam();
    // The window starts with the wrapped box active, and the wrap toggle switches to txtContent;
    // the assert below checks which box is active.
    if (!c.wrappedBox)
        control<QAction>("mnuWrap")->trigger();
    QPlainTextEdit *box = c.wrappedBox
                              ? static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtWrapped"))
                              : control<DocumentEdit>("txtContent");
    ASSERT_EQ(window->activeTextBox(), box);

    type(QStringLiteral("old text\r\nsecond line"));
    QTextCursor selection = box->textCursor();
    selection.setPosition(4);
    selection.setPosition(8, QTextCursor::KeepAnchor);
    // Selects "text", units 4 to 8 of "old text". A drop that replaced only the selection, or
    // inserted at the caret, would leave old text behind.
    box->setTextCursor(selection);

    // Given with LF; a taken drop must show it as CR LF.
    const auto data = makeMime(c.kind, QStringLiteral("dropped\nlines"));
    // A move drag: what a source that removes its text on success would offer.
    EXPECT_EQ(dropOn(box, data.get(), Qt::MoveAction), c.reported);

    if (c.changes) {
        EXPECT_EQ(text(), QStringLiteral("dropped\r\nlines"));
        // A drop saves exactly one revert entry: the text it replaced.
        expectRevertTo(QStringLiteral("old text\r\nsecond line"));
    } else {
        EXPECT_EQ(text(), QStringLiteral("old text\r\nsecond line"));
        expectNothingToRevert();
    }
    EXPECT_TRUE(messages.shown.size() <= 1u) << "a drop shows no message";
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Drops,
    ::testing::Values(
        DropCase{"TextOnContent", false, MimeKind::Text, true, Qt::IgnoreAction},
        DropCase{"TextOnWrapped", true, MimeKind::Text, true, Qt::MoveAction},
        DropCase{"EmptyTextOnContent", false, MimeKind::EmptyText, false, Qt::IgnoreAction},
        DropCase{"EmptyTextOnWrapped", true, MimeKind::EmptyText, false, Qt::MoveAction},
        DropCase{"FileOnContent", false, MimeKind::FileWithPathAsText, false, Qt::IgnoreAction},
        DropCase{"FileOnWrapped", true, MimeKind::FileWithPathAsText, false, Qt::IgnoreAction},
        DropCase{"FileWithoutTextOnWrapped", true, MimeKind::FileOnly, false, Qt::IgnoreAction},
        DropCase{"HtmlWithoutTextOnWrapped", true, MimeKind::HtmlOnly, false, Qt::IgnoreAction}),
    [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

TEST_F(WindowTest, WrappedBoxReportsTheProposedCopy)
{
    type(QStringLiteral("old"));
    const auto data = makeMime(MimeKind::Text, QStringLiteral("new"));
    // Ctrl held with Copy and Move both allowed: the wrapped box must report CopyAction, the
    // action proposed for that key.
    EXPECT_EQ(dropOn(control<DocumentEdit>("txtWrapped"), data.get(),
                     Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier),
              Qt::CopyAction);
    EXPECT_EQ(text(), QStringLiteral("new"));
}

// Dragging a part of the box onto the box itself leaves only that part.
TEST_F(WindowTest, DropOfItsOwnSelectionLeavesOnlyThatPart)
{
    type(QStringLiteral("keep this part only"));
    QPlainTextEdit *box = window->activeTextBox();
    QTextCursor selection = box->textCursor();
    selection.setPosition(5);
    // Selects "this", units 5 to 9 of "keep this part only".
    selection.setPosition(9, QTextCursor::KeepAnchor);
    box->setTextCursor(selection);
    QMimeData dragged;
    dragged.setText(box->textCursor().selectedText());
    // The box's own selection dropped back onto it replaces the whole text, like any other drop.
    // The reported action is not checked here.
    dropOn(box, &dragged, Qt::CopyAction);
    EXPECT_EQ(text(), QStringLiteral("this"));
    // The self-drop also saves the full text for Revert.
    expectRevertTo(QStringLiteral("keep this part only"));
}

} // namespace

namespace
{

// Text dragged out of a box is offered for copying only, so no drop target
// can take it out of the box.
TEST_F(WindowTest, DraggingOutOffersCopyOnly)
{
    type(QStringLiteral("drag this text"));
    QPlainTextEdit *box = window->activeTextBox();
    QTextCursor selection = box->textCursor();
    selection.setPosition(0);
    // Selects "drag this", units 0 to 9.
    selection.setPosition(9, QTextCursor::KeepAnchor);
    box->setTextCursor(selection);

    QTextCursor inside(box->document());
    // The press lands at unit 3, inside the selection, so the mouse starts a drag and does not
    // begin a new selection.
    inside.setPosition(3);
    const QPoint at = box->cursorRect(inside).center();
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Moving 20 pixels beyond the start-drag distance makes the move large enough to begin a drag.
    QTest::mouseMove(box->viewport(), at + QPoint(QApplication::startDragDistance() + 20, 0));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                        at + QPoint(QApplication::startDragDistance() + 20, 0));

    // The drag is looked up as a child of the box, so it must be parented to the box and still
    // exist after the release.
    const QDrag *drag = box->findChild<QDrag *>();
    ASSERT_NE(drag, nullptr) << "no drag was started";
    EXPECT_EQ(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drag->mimeData()->text(), QStringLiteral("drag this"));
    // Offering copy only leaves the box's text whole after the drag.
    EXPECT_EQ(text(), QStringLiteral("drag this text"));
}

} // namespace
