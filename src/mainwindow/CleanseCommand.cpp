// The Cleanse command and the paragraph formatting command: whole active box
// in, trimmed, saved for Revert, transformed, written back.
#include "frmMain.h"

#include "CommandFailure.h"
#include "DocumentBox.h"
#include "Messages.h"
#include "RevertHistory.h"
#include "SettingsGlobals.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>

#include <algorithm>

namespace
{

std::u16string_view view(const QString &text)
{
    const QStringView units(text);
    return {units.utf16(), static_cast<std::size_t>(units.size())};
}

// The box's whole text without the spaces at its two ends is saved for Revert,
// run through transform, and the result becomes the box's text. A box of
// spaces alone keeps its spaces and saves nothing: false.
template <class Transform> bool transformDocument(QPlainTextEdit *box, Transform &&transform)
{
    QString text = DocumentBox::takeText(box);
    const std::u16string_view trimmed = TrimSpaces(view(text));
    if (trimmed.empty())
        return false;
    // Cut in place: the saved text needs no copy of its own.
    const qsizetype front = trimmed.data() - view(text).data();
    text.truncate(front + static_cast<qsizetype>(trimmed.size()));
    text.remove(0, front);
    PushRevert(text);
    const std::u16string result = transform(view(text));
    DocumentBox::setText(box, QString::fromStdU16String(result));
    return true;
}

} // namespace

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
    options.QuoteMarkersOnly = mnuQuoteMarkersOnly->isChecked();
    options.KeepBlankLines = mnuKeepBlankLines->isChecked();
    options.KeepShortLines = mnuKeepShortLines->isChecked();
    return options;
}

void frmMain::cleanse()
{
    std::optional<Failure> failure;
    {
        const WaitCursor wait;
        failure = runReportingFailure([this] {
            const bool changed =
                transformDocument(activeTextBox(), [this](std::u16string_view text) {
                    return m_cleanseText(text, cleanseOptions());
                });
            if (changed && gAutoCopy != 0)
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
    // The dialog offers 0 to 10; a stored choice from elsewhere is held to that.
    blankLines = std::clamp(blankLines, 0, 10);
    indent = std::clamp(indent, 0, 10);
    std::optional<Failure> failure;
    {
        const WaitCursor wait;
        failure = runReportingFailure([&] {
            transformDocument(activeTextBox(), [&](std::u16string_view text) {
                return FormatParagraphs(text, blankLines, indent);
            });
        });
    }
    if (failure) {
        m_services.messages.showMessage(
            MessageIcon::Warning,
            failureText(QStringLiteral("Paragraph Formatting Error: "), *failure));
    }
}
