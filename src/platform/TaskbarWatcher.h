// Tells when a notification area (system tray) appears on the desktop while the
// program runs: a tray started after the program, or one started anew.
#pragma once

#include <QObject>

class TaskbarWatcher : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

    // True when the notification area reports a double click on an icon as a
    // single activation, as hosts of the D-Bus StatusNotifierItem protocol do;
    // such an activation then stands for the double click.
    virtual bool activatesOnce() const = 0;

  signals:
    // A notification area has appeared. Never sent for one that was already
    // there when the watcher was made.
    void notificationAreaAppeared();
};

// The watcher for this desktop. On X11: the MANAGER client message announcing
// a new owner of _NET_SYSTEM_TRAY_S<screen> on the root window. On the D-Bus
// session bus: org.kde.StatusNotifierWatcher getting an owner. Elsewhere it
// reports nothing.
class SystemTaskbarWatcher final : public TaskbarWatcher
{
    Q_OBJECT
  public:
    explicit SystemTaskbarWatcher(QObject *parent = nullptr);
    ~SystemTaskbarWatcher() override;

    bool activatesOnce() const override;

  private:
    class X11Filter;
    X11Filter *m_x11 = nullptr;
    mutable int m_activatesOnce = -1; // unknown until first asked, then kept
};
