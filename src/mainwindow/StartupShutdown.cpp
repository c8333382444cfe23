// The main window's start-up and shut-down, its hook and its place on screen.
#include "mainwindow/frmMain.h"

#include "dialogs/MainDialogs.h"
#include "mainwindow/DocumentBox.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/Clipboard.h"
#include "platform/CommandFailure.h"
#include "platform/GlobalHotkey.h"
#include "shell/TrayIcon.h"
#include "shell/WindowHook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

void frmMain::load()
{
    skipOnFailure([&] { m_helpFile = m_programFolder + QStringLiteral("/help/index.html"); });
    LoadSettings();
    // The clipboard's text becomes the document; there is nothing to revert to.
    if (m_workspace.gAutoLoad != 0) {
        skipOnFailure([&] {
            if (const std::optional<QString> text = m_services.clipboard.text())
                DocumentBox::setText(activeTextBox(), *text);
        });
    }
    HookWindow();
    // Last: a press of the system-wide key is a command from outside, for a
    // window that is whole.
    registerStoredHotkey();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Nothing cancels the closing.
    shutDown();
    event->accept();
}

void frmMain::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The reverse of start-up: no command from outside once closing has begun.
    m_services.hotkey.unregisterKey();
    // Open dialogs close first and run their own closing steps.
    m_dialogs->closeAll();
    UnhookWindow();
    SaveSettings();
}

void frmMain::HookWindow()
{
    m_hook->HookWindow();
}

void frmMain::UnhookWindow()
{
    m_hook->UnhookWindow();
}

bool frmMain::isHooked() const
{
    return m_hook->isHooked();
}

TrayIcon &frmMain::trayIcon()
{
    return m_hook->tray();
}

void frmMain::ResetWindow()
{
    if (isMinimized())
        setWindowState(Qt::WindowNoState);
}

void frmMain::bringBack()
{
    ResetWindow();
    show();
    raise();
    activateWindow();
}

TwipsRect frmMain::screenTwips() const
{
    const QScreen *where = screen();
    return where != nullptr ? screenAreaTwips(where) : TwipsRect{};
}

TwipsRect frmMain::screenAreaTwips(const QScreen *screen) const
{
    const QRect area = screen->geometry();
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    return {area.x() * tx, area.y() * ty, area.width() * tx, area.height() * ty};
}

std::pair<std::vector<TwipsRect>, TwipsRect> frmMain::screensTwips() const
{
    const auto twips = [this](const QScreen *screen) { return screenAreaTwips(screen); };
    std::vector<TwipsRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back(twips(screen));
    const QScreen *primary = QGuiApplication::primaryScreen();
    return {screens, primary ? twips(primary) : TwipsRect{}};
}

void frmMain::placeWindow(const TwipsRect &outer)
{
    m_pendingPlacement = TwipsToPixels(outer, twipsPerPixelX(), twipsPerPixelY());
    applyPendingPlacement();
}

void frmMain::applyPendingPlacement()
{
    if (!m_pendingPlacement)
        return;
    const QRect outer = *m_pendingPlacement;
    // Qt places a window by its frame but sizes it without: take the frame off.
    const QSize frame = frameGeometry().size() - size();
    move(outer.topLeft());
    resize((outer.size() - frame).expandedTo(QSize(1, 1)));
    // Done once the window is framed; until then it is done again as soon as
    // the frame is known.
    if (isVisible() && !frame.isNull())
        m_pendingPlacement.reset();
}

bool frmMain::event(QEvent *event)
{
    const bool result = QMainWindow::event(event);
    if (m_pendingPlacement) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            // The first of these after the window system has framed the window.
            if (isVisible() && windowState() == Qt::WindowNoState &&
                frameGeometry().size() != size())
                applyPendingPlacement();
            break;
        default:
            break;
        }
    }
    return result;
}
