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
    // The same text for a caller about to replace it: the adapter keeps no
    // share of it, so the caller can cut it down in place.
    static QString takeText(QPlainTextEdit *box);
    // Makes text the box's whole text; CR LF, LF and a lone CR each end a line
    // (and U+2028, U+2029, U+FDD0 and U+FDD1, which the box shows as line breaks).
    static void setText(QPlainTextEdit *box, const QString &text);
};
