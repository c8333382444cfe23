#include "shell/TrayIcon.h"

#include "platform/TaskbarWatcher.h"

#include <QWidget>

TrayIcon::TrayIcon(QWidget *window, const TaskbarWatcher &watcher, QObject *parent)
    : QObject(parent), m_window(window), m_watcher(watcher)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::AddTrayIcon()
{
    if (m_icon != nullptr)
        return;
    // Asked as the icon is made: that is when the system chooses how to show it.
    m_activatesOnce = m_watcher.activatesOnce();
    m_icon = new QSystemTrayIcon(m_window->windowIcon(), this);
    m_icon->setToolTip(QStringLiteral("Tidewell"));
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    m_icon->show();
}

void TrayIcon::showMessage(const QString &text)
{
    if (m_icon == nullptr)
        return;
    m_icon->showMessage(QStringLiteral("Tidewell"), text, QSystemTrayIcon::Information, 3000);
    emit messageShown(text);
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    const bool doubleClick = reason == QSystemTrayIcon::DoubleClick ||
                             (m_activatesOnce && reason == QSystemTrayIcon::Trigger);
    // A click that arrives while the window is being brought back is dropped.
    if (!doubleClick || m_busy)
        return;
    m_busy = true;
    emit doubleClicked();
    m_busy = false;
}
