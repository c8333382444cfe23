// The revert history: every command that replaces the document's text saves
// the text it replaces here first, and Revert steps back through it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Saved texts, oldest first. Entry 0 is never written: it ends the history.
extern std::vector<QString> gRevertHistory;
// Index of the entry the next Revert restores; 0 when nothing is left.
extern std::int32_t gRevertCount;

// Saves text (empty or not) as the newest entry, dropping the entries that
// earlier Reverts had restored.
void PushRevert(const QString &text);

// The entry the next Revert restores, stepping back past it; nullopt when the
// history is used up. An empty saved text is a real entry like any other.
std::optional<QString> TakeRevertEntry();

// The history as the program starts: entry 0 alone.
void ResetRevertHistory();
