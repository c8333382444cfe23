// The system-wide key: "Paste, Cleanse && Copy" run from any program, the
// window left where it is.
#include "mainwindow/frmMain.h"

#include "platform/CommandFailure.h"
#include "platform/GlobalHotkey.h"
#include "platform/Messages.h"
#include "settings/Settings.h"
#include "shell/TrayIcon.h"
#include "shell/WindowHook.h"

#include <QTimer>

void frmMain::registerStoredHotkey()
{
    // Missing or empty: no key, and nothing is asked of the desktop.
    const std::optional<QString> stored = Settings(m_services.store).text(Catalogue::Hotkey);
    if (!stored)
        return;
    m_hotkeyChoice = QKeySequence::fromString(stored->trimmed(), QKeySequence::PortableText);
    m_hotkeyStatus = m_services.hotkey.registerKey(m_hotkeyChoice);
    // A key this desktop cannot have at all is Setup Options' to explain; one
    // that another program holds is worth saying now, or the key seems dead.
    if (m_hotkeyStatus.outcome == HotkeyResult::Outcome::Taken) {
        const QString text =
            hotkeyMessage(m_hotkeyChoice, m_hotkeyStatus) +
            QStringLiteral(", so it does not run Paste, Cleanse & Copy in other programs this "
                           "time. Setup Options can choose another key.");
        // Once the window shows, over it.
        QTimer::singleShot(
            0, this, [this, text] { m_services.messages.showMessage(MessageIcon::Warning, text); });
    }
}

QString frmMain::hotkeyUnavailableReason() const
{
    return m_services.hotkey.unavailableReason();
}

HotkeyResult frmMain::setHotkey(const QKeySequence &key)
{
    const HotkeyResult result = m_services.hotkey.registerKey(key);
    if (!result.ok())
        return result;
    m_hotkeyChoice = key;
    m_hotkeyStatus = result;
    skipOnFailure([&] {
        Settings settings(m_services.store);
        if (key.isEmpty())
            settings.deleteIfStored(Catalogue::Hotkey);
        else
            settings.write(Catalogue::Hotkey, key.toString(QKeySequence::PortableText));
    });
    return result;
}

void frmMain::hotkeyPressed()
{
    // A press while the last one still runs (it lets waiting events through
    // midway), or once closing has begun, is dropped.
    if (m_hotkeyBusy || m_shutDown)
        return;
    m_hotkeyBusy = true;
    const bool done = pasteCleanseCopy();
    m_hook->tray().showMessage(done ? QStringLiteral("The clipboard was cleansed.")
                                    : QStringLiteral("The clipboard could not be read."));
    m_hotkeyBusy = false;
}
