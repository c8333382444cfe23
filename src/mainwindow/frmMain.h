// The main window: the document boxes, the Remove and Replace frame, the four
// buttons, the menus, and the commands they start.
#pragma once

#include "core/Workspace.h"
#include "dialogs/MainAppearance.h"
#include "dialogs/MainDocument.h"
#include "dialogs/MainHotkey.h"
#include "dialogs/MainMarks.h"
#include "engine/Engine.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/modMain.h"
#include "platform/Services.h"
#include "shell/APIStuff.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Clipboard;
class Desktop;
class DocumentEdit;
class MainDialogs;
class Messages;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class Skin;
class SkinLabel;
class TrayIcon;
class WindowHook;

class frmMain : public QMainWindow,
                public MainDocument,
                public MainMarks,
                public MainAppearance,
                public MainHotkey
{
    Q_OBJECT
  public:
    // programFolder holds skins/ and help/. The window comes up loaded: the
    // stored settings applied, the clipboard text taken when AutoLoad is on and
    // the hook in place. Show it next. Closing it (or the end of the
    // application) takes the hook away and stores the settings, once. The
    // workspace holds the settings, the history and the text commands that the
    // window shows and its dialogs share; it outlives the window.
    frmMain(const Services &services, Workspace &workspace, QString programFolder,
            QWidget *parent = nullptr);
    ~frmMain() override;

    // The stored settings: read once as the window loads, written once as it
    // closes. LoadSettings skips what fails; SaveSettings stops at the first
    // failure and reports it.
    void LoadSettings();
    void SaveSettings();

    // The hook: the smallest size the window can be dragged to, and the
    // notification-area icon added when a notification area appears.
    void HookWindow() override;
    void UnhookWindow() override;
    bool isHooked() const;
    TrayIcon &trayIcon();
    // The Tools, Options and Help menus' dialogs, one of each.
    MainDialogs &dialogs() { return *m_dialogs; }
    // A minimized window becomes normal; any other state stays.
    void ResetWindow();

    // Where support requests go; named in the Cleanse failure message.
    static QString supportAddress();

    // The document box the commands work on: txtWrapped when View Wrapped is
    // checked, else txtContent.
    QPlainTextEdit *activeTextBox() const;
    // True when the window wears a loaded skin (the skin labels show).
    bool isSkinned() const { return m_skinned; }
    // The help file that Help Topics shows: help/index.html in the program's folder.
    const QString &helpFile() const { return m_helpFile; }

    // The commands. Each reads and writes the whole active text box.
    // paste() is false when the clipboard could not be read.
    bool paste();
    void pasteMenuCommand();
    void CopyToClipBoard();
    void clearDocument();
    void revert();
    // False when the clipboard could not be read, which ends the command.
    bool pasteCleanseCopy();
    void cleanse();
    // File > Open and File > Save As.
    void openDocument();
    void saveDocumentAs();

    // What the dialogs reach of the window.
    QString documentText() const override;
    void setDocumentText(const QString &text) override;
    bool isChecked(Mark mark) const override;
    void setChecked(Mark mark, bool checked) override;
    QFont documentFont() const override;
    void setDocumentFont(const QFont &font) override;
    Skin &mainSkin() override { return *Skin1; }
    void showSkinLabels(bool skinned) override;
    void formatParagraphs(int blankLines, int indent) override;
    QKeySequence hotkey() const override { return m_hotkeyChoice; }
    HotkeyResult hotkeyStatus() const override { return m_hotkeyStatus; }
    QString hotkeyUnavailableReason() const override;
    HotkeyResult setHotkey(const QKeySequence &key) override;

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, by the names the program uses; each has its name as its
    // objectName(), by which tests find it.
    DocumentEdit *txtContent = nullptr;
    DocumentEdit *txtWrapped = nullptr;
    QGroupBox *Frame1 = nullptr;
    QCheckBox *chkRemove = nullptr;
    QLineEdit *txtChar = nullptr;
    QLabel *Label2 = nullptr;
    SkinLabel *Label1 = nullptr;
    QCheckBox *chkReplace = nullptr;
    QLineEdit *txtR1 = nullptr;
    QLabel *Label3 = nullptr;
    SkinLabel *SkinLabel2 = nullptr;
    QLineEdit *txtR2 = nullptr;
    QPushButton *Command1 = nullptr; // Cleanse
    QPushButton *Command2 = nullptr; // Paste
    QPushButton *Command3 = nullptr; // Copy
    QPushButton *Command4 = nullptr; // Clear
    Skin *Skin1 = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuDiv0 = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuAction = nullptr;
    QAction *mnuPCC = nullptr;
    QAction *mnuDiv1 = nullptr;
    QAction *mnuPaste = nullptr;
    QAction *mnuCleanup = nullptr;
    QAction *mnuCopy = nullptr;
    QAction *mnuDiv2 = nullptr;
    QAction *mnuRevert = nullptr;
    QAction *mnuClear = nullptr;
    QMenu *mnuTools = nullptr;
    QAction *mnuFixCharCase = nullptr;
    QAction *mnuParagraph = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuFont = nullptr;
    QAction *mnuDiv9 = nullptr;
    QAction *mnuReflow = nullptr;
    QAction *mnuRemoveDoubleSpaces = nullptr;
    QAction *mnuQuoteMarkersOnly = nullptr;
    QAction *mnuKeepBlankLines = nullptr;
    QAction *mnuKeepShortLines = nullptr;
    QAction *mnuDiv8 = nullptr;
    QAction *mnuWrap = nullptr;
    QAction *mnuOnTop = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuOnline = nullptr;
    QAction *mnuDiv4 = nullptr;
    QAction *mnuAbout = nullptr;

    void createControls();
    void createMenus();

    // Start-up and shut-down
    void load();
    void shutDown();
    void bringBack();
    // The system-wide key: taken from the stored setting as loading ends; a
    // press runs "Paste, Cleanse && Copy" where the window is.
    void registerStoredHotkey();
    void hotkeyPressed();
    // Moves and sizes the window to an outer rectangle in twips. The frame is
    // known only once the window is shown and framed: until then the size is
    // set again as soon as it is.
    void placeWindow(const TwipsRect &outer);
    void applyPendingPlacement();
    TwipsRect screenTwips() const;
    // Every screen's rectangle in twips, and the primary one's.
    std::pair<std::vector<TwipsRect>, TwipsRect> screensTwips() const;
    TwipsRect screenAreaTwips(const QScreen *screen) const;

    // View and options
    void toggleViewWrapped();
    void showView(bool wrapped);
    void toggleStayOnTop();
    void removeClicked();
    void replaceClicked();
    void showHelpTopics();

    // Layout: the client area in twips in, the controls placed in pixels.
    void layoutControls();
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    void dropText(DocumentEdit *box, const QString &text);
    CleanseOptions cleanseOptions() const;

    Services m_services;
    Workspace &m_workspace;
    APIStuff m_api;
    QString m_programFolder;
    QString m_helpFile;
    MainLayout m_layout;
    bool m_skinned = false;
    // The file opened last in this run, which Save As proposes, and the kind of
    // its line breaks, which Save As writes.
    QString mLastOpenedFile;
    std::optional<modMain::LineBreak> mLastOpenedLineBreak;
    std::unique_ptr<WindowHook> m_hook;
    MainDialogs *m_dialogs = nullptr;
    std::optional<QRect> m_pendingPlacement; // outer rectangle in pixels
    bool m_shutDown = false;
    QKeySequence m_hotkeyChoice;
    HotkeyResult m_hotkeyStatus;
    bool m_hotkeyBusy = false;
};
