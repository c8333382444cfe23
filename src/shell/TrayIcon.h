// The program's icon in the notification area. It is added only when a
// notification area appears while the program runs, stays until the program
// ends, and is never changed or removed.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class TaskbarWatcher;
class QWidget;

class TrayIcon : public QObject
{
    Q_OBJECT
  public:
    // window gives the icon its picture; watcher tells how the notification
    // area reports clicks.
    TrayIcon(QWidget *window, const TaskbarWatcher &watcher, QObject *parent = nullptr);
    ~TrayIcon() override;

    // Shows the icon with the tip "Tidewell" and the window's icon; once it is
    // there, further calls change nothing.
    void AddTrayIcon();

    // The icon once added, else nullptr.
    QSystemTrayIcon *icon() const { return m_icon; }

  signals:
    // A left double click on the icon (or the single activation that stands
    // for it where the notification area reports no double clicks).
    void doubleClicked();

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QWidget *m_window;
    const TaskbarWatcher &m_watcher;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_activatesOnce = false;
    bool m_busy = false;
};
