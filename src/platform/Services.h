// The desktop services a window works through, handed in as one bundle so that
// each window takes them in one argument and tests can hand in fakes.
#pragma once

class Clipboard;
class CommonDialog;
class Desktop;
class GlobalHotkey;
class Messages;
class RegistryStore;
class TaskbarWatcher;

struct Services {
    Clipboard &clipboard;
    Messages &messages;
    Desktop &desktop;
    RegistryStore &store;       // the settings
    CommonDialog &commonDialog; // the Open, Save As and skin file boxes
    TaskbarWatcher &taskbar;
    GlobalHotkey &hotkey; // the system-wide key for "Paste, Cleanse && Copy"
};
