// Stand-ins for the clipboard, the message boxes, the desktop services and the
// notification-area watcher, recording what the window asks of them into one
// shared log so that the order of the steps can be checked.
#pragma once

#include "Clipboard.h"
#include "Desktop.h"
#include "Messages.h"
#include "RegistryStore.h"
#include "Services.h"
#include "TaskbarWatcher.h"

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

    void setTopMost(QWidget *, bool onTop) override
    {
        m_log.entries << (onTop ? QStringLiteral("topmost on") : QStringLiteral("topmost off"));
    }
    int shellOpen(const QString &target, const QString &, int, const QString &,
                  const QString &) override
    {
        m_log.entries << QStringLiteral("shell open: ") + target;
        return 42;
    }
    void showHelp(const QString &file, QWidget *) override
    {
        m_log.entries << QStringLiteral("help: ") + file;
    }
    void beep() override { m_log.entries << QStringLiteral("beep"); }

  private:
    EventLog &m_log;
};

// Reports a notification area appearing when the test says so.
class FakeTaskbarWatcher final : public TaskbarWatcher
{
  public:
    bool singleActivation = false;

    void report() { emit notificationAreaAppeared(); }
    bool activatesOnce() const override { return singleActivation; }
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

    QTemporaryDir m_folder;
    std::unique_ptr<RegistryStore> m_store;
};
