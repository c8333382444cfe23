// The document as the commands see it: the whole text of a text box with
// CR LF line breaks. Every command reads and writes a document box through
// here, never through the box's selection.
#pragma once

#include <QString>

class QPlainTextEdit;

class DocumentBox
{
  public:
    // The whole text, CR LF between lines; nothing else is changed (no
    // smoothing of non-breaking spaces or other characters).
    static QString text(const QPlainTextEdit *box);
    // Makes text the box's whole text; CR LF, LF and a lone CR each end a line.
    static void setText(QPlainTextEdit *box, const QString &text);
};
