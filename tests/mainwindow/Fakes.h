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

#include <QFileInfo>
#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// Passes every call to a real store, refusing to write the value named.
class RefusingStore final : public RegistryStore
{
  public:
    RefusingStore(RegistryStore &inner, std::string refused)
        : m_inner(inner), m_refused(std::move(refused))
    {
    }

    std::int32_t openKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                         Key &key) override
    {
        return m_inner.openKey(root, path, access, key);
    }
    std::int32_t createKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                           Key &key) override
    {
        return m_inner.createKey(root, path, access, key);
    }
    std::int32_t closeKey(Key key) override { return m_inner.closeKey(key); }
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type,
                            std::uint8_t *data, std::uint32_t &size) override
    {
        return m_inner.queryValue(key, name, type, data, size);
    }
    std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                          const std::uint8_t *data, std::uint32_t size) override
    {
        if (name == m_refused)
            return kRegAccessDenied;
        return m_inner.setValue(key, name, type, data, size);
    }
    std::int32_t deleteValue(Key key, const std::string &name) override
    {
        return m_inner.deleteValue(key, name);
    }
    std::int32_t deleteKey(std::uint32_t root, const std::string &path) override
    {
        return m_inner.deleteKey(root, path);
    }
    std::int32_t enumKey(Key key, std::uint32_t index, std::string &name) override
    {
        return m_inner.enumKey(key, index, name);
    }
    std::int32_t enumValue(Key key, std::uint32_t index, std::string &name) override
    {
        return m_inner.enumValue(key, index, name);
    }
    std::int32_t queryLongestValueName(Key key, std::uint32_t &length) override
    {
        return m_inner.queryLongestValueName(key, length);
    }
    std::string expandEnvironmentStrings(const std::string &text) override
    {
        return m_inner.expandEnvironmentStrings(text);
    }

  private:
    RegistryStore &m_inner;
    std::string m_refused;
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
    // A folder in memory when the system has one: every write is flushed.
    static QTemporaryDir makeFolder()
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            QTemporaryDir memory(QStringLiteral("/dev/shm/tidewell-test-XXXXXX"));
            if (memory.isValid())
                return memory;
        }
        return QTemporaryDir();
    }
    static std::unique_ptr<RegistryStore> makeStore(const QTemporaryDir &folder)
    {
        qputenv("TIDEWELL_REGISTRY_DIR", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        return createRegistryStore([](const std::string &) {});
    }

    QTemporaryDir m_folder = makeFolder();
    std::unique_ptr<RegistryStore> m_store;
};
