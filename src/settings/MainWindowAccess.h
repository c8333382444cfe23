// What the dialogs and the settings need of the main window, without including
// it: the document (the whole text of the active text box), the revert history,
// the check marks of its Options menu, the font of the document boxes, its
// skin control, skin labels and hook, its system-wide key. The main window
// implements it; tests can fake it.
#pragma once

#include "GlobalHotkey.h"

#include <QFont>
#include <QKeySequence>
#include <QString>

class QWidget;
class Skin;

class MainWindowAccess
{
  public:
    enum class Mark {
        ViewWrapped,
        StayOnTop,
        ReflowText,
        RemoveDoubleSpaces,
        QuoteMarkersOnly,
        KeepBlankLines,
        KeepShortLines
    };

    virtual ~MainWindowAccess() = default;

    // The window that owns the dialogs and that Stay On Top applies to.
    virtual QWidget *mainWindow() = 0;

    // The whole text of the active text box with CR LF line breaks.
    virtual QString documentText() const = 0;
    // Makes text (CR LF, LF or CR line breaks) the whole text of the active box.
    virtual void setDocumentText(const QString &text) = 0;
    // Saves text as the newest revert entry (before a command replaces the text).
    virtual void pushRevert(const QString &text) = 0;

    virtual bool isChecked(Mark mark) const = 0;
    // Sets the check mark only; the menu item's own handling does not run,
    // except that the view follows ViewWrapped and the window's topmost state
    // follows StayOnTop when they change.
    virtual void setChecked(Mark mark, bool checked) = 0;

    // Font of txtContent; setting it changes both document boxes.
    virtual QFont documentFont() const = 0;
    virtual void setDocumentFont(const QFont &font) = 0;

    // The main window's skin control (Skin1).
    virtual Skin &mainSkin() = 0;
    // Once a skin is applied to the main window (true), its skin labels show
    // in place of the plain labels of the same text; without one, the plain ones.
    virtual void showSkinLabels(bool skinned) = 0;
    // Takes the main window's hook away and puts it back, as around applying
    // a skin to the main window.
    virtual void UnhookWindow() = 0;
    virtual void HookWindow() = 0;

    // The paragraph formatting command: trims, saves a revert entry, formats
    // the active box with blankLines (0..10) and indent (0..10).
    virtual void formatParagraphs(int blankLines, int indent) = 0;

    // The system-wide key that runs "Paste, Cleanse && Copy" from any program:
    // the key chosen (empty: none) and what came of taking it, as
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
