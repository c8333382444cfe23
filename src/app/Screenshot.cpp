/*
 * Takes a picture of the main window, or of the dialog a named menu action opens, after timed
 * waits, saves it as PNG, and ends the event loop with status 0, or 1 on failure. With no menu
 * item there is one wait before the grab. With one, the action is triggered after the first wait,
 * the open dialog is found, its tab page and focus are set, and a second wait lets these repaint
 * before the grab.
 */
#include "app/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <iostream>

namespace
{

// Half a second per wait, so the window can lay out and paint before it is grabbed.
constexpr int kSettleMs = 500;

// The dialog the menu item opened (the help window among them, a dialog to the
// window system): the visible window other than the main one.
QWidget *openedWindow(QWidget &mainWindow)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &mainWindow && top->isVisible() && top->windowType() == Qt::Dialog)
            return top;
    }
    return nullptr;
}

void save(QWidget *shown, const QString &file)
{
    // A null widget, when no dialog was found, counts as a failure, so the program still quits,
    // with status 1.
    const bool saved = shown != nullptr && shown->grab().save(file, "PNG");
    if (!saved)
        std::cerr << "tidewell: cannot save " << file.toStdString() << '\n';
    QApplication::exit(saved ? 0 : 1);
}

} // namespace

void scheduleScreenshot(QWidget &mainWindow)
{
    const QString file = qEnvironmentVariable("TIDEWELL_SCREENSHOT");
    if (file.isEmpty())
        return;
    const QString item = qEnvironmentVariable("TIDEWELL_SCREENSHOT_MENU");
    if (item.isEmpty()) {
        QTimer::singleShot(kSettleMs, &mainWindow,
                           [&mainWindow, file] { save(&mainWindow, file); });
        return;
    }
    QTimer::singleShot(kSettleMs, &mainWindow, [&mainWindow, file, item] {
        if (auto *action = mainWindow.findChild<QAction *>(item))
            action->trigger();
        QWidget *shown = openedWindow(mainWindow);
        if (shown != nullptr) {
            bool isPage = false;
            // isPage stays false when the variable is unset or not a number, and then the page is
            // left as it is.
            const int page = qEnvironmentVariableIntValue("TIDEWELL_SCREENSHOT_TAB", &isPage);
            if (auto *tabs = shown->findChild<QTabWidget *>(); tabs && isPage)
                tabs->setCurrentIndex(page);
            const QString focus = qEnvironmentVariable("TIDEWELL_SCREENSHOT_FOCUS");
            if (auto *control = shown->findChild<QWidget *>(focus); control && !focus.isEmpty())
                control->setFocus(Qt::TabFocusReason);
        }
        QTimer::singleShot(kSettleMs, &mainWindow, [shown, file] { save(shown, file); });
    });
}
