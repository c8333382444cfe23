// Where the main window opens, in twips. The stored place and size are the
// window's outer rectangle, frame included, as the window system reports it.
// Pure: the window converts to pixels at the edge.
#pragma once

#include "mainwindow/MainLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

// The window's designed outer size: the first run's size, and the size the
// window is centred by when no place is stored.
inline constexpr double DesignedWindowWidth = 6375;
inline constexpr double DesignedWindowHeight = 5550;

// The stored Left, Top, Width and Height; nullopt where missing or 0 or less.
struct StoredPlacement {
    std::optional<std::int32_t> left;
    std::optional<std::int32_t> top;
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
};

// The outer rectangle the window opens at on the given screen: each stored
// value that is there; a missing left (top) centres the designed width
// (height) across (down) the screen; a missing width or height is the
// designed one.
TwipsRect StartupPlacement(const StoredPlacement &stored, const TwipsRect &screen);

// The rectangle kept within the user's reach on the screens there are now: a
// width or height larger than all screens together is cut to theirs, and a
// window whose title bar would be on no screen is moved onto the primary one,
// as little as it takes. Anything else stays as it is; no screens, no change.
TwipsRect KeepOnScreens(TwipsRect outer, const std::vector<TwipsRect> &screens,
                        const TwipsRect &primary);

// A number of twips as the window stores it: the nearest whole number, a half
// going to the even one.
std::int32_t WholeTwips(double twips);
