// Sizes and places in twips (1/1440 inch), as the windows' layouts are written,
// and their conversion to pixels at the edge.
#pragma once

#include <QRect>

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Twips to pixels, each edge rounded to the nearest pixel so that neighbouring
// controls keep their twips distances as closely as pixels allow.
QRect TwipsToPixels(const TwipsRect &rect, double twipsPerPixelX, double twipsPerPixelY);
