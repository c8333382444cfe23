// Where the main window's controls stand, in twips, for a given client size.
// Pure: the window converts to pixels at the edge.
#pragma once

#include "platform/Twips.h"

struct MainLayout {
    TwipsRect txtContent;
    TwipsRect txtWrapped;
    TwipsRect Frame1;
    TwipsRect Command1; // Cleanse
    TwipsRect Command2; // Paste
    TwipsRect Command3; // Copy
    TwipsRect Command4; // Clear
};

// The client area the window is designed for.
inline constexpr double DesignedClientWidth = 6255;
inline constexpr double DesignedClientHeight = 5130;

// The places as designed, laid out for the designed client area.
MainLayout DesignedLayout();

// Lays the controls out for a client area of clientWidth x clientHeight twips.
// A minimized window keeps everything; a step that would make a size negative
// is skipped and that control keeps its size.
MainLayout Resize(const MainLayout &current, double clientWidth, double clientHeight,
                  bool minimized);
