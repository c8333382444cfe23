#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace
{

// Every LF becomes CR LF unless a CR already stands before it. A lone CR is
// kept as it is: the text engine treats it as a line break of its own.
QString toCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    QChar previous;
    for (QChar c : text) {
        if (c == u'\n' && previous != u'\r')
            out += u'\r';
        out += c;
        previous = c;
    }
    return out;
}

QString toPlatformLineBreaks(const QString &crlfText)
{
#ifdef Q_OS_WIN
    return crlfText;
#else
    QString text = crlfText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
#endif
}

} // namespace

std::optional<QString> SystemClipboard::text()
{
    // Without an application object there is no clipboard to read. QClipboard
    // itself reports no other failure on X11 or Wayland.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData();
    if (data == nullptr || !data->hasText())
        return QString();
    return toCrLf(data->text());
}

bool SystemClipboard::setText(const QString &crlfText)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    const QString text = toPlatformLineBreaks(crlfText);
    clipboard->setText(text);
    // QClipboard::setText() gives no result. While we own the selection the
    // read-back comes from our own data, so a mismatch means someone else holds it.
    const QMimeData *data = clipboard->mimeData();
    return data != nullptr && data->hasText() && data->text() == text;
}
