// A control of the main window found the way a UI test finds a widget: by its
// object name, among the window's own controls (never those of a dialog it
// owns). A name that matches no control, or more than one, fails the test.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

template <class Control> Control *findControl(const QWidget &window, const char *name)
{
    const auto inDialog = [&window](const QObject *object) {
        for (const QObject *up = object->parent(); up != nullptr && up != &window;
             up = up->parent()) {
            if (qobject_cast<const QDialog *>(up) != nullptr)
                return true;
        }
        return false;
    };
    Control *found = nullptr;
    int matches = 0;
    for (Control *candidate : window.findChildren<Control *>(QString::fromLatin1(name))) {
        if (inDialog(candidate))
            continue;
        found = candidate;
        ++matches;
    }
    if (matches != 1)
        throw std::runtime_error("the main window has " + std::to_string(matches) +
                                 " controls named " + name + " of the type asked for");
    return found;
}
