// Pictures of the windows for scripts/screenshots.sh, asked for through the
// environment:
//   TIDEWELL_SCREENSHOT=<file.png>         save a picture once the window
//                                          shows, then quit
//   TIDEWELL_SCREENSHOT_MENU=<menu item>   picture the window that this item
//                                          of the main window opens instead
//   TIDEWELL_SCREENSHOT_TAB=<n>            with it, show page n (from 0) first
//   TIDEWELL_SCREENSHOT_FOCUS=<control>    with it, the keyboard focus on this
//                                          control, as if reached by Tab
#pragma once

class QWidget;

// Does nothing unless TIDEWELL_SCREENSHOT is set.
void scheduleScreenshot(QWidget &mainWindow);
