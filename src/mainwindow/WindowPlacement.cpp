#include "WindowPlacement.h"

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
