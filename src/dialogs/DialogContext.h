// What every dialog is given: the main window it belongs to and what dialogs
// may reach of it, one part per concern, the desktop services, the program's
// folder and the workspace beneath the window.
#pragma once

#include "core/Workspace.h"
#include "dialogs/MainAppearance.h"
#include "dialogs/MainDocument.h"
#include "dialogs/MainHotkey.h"
#include "dialogs/MainMarks.h"
#include "platform/Services.h"

#include <QString>

class QWidget;

struct DialogContext {
    // The window that owns the dialogs and that Stay On Top applies to.
    QWidget *mainWindow;
    MainDocument &document;
    MainMarks &marks;
    MainAppearance &appearance;
    MainHotkey &hotkey;
    Services services;
    QString programFolder; // holds skins/
    Workspace &workspace;
};
