// Qt's own connection to the X server and the root window of the screen that
// $DISPLAY names, for the services that listen on the root window.
#pragma once

#include <xcb/xcb.h>

#include <optional>

struct X11Screen {
    xcb_connection_t *connection;
    xcb_window_t root;
    int number; // the screen's number in $DISPLAY
};

// nullopt when the program does not show on X11.
std::optional<X11Screen> x11Screen();
