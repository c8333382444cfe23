#include "mainwindow/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t WholeTwips(double twips)
{
    // nearbyint rounds a half to the even number in the default rounding mode.
    const double whole = std::nearbyint(twips);
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole < low ? low : whole > high ? high : whole);
}

TwipsRect StartupPlacement(const StoredPlacement &stored, const TwipsRect &screen)
{
    TwipsRect outer;
    outer.left = stored.left ? double(*stored.left)
                             : screen.left + WholeTwips((screen.width - DesignedWindowWidth) / 2);
    outer.top = stored.top ? double(*stored.top)
                           : screen.top + WholeTwips((screen.height - DesignedWindowHeight) / 2);
    outer.width = stored.width ? double(*stored.width) : DesignedWindowWidth;
    outer.height = stored.height ? double(*stored.height) : DesignedWindowHeight;
    return outer;
}

namespace
{

// The strip along the window's top that must be on a screen for the user to
// grab it: a title bar's height, and an inch of its width (or all of a
// narrower window).
constexpr double kTitleBarHeight = 300;
constexpr double kGrabWidth = 1440;

double overlap(double start, double length, double otherStart, double otherLength)
{
    return std::min(start + length, otherStart + otherLength) - std::max(start, otherStart);
}

bool titleBarOn(const TwipsRect &outer, const TwipsRect &screen)
{
    return overlap(outer.left, outer.width, screen.left, screen.width) >=
               std::min(outer.width, kGrabWidth) &&
           overlap(outer.top, kTitleBarHeight, screen.top, screen.height) >= kTitleBarHeight / 2;
}

// Start moved as little as it takes for [start, start + length) to lie within
// the screen's span, or to begin where it begins when it is longer.
double within(double start, double length, double screenStart, double screenLength)
{
    return std::max(screenStart, std::min(start, screenStart + screenLength - length));
}

} // namespace

TwipsRect KeepOnScreens(TwipsRect outer, const std::vector<TwipsRect> &screens,
                        const TwipsRect &primary)
{
    if (screens.empty())
        return outer;
    double left = screens[0].left, top = screens[0].top;
    double right = left + screens[0].width, bottom = top + screens[0].height;
    for (const TwipsRect &screen : screens) {
        left = std::min(left, screen.left);
        top = std::min(top, screen.top);
        right = std::max(right, screen.left + screen.width);
        bottom = std::max(bottom, screen.top + screen.height);
    }
    outer.width = std::min(outer.width, right - left);
    outer.height = std::min(outer.height, bottom - top);
    if (std::none_of(screens.begin(), screens.end(),
                     [&](const TwipsRect &screen) { return titleBarOn(outer, screen); })) {
        outer.left = within(outer.left, outer.width, primary.left, primary.width);
        outer.top = within(outer.top, outer.height, primary.top, primary.height);
    }
    return outer;
}
