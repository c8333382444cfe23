// The program's icon, the same on every window and in the notification area.
#pragma once

#include <QIcon>

// Every size drawn of it (resources/CMakeLists.txt), the pictures the icon
// theme gets.
QIcon programIcon();
