// What the program holds beneath its window, Qt Core only: the settings the
// window and its dialogs share, the revert history, and the window's text
// commands on the whole text of the document.
#pragma once

#include "engine/Engine.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Workspace
{
  public:
    // --- settings: flags hold 1 for on and 0 for off (any nonzero counts as
    // on); all start at 0 and empty until the stored settings are loaded ---
    std::int32_t gAutoCopy = 0;
    std::int32_t gCaseSensitive = 0;
    std::int32_t gAutoLoad = 0;
    std::int32_t gAutoStart = 0;
    QString gOpenFolder;
    QString gSaveFolder;

    // --- the revert history: every command that replaces the document's text
    // saves the text it replaces here first, and Revert steps back through it ---

    // Saved texts, oldest first. Entry 0 is never written: it ends the history.
    std::vector<QString> gRevertHistory{QString()};
    // Index of the entry the next Revert restores; 0 when nothing is left.
    std::int32_t gRevertCount = 0;

    // Saves text (empty or not) as the newest entry, dropping the entries that
    // earlier Reverts had restored.
    void PushRevert(const QString &text);
    // The entry the next Revert restores, stepping back past it; nullopt when
    // the history is used up. An empty saved text is a real entry like any other.
    std::optional<QString> TakeRevertEntry();
    // The history as the program starts: entry 0 alone.
    void ResetRevertHistory();

    // --- the window's text commands: each takes the document's whole text
    // (given up by the caller, so that it can be cut down in place), trims the
    // spaces at its two ends, saves the trimmed text for Revert, and gives the
    // document's new text ---

    // Cleanse and paragraph formatting: nullopt for a text of spaces alone,
    // which keeps its spaces and saves nothing. A failure ends the command
    // (thrown; the text saved for Revert stays saved).
    std::optional<QString> cleanse(QString text, const CleanseOptions &options);
    // blankLines and indent are held to 0..10.
    std::optional<QString> formatParagraphs(QString text, int blankLines, int indent);
    // Apply of the case dialog: an empty trimmed text is saved and converted
    // like any other, and each step that fails is skipped (a failed trim leaves
    // an empty text, a failed conversion the trimmed text).
    QString convertCase(QString text, CaseMode mode);

    // The engine call behind Cleanse; tests substitute one that fails.
    using CleanseFunction =
        std::function<std::u16string(std::u16string_view, const CleanseOptions &)>;
    void setCleanseFunction(CleanseFunction function);

  private:
    CleanseFunction m_cleanseText = [](std::u16string_view text, const CleanseOptions &options) {
        return CleanseText(text, options);
    };
};
