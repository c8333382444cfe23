// What every dialog is given: the main window it belongs to (through what
// dialogs may reach of it), the desktop services and the program's folder.
#pragma once

#include "MainWindowAccess.h"
#include "Services.h"

#include <QString>

struct DialogContext {
    MainWindowAccess &main;
    Services services;
    QString programFolder; // holds skins/
};
