// The busy pointer over the program's windows while a command works on the
// document, whichever way the work ends. Commands on a big document take
// seconds; without it the window only looks frozen.
#pragma once

#include <QApplication>

class WaitCursor
{
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
