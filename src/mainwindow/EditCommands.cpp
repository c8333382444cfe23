// Paste, Copy, Clear, Revert, "Paste, Cleanse && Copy" and drops.
#include "mainwindow/frmMain.h"

#include "mainwindow/DocumentBox.h"
#include "mainwindow/DocumentEdit.h"
#include "platform/Clipboard.h"
#include "platform/CommandFailure.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

bool frmMain::paste()
{
    const WaitCursor wait;
    QPlainTextEdit *box = activeTextBox();
    skipOnFailure([&] { m_workspace.PushRevert(DocumentBox::text(box)); });
    // An unreadable clipboard leaves the box as it is; a clipboard without
    // text empties it.
    bool read = false;
    skipOnFailure([&] {
        if (const std::optional<QString> text = m_services.clipboard.text()) {
            read = true;
            DocumentBox::setText(box, *text);
        }
    });
    return read;
}

void frmMain::pasteMenuCommand()
{
    QWidget *focus = focusWidget();
    if (focus == txtChar || focus == txtR1 || focus == txtR2) {
        auto *small = static_cast<QLineEdit *>(focus);
        skipOnFailure([&] {
            if (const std::optional<QString> text = m_services.clipboard.text())
                small->setText(*text);
        });
        return;
    }
    paste();
}

void frmMain::CopyToClipBoard()
{
    // A clipboard that cannot be written is not reported.
    skipOnFailure([&] { m_services.clipboard.setText(DocumentBox::text(activeTextBox())); });
}

void frmMain::clearDocument()
{
    QPlainTextEdit *box = activeTextBox();
    skipOnFailure([&] { m_workspace.PushRevert(DocumentBox::text(box)); });

    // The box deletes its own selection, so its undo (Ctrl+Z) brings the text back.
    QTextCursor all = box->textCursor();
    all.select(QTextCursor::Document);
    box->setTextCursor(all);
    APIStuff::EditClear(box);
    QTextCursor caret = box->textCursor();
    caret.clearSelection();
    box->setTextCursor(caret);
}

void frmMain::revert()
{
    const std::optional<QString> entry = m_workspace.TakeRevertEntry();
    if (!entry) {
        m_services.messages.showMessage(MessageIcon::Information,
                                        QStringLiteral("Nothing to revert to."));
        return;
    }
    const WaitCursor wait;
    DocumentBox::setText(activeTextBox(), *entry);
}

bool frmMain::pasteCleanseCopy()
{
    // A clipboard that cannot be read ends the command: cleansing and copying
    // the old document would leave it changed and take the clipboard from the
    // program that holds it, with a beep as if all went well.
    const WaitCursor wait;
    if (!paste())
        return false;
    // Let what is already waiting (a key press, a click) run before the cleanse.
    QCoreApplication::processEvents();
    cleanse();
    CopyToClipBoard();
    m_services.desktop.beep();
    return true;
}

void frmMain::dropText(DocumentEdit *box, const QString &text)
{
    // Failures go back to the box, which then reports that nothing was done.
    m_workspace.PushRevert(DocumentBox::text(box));
    DocumentBox::setText(box, text);
}
