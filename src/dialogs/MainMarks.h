// The check marks of the main window's Options and View items, as the dialogs
// read and set them.
#pragma once

class MainMarks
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

    virtual ~MainMarks() = default;

    virtual bool isChecked(Mark mark) const = 0;
    // Sets the check mark only; the menu item's own handling does not run,
    // except that the view follows ViewWrapped and the window's topmost state
    // follows StayOnTop when they change.
    virtual void setChecked(Mark mark, bool checked) = 0;
};
