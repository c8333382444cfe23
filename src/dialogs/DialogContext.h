// What every dialog is given: the main window it belongs to (through what
// dialogs may reach of it), the desktop services, the program's folder and the
// workspace beneath the window.
#pragma once

#include "MainWindowAccess.h"
#include "Services.h"
#include "Workspace.h"

#include <QString>

struct DialogContext {
    MainWindowAccess &main;
    Services services;
    QString programFolder; // holds skins/
    Workspace &workspace;
};
