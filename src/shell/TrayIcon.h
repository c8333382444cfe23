// The program's icon in the notification area. It is added only when a
// notification area appears while the program runs, stays until the program
// ends, and is never changed or removed; it can show a short message.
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

    // A short message from the icon, titled "Tidewell"; nothing is shown while
    // there is no icon.
    void showMessage(const QString &text);

    // The icon once added, else nullptr.
    QSystemTrayIcon *icon() const { return m_icon; }

  signals:
    // A left double click on the icon (or the single activation that stands
    // for it where the notification area reports no double clicks).
    void doubleClicked();
    // A message was handed to the notification area to show.
    void messageShown(const QString &text);

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QWidget *m_window;
    const TaskbarWatcher &m_watcher;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_activatesOnce = false;
    bool m_busy = false;
};
