#include "mainwindow/DocumentEdit.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace
{

// Text the box takes: a text form, and not files (a file manager offers the
// paths as text too, which must not become the document).
bool hasDroppableText(const QMimeData *data)
{
    return data != nullptr && data->hasText() && !data->hasUrls();
}

} // namespace

DocumentEdit::DocumentEdit(DropReport report, QWidget *parent)
    : QPlainTextEdit(parent), m_report(report)
{
    setAcceptDrops(true);
    // Tab and Shift+Tab leave the document as they leave any box of a form, so
    // that the keyboard can reach the other controls; a tab still comes in by
    // paste or drop.
    setTabChangesFocus(true);
    keepSelectionVisible();
}

void DocumentEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (hasDroppableText(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (hasDroppableText(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentEdit::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void DocumentEdit::dropEvent(QDropEvent *event)
{
    bool read = false;
    try {
        const QMimeData *data = event->mimeData();
        if (hasDroppableText(data)) {
            const QString text = data->text();
            read = true;
            if (!text.isEmpty())
                emit textDropped(text);
        }
    } catch (const std::exception &) {
        // A failed drop only ever reports "no effect".
        read = false;
    }

    if (read && m_report == DropReport::ProposedEffect) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        if (read)
            event->accept();
        else
            event->ignore();
    }
}

// QPlainTextEdit starts its own drags offering a move, which would let another
// program take the text out of the box. Start the drag here instead, offering
// a copy only.
void DocumentEdit::mousePressEvent(QMouseEvent *event)
{
    m_mayStartDrag = false;
    if (event->button() == Qt::LeftButton) {
        const QTextCursor selection = textCursor();
        const int hit = cursorForPosition(event->position().toPoint()).position();
        if (selection.hasSelection() && hit >= selection.selectionStart() &&
            hit <= selection.selectionEnd()) {
            m_mayStartDrag = true;
            m_pressPos = event->position().toPoint();
        }
    }
    QPlainTextEdit::mousePressEvent(event);
    // A press the box took as the start of a new selection is no drag.
    if (!textCursor().hasSelection())
        m_mayStartDrag = false;
}

void DocumentEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mayStartDrag && (event->buttons() & Qt::LeftButton) != 0) {
        const QPoint moved = event->position().toPoint() - m_pressPos;
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        m_mayStartDrag = false;
        if (textCursor().hasSelection()) {
            auto *drag = new QDrag(this);
            drag->setMimeData(createMimeDataFromSelection());
            drag->exec(Qt::CopyAction, Qt::CopyAction);
            return;
        }
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void DocumentEdit::mouseReleaseEvent(QMouseEvent *event)
{
    m_mayStartDrag = false;
    QPlainTextEdit::mouseReleaseEvent(event);
}

void DocumentEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        keepSelectionVisible();
}

// The selection stays visible, in the same colours, when the box loses focus.
void DocumentEdit::keepSelectionVisible()
{
    QPalette p = palette();
    const QColor highlight = p.color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = p.color(QPalette::Active, QPalette::HighlightedText);
    if (p.color(QPalette::Inactive, QPalette::Highlight) == highlight &&
        p.color(QPalette::Inactive, QPalette::HighlightedText) == highlighted)
        return;
    p.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, highlighted);
    setPalette(p);
}
