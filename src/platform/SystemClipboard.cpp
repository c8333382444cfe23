#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#ifdef TIDEWELL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace
{

// Every LF becomes CR LF unless a CR already stands before it. A lone CR is
// kept as it is: the text engine treats it as a line break of its own.
QString toCrLf(const QString &text)
{
    const char16_t *in = QStringView(text).utf16();
    const qsizetype size = text.size();
    qsizetype bare = 0;
    for (qsizetype i = 0; i < size; ++i)
        bare += in[i] == u'\n' && (i == 0 || in[i - 1] != u'\r') ? 1 : 0;
    if (bare == 0)
        return text;
    QString out(size + bare, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t previous = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == u'\n' && previous != u'\r')
            *o++ = u'\r';
        *o++ = c;
        previous = c;
    }
    return out;
}

QString toPlatformLineBreaks(const QString &crlfText)
{
#ifdef Q_OS_WIN
    return crlfText;
#else
    const char16_t *in = QStringView(crlfText).utf16();
    const qsizetype size = crlfText.size();
    QString out(size, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *o = begin;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == u'\r' && i + 1 < size && in[i + 1] == u'\n')
            continue;
        *o++ = in[i];
    }
    out.truncate(o - begin);
    return out;
#endif
}

// True when another program holds the clipboard. When it offers no formats at
// all it has not answered: it is stopped or hung, and Qt gave up waiting.
bool anotherProgramHoldsClipboard()
{
#ifdef TIDEWELL_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return false;
    xcb_connection_t *connection = x11->connection();
    static constexpr char name[] = "CLIPBOARD";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
#else
    return false;
#endif
}

} // namespace

std::optional<QString> SystemClipboard::text()
{
    // Without an application object there is no clipboard to read.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData();
    if (data == nullptr)
        return QString();
    // The one question that waits for the program holding the clipboard (up to
    // Qt's own timeout); the formats are kept, so text() asks only for the text.
    // hasText() would ask twice (for text, then for addresses) when it hangs.
    if (data->formats().isEmpty())
        return anotherProgramHoldsClipboard() ? std::nullopt : std::optional<QString>(QString());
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
