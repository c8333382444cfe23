/*
 * Builds the main window and the routes its commands take. The constructor makes the controls,
 * then the dialogs, then the menus, because the menus connect to both. It then sets up the hook
 * and signal links and loads the settings. Controls are placed from rectangles in twips (1440 to
 * the inch), turned into pixels at the window's logical DPI whenever the client area or window
 * state changes. Two document boxes hold the text, and the View Wrapped check mark decides which
 * one is shown and which one the commands and dialogs work on. The dialogs reach the text, check
 * marks and font through the overriding methods at the end.
 */
#include "mainwindow/frmMain.h"

#include "dialogs/MainDialogs.h"
#include "mainwindow/DocumentBox.h"
#include "mainwindow/DocumentEdit.h"
#include "platform/AppError.h"
#include "platform/Clipboard.h"
#include "platform/DesignFont.h"
#include "platform/Desktop.h"
#include "platform/GlobalHotkey.h"
#include "platform/Messages.h"
#include "platform/ProgramIcon.h"
#include "settings/ProgramInfo.h"
#include "settings/Settings.h"
#include "shell/TrayIcon.h"
#include "shell/WindowHook.h"
#include "skin/Skin.h"
#include "skin/SkinLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace
{

// An empty default shortcut leaves the item with no key. The name becomes the action's objectName
// so it can be looked up by name like the controls.
QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// Separators get names too, so every menu entry, divider or not, can be found by its objectName.
QAction *addDivider(QMenu *menu, const char *name)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Builds on addItem, so a check item never has a shortcut; its state is read later through
// isChecked rather than acted on here.
QAction *addCheckItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = addItem(menu, name, caption);
    action->setCheckable(true);
    return action;
}

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

// Members start in declaration order: m_layout begins as the designed layout, and layoutControls
// later reshapes it from there.
frmMain::frmMain(const Services &services, Workspace &workspace, QString programFolder,
                 QWidget *parent)
    : QMainWindow(parent), m_services(services), m_workspace(workspace),
      m_api(services.desktop, this), m_programFolder(std::move(programFolder)),
      m_layout(DesignedLayout())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tidewell"));
    setWindowIcon(programIcon());
    setFont(designFont(QStringLiteral("Tahoma"), 8.25));

    // A new window starts a new run of the history.
    m_workspace.ResetRevertHistory();

    // The controls must exist before MainDialogs, whose context passes this window in its several
    // interface roles, and before createMenus, which wires Copy and Clear to Command3 and
    // Command4.
    createControls();
    m_dialogs = new MainDialogs(
        DialogContext{this, *this, *this, *this, *this, m_services, m_programFolder, m_workspace},
        this);
    // Menus come after m_dialogs because four items connect straight to its slots; connecting to a
    // null receiver would leave them dead.
    createMenus();
    // The designed client area, below the menu bar.
    resize(static_cast<int>(std::lround(DesignedClientWidth / twipsPerPixelX())),
           static_cast<int>(std::lround(DesignedClientHeight / twipsPerPixelY())) +
               menuBar()->sizeHint().height());

    // The hook must exist before load(), which calls HookWindow through m_hook, and before the
    // tray connection below.
    m_hook = std::make_unique<WindowHook>(this, m_services.taskbar);
    connect(&m_hook->tray(), &TrayIcon::doubleClicked, this, &frmMain::bringBack);
    connect(&m_services.hotkey, &GlobalHotkey::pressed, this, &frmMain::hotkeyPressed);
    // However the application ends, the window's shut-down runs once.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &frmMain::shutDown);

    // load() applies the stored settings, which may change the check marks and so the active box.
    // layoutControls follows so the first placement uses the final window state.
    load();
    layoutControls();
}

frmMain::~frmMain() = default;

QString frmMain::supportAddress()
{
    return ProgramInfo::supportAddress();
}

