// Small window and shell helpers that keep window handles, flag words and
// result codes out of the rest of the program.
#pragma once

#include <QString>

class Desktop;
class QWidget;

class APIStuff
{
  public:
    // mainWindow supplies the font that CompactPathToFit measures with.
    APIStuff(Desktop &desktop, QWidget *mainWindow) : m_desktop(desktop), m_mainWindow(mainWindow)
    {
    }

    // Keeps the window above ordinary windows or releases it; never moves,
    // resizes or activates it. Failures are ignored.
    void SetTopMost(QWidget *window, bool onTop);

    // True when the path names a file whose length can be read; never fails.
    static bool FileExists(const QString &path);

    // Hands a document or address to the shell. Returns the shell's result:
    // > 32 success, <= 32 an error code. Reports nothing itself.
    int ShellOpen(const QString &target, const QString &parameters = QString(), int showCommand = 1,
                  const QString &directory = QString(), const QString &operation = QString());

    // Shortens text to fit 96 % of the control's width (path ellipsis), keeps
    // the full text in the control's "Tag" property and, when shortened, in its
    // tool tip. Returns the text as it fits.
    QString CompactPathToFit(QWidget *control, const QString &text, unsigned flags);

    // Deletes the edit box's selection the way the box itself would, so the
    // box's own undo brings the text back.
    static void EditClear(QWidget *editBox);

    static constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;

  private:
    Desktop &m_desktop;
    QWidget *m_mainWindow;
};
