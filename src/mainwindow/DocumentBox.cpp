#include "mainwindow/DocumentBox.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVariant>

namespace
{

// The document's text as last set or read through here, kept on the box's
// document until the document next changes: a command that reads the text
// right after another one wrote it (Cleanse after Paste, Copy after Cleanse)
// then shares that text instead of rebuilding it from the box.
constexpr char kKnownText[] = "tidewellKnownText";
constexpr char kWatched[] = "tidewellKnownTextWatched";

void remember(QTextDocument *document, const QString &text)
{
    if (!document->property(kWatched).toBool()) {
        QObject::connect(document, &QTextDocument::contentsChanged, document, [document] {
            if (document->property(kKnownText).isValid())
                document->setProperty(kKnownText, QVariant());
        });
        document->setProperty(kWatched, true);
    }
    document->setProperty(kKnownText, text);
}

// The box ends a line at U+2029 (between its blocks) and at U+2028 (Shift+Enter
// within a block); both read as CR LF.
bool isBoxLineBreak(char16_t c)
{
    return c == 0x2029 || c == 0x2028;
}

// True when every line break is CR LF and nothing else would end a line in
// the box, so the text reads back from the box exactly as it stands.
bool readsBackUnchanged(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    for (; p != end; ++p) {
        const char16_t c = *p;
        // Most characters are none of these; one comparison rules them out.
        if (c > u'\r' && c < 0x2028)
            continue;
        if (c == u'\r') {
            if (p + 1 == end || p[1] != u'\n')
                return false;
            ++p;
        } else if (c == u'\n' || isBoxLineBreak(c) || c == 0xFDD0 || c == 0xFDD1) {
            return false;
        }
    }
    return true;
}

// The box's raw text with each of its line breaks widened to CR LF, in place.
QString withCrLf(QString raw)
{
    const qsizetype size = raw.size();
    const char16_t *in = QStringView(raw).utf16();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i)
        breaks += isBoxLineBreak(in[i]) ? 1 : 0;
    if (breaks == 0)
        return raw;
    raw.resize(size + breaks);
    char16_t *out = reinterpret_cast<char16_t *>(raw.data());
    qsizetype to = size + breaks;
    for (qsizetype from = size; from > 0;) {
        const char16_t c = out[--from];
        if (isBoxLineBreak(c)) {
            out[--to] = u'\n';
            out[--to] = u'\r';
        } else {
            out[--to] = c;
        }
    }
    return raw;
}

} // namespace

QString DocumentBox::text(const QPlainTextEdit *box)
{
    QTextDocument *document = box->document();
    const QVariant known = document->property(kKnownText);
    if (known.isValid())
        return known.toString();
    // toPlainText() would turn non-breaking spaces into plain spaces; the raw
    // text keeps every character.
    QString text = withCrLf(document->toRawText());
    remember(document, text);
    return text;
}

QString DocumentBox::takeText(QPlainTextEdit *box)
{
    QString text = DocumentBox::text(box);
    box->document()->setProperty(kKnownText, QVariant());
    return text;
}

void DocumentBox::setText(QPlainTextEdit *box, const QString &text)
{
    // The box itself ends a line at CR LF, LF and a lone CR (and at U+2029,
    // U+FDD0 and U+FDD1), so the text goes in as it stands.
    box->setPlainText(text);
    if (readsBackUnchanged(text))
        remember(box->document(), text);
}
