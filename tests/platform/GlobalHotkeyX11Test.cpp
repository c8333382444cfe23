// The system-wide key on an X server of the test's own (Xvfb), between two
// programs that ask for keys through SystemGlobalHotkey (tidewell_hotkey_probe):
// a key one holds is taken for the other until it is given up, changed or its
// program ends, and a press reaches the holder whatever Caps Lock and Num Lock say.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace
{

class X11Hotkey : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        server = new QProcess;
        // Xvfb picks a free display and writes its number to standard output.
        server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server->waitForReadyRead(10000)) {
            TearDownTestSuite();
            return;
        }
        display = QStringLiteral(":") + QString::fromLatin1(server->readLine()).trimmed();
    }
    static void TearDownTestSuite()
    {
        if (server != nullptr) {
            server->terminate();
            server->waitForFinished(5000);
        }
        delete server;
        server = nullptr;
        display.clear();
    }

    void SetUp() override
    {
        if (display.isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    void TearDown() override
    {
        if (holder.state() != QProcess::NotRunning) {
            holder.closeWriteChannel();
            if (!holder.waitForFinished(5000))
                holder.kill();
        }
    }

    static QProcessEnvironment x11()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // The program that holds keys, told one key a line.
    void startHolder()
    {
        holder.setProcessEnvironment(x11());
        holder.start(QStringLiteral(TIDEWELL_HOTKEY_PROBE), {QStringLiteral("--hold")});
        ASSERT_TRUE(holder.waitForStarted());
    }
    QString holderSays(const char *key)
    {
        holder.write(QByteArray(key) + '\n');
        return nextLine(3000);
    }
    // The holder's next line; empty when it says nothing for that long.
    QString nextLine(int milliseconds)
    {
        if (!holder.canReadLine() && !holder.waitForReadyRead(milliseconds))
            return QString();
        while (!holder.canReadLine() && holder.waitForReadyRead(1000)) {
        }
        return QString::fromUtf8(holder.readLine()).trimmed();
    }

    // Another program asking for key once: its exit status and what it said.
    static std::pair<int, QString> askOnce(const char *key)
    {
        QProcess other;
        other.setProcessEnvironment(x11());
        other.start(QStringLiteral(TIDEWELL_HOTKEY_PROBE), {QString::fromLatin1(key)});
        other.waitForFinished(10000);
        return {other.exitCode(), QString::fromUtf8(other.readAllStandardOutput()).trimmed()};
    }

    static void xdotool(const QStringList &arguments)
    {
        QProcess run;
        run.setProcessEnvironment(x11());
        run.start(QStringLiteral("xdotool"), arguments);
        run.waitForFinished(5000);
    }
    static void typeKeys(const QStringList &keys)
    {
        xdotool(QStringList{QStringLiteral("key")} + keys);
    }

    static inline QProcess *server = nullptr;
    static inline QString display;
    QProcess holder;
};

TEST_F(X11Hotkey, AHeldKeyIsTakenForOthersUntilChangedOrItsProgramEnds)
{
    startHolder();
    ASSERT_EQ(holderSays("Ctrl+Alt+V"), QStringLiteral("registered"));
    EXPECT_EQ(askOnce("Ctrl+Alt+V"),
              std::make_pair(1, QStringLiteral("Ctrl+Alt+V is used by another program")));
    EXPECT_EQ(askOnce("Ctrl+Alt+B").first, 0) << "only that key is held";

    // Changing the key gives the old one up.
    ASSERT_EQ(holderSays("Ctrl+Alt+B"), QStringLiteral("registered"));
    EXPECT_EQ(askOnce("Ctrl+Alt+V"), std::make_pair(0, QStringLiteral("registered")));
    EXPECT_EQ(askOnce("Ctrl+Alt+B").first, 1);
    // A key held elsewhere: the key before stays.
    EXPECT_EQ(holderSays("Ctrl+Alt+B"), QStringLiteral("registered"));

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_EQ(askOnce("Ctrl+Alt+B"), std::make_pair(0, QStringLiteral("registered")));
}

TEST_F(X11Hotkey, APressReachesTheHolderWhateverTheLockKeys)
{
    startHolder();
    ASSERT_EQ(holderSays("Ctrl+Alt+V"), QStringLiteral("registered"));

    typeKeys({QStringLiteral("ctrl+alt+v")});
    EXPECT_EQ(nextLine(3000), QStringLiteral("pressed"));
    typeKeys(
        {QStringLiteral("Caps_Lock"), QStringLiteral("ctrl+alt+v"), QStringLiteral("Caps_Lock")});
    EXPECT_EQ(nextLine(3000), QStringLiteral("pressed")) << "with Caps Lock on";
    typeKeys(
        {QStringLiteral("Num_Lock"), QStringLiteral("ctrl+alt+v"), QStringLiteral("Num_Lock")});
    EXPECT_EQ(nextLine(3000), QStringLiteral("pressed")) << "with Num Lock on";

    // Letting Ctrl and Alt go before the V ends the press as well.
    xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+v")});
    xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")});
    xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
    xdotool({QStringLiteral("keyup"), QStringLiteral("v")});
    EXPECT_EQ(nextLine(3000), QStringLiteral("pressed"));
    typeKeys({QStringLiteral("ctrl+alt+v")});
    EXPECT_EQ(nextLine(3000), QStringLiteral("pressed")) << "after the modifiers went first";

    // Other modifiers make another key.
    typeKeys({QStringLiteral("ctrl+v"), QStringLiteral("ctrl+alt+shift+v")});
    EXPECT_EQ(nextLine(500), QString());

    // Given up: no longer reported.
    ASSERT_EQ(holderSays("none"), QStringLiteral("registered"));
    typeKeys({QStringLiteral("ctrl+alt+v")});
    EXPECT_EQ(nextLine(500), QString());
}

} // namespace
