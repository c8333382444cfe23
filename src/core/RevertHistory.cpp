// The revert history's part of the workspace.
#include "core/Workspace.h"

void Workspace::PushRevert(const QString &text)
{
    gRevertHistory.resize(static_cast<std::size_t>(gRevertCount) + 2);
    ++gRevertCount;
    gRevertHistory[static_cast<std::size_t>(gRevertCount)] = text;
}

std::optional<QString> Workspace::TakeRevertEntry()
{
    // Only entry 0 ends the history. A saved empty text (the Paste into an
    // empty box, a Clear of an empty box) must not hide the older texts.
    if (gRevertCount <= 0)
        return std::nullopt;
    QString text = gRevertHistory[static_cast<std::size_t>(gRevertCount)];
    --gRevertCount;
    return text;
}

void Workspace::ResetRevertHistory()
{
    gRevertHistory.assign(1, QString());
    gRevertCount = 0;
}
