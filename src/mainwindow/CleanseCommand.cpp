// The Cleanse command and the paragraph formatting command: whole active box
// in, trimmed, saved for Revert, transformed, written back.
#include "frmMain.h"

#include "AppError.h"
#include "DocumentBox.h"
#include "Messages.h"
#include "RevertHistory.h"
#include "SettingsGlobals.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>

#include <algorithm>
#include <new>

namespace
{

// How a failure is told to the user: its description and number. Our own
// errors carry both; running out of memory is number 7 ("Out of memory");
// anything else the library throws is number 51 ("Internal error") with the
// library's own description, or that description alone when it gives none.
struct Failure {
    QString description;
    qint32 number;
};

template <class Command> std::optional<Failure> runReportingFailure(Command &&command)
{
    try {
        command();
        return std::nullopt;
    } catch (const AppError &error) {
        return Failure{QString::fromStdString(error.description), error.number};
    } catch (const std::bad_alloc &) {
        return Failure{QStringLiteral("Out of memory"), 7};
    } catch (const std::exception &error) {
        return Failure{QString::fromLocal8Bit(error.what()), 51};
    } catch (...) {
        return Failure{QStringLiteral("Internal error"), 51};
    }
}

QString failureText(const QString &action, const Failure &failure)
{
    return action + QStringLiteral(" Error: ") + failure.description + QStringLiteral(" - ") +
           QString::number(failure.number);
}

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
    return options;
}

void frmMain::cleanse()
{
    const std::optional<Failure> failure = runReportingFailure([this] {
        const bool changed = transformDocument(activeTextBox(), [this](std::u16string_view text) {
            return m_cleanseText(text, cleanseOptions());
        });
        if (changed && gAutoCopy != 0)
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
        transformDocument(activeTextBox(), [&](std::u16string_view text) {
            return FormatParagraphs(text, blankLines, indent);
        });
    });
    if (failure) {
        m_services.messages.showMessage(
            MessageIcon::Warning, failureText(QStringLiteral("Paragraph Formatting"), *failure));
    }
}
