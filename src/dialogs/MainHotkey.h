// The system-wide key that runs "Paste, Cleanse && Copy" from any program, as
// the main window holds it.
#pragma once

#include "platform/GlobalHotkey.h"

#include <QKeySequence>
#include <QString>

class MainHotkey
{
  public:
    virtual ~MainHotkey() = default;

    // The key chosen (empty: none) and what came of taking it, as
    // hotkeyMessage(hotkey(), hotkeyStatus()) tells the user; why this desktop
    // allows no such key (empty when it does).
    virtual QKeySequence hotkey() const = 0;
    virtual HotkeyResult hotkeyStatus() const = 0;
    virtual QString hotkeyUnavailableReason() const = 0;
    // Makes key the system-wide key (an empty key: none) and stores it as the
    // Hotkey setting. A key that cannot be had changes nothing: the key chosen
    // before stays held and stored; hotkeyMessage(key, result) says why.
    virtual HotkeyResult setHotkey(const QKeySequence &key) = 0;
};
