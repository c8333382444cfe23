/*
 * Gives Qt's xcb connection and the root window of the screen that $DISPLAY names. It returns
 * nullopt without xcb support, when Qt is not on X11, or when that screen number is past the
 * server's list.
 */
#include "platform/X11Screen.h"

#include <QGuiApplication>

#include <cstdlib>

std::optional<X11Screen> x11Screen()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();

    int screen = 0;
    char *host = nullptr;
    int display = 0;
    // With nullptr the display string is read from $DISPLAY, so ":0.1" gives screen 1; if it
    // cannot be parsed, screen 0 is used. The host string is allocated, so it is freed.
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    else
        screen = 0;

    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps along the setup's screens to the index; rem reaching 0 first means the server has
    // fewer screens.
    for (int i = 0; i < screen && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    if (roots.rem == 0 || roots.data == nullptr)
        return std::nullopt;
    return X11Screen{connection, roots.data->root, screen};
#else
    return std::nullopt;
#endif
}
