// Paragraph formatting: blank lines between paragraphs and spaces before
// each, applied to the document; the two choices are kept from one use to the
// next (ParaLines, ParaSpaces), read as it opens and written as it closes.
#pragma once

#include "dialogs/OwnedDialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class SkinLabel;

class frmParagraph : public OwnedDialog
{
    Q_OBJECT
  public:
    explicit frmParagraph(const DialogContext &context);

    QGroupBox *Frame2 = nullptr;
    SkinLabel *SkinLabel3 = nullptr; // "&Put"
    QComboBox *Combo2 = nullptr;     // blank lines
    SkinLabel *SkinLabel4 = nullptr; // "lines between paragraphs"
    SkinLabel *SkinLabel1 = nullptr; // "&Indent paragraphs"
    QComboBox *Combo1 = nullptr;     // spaces
    SkinLabel *SkinLabel2 = nullptr; // "spaces"
    QPushButton *Command5 = nullptr; // Apply
    QPushButton *Command2 = nullptr; // Close

  protected:
    void closing() override;
};
