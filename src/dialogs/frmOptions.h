// Setup Options: the program's options on one tabbed window (General,
// Cleanse, Skin, Display, Mail). It reads them as it opens and applies them on OK;
// only the two skin values are stored here, the rest when the main window
// closes. A skin chosen with "[change]" shows at once on both windows.
//
// A page is one create...Page() method that places its controls on the page
// addPage() gives it, plus its lines in the opening steps and in ok().
#pragma once

#include "dialogs/OwnedDialog.h"

#include <QStringList>

class HotkeyField;
class LinkLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class frmOptions : public OwnedDialog
{
    Q_OBJECT
  public:
    explicit frmOptions(const DialogContext &context);

    // The sizes offered for the document font, in their order.
    static QStringList fontSizes();
    // The skin file chosen (Label5's Tag); empty when none was found.
    QString skinFile() const;

    // OK: the font (when a family is chosen), the two skin values stored and
    // the skin shown on the main window (or the restart message when skins are
    // off), the workspace's settings, the cleansing and mail check marks; then closes.
    // A system-wide key chosen anew comes first: when it cannot be had, the
    // dialog stays open on its page, saying why, and nothing is applied.
    void ok();
    // "[change]": a skin file chosen in the file box, shown at once on the
    // dialog and the main window.
    void changeSkin();

    QTabWidget *SSActiveTabs1 = nullptr;
    // General
    QWidget *SSActiveTabPanel1 = nullptr;
    QCheckBox *Check1 = nullptr; // start at login
    QCheckBox *Check2 = nullptr; // clipboard text at start-up
    QCheckBox *Check3 = nullptr; // copy after cleansing
    QCheckBox *Check5 = nullptr; // case-sensitive replacements
    // Cleanse
    QWidget *SSActiveTabPanel5 = nullptr;
    QCheckBox *chkReflow = nullptr;
    QCheckBox *chkDouble = nullptr;
    QLabel *Label8 = nullptr;
    // Skin
    QWidget *SSActiveTabPanel2 = nullptr;
    QCheckBox *Check4 = nullptr; // use skins
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;    // the skin file, shortened to fit
    LinkLabel *Label7 = nullptr; // "[change]"
    // Display
    QWidget *SSActiveTabPanel3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr; // font family
    QLabel *Label3 = nullptr;
    QComboBox *Combo2 = nullptr; // font size
    // Mail: the Options menu's three options for real mail, and the system-wide key
    QWidget *mailPage = nullptr;
    QCheckBox *chkQuoteMarkersOnly = nullptr;
    QCheckBox *chkKeepBlankLines = nullptr;
    QCheckBox *chkKeepShortLines = nullptr;
    HotkeyField *fldHotkey = nullptr;

    QPushButton *Command1 = nullptr; // OK
    QPushButton *Command2 = nullptr; // Cancel

  protected:
    void closing() override;

  private:
    QWidget *addPage(const char *name, const QString &caption);
    void addPageKeys();
    void createGeneralPage();
    void createCleansePage();
    void createSkinPage();
    void createDisplayPage();
    void createMailPage();

    void readSkin();
    void readFont();
    void readOptions();
    void useSkinsClicked();
    // Label5 shows the path as it fits and keeps it whole in its Tag.
    void showSkinFile(const QString &path);
    // The skin file on the main window, its hook taken away meanwhile.
    void applyToMainWindow(const QString &path);
};
