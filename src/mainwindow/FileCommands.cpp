// File > Open and File > Save As: the file boxes, the folders they start in,
// and the document read from or written to the chosen file.
#include "mainwindow/frmMain.h"

#include "mainwindow/DocumentBox.h"
#include "platform/CommandFailure.h"
#include "platform/CommonDialog.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QPlainTextEdit>

namespace
{

constexpr std::uint32_t kOpenFlags = CommonDialog::OFN_EXPLORER | CommonDialog::OFN_FILEMUSTEXIST |
                                     CommonDialog::OFN_PATHMUSTEXIST |
                                     CommonDialog::OFN_HIDEREADONLY;
constexpr std::uint32_t kSaveFlags = CommonDialog::OFN_EXPLORER | CommonDialog::OFN_HIDEREADONLY;

// Shows the box set up as given; the chosen path, or nullopt when the box was
// cancelled or could not be shown.
std::optional<QString> chooseFile(CommonDialog &box, CommonDialog::Box kind, QWidget *owner)
{
    try {
        box.CancelError = true;
        if (kind == CommonDialog::Box::Open)
            box.ShowOpen(owner);
        else
            box.ShowSave(owner);
        return box.FileName;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void frmMain::openDocument()
{
    CommonDialog &box = m_services.commonDialog;
    box.InitDir = m_workspace.gOpenFolder;
    box.DialogTitle = QStringLiteral("Open");
    box.FileName.clear();
    box.Filter = QStringLiteral("Text Documents|*.txt|All Files (*.*)|*.*");
    box.FilterIndex = 1;
    box.Flags = kOpenFlags;
    const std::optional<QString> path = chooseFile(box, CommonDialog::Box::Open, this);
    if (!path)
        return;
    if (const std::optional<QString> folder = modMain::FolderOfPath(*path))
        m_workspace.gOpenFolder = *folder;

    // The file is read before anything changes: a file that cannot be read
    // leaves the document, its history and the last file as they were.
    std::optional<Failure> failure;
    {
        const WaitCursor wait;
        failure = runReportingFailure([&] {
            const modMain::TextFile file = modMain::ReadTextFile(*path);
            QPlainTextEdit *active = activeTextBox();
            m_workspace.PushRevert(DocumentBox::text(active));
            DocumentBox::setText(active, file.text);
            mLastOpenedFile = *path;
            mLastOpenedLineBreak = file.lineBreak;
        });
    }
    if (failure)
        m_services.messages.showMessage(
            MessageIcon::Critical,
            failureText(QStringLiteral("Error opening document: "), *failure));
}

void frmMain::saveDocumentAs()
{
    CommonDialog &box = m_services.commonDialog;
    box.InitDir = m_workspace.gSaveFolder;
    box.DialogTitle = QStringLiteral("Save As");
    box.FileName = mLastOpenedFile;
    box.Filter = QStringLiteral("Text Documents (*.txt)|*.txt|All Files (*.*)|*.*");
    box.FilterIndex = 1;
    box.Flags = kSaveFlags;
    const std::optional<QString> path = chooseFile(box, CommonDialog::Box::Save, this);
    if (!path)
        return;
    if (const std::optional<QString> folder = modMain::FolderOfPath(*path))
        m_workspace.gSaveFolder = *folder;

    // A file opened here is written back with its own line breaks.
    const modMain::LineBreak lineBreak =
        mLastOpenedLineBreak.value_or(modMain::PlatformLineBreak());
    std::optional<Failure> failure;
    {
        const WaitCursor wait;
        failure = runReportingFailure(
            [&] { modMain::WriteTextFile(*path, DocumentBox::text(activeTextBox()), lineBreak); });
    }
    if (failure)
        m_services.messages.showMessage(
            MessageIcon::Critical,
            failureText(QStringLiteral("Error saving document: "), *failure));
}
