// The main window's document as the dialogs reach it: its whole text and the
// paragraph formatting command. (The revert history is the workspace's.)
#pragma once

#include <QString>

class MainDocument
{
  public:
    virtual ~MainDocument() = default;

    // The whole text of the active text box with CR LF line breaks.
    virtual QString documentText() const = 0;
    // Makes text (CR LF, LF or CR line breaks) the whole text of the active box.
    virtual void setDocumentText(const QString &text) = 0;

    // The paragraph formatting command: trims, saves a revert entry, formats
    // the active box with blankLines (0..10) and indent (0..10).
    virtual void formatParagraphs(int blankLines, int indent) = 0;
};
