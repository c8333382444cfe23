#include "shell/WindowHook.h"

#include "platform/TaskbarWatcher.h"
#include "shell/TrayIcon.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

WindowHook::WindowHook(QWidget *window, TaskbarWatcher &watcher, QObject *parent)
    : QObject(parent), m_window(window), m_watcher(watcher),
      m_tray(std::make_unique<TrayIcon>(window, watcher))
{
}

WindowHook::~WindowHook() = default;

void WindowHook::HookWindow()
{
    if (m_hooked)
        return;
    m_hooked = true;
    m_window->installEventFilter(this);
    m_taskbarConnection = connect(&m_watcher, &TaskbarWatcher::notificationAreaAppeared,
                                  m_tray.get(), &TrayIcon::AddTrayIcon);
    applyMinimumTrackSize();
}

void WindowHook::UnhookWindow()
{
    if (!m_hooked)
        return;
    m_hooked = false;
    m_window->removeEventFilter(this);
    disconnect(m_taskbarConnection);
    // Back to the limits the window sets itself.
    if (QWindow *native = m_window->windowHandle())
        native->setMinimumSize(m_window->minimumSize());
}

// The limit goes on the native window only, as the size the window system lets
// the user drag the window to. The widget's own minimum stays as it is: it
// would resize the window at once, and a window placed smaller than the limit
// keeps its place and size until the user resizes it.
void WindowHook::applyMinimumTrackSize()
{
    QWindow *native = m_window->windowHandle();
    if (native == nullptr)
        return; // done when the window is made and shown
    // The limit counts the frame; the native window's minimum does not.
    const QSize frame = m_window->frameGeometry().size() - m_window->size();
    const QSize client =
        (kMinimumTrackSize - frame).expandedTo(m_window->minimumSize()).expandedTo(QSize(0, 0));
    if (native->minimumSize() != client)
        native->setMinimumSize(client);
}

bool WindowHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // The frame becomes known once the window system has framed the window.
            applyMinimumTrackSize();
            break;
        case QEvent::LayoutRequest:
            // Settling its layout, the window passes its own minimum to the
            // native window again: put the limit back afterwards.
            if (!m_reapplyQueued) {
                m_reapplyQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_reapplyQueued = false;
                    if (m_hooked)
                        applyMinimumTrackSize();
                });
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
