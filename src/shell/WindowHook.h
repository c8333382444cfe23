// The main window's hook: while it is in place the window cannot be made
// smaller than 450 by 300 pixels, frame included, and a notification area
// appearing on the desktop adds the program's icon to it. HookWindow puts it in
// place, UnhookWindow takes it away again (as around applying a skin).
#pragma once

#include <QObject>
#include <QSize>

#include <memory>

class TaskbarWatcher;
class TrayIcon;
class QWidget;

class WindowHook : public QObject
{
    Q_OBJECT
  public:
    // The smallest outer size the window may be dragged to, in pixels.
    static constexpr QSize kMinimumTrackSize{450, 300};

    WindowHook(QWidget *window, TaskbarWatcher &watcher, QObject *parent = nullptr);
    ~WindowHook() override;

    void HookWindow();
    void UnhookWindow();
    bool isHooked() const { return m_hooked; }

    // The icon in the notification area; it stays when the hook is taken away.
    TrayIcon &tray() { return *m_tray; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void applyMinimumTrackSize();

    QWidget *m_window;
    TaskbarWatcher &m_watcher;
    std::unique_ptr<TrayIcon> m_tray;
    QMetaObject::Connection m_taskbarConnection;
    bool m_hooked = false;
    bool m_reapplyQueued = false;
};
