// The Cleanse command and the paragraph formatting command: the whole active
// box to the workspace's command and back, the failures reported.
#include "mainwindow/frmMain.h"

#include "mainwindow/DocumentBox.h"
#include "platform/CommandFailure.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

// The box's whole text is handed to command, and the text it gives becomes the
// box's text; false when the command leaves the box as it is.
template <class Command> bool replaceText(QPlainTextEdit *box, Command &&command)
{
    // The command may give nullopt to leave the box unchanged; then setText is never called and
    // false tells the caller nothing changed.
    const std::optional<QString> result = command(DocumentBox::takeText(box));
    if (!result)
        return false;
    DocumentBox::setText(box, *result);
    return true;
}

} // namespace

// Read from the window's controls on each call, so a run uses the settings shown at that moment.
CleanseOptions frmMain::cleanseOptions() const
{
    CleanseOptions options;
    options.RemoveEnabled = chkRemove->isChecked();
    options.RemoveCharacter = txtChar->text().toStdU16String();
    options.RemoveDoubleSpaces = mnuRemoveDoubleSpaces->isChecked();
    options.ReplaceEnabled = chkReplace->isChecked();
    options.ReplaceCharacter = txtR1->text().toStdU16String();
    options.WithCharacter = txtR2->text().toStdU16String();
    options.Reflow = mnuReflow->isChecked();
    // Any nonzero value of the workspace flag counts as case-sensitive.
    options.CaseSensitive = m_workspace.gCaseSensitive != 0;
    options.QuoteMarkersOnly = mnuQuoteMarkersOnly->isChecked();
    options.KeepBlankLines = mnuKeepBlankLines->isChecked();
    options.KeepShortLines = mnuKeepShortLines->isChecked();
    return options;
}

void frmMain::cleanse()
{
    std::optional<Failure> failure;
    {
        // WaitCursor lives only in this block, so it is gone before any failure message is shown.
        const WaitCursor wait;
        failure = runReportingFailure([this] {
            const bool changed = replaceText(activeTextBox(), [this](QString text) {
                return m_workspace.cleanse(std::move(text), cleanseOptions());
            });
            // The clipboard copy follows only a change to the box and only with auto copy set, and
            // it runs inside the lambda given to runReportingFailure.
            if (changed && m_workspace.gAutoCopy != 0)
                CopyToClipBoard();
        });
    }
    if (failure) {
        m_services.messages.showMessage(MessageIcon::Warning,
                                        failureText(QStringLiteral("Cleanse Error: "), *failure) +
                                            QStringLiteral("\r\n\r\nPlease report this error to ") +
                                            supportAddress());
    }
}

void frmMain::formatParagraphs(int blankLines, int indent)
{
    std::optional<Failure> failure;
    {
        const WaitCursor wait;
        // Whether the text changed is not used here, as nothing follows the replacement.
        failure = runReportingFailure([&] {
            replaceText(activeTextBox(), [&](QString text) {
                return m_workspace.formatParagraphs(std::move(text), blankLines, indent);
            });
        });
    }
    // Unlike Cleanse, this message carries no request to report the error.
    if (failure) {
        m_services.messages.showMessage(
            MessageIcon::Warning,
            failureText(QStringLiteral("Paragraph Formatting Error: "), *failure));
    }
}