void frmMain::createControls()
{
    // The client widget's resizes reach eventFilter, which is what re-runs layoutControls while
    // the window is being dragged to a new size.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    const QFont courier = designFont(QStringLiteral("Courier New"), 8.25, QFont::TypeWriter);

    // The unwrapped box keeps each line whole and always shows both scroll bars. The wrapped box
    // below wraps at its width and has no horizontal bar. Only one of the two is visible at a
    // time, and txtWrapped starts hidden.
    txtContent = named(new DocumentEdit(DocumentEdit::DropReport::NoEffect, client), "txtContent");
    txtContent->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtContent->setFont(courier);

    txtWrapped =
        named(new DocumentEdit(DocumentEdit::DropReport::ProposedEffect, client), "txtWrapped");
    txtWrapped->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtWrapped->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtWrapped->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtWrapped->setFont(courier);
    txtWrapped->hide();

    // Each box reports its own drop, so dropText knows which box received the text, whichever one
    // is active.
    connect(txtContent, &DocumentEdit::textDropped, this,
            [this](const QString &text) { dropText(txtContent, text); });
    connect(txtWrapped, &DocumentEdit::textDropped, this,
            [this](const QString &text) { dropText(txtWrapped, text); });

    Frame1 = named(new QGroupBox(client), "Frame1");
    Frame1->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));

    // Created in this order so that each text box lies over the check box or
    // skin label that reaches under it.
    chkRemove = named(new QCheckBox(QStringLiteral("&Remove "), Frame1), "chkRemove");
    // The Remove box starts with the catalogue's default text; the stored settings may replace it
    // during load.
    txtChar =
        named(new QLineEdit(Settings::defaultText(Catalogue::RemoveCharacter), Frame1), "txtChar");
    // Label2 and Label1 share one place in the frame, as do Label3 and SkinLabel2; showSkinLabels
    // shows exactly one of each pair.
    Label2 = named(new QLabel(QStringLiteral("characters"), Frame1), "Label2");
    Label1 = named(new SkinLabel(QStringLiteral("characters"), Frame1), "Label1");
    chkReplace = named(new QCheckBox(QStringLiteral("R&eplace"), Frame1), "chkReplace");
    txtR1 = named(new QLineEdit(Frame1), "txtR1");
    Label3 = named(new QLabel(QStringLiteral("with"), Frame1), "Label3");
    SkinLabel2 = named(new SkinLabel(QStringLiteral("&with"), Frame1), "SkinLabel2");
    txtR2 = named(new QLineEdit(Frame1), "txtR2");
    // Only SkinLabel2 has a buddy, so its &w mnemonic moves focus to txtR2.
    SkinLabel2->setBuddy(txtR2);
    // Both ticked in the design; the stored settings decide at start-up.
    chkRemove->setChecked(true);
    chkReplace->setChecked(true);

    // The toggled flag is ignored; each slot reads the check box again, so calling it directly
    // gives the same result.
    connect(chkRemove, &QCheckBox::toggled, this, &frmMain::removeClicked);
    connect(chkReplace, &QCheckBox::toggled, this, &frmMain::replaceClicked);

    Command2 = named(new QPushButton(QStringLiteral("&Paste"), client), "Command2");
    Command1 = named(new QPushButton(QStringLiteral("Clea&nse"), client), "Command1");
    Command3 = named(new QPushButton(QStringLiteral("&Copy"), client), "Command3");
    Command4 = named(new QPushButton(QStringLiteral("C&lear"), client), "Command4");
    // Only Cleanse is bold, copied from the button's current font so the other font settings stay
    // as they are.
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);

    connect(Command2, &QPushButton::clicked, this, &frmMain::paste);
    connect(Command1, &QPushButton::clicked, this, &frmMain::cleanse);
    connect(Command3, &QPushButton::clicked, this, &frmMain::CopyToClipBoard);
    connect(Command4, &QPushButton::clicked, this, &frmMain::clearDocument);

    Skin1 = named(new Skin(this), "Skin1");
}

