#include "DocumentBox.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString DocumentBox::text(const QPlainTextEdit *box)
{
    // toPlainText() would turn non-breaking spaces into plain spaces; the raw
    // text keeps every character and marks line ends as paragraph separators.
    QString raw = box->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

void DocumentBox::setText(QPlainTextEdit *box, const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    box->setPlainText(lines);
}
