/*
 * Places the main window's controls in twips. DesignedLayout gives the frame and the four buttons
 * fixed sizes and leaves the text boxes at zero size, then lets Resize fill in the rest for the
 * designed client area. Resize stretches both text boxes and the frame to the client width less
 * 120, centres the button row, and stacks the frame and buttons up from the bottom edge. The text
 * boxes take whatever height is left.
 */
#include "mainwindow/MainLayout.h"

namespace
{

constexpr double FrameHeight = 1095;
constexpr double ButtonWidth = 1200;
constexpr double ButtonHeight = 400;

} // namespace

MainLayout DesignedLayout()
{
    MainLayout layout;
    layout.txtContent = {60, 60, 0, 0};
    layout.txtWrapped = {60, 60, 0, 0};
    layout.Frame1 = {60, 0, 0, FrameHeight};
    for (TwipsRect *button :
         {&layout.Command1, &layout.Command2, &layout.Command3, &layout.Command4})
        *button = {0, 0, ButtonWidth, ButtonHeight};
    return Resize(layout, DesignedClientWidth, DesignedClientHeight, false);
}

MainLayout Resize(const MainLayout &current, double clientWidth, double clientHeight,
                  bool minimized)
{
    MainLayout l = current;
    if (minimized)
        return l;
    const double w = clientWidth;
    const double h = clientHeight;

    if (w - 120 >= 0)
        l.txtContent.width = w - 120;
    l.txtWrapped.width = l.txtContent.width;
    l.Frame1.width = l.txtContent.width;

    // A row centred on w / 2 (not rounded), 120 between neighbours:
    // Paste, Cleanse | Copy, Clear.
    l.Command1.left = w / 2 - (l.Command1.width + 60);
    l.Command3.left = w / 2 + 60;
    // At the designed width of 6255, Paste starts at 3127.5 - 1260 - 1320 = 547.5 and Clear at
    // 3187.5 + 1200 + 120 = 4507.5.
    l.Command2.left = l.Command1.left - (l.Command2.width + 120);
    l.Command4.left = l.Command3.left + l.Command3.width + 120;

    l.Frame1.top = h - (l.Frame1.height + 540);
    l.Command2.top = l.Frame1.top + l.Frame1.height + 80;
    l.Command1.top = l.Command2.top;
    l.Command4.top = l.Command2.top;
    l.Command3.top = l.Command2.top;

    // At the designed height of 5130 this gives 5130 - (1095 + 400 + 180) = 3455 twips of text.
    const double textHeight = h - (l.Frame1.height + l.Command1.height + 180);
    if (textHeight >= 0)
        l.txtContent.height = textHeight;
    l.txtWrapped.height = l.txtContent.height;
    return l;
}
