// The notification-area watcher on a D-Bus session bus of the test's own: a
// StatusNotifierWatcher getting an owner is reported, one that was there
// before is not.
#include "platform/TaskbarWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace
{

class PrivateSessionBus : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForReadyRead(5000)) << "dbus-daemon did not start";
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Read by the session bus connection when the watcher first asks for it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("tray host"));
        bus.kill();
        bus.waitForFinished(2000);
    }

    // Another program on the same bus, which may take the watcher's name.
    QDBusConnection host()
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("tray host"));
    }

    QProcess bus;
    QString address;
};

// One test: the session bus connection of a process is made once.
TEST_F(PrivateSessionBus, OnlyAWatcherGettingAnOwnerIsReported)
{
    const QString name = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection tray = host();
    ASSERT_TRUE(tray.isConnected());
    ASSERT_TRUE(tray.registerService(name));

    SystemTaskbarWatcher watcher;
    QSignalSpy appeared(&watcher, &TaskbarWatcher::notificationAreaAppeared);
    EXPECT_FALSE(appeared.wait(300)) << "it was there before the watcher";
    // No host registered with it: Qt shows its icons the X11 way, clicks as usual.
    EXPECT_FALSE(watcher.activatesOnce());

    // Gone, then back: a notification area started anew.
    ASSERT_TRUE(tray.unregisterService(name));
    EXPECT_FALSE(appeared.wait(300)) << "going away is not appearing";
    ASSERT_TRUE(tray.registerService(name));
    ASSERT_TRUE(appeared.wait(3000));
    EXPECT_EQ(appeared.size(), 1);
}

} // namespace
