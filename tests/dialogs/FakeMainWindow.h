// A stand-in for what the dialogs reach of the main window: a plain window
// that owns them, a workspace of its own, the document as a string, the check
// marks, the document font, a skin control on the plain window, the hook and
// the system-wide key. It keeps what it is told; no command of the real
// window runs. Taking the hook away and putting it back go into the shared
// log as "unhooked" and "hooked", as the real window's hook does.
#pragma once

#include "Fakes.h"
#include "core/Workspace.h"
#include "dialogs/DialogContext.h"
#include "skin/Skin.h"

#include <QFont>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class FakeMainWindow final : public MainDocument,
                             public MainMarks,
                             public MainAppearance,
                             public MainHotkey
{
  public:
    explicit FakeMainWindow(EventLog &log) : m_log(log) { owner.resize(640, 480); }

    DialogContext context(const Services &services, const QString &programFolder)
    {
        return DialogContext{&owner, *this,    *this,         *this,
                             *this,  services, programFolder, workspace};
    }

    QWidget owner;
    Workspace workspace;
    // The texts saved for Revert, oldest first.
    std::vector<QString> reverts() const
    {
        const auto count = static_cast<std::size_t>(workspace.gRevertCount);
        return {workspace.gRevertHistory.begin() + 1, workspace.gRevertHistory.begin() + 1 + count};
    }
    QString document;
    std::vector<std::pair<int, int>> paragraphCalls; // blank lines, indent
    std::map<Mark, bool> marks;
    QFont font;
    Skin skin{&owner};
    bool skinLabels = false;
    bool hooked = true;
    QKeySequence key;
    HotkeyResult status;
    QString unavailableReason;
    HotkeyResult setHotkeyAnswer; // a key is taken only when it is ok()

    QString documentText() const override { return document; }
    void setDocumentText(const QString &text) override { document = text; }
    void formatParagraphs(int blankLines, int indent) override
    {
        paragraphCalls.emplace_back(blankLines, indent);
    }

    bool isChecked(Mark mark) const override
    {
        const auto found = marks.find(mark);
        return found != marks.end() && found->second;
    }
    void setChecked(Mark mark, bool checked) override { marks[mark] = checked; }

    QFont documentFont() const override { return font; }
    void setDocumentFont(const QFont &newFont) override { font = newFont; }
    Skin &mainSkin() override { return skin; }
    void showSkinLabels(bool skinned) override { skinLabels = skinned; }
    void UnhookWindow() override
    {
        hooked = false;
        m_log.entries << QStringLiteral("unhooked");
    }
    void HookWindow() override
    {
        hooked = true;
        m_log.entries << QStringLiteral("hooked");
    }

    QKeySequence hotkey() const override { return key; }
    HotkeyResult hotkeyStatus() const override { return status; }
    QString hotkeyUnavailableReason() const override { return unavailableReason; }
    HotkeyResult setHotkey(const QKeySequence &newKey) override
    {
        if (setHotkeyAnswer.ok())
            key = newKey;
        return setHotkeyAnswer;
    }

  private:
    EventLog &m_log;
};
