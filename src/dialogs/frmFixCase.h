// Change Character Case: the four case conversions previewed on a fixed
// sample verse, and applied to the document.
#pragma once

#include "dialogs/OwnedDialog.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class SkinLabel;

class frmFixCase : public OwnedDialog
{
    Q_OBJECT
  public:
    explicit frmFixCase(const DialogContext &context);

    // The four lines the preview converts, joined by CR LF.
    static QString sampleText();

    // Apply: the active text box's text, trimmed of spaces at both ends, is
    // saved for Revert (even when empty), converted by the chosen case and
    // put back.
    void apply();

    QGroupBox *frSample = nullptr;
    SkinLabel *SkinLabel1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPlainTextEdit *txtQuote = nullptr;
    QPushButton *Command2 = nullptr; // OK
    QPushButton *Command3 = nullptr; // Apply
    QPushButton *Command1 = nullptr; // Close

  private:
    void preview(int position);
};
