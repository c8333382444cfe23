// Where the program finds its own files and the user's: a build tree, an
// installed program under a prefix anywhere, and the documents folder.
#include "platform/ProgramPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

class ProgramPlacesTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    void TearDown() override
    {
        restore("HOME", home);
        restore("XDG_CONFIG_HOME", configHome);
    }

    // The folder root/relative, made.
    QString folder(const QString &relative)
    {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // The file root/relative, made, runnable or not.
    QString file(const QString &relative, bool runnable)
    {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("#!/bin/sh\n");
        made.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (runnable)
            permissions |= QFile::ExeOwner;
        EXPECT_TRUE(made.setPermissions(permissions));
        return path;
    }

    static std::optional<std::string> saved(const char *name)
    {
        const char *value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char *name, const std::optional<std::string> &value)
    {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    QTemporaryDir root;
    const std::optional<std::string> home = saved("HOME");
    const std::optional<std::string> configHome = saved("XDG_CONFIG_HOME");
};

TEST_F(ProgramPlacesTest, BuildTreeTheExecutablesOwnFolder)
{
    const QString app = folder(QStringLiteral("build/src/app"));
    folder(QStringLiteral("build/src/app/skins"));
    EXPECT_EQ(ProgramPlaces::programFolder(app), app);
    // Without any files of the program, still its own folder.
    const QString bare = folder(QStringLiteral("bare"));
    EXPECT_EQ(ProgramPlaces::programFolder(bare), bare);
}

TEST_F(ProgramPlacesTest, InstalledTheDataFolderOfTheSamePrefix)
{
    // The temporary folder stands for /usr, /usr/local or a prefix moved anywhere.
    const QString companions = folder(QStringLiteral("prefix/" TIDEWELL_LAYOUT_COMPANIONS));
    const QString data = folder(QStringLiteral("prefix/" TIDEWELL_LAYOUT_DATA));
    // Written plainly, without the ".." steps that lead there.
    EXPECT_EQ(ProgramPlaces::programFolder(companions), data);
}

TEST_F(ProgramPlacesTest, TheExecutableTheUserStarts)
{
    const QString running = QStringLiteral("/somewhere/tidewell-window");

    // In a build tree, next to the window's executable.
    const QString app = folder(QStringLiteral("build/src/app"));
    EXPECT_EQ(ProgramPlaces::programExecutable(app, running), running) << "none there yet";
    const QString next = file(QStringLiteral("build/src/app/tidewell"), true);
    EXPECT_EQ(ProgramPlaces::programExecutable(app, running), next);

    // Installed, in the bin folder of the same prefix; a file that cannot run
    // does not count.
    const QString companions = folder(QStringLiteral("prefix/" TIDEWELL_LAYOUT_COMPANIONS));
    const QString bin = file(QStringLiteral("prefix/" TIDEWELL_LAYOUT_BIN "/tidewell"), false);
    EXPECT_EQ(ProgramPlaces::programExecutable(companions, running), running);
    file(QStringLiteral("prefix/" TIDEWELL_LAYOUT_BIN "/tidewell"), true);
    EXPECT_EQ(ProgramPlaces::programExecutable(companions, running), bin);
}

TEST_F(ProgramPlacesTest, DocumentsFolderElseHome)
{
    const QString userHome = folder(QStringLiteral("home"));
    setenv("HOME", userHome.toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", folder(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    EXPECT_EQ(ProgramPlaces::documentsFolder(), userHome) << "no documents folder";

    folder(QStringLiteral("home/Documents"));
    EXPECT_EQ(ProgramPlaces::documentsFolder(), userHome + QStringLiteral("/Documents"));

    // The one the desktop's user folders name, when they name one.
    QFile dirs(root.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    const QString papers = folder(QStringLiteral("home/Papers"));
    EXPECT_EQ(ProgramPlaces::documentsFolder(), papers);
}

} // namespace
