/*
 * Converts a twips rectangle to pixels by rounding each edge, not the size. For example, at 15
 * twips per pixel, left 10 and width 20 become left 1 and right 2.
 */
#include "platform/Twips.h"

#include <cmath>

QRect TwipsToPixels(const TwipsRect &rect, double twipsPerPixelX, double twipsPerPixelY)
{
    const int left = static_cast<int>(std::lround(rect.left / twipsPerPixelX));
    const int top = static_cast<int>(std::lround(rect.top / twipsPerPixelY));
    const int right = static_cast<int>(std::lround((rect.left + rect.width) / twipsPerPixelX));
    const int bottom = static_cast<int>(std::lround((rect.top + rect.height) / twipsPerPixelY));
    return QRect(left, top, right - left, bottom - top);
}
