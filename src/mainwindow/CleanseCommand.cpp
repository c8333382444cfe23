// The Cleanse command and the paragraph formatting command: whole active box
// in, trimmed, saved for Revert, transformed, written back.
#include "frmMain.h"

#include "DocumentBox.h"
#include "FailureReport.h"
#include "Messages.h"
#include "RevertHistory.h"
#include "SettingsGlobals.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>

#include <algorithm>

void frmMain::setCleanseFunction(CleanseFunction function)
{
    m_cleanseText = std::move(function);
}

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
    options.CaseSensitive = gCaseSensitive != 0;
    return options;
}

void frmMain::cleanse()
{
    const std::optional<Failure> failure = runReportingFailure([this] {
        const std::u16string whole = DocumentBox::text(activeTextBox()).toStdU16String();
        const std::u16string_view trimmed = TrimSpaces(whole);
        // A box of spaces alone keeps its spaces and saves nothing.
        if (trimmed.empty())
            return;
        PushRevert(QStringView(trimmed).toString());
        const std::u16string result = m_cleanseText(trimmed, cleanseOptions());
        DocumentBox::setText(activeTextBox(), QString::fromStdU16String(result));
        if (gAutoCopy != 0)
            CopyToClipBoard();
    });
    if (failure) {
        m_services.messages.showMessage(MessageIcon::Warning,
                                        failureText(QStringLiteral("Cleanse"), *failure) +
                                            QStringLiteral("\r\n\r\nPlease report this error to ") +
                                            supportAddress());
    }
}

void frmMain::formatParagraphs(int blankLines, int indent)
{
    // The dialog offers 0 to 10; a stored choice from elsewhere is held to that.
    blankLines = std::clamp(blankLines, 0, 10);
    indent = std::clamp(indent, 0, 10);
    const std::optional<Failure> failure = runReportingFailure([&] {
        const std::u16string whole = DocumentBox::text(activeTextBox()).toStdU16String();
        const std::u16string_view trimmed = TrimSpaces(whole);
        if (trimmed.empty())
            return;
        PushRevert(QStringView(trimmed).toString());
        const std::u16string result = FormatParagraphs(trimmed, blankLines, indent);
        DocumentBox::setText(activeTextBox(), QString::fromStdU16String(result));
    });
    if (failure) {
        m_services.messages.showMessage(
            MessageIcon::Warning, failureText(QStringLiteral("Paragraph Formatting"), *failure));
    }
}
