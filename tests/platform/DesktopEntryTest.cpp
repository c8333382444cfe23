// The desktop entry's Exec= quoting, the autostart entry made from the menu
// entry, and the login autostart entry written, replaced and removed in a
// private config folder.
#include "platform/DesktopEntry.h"
#include "platform/AppError.h"
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace
{

// One file path and the text expected after "Exec=" for it.
struct ExecCase {
    const char *name;
    QString path;
    QString written; // as it stands in the file after "Exec="
};

// gtest prints a failing parameter through this, so the case name is shown instead of raw bytes.
void PrintTo(const ExecCase &c, std::ostream *out)
{
    *out << c.name;
}

class ExecQuoting : public ::testing::TestWithParam<ExecCase>
{
};

// Each expected line is worked out by hand from the two rules: the quoting of
// an Exec argument (\" \` \$ \\ and %%), then the string escapes (\\ \n \t \r).
TEST_P(ExecQuoting, TheDesktopRunsExactlyThatPath)
{
    EXPECT_EQ(DesktopEntry::execArgument(GetParam().path), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopEntry, ExecQuoting,
    ::testing::Values(
        ExecCase{"Plain", QStringLiteral("/usr/bin/tidewell"),
                 QStringLiteral("\"/usr/bin/tidewell\"")},
        ExecCase{"Spaces", QStringLiteral("/opt/my tools/tidewell"),
                 QStringLiteral("\"/opt/my tools/tidewell\"")},
        ExecCase{"ShellCharacters", QStringLiteral("/h/a\"b`c$d;e&f|g"),
                 QStringLiteral("\"/h/a\\\\\"b\\\\`c\\\\$d;e&f|g\"")},
        ExecCase{"Backslash", QStringLiteral("/h/a\\b"), QStringLiteral("\"/h/a\\\\\\\\b\"")},
        ExecCase{"Percent", QStringLiteral("/h/100%u"), QStringLiteral("\"/h/100%%u\"")},
        ExecCase{"LineBreakAndTab", QStringLiteral("/h/a\nb\tc"),
                 QStringLiteral("\"/h/a\\nb\\tc\"")},
        ExecCase{"NonAscii", QStringLiteral("/home/zoë/tidewell"),
                 QStringLiteral("\"/home/zoë/tidewell\"")}),
    [](const ::testing::TestParamInfo<ExecCase> &info) { return std::string(info.param.name); });

TEST(DesktopEntry, TheAutostartEntryIsTheMenuEntryStartingThatExecutable)
{
    // TIDEWELL_MENU_ENTRY names the menu entry file the expected text is built from.
    QFile menuEntry(QStringLiteral(TIDEWELL_MENU_ENTRY));
    ASSERT_TRUE(menuEntry.open(QIODevice::ReadOnly));
    QByteArray expected = menuEntry.readAll();
    // Without this line, the replace below could silently change nothing and the comparison would
    // prove little.
    ASSERT_TRUE(expected.contains("\nExec=tidewell\n"));
    // The expected autostart text is the menu entry with only the Exec line changed to the quoted
    // path, plus the extra lines appended at its end.
    expected.replace("\nExec=tidewell\n", "\nExec=\"/opt/t w/tidewell\"\n");
    expected += "X-Extra=1\n";

    const QByteArray text =
        DesktopEntry::text(QStringLiteral("/opt/t w/tidewell"), {QStringLiteral("X-Extra=1")});
    EXPECT_EQ(text, expected);
    // What the login list shows is what the menu shows.
    for (const char *line : {"\nName=Tidewell\n", "\nComment=Clean up text copied out of e-mail\n",
                             "\nIcon=tidewell\n"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST(DesktopEntry, OnlyTheMainGroupChanges)
{
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Name=T\n"
                                         "Exec=t\n"
                                         "\n"
                                         "[Desktop Action Clean]\n"
                                         "Exec=t --clean\n");
    // The extra lines go at the end of the [Desktop Entry] group, before the blank line that ends
    // it. The action group's Exec keeps its unquoted value.
    EXPECT_EQ(DesktopEntry::startingExecutable(entry, QStringLiteral("/usr/bin/t"),
                                               {QStringLiteral("X-A=1"), QStringLiteral("X-B=2")}),
              QByteArray("[Desktop Entry]\n"
                         "Name=T\n"
                         "Exec=\"/usr/bin/t\"\n"
                         "X-A=1\n"
                         "X-B=2\n"
                         "\n"
                         "[Desktop Action Clean]\n"
                         "Exec=t --clean\n"));
}

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME. That folder is removed when the
// fixture is destroyed.
class AutostartEntryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // The last argument 1 overwrites any value already in the environment.
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    }

    QString entry() const { return config.filePath(QStringLiteral("autostart/tidewell.desktop")); }

    QByteArray content() const
    {
        QFile file(entry());
        // A missing or unreadable entry reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString &path, const QByteArray &text)
    {
        // Makes the parent folders first, so the autostart folder can be created before any file
        // is written there.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir config;
};

TEST_F(AutostartEntryTest, WrittenReplacedAndRemoved)
{
    EXPECT_EQ(AutostartEntry::path(), entry());
    AutostartEntry::write(QStringLiteral("/opt/old/tidewell"));
    EXPECT_TRUE(content().contains("\nExec=\"/opt/old/tidewell\"\n")) << content().toStdString();
    // This marker line is what lets later writes and removals recognise the file as the program's
    // own.
    EXPECT_TRUE(content().contains("\nX-Tidewell-Autostart=true\n"));

    AutostartEntry::write(QStringLiteral("/opt/new place/tidewell"));
    EXPECT_TRUE(content().contains("\nExec=\"/opt/new place/tidewell\"\n"));
    // Written whole through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{QStringLiteral("tidewell.desktop")});

    AutostartEntry::remove();
    EXPECT_FALSE(QFileInfo::exists(entry()));
    // A second removal with no file present must not throw.
    AutostartEntry::remove(); // nothing there: nothing to do
}

TEST_F(AutostartEntryTest, SomeoneElsesFileIsLeftAlone)
{
    const QByteArray theirs = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n";
    writeFile(entry(), theirs);
    // Left alone, but not silently: the program will not start at login.
    const auto refused = [] {
        try {
            AutostartEntry::write(QStringLiteral("/opt/tidewell"));
        } catch (const AppError &error) {
            // The refusal is reported as AppError number 75. If nothing is thrown, the lambda
            // returns "no failure", which the find calls below will not match.
            EXPECT_EQ(error.number, 75);
            return error.description;
        }
        return std::string("no failure");
    };
    EXPECT_NE(refused().find("another program's file of that name is in the way"),
              std::string::npos);
    EXPECT_EQ(content(), theirs);
    AutostartEntry::remove();
    // Removal also leaves a file without the marker in place.
    EXPECT_EQ(content(), theirs);

    // A link is not ours either, whatever it points to.
    const QString target = config.filePath(QStringLiteral("elsewhere.desktop"));
    writeFile(target, "X-Tidewell-Autostart=true\n");
    // QFile::link does not replace an existing entry, so the file is removed first.
    ASSERT_TRUE(QFile::remove(entry()));
    ASSERT_TRUE(QFile::link(target, entry()));
    EXPECT_NE(refused().find("tidewell.desktop"), std::string::npos);
    AutostartEntry::remove();
    // The link stays, and so does the file it points to, even though that file carries the marker.
    EXPECT_TRUE(QFileInfo(entry()).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("X-Tidewell-Autostart=true\n"));
}

TEST_F(AutostartEntryTest, AFolderThatCannotBeMadeFailsWithTheFileNamed)
{
    // A folder below a regular file cannot exist, whoever runs the test.
    const QString file = config.filePath(QStringLiteral("plain"));
    writeFile(file, "x");
    // The config home is now a regular file, so the folder "plain/autostart" cannot be created.
    setenv("XDG_CONFIG_HOME", file.toLocal8Bit().constData(), 1);
    try {
        AutostartEntry::write(QStringLiteral("/opt/tidewell"));
        ADD_FAILURE() << "no failure";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number, 75);
        EXPECT_NE(error.description.find("plain/autostart/tidewell.desktop"), std::string::npos)
            << error.description;
    }
}

TEST_F(AutostartEntryTest, UnsetOrRelativeConfigHomeMeansDotConfig)
{
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntry::path(), QDir::homePath() + "/.config/autostart/tidewell.desktop");
    // A relative config home is ignored, just as an unset one is.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(AutostartEntry::path(), QDir::homePath() + "/.config/autostart/tidewell.desktop");
    // Without HOME the same folder as the settings: the password database's home.
    const passwd *user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Saves HOME so it can be put back after the test, because the environment outlives this test.
    const QByteArray home = qgetenv("HOME");
    unsetenv("HOME");
    EXPECT_EQ(AutostartEntry::path(),
              QString::fromLocal8Bit(user->pw_dir) + "/.config/autostart/tidewell.desktop");
    qputenv("HOME", home);
}

} // namespace