void frmMain::createMenus()
{
    QMenuBar *bar = menuBar();

    mnuFile = named(bar->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuOpen = addItem(mnuFile, "mnuOpen", QStringLiteral("&Open"));
    mnuSave = addItem(mnuFile, "mnuSave", QStringLiteral("&Save As"));
    mnuDiv0 = addDivider(mnuFile, "mnuDiv0");
    mnuExit = addItem(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuAction = named(bar->addMenu(QStringLiteral("&Action")), "mnuAction");
    mnuPCC = addItem(mnuAction, "mnuPCC", QStringLiteral("Paste, Cleanse && Copy"),
                     QKeySequence(Qt::Key_F5));
    mnuDiv1 = addDivider(mnuAction, "mnuDiv1");
    mnuPaste = addItem(mnuAction, "mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::Key_F2));
    mnuCleanup =
        addItem(mnuAction, "mnuCleanup", QStringLiteral("Clea&nse"), QKeySequence(Qt::Key_F3));
    mnuCopy = addItem(mnuAction, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::Key_F4));
    mnuDiv2 = addDivider(mnuAction, "mnuDiv2");
    mnuRevert =
        addItem(mnuAction, "mnuRevert", QStringLiteral("&Revert"), QKeySequence(Qt::Key_F9));
    mnuClear = addItem(mnuAction, "mnuClear", QStringLiteral("C&lear"));

    mnuTools = named(bar->addMenu(QStringLiteral("&Tools")), "mnuTools");
    mnuFixCharCase = addItem(mnuTools, "mnuFixCharCase", QStringLiteral("&Change Character Case"));
    mnuParagraph = addItem(mnuTools, "mnuParagraph", QStringLiteral("&Paragraph formatting"));

    mnuOptions = named(bar->addMenu(QStringLiteral("&Options")), "mnuOptions");
    mnuFont = addItem(mnuOptions, "mnuFont", QStringLiteral("Setup Options"));
    mnuDiv9 = addDivider(mnuOptions, "mnuDiv9");
    mnuReflow = addCheckItem(mnuOptions, "mnuReflow", QStringLiteral("Reflow Text"));
    mnuRemoveDoubleSpaces =
        addCheckItem(mnuOptions, "mnuRemoveDoubleSpaces", QStringLiteral("Remove Double Spaces"));
    mnuQuoteMarkersOnly =
        addCheckItem(mnuOptions, "mnuQuoteMarkersOnly", QStringLiteral("&Quote Markers Only"));
    mnuKeepBlankLines =
        addCheckItem(mnuOptions, "mnuKeepBlankLines", QStringLiteral("Keep Paragraph &Breaks"));
    mnuKeepShortLines =
        addCheckItem(mnuOptions, "mnuKeepShortLines", QStringLiteral("Keep &Short Lines"));
    mnuDiv8 = addDivider(mnuOptions, "mnuDiv8");
    mnuWrap = addCheckItem(mnuOptions, "mnuWrap", QStringLiteral("View Wrapped"));
    mnuOnTop = addCheckItem(mnuOptions, "mnuOnTop", QStringLiteral("Stay On Top"));

    mnuHelp = named(bar->addMenu(QStringLiteral("&Help")), "mnuHelp");
    mnuOnline =
        addItem(mnuHelp, "mnuOnline", QStringLiteral("&Help Topics "), QKeySequence(Qt::Key_F1));
    mnuDiv4 = addDivider(mnuHelp, "mnuDiv4");
    mnuAbout = addItem(mnuHelp, "mnuAbout", QStringLiteral("&About"));

    connect(mnuOpen, &QAction::triggered, this, &frmMain::openDocument);
    connect(mnuSave, &QAction::triggered, this, &frmMain::saveDocumentAs);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuPCC, &QAction::triggered, this, &frmMain::pasteCleanseCopy);
    connect(mnuPaste, &QAction::triggered, this, &frmMain::pasteMenuCommand);
    connect(mnuCleanup, &QAction::triggered, this, &frmMain::cleanse);
    // Copy and Clear click their buttons rather than calling the slots, so the menu and the button
    // always run the same connection.
    connect(mnuCopy, &QAction::triggered, Command3, &QPushButton::click);
    connect(mnuRevert, &QAction::triggered, this, &frmMain::revert);
    connect(mnuClear, &QAction::triggered, Command4, &QPushButton::click);
    // Reflow Text, Remove Double Spaces and the three mail options are check
    // marks only: the next cleanse reads them.
    connect(mnuWrap, &QAction::triggered, this, &frmMain::toggleViewWrapped);
    connect(mnuOnTop, &QAction::triggered, this, &frmMain::toggleStayOnTop);
    connect(mnuOnline, &QAction::triggered, this, &frmMain::showHelpTopics);
    connect(mnuFixCharCase, &QAction::triggered, m_dialogs, &MainDialogs::showFixCase);
    connect(mnuParagraph, &QAction::triggered, m_dialogs, &MainDialogs::showParagraph);
    connect(mnuFont, &QAction::triggered, m_dialogs, &MainDialogs::showOptions);
    connect(mnuAbout, &QAction::triggered, m_dialogs, &MainDialogs::showAbout);
}

// The choice is kept in m_skinned for isSkinned. The skin labels replace the plain ones rather
// than being shown alongside them.
void frmMain::showSkinLabels(bool skinned)
{
    m_skinned = skinned;
    Label1->setVisible(skinned);
    SkinLabel2->setVisible(skinned);
    Label2->setVisible(!skinned);
    Label3->setVisible(!skinned);
}

// Because the active box follows the check mark alone, anything that changes the view must keep
// mnuWrap in step, as showView does.
QPlainTextEdit *frmMain::activeTextBox() const
{
    if (mnuWrap->isChecked())
        return txtWrapped;
    return txtContent;
}

// The toggle has already been applied, so this only follows it and passes no value of its own.
void frmMain::toggleViewWrapped()
{
    // The menu has already turned the check mark over; follow it.
    showView(mnuWrap->isChecked());
}

// The hidden box's text is stale, so the shown box's text is copied into the box about to appear.
// Setting the check mark last makes activeTextBox return the new box only after it holds the text.
void frmMain::showView(bool wrapped)
{
    DocumentEdit *from = wrapped ? txtContent : txtWrapped;
    DocumentEdit *to = wrapped ? txtWrapped : txtContent;
    DocumentBox::setText(to, DocumentBox::text(from));
    to->show();
    from->hide();
    mnuWrap->setChecked(wrapped);
}

// SetTopMost is given the value the menu already holds, and the check mark is set to that same
// value again afterwards.
void frmMain::toggleStayOnTop()
{
    const bool onTop = mnuOnTop->isChecked();
    m_api.SetTopMost(this, onTop);
    mnuOnTop->setChecked(onTop);
}

// Only the skin label is dimmed with the box; Label2, the plain label, stays as it is.
void frmMain::removeClicked()
{
    const bool state = chkRemove->isChecked();
    txtChar->setEnabled(state);
    Label1->setLabelEnabled(state);
}

void frmMain::replaceClicked()
{
    const bool state = chkReplace->isChecked();
    SkinLabel2->setLabelEnabled(state);
    txtR1->setEnabled(state);
    txtR2->setEnabled(state);
}

void frmMain::showHelpTopics()
{
    m_services.desktop.showHelp(m_helpFile, this);
}

// Twips per pixel at the logical DPI: at 96 dpi 1440 / 96 = 15, and at 144 dpi it is 10. These are
// not whole numbers at every DPI, so the results stay doubles.
double frmMain::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double frmMain::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

// Resize works from the previous layout, not the designed one, so m_layout carries state between
// calls. For example, a client 400 pixels wide at 96 dpi enters Resize as 6000 twips.
void frmMain::layoutControls()
{
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    const QWidget *client = centralWidget();
    m_layout = Resize(m_layout, client->width() * tx, client->height() * ty, isMinimized());

    txtContent->setGeometry(TwipsToPixels(m_layout.txtContent, tx, ty));
    txtWrapped->setGeometry(TwipsToPixels(m_layout.txtWrapped, tx, ty));
    Frame1->setGeometry(TwipsToPixels(m_layout.Frame1, tx, ty));
    Command1->setGeometry(TwipsToPixels(m_layout.Command1, tx, ty));
    Command2->setGeometry(TwipsToPixels(m_layout.Command2, tx, ty));
    Command3->setGeometry(TwipsToPixels(m_layout.Command3, tx, ty));
    Command4->setGeometry(TwipsToPixels(m_layout.Command4, tx, ty));

    // The frame's own controls never move.
    const std::pair<QWidget *, TwipsRect> inFrame[] = {
        {chkRemove, {120, 240, 1215, 255}},  {txtChar, {1200, 240, 500, 300}},
        {Label2, {1800, 240, 1695, 255}},    {Label1, {1800, 240, 855, 255}},
        {chkReplace, {120, 660, 1215, 255}}, {txtR1, {1200, 660, 1095, 300}},
        {Label3, {2400, 720, 300, 195}},     {SkinLabel2, {2400, 660, 615, 255}},
        {txtR2, {2880, 660, 1095, 300}},
    };
    // These rectangles are in twips relative to Frame1. They are set again on every layout, which
    // also undoes any earlier widening of the labels below.
    for (const auto &[control, place] : inFrame)
        control->setGeometry(TwipsToPixels(place, tx, ty));
    // The fonts asked for may be replaced by wider ones; a label grows to show
    // its whole caption rather than clip it.
    const QList<QLabel *> labels{Label1, Label2, Label3, SkinLabel2};
    // Labels only grow here, never shrink below their table width, so a short caption keeps its
    // designed box.
    for (QLabel *label : labels) {
        const int needed = label->sizeHint().width();
        if (needed > label->width())
            label->resize(needed, label->height());
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the client's own resizes count; every event, this one included, still goes on to the
    // base filter.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A change such as minimizing or restoring can leave the client size as it was, yet Resize
    // takes isMinimized, so the controls are laid out again.
    if (event->type() == QEvent::WindowStateChange)
        layoutControls();
}

// --- what dialogs and settings reach of the window ---

QString frmMain::documentText() const
{
    // Reads whichever box View Wrapped selects at the time of the call, so a dialog always sees
    // the visible text.
    return DocumentBox::text(activeTextBox());
}

void frmMain::setDocumentText(const QString &text)
{
    DocumentBox::setText(activeTextBox(), text);
}

// Each mark maps to one menu check state; nothing else holds these values.
bool frmMain::isChecked(Mark mark) const
{
    switch (mark) {
    case Mark::ViewWrapped:
        return mnuWrap->isChecked();
    case Mark::StayOnTop:
        return mnuOnTop->isChecked();
    case Mark::ReflowText:
        return mnuReflow->isChecked();
    case Mark::RemoveDoubleSpaces:
        return mnuRemoveDoubleSpaces->isChecked();
    case Mark::QuoteMarkersOnly:
        return mnuQuoteMarkersOnly->isChecked();
    case Mark::KeepBlankLines:
        return mnuKeepBlankLines->isChecked();
    case Mark::KeepShortLines:
        return mnuKeepShortLines->isChecked();
    }
    // Reached only by a value outside the listed marks.
    return false;
}

void frmMain::setChecked(Mark mark, bool checked)
{
    switch (mark) {
    case Mark::ViewWrapped:
        // showView runs only on a real change. Called with the current state, it would copy the
        // hidden box's stale text over the visible one.
        if (checked != mnuWrap->isChecked())
            showView(checked);
        break;
    case Mark::StayOnTop:
        // Stay On Top calls the system only when the state changes, but the check mark is always
        // set to the value asked for.
        if (checked != mnuOnTop->isChecked())
            m_api.SetTopMost(this, checked);
        mnuOnTop->setChecked(checked);
        break;
    // These marks only set the check; the next cleanse reads them through cleanseOptions.
    case Mark::ReflowText:
        mnuReflow->setChecked(checked);
        break;
    case Mark::RemoveDoubleSpaces:
        mnuRemoveDoubleSpaces->setChecked(checked);
        break;
    case Mark::QuoteMarkersOnly:
        mnuQuoteMarkersOnly->setChecked(checked);
        break;
    case Mark::KeepBlankLines:
        mnuKeepBlankLines->setChecked(checked);
        break;
    case Mark::KeepShortLines:
        mnuKeepShortLines->setChecked(checked);
        break;
    }
}

QFont frmMain::documentFont() const
{
    // Both boxes are always given the same font by setDocumentFont, so txtContent stands for
    // either.
    return txtContent->font();
}

void frmMain::setDocumentFont(const QFont &font)
{
    txtContent->setFont(font);
    txtWrapped->setFont(font);
    // A skin's style sheet stops the font reaching the boxes' scroll bars.
    Skin::HandDownFont(txtContent);
    Skin::HandDownFont(txtWrapped);
}
