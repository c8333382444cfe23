// Stand-ins for the clipboard, the message boxes, the file boxes, the desktop
// services, the notification-area watcher and the system-wide key, recording what the window asks
// of them into one shared log so that the order of the steps can be checked.
#pragma once

#include "PrivateFolder.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/Desktop.h"
#include "platform/GlobalHotkey.h"
#include "platform/Messages.h"
#include "platform/RegistryStore.h"
#include "platform/Services.h"
#include "platform/TaskbarWatcher.h"

#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

struct EventLog {
    QStringList entries;
};

class FakeClipboard final : public Clipboard
{
  public:
    explicit FakeClipboard(EventLog &log) : m_log(log) {}

    // nullopt: the clipboard cannot be read.
    std::optional<QString> content = QString();
    bool writable = true;

    std::optional<QString> text() override
    {
        m_log.entries << QStringLiteral("clipboard read");
        return content;
    }
    bool setText(const QString &crlfText) override
    {
        m_log.entries << QStringLiteral("clipboard set: ") + crlfText;
        if (!writable)
            return false;
        content = crlfText;
        return true;
    }

  private:
    EventLog &m_log;
};

struct ShownMessage {
    MessageIcon icon;
    QString text;
};

class FakeMessages final : public Messages
{
  public:
    explicit FakeMessages(EventLog &log) : m_log(log) {}
    std::vector<ShownMessage> shown;

    void showMessage(MessageIcon icon, const QString &text) override
    {
        m_log.entries << QStringLiteral("message: ") + text;
        shown.push_back({icon, text});
    }

  private:
    EventLog &m_log;
};

class FakeDesktop final : public Desktop
{
  public:
    explicit FakeDesktop(EventLog &log) : m_log(log) {}
    // What shellOpen answers: above 32 the target was handed on.
    int shellResult = 42;

    void setTopMost(QWidget *, bool onTop) override
    {
        m_log.entries << (onTop ? QStringLiteral("topmost on") : QStringLiteral("topmost off"));
    }
    int shellOpen(const QString &target, const QString &, int, const QString &,
                  const QString &) override
    {
        m_log.entries << QStringLiteral("shell open: ") + target;
        return shellResult;
    }
    void showHelp(const QString &file, QWidget *) override
    {
        m_log.entries << QStringLiteral("help: ") + file;
    }
    void beep() override { m_log.entries << QStringLiteral("beep"); }

  private:
    EventLog &m_log;
};

// Answers each file box with a chosen path, or a cancel when none is set, and
// keeps the properties each box was shown with.
class FakeCommonDialog final : public CommonDialog
{
  public:
    explicit FakeCommonDialog(EventLog &log) : m_log(log) {}

    struct Shown {
        Box box;
        QString InitDir;
        QString DialogTitle;
        QString FileName;
        QString Filter;
        int FilterIndex;
        std::uint32_t Flags;
        bool CancelError;
    };
    std::vector<Shown> shown;
    std::optional<QString> answer; // nullopt: the user cancels

  protected:
    std::optional<Choice> show(Box box, QWidget *) override
    {
        m_log.entries << (box == Box::Open ? QStringLiteral("open box")
                                           : QStringLiteral("save box"));
        shown.push_back(
            {box, InitDir, DialogTitle, FileName, Filter, FilterIndex, Flags, CancelError});
        if (!answer)
            return std::nullopt;
        return Choice{*answer, FilterIndex};
    }

  private:
    EventLog &m_log;
};

// Reports a notification area appearing when the test says so. The hook
// listens to it while it is in place: taking up and giving up the report go
// into the log as "hooked" and "unhooked".
class FakeTaskbarWatcher final : public TaskbarWatcher
{
  public:
    explicit FakeTaskbarWatcher(EventLog &log) : m_log(log) {}
    bool singleActivation = false;

    void report() { emit notificationAreaAppeared(); }
    bool activatesOnce() const override { return singleActivation; }

  protected:
    void connectNotify(const QMetaMethod &signal) override
    {
        if (signal == QMetaMethod::fromSignal(&TaskbarWatcher::notificationAreaAppeared))
            m_log.entries << QStringLiteral("hooked");
    }
    void disconnectNotify(const QMetaMethod &signal) override
    {
        if (signal == QMetaMethod::fromSignal(&TaskbarWatcher::notificationAreaAppeared))
            m_log.entries << QStringLiteral("unhooked");
    }

  private:
    EventLog &m_log;
};

// Grants keys as the test says: a key listed in taken is held by another
// program, and with notPossible set this desktop allows none. Taking and giving
// up a key go into the log ("hotkey grab: Ctrl+Alt+V", "hotkey release: ...").
class FakeGlobalHotkey final : public GlobalHotkey
{
  public:
    explicit FakeGlobalHotkey(EventLog &log) : m_log(log) {}
    QList<QKeySequence> taken;
    QString notPossible;

    QString unavailableReason() const override { return notPossible; }
    // The user presses the key; only a key the program holds reaches it.
    bool press()
    {
        if (key().isEmpty())
            return false;
        emit pressed();
        return true;
    }

  protected:
    HotkeyResult grab(QKeyCombination combination) override
    {
        const QKeySequence asked(combination);
        m_log.entries << QStringLiteral("hotkey grab: ") +
                             asked.toString(QKeySequence::PortableText);
        if (taken.contains(asked))
            return {HotkeyResult::Outcome::Taken, QString()};
        return {};
    }
    void release() override
    {
        m_log.entries << QStringLiteral("hotkey release: ") +
                             key().toString(QKeySequence::PortableText);
    }

  private:
    EventLog &m_log;
};

// A settings store of its own in a fresh folder, never the user's settings;
// the login autostart entry goes to <folder>/autostart as well.
class PrivateSettingsStore
{
  public:
    PrivateSettingsStore() : m_store(makeStore(m_folder)) {}
    RegistryStore &store() { return *m_store; }
    QString folder() const { return m_folder.path(); }

  private:
    static std::unique_ptr<RegistryStore> makeStore(const QTemporaryDir &folder)
    {
        qputenv("TIDEWELL_REGISTRY_DIR", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        return createRegistryStore([](const std::string &) {});
    }

    QTemporaryDir m_folder = privateFolder();
    std::unique_ptr<RegistryStore> m_store;
};

// Every fake service with one shared log, and a private settings store: what a
// test hands a window.
struct FakeServices {
    EventLog log;
    FakeClipboard clipboard{log};
    FakeMessages messages{log};
    FakeDesktop desktop{log};
    FakeCommonDialog commonDialog{log};
    FakeTaskbarWatcher taskbar{log};
    FakeGlobalHotkey hotkey{log};
    PrivateSettingsStore settings;

    // The bundle for a window; store replaces the private store when given.
    Services services(RegistryStore *store = nullptr)
    {
        return Services{clipboard,    messages, desktop, store ? *store : settings.store(),
                        commonDialog, taskbar,  hotkey};
    }
};
