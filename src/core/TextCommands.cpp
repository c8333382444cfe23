// Cleanse, paragraph formatting and the case conversion on the document's
// whole text: trimmed, saved for Revert, transformed.
#include "core/Workspace.h"

#include "engine/TrimAndTransform.h"
#include "platform/CommandFailure.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace
{

std::u16string_view view(const QString &text)
{
    const QStringView units(text);
    return {units.utf16(), static_cast<std::size_t>(units.size())};
}

// Cuts text down to part, a stretch of its own units, in place.
void cutTo(QString &text, std::u16string_view part)
{
    if (part.empty()) {
        text.clear();
        return;
    }
    const qsizetype front = part.data() - view(text).data();
    text.truncate(front + static_cast<qsizetype>(part.size()));
    text.remove(0, front);
}

// The text without the spaces at its two ends is saved for Revert and run
// through transform, which gives the new text. A text of spaces alone keeps
// its spaces and saves nothing: nullopt.
template <class Transform>
std::optional<QString> saveAndTransform(Workspace &workspace, QString text, Transform &&transform)
{
    const std::optional<std::u16string> result = TrimAndTransform(
        view(text), SpacesAlone::Left,
        [&](std::u16string_view trimmed) {
            // Cut in place: the saved text needs no copy of its own.
            cutTo(text, trimmed);
            workspace.PushRevert(text);
            return view(text);
        },
        std::forward<Transform>(transform));
    if (!result)
        return std::nullopt;
    return QString::fromStdU16String(*result);
}

} // namespace

void Workspace::setCleanseFunction(CleanseFunction function)
{
    m_cleanseText = std::move(function);
}

std::optional<QString> Workspace::cleanse(QString text, const CleanseOptions &options)
{
    return saveAndTransform(*this, std::move(text), [&](std::u16string_view trimmed) {
        return m_cleanseText(trimmed, options);
    });
}

std::optional<QString> Workspace::formatParagraphs(QString text, int blankLines, int indent)
{
    // The dialog offers 0 to 10; a stored choice from elsewhere is held to that.
    blankLines = std::clamp(blankLines, kParagraphMin, kParagraphMax);
    indent = std::clamp(indent, kParagraphMin, kParagraphMax);
    return saveAndTransform(*this, std::move(text), [&](std::u16string_view trimmed) {
        return FormatParagraphs(trimmed, blankLines, indent);
    });
}

QString Workspace::convertCase(QString text, CaseMode mode)
{
    QString trimmedText; // stays empty when the trim fails
    std::optional<QString> converted = TrimAndTransform(
        view(text), SpacesAlone::Trimmed,
        [&](std::u16string_view trimmed) {
            skipOnFailure([&] {
                cutTo(text, trimmed);
                trimmedText = std::move(text);
            });
            skipOnFailure([&] { PushRevert(trimmedText); });
            return view(trimmedText);
        },
        [&](std::u16string_view units) {
            QString result = trimmedText; // when the conversion fails
            skipOnFailure([&] { result = QString::fromStdU16String(ConvertCase(units, mode)); });
            return result;
        });
    // SpacesAlone::Trimmed always gives a text.
    return std::move(*converted);
}
