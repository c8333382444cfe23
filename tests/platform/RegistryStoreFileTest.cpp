// The hive-file store: what reaches the file, its own result numbers and order,
// damaged files, and what survives other processes and crashes. What every store
// does: RegistryStoreContractTest.cpp.
#include "platform/RegistryStoreFile.h"
#include "platform/RegistryHive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes; a missing file yields an empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests check what is stored, not how fast a disk flushes it: a folder in
// memory, when the system has one, keeps the suite quick.
QTemporaryDir privateFolder()
{
    // /dev/shm is used only when it is writable and a temporary folder can actually be made there;
    // otherwise the system's default temporary folder is used.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        QTemporaryDir memory(QStringLiteral("/dev/shm/tidewell-test-XXXXXX"));
        if (memory.isValid())
            return memory;
    }
    return QTemporaryDir();
}

// Truncates and writes the exact bytes given, embedded zeros included, which the damaged-hive
// cases need.
void writeFile(const std::string &path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test gets its own folder, named through the environment before the store is made, so hive
// files land only there. Warnings are gathered for tests to count and inspect.
class RegistryStoreFileTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // m_dir is set up as the first member, before SetUp runs, so a folder that could not be
        // made stops the test here.
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        setenv("TIDEWELL_REGISTRY_DIR", dir.c_str(), 1);
        store = newStore();
        // The current-user root is kept in a file of its own, named after the root, in the store's
        // folder.
        hkcu = dir + "/HKEY_CURRENT_USER.reg";
    }

    // Each store made here reads the same folder's files and reports into the same warnings list,
    // so tests can check what a second store or a later reader sees.
    std::unique_ptr<RegistryStore> newStore()
    {
        return createRegistryStore([this](const std::string &m) { warnings.push_back(m); });
    }

    // Sets one value through a fresh handle; the result of the set.
    std::int32_t set(RegistryStore &s, const std::string &path, const std::string &name,
                     std::uint32_t type, const Bytes &data)
    {
        RegistryStore::Key key;
        const std::int32_t created = s.createKey(kRegCurrentUser, path, kKeySixRights, key);
        if (created != kRegOk)
            return created;
        const std::int32_t result =
            s.setValue(key, name, type, data.data(), static_cast<std::uint32_t>(data.size()));
        s.closeKey(key);
        return result;
    }

    // The value's bytes, or the failing result as text ("2" for not found).
    std::string get(RegistryStore &s, const std::string &path, const std::string &name,
                    std::uint32_t *type = nullptr)
    {
        RegistryStore::Key key;
        std::int32_t result = s.openKey(kRegCurrentUser, path, kKeyQueryValue, key);
        if (result != kRegOk)
            return std::to_string(result);
        std::uint32_t t = 0, size = 0;
        // First the size with no buffer; kRegMoreData means bytes exist to fetch, while an empty
        // value is already complete with kRegOk.
        result = s.queryValue(key, name, t, nullptr, size);
        std::string data(size, '\0');
        if (result == kRegMoreData)
            result =
                s.queryValue(key, name, t, reinterpret_cast<std::uint8_t *>(data.data()), size);
        s.closeKey(key);
        if (type)
            *type = t;
        return result == kRegOk ? data : std::to_string(result);
    }

    // A damaged hive is kept aside under a name containing ".bad-"; counting such names tells how
    // many were set aside.
    std::vector<std::string> badFiles() const
    {
        std::vector<std::string> names;
        for (const QString &name : QDir(QString::fromStdString(dir)).entryList(QDir::Files))
            if (name.contains(QStringLiteral(".bad-")))
                names.push_back(name.toStdString());
        return names;
    }

    QTemporaryDir m_dir = privateFolder();
    std::string dir;
    std::string hkcu;
    std::vector<std::string> warnings;
    std::unique_ptr<RegistryStore> store;
};

TEST_F(RegistryStoreFileTest, CreatesEveryMissingKeyAndWritesReadableText)
{
    // Nothing exists yet, so the first read finds no key.
    EXPECT_EQ(get(*store, "Software\\Morvane Software\\Tidewell", "Left"),
              std::to_string(kRegNotFound));
    EXPECT_EQ(
        set(*store, "Software\\Morvane Software\\Tidewell", "Left", kRegDword, {0xB0, 0x04, 0, 0}),
        kRegOk);
    // Every missing key along the path was created, not only the last one.
    for (const char *path : {"Software", "Software\\Morvane Software"}) {
        RegistryStore::Key key;
        EXPECT_EQ(store->openKey(kRegCurrentUser, path, kKeyQueryValue, key), kRegOk) << path;
        store->closeKey(key);
    }
    // The file is plain text in the .reg format: one section per key, parents included, and a
    // DWORD written in hex. B0 04 00 00 is least significant byte first, so it appears as
    // 000004b0.
    EXPECT_EQ(readFile(hkcu), "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software]\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Morvane Software]\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Morvane Software\\Tidewell]\n"
                              "\"Left\"=dword:000004b0\n\n");
    EXPECT_TRUE(warnings.empty());
    // Settings are private to their user.
    EXPECT_EQ(QFile::permissions(QString::fromStdString(hkcu)) & QFileDevice::ReadOther, 0);
}

TEST_F(RegistryStoreFileTest, ResultNumbersOfRefusedOperations)
{
    RegistryStore::Key key = 0;
    // Only roots the store knows are accepted; any other root value is refused as a bad handle.
    EXPECT_EQ(store->openKey(0x80000002u, "Software", kKeyQueryValue, key), kRegInvalidHandle);
    EXPECT_EQ(store->createKey(0x80000002u, "Software", kKeySixRights, key), kRegInvalidHandle);
    EXPECT_EQ(store->openKey(kRegCurrentUser, "a\\\\b", kKeyQueryValue, key), kRegBadPathname);
    EXPECT_EQ(store->createKey(kRegCurrentUser, "\\a", kKeySixRights, key), kRegBadPathname);
    // A zero byte inside a path makes it a bad path, not a shorter one.
    EXPECT_EQ(store->createKey(kRegCurrentUser, std::string("a\0b", 3), kKeySixRights, key),
              kRegBadPathname);
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, ""), kRegAccessDenied);
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, "Missing"), kRegNotFound);

    // The trailing backslash names K, and the query-only rights make later changes through this
    // handle refused.
    ASSERT_EQ(store->createKey(kRegCurrentUser, "K\\", kKeyQueryValue, key), kRegOk);
    const Bytes data = {'x', 0};
    EXPECT_EQ(store->setValue(key, "v", kRegSz, data.data(), 2), kRegAccessDenied);
    EXPECT_EQ(store->deleteValue(key, "v"), kRegAccessDenied);
    std::string name;
    EXPECT_EQ(store->enumKey(key, 0, name), kRegAccessDenied);
    store->closeKey(key);

    ASSERT_EQ(store->openKey(kRegCurrentUser, "K", kKeySixRights, key), kRegOk);
    // The hive file has no way to write a line feed in a value name, so this store refuses such a
    // name outright.
    EXPECT_EQ(store->setValue(key, "a\nb", kRegSz, data.data(), 2), kRegInvalidParameter);
    const Bytes notText = {0xFF, 0xFE, 0};
    // Bytes that are not UTF-8 are refused under a text type but stored unchanged under
    // kRegBinary.
    EXPECT_EQ(store->setValue(key, "v", kRegSz, notText.data(), 3), kRegInvalidData);
    EXPECT_EQ(store->setValue(key, "v", kRegBinary, notText.data(), 3), kRegOk);
    EXPECT_EQ(store->deleteValue(key, "nothing"), kRegNotFound);
    EXPECT_EQ(store->enumKey(key, 0, name), kRegNoMoreItems);
    EXPECT_EQ(store->setValue(12345, "v", kRegSz, data.data(), 2), kRegInvalidHandle);
    store->closeKey(key);
}

TEST_F(RegistryStoreFileTest, EnumeratesSubkeysSortedAndValuesInOrder)
{
    for (const char *name : {"b", "C", "a"})
        ASSERT_EQ(set(*store, std::string("K\\") + name, "x", kRegSz, {0}), kRegOk);
    for (const char *name : {"Zeta", "", "alpha", "a longer name"})
        ASSERT_EQ(set(*store, "K", name, kRegSz, {0}), kRegOk);

    RegistryStore::Key key;
    ASSERT_EQ(store->openKey(kRegCurrentUser, "K", kKeyQueryValue | kKeyEnumerateSubKeys, key),
              kRegOk);
    std::vector<std::string> subkeys, values;
    std::string name;
    for (std::uint32_t i = 0; store->enumKey(key, i, name) == kRegOk; ++i)
        subkeys.push_back(name);
    for (std::uint32_t i = 0; store->enumValue(key, i, name) == kRegOk; ++i)
        values.push_back(name);
    EXPECT_EQ(subkeys, (std::vector<std::string>{"a", "b", "C"}));
    // Unlike the sorted subkeys, this store lists values in the order they were created.
    EXPECT_EQ(values, (std::vector<std::string>{"Zeta", "", "alpha", "a longer name"}));
    EXPECT_EQ(store->enumValue(key, 4, name), kRegNoMoreItems);
    std::uint32_t longest = 0;
    EXPECT_EQ(store->queryLongestValueName(key, longest), kRegOk);
    EXPECT_EQ(longest, 13u);
    store->closeKey(key);
}

TEST_F(RegistryStoreFileTest, NamesKeepTheCaseTheyWereCreatedIn)
{
    ASSERT_EQ(set(*store, "Software\\Tidewell", "OnTop", kRegSz, {'N', 'o', 0}), kRegOk);
    ASSERT_EQ(set(*store, "SOFTWARE\\tidewell", "ONTOP", kRegSz, {'Y', 'e', 's', 0}), kRegOk);
    const std::string file = readFile(hkcu);
    // The second set found the existing key and value without regard to case, replaced the data,
    // and kept the first spelling of both names; the upper-case spelling never reaches the file.
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Tidewell]\n\"OnTop\"=\"Yes\"\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("ONTOP"), std::string::npos);
}

TEST_F(RegistryStoreFileTest, AnotherStoreSeesEveryChange)
{
    // A second store over the same folder stands in for another process; each change must be
    // visible to it at once, in both directions.
    auto other = newStore();
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'1', 0}), kRegOk);
    EXPECT_EQ(get(*other, "K", "v"), std::string("1\0", 2));
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'2', 0}), kRegOk);
    EXPECT_EQ(get(*other, "K", "v"), std::string("2\0", 2));
    ASSERT_EQ(set(*other, "K", "w", kRegSz, {'3', 0}), kRegOk);
    EXPECT_EQ(get(*store, "K", "v"), std::string("2\0", 2));
    EXPECT_EQ(get(*store, "K", "w"), std::string("3\0", 2));

    // A person edits the file in place.
    {
        std::ofstream out(hkcu, std::ios::binary | std::ios::trunc);
        out << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"edited\"\n";
    }
    // A store reads the file again after it has been edited by hand, so the edit shows, and a
    // value the edit left out is gone.
    EXPECT_EQ(get(*store, "K", "v"), std::string("edited\0", 7));
    EXPECT_EQ(get(*store, "K", "w"), std::to_string(kRegNotFound));
}

TEST_F(RegistryStoreFileTest, EachRootHasItsOwnFile)
{
    RegistryStore::Key key;
    // A classes-root key is written only to that root's file; no current-user file is created, and
    // the same path under the current user stays missing.
    ASSERT_EQ(store->createKey(kRegClassesRoot, ".txt", kKeySixRights, key), kRegOk);
    const Bytes data = {'t', 0};
    ASSERT_EQ(store->setValue(key, "", kRegSz, data.data(), 2), kRegOk);
    store->closeKey(key);
    EXPECT_EQ(readFile(dir + "/HKEY_CLASSES_ROOT.reg"),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\.txt]\n@=\"t\"\n\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(hkcu)));
    EXPECT_EQ(store->openKey(kRegCurrentUser, ".txt", kKeyQueryValue, key), kRegNotFound);
}

TEST_F(RegistryStoreFileTest, WritesThroughALinkedHive)
{
    const std::string target = dir + "/elsewhere.reg";
    writeFile(target, "Windows Registry Editor Version 5.00\n");
    // The hive file is a symbolic link to another file.
    ASSERT_EQ(symlink(target.c_str(), hkcu.c_str()), 0);
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    // A save writes through to the link's target and leaves the link itself in place.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(hkcu)).isSymLink());
    EXPECT_NE(readFile(target).find("\"v\"=\"x\""), std::string::npos);
}

// --- damaged hives ----------------------------------------------------------------

class DamagedHive : public RegistryStoreFileTest, public testing::WithParamInterface<std::string>
{
};

// Reading a damaged hive sets it aside and treats the root as empty. The warning names both the
// original file and the new one, and a second read neither warns again nor sets aside another
// copy. A later write makes a fresh hive that another store reads, while the kept copy stays as it
// was.
TEST_P(DamagedHive, IsKeptAsideWithOneWarningAndTheStoreGoesOn)
{
    const std::string damaged = GetParam();
    writeFile(hkcu, damaged);

    EXPECT_EQ(get(*store, "K", "v"), std::to_string(kRegNotFound));
    EXPECT_EQ(get(*store, "K", "w"), std::to_string(kRegNotFound));
    ASSERT_EQ(warnings.size(), 1u);
    const auto bad = badFiles();
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].rfind("HKEY_CURRENT_USER.reg.bad-", 0), 0u) << bad[0];
    EXPECT_NE(warnings[0].find(hkcu), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(bad[0]), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile(dir + "/" + bad[0]), damaged);

    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'n', 'e', 'w', 0}), kRegOk);
    EXPECT_EQ(get(*newStore(), "K", "v"), std::string("new\0", 4));
    EXPECT_EQ(readFile(dir + "/" + bad[0]), damaged);
    EXPECT_EQ(warnings.size(), 1u);
}

// The cases are text that is no hive, raw bytes, a quote left open, and a hex line ending in a
// continuation with nothing after it.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedHive,
                         testing::Values(std::string("garbage"),
                                         std::string("\x00\x01\xFF\xFE\x80", 5),
                                         std::string("Windows Registry Editor Version 5.00\n\n"
                                                     "[HKEY_CURRENT_USER\\K]\n\"v\"=\"unclosed\n"),
                                         std::string("Windows Registry Editor Version 5.00\n\n"
                                                     "[HKEY_CURRENT_USER\\K]\n\"v\"=hex:01,\\")));

// A write that meets a damaged hive also sets it aside before saving, with one warning.
TEST_F(RegistryStoreFileTest, AWriteKeepsADamagedHiveAsideToo)
{
    writeFile(hkcu, "not a hive");
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    EXPECT_EQ(badFiles().size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
    // A second damaged file in the same second gets a name of its own.
    writeFile(hkcu, "damaged again");
    // A second damaged file gets another aside-name even within the same second, so the first copy
    // is never overwritten.
    EXPECT_EQ(get(*store, "K", "v"), std::to_string(kRegNotFound));
    EXPECT_EQ(badFiles().size(), 2u);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(RegistryStoreFileTest, AHiveThatIsNoFileIsLeftAlone)
{
    // A FIFO would block a plain open() for good; the alarm turns a hang into a failure.
    alarm(20);
    // The current-user hive is a directory and the classes-root hive is a FIFO: neither is a
    // regular file.
    const std::string fifo = dir + "/HKEY_CLASSES_ROOT.reg";
    ASSERT_EQ(mkdir(hkcu.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Reads of such a hive find nothing and writes are refused, while the directory and the FIFO
    // are left as they were and nothing is set aside.
    EXPECT_EQ(get(*store, "K", "v"), std::to_string(kRegNotFound));
    EXPECT_EQ(set(*store, "K", "v", kRegSz, {'x', 0}), kRegAccessDenied);
    RegistryStore::Key key;
    EXPECT_EQ(store->openKey(kRegClassesRoot, "K", kKeyQueryValue, key), kRegNotFound);
    EXPECT_EQ(store->createKey(kRegClassesRoot, "K", kKeySixRights, key), kRegAccessDenied);
    alarm(0);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(hkcu)).isDir());
    struct stat st;
    EXPECT_TRUE(stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    // These reads and writes on the two roots produce two warnings in all; the second is about the
    // FIFO not being a regular file.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("is not a regular file"), std::string::npos) << warnings[1];
    EXPECT_TRUE(badFiles().empty());
}

// --- files planted beside the hive ------------------------------------------------

TEST_F(RegistryStoreFileTest, ALinkPlantedAtTheOldTemporaryNameReceivesNothing)
{
    const std::string victim = dir + "/victim";
    writeFile(victim, "precious");
    // A symbolic link at the hive's name plus ".tmp" must not be written through: the save still
    // succeeds, the file it points to keeps its contents, and the new value lands in the hive.
    ASSERT_EQ(symlink(victim.c_str(), (hkcu + ".tmp").c_str()), 0);
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_NE(readFile(hkcu).find("\"v\"=\"x\""), std::string::npos);
}

TEST_F(RegistryStoreFileTest, ALockFileThatIsNoPlainFileIsRefused)
{
    alarm(20);
    const std::string victim = dir + "/victim";
    writeFile(victim, "precious");
    // The lock file here is a symbolic link, then a FIFO; the write fails in both cases without
    // touching the link's target or creating the hive.
    ASSERT_EQ(symlink(victim.c_str(), (hkcu + ".lock").c_str()), 0);
    EXPECT_NE(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    ASSERT_EQ(unlink((hkcu + ".lock").c_str()), 0);
    ASSERT_EQ(mkfifo((hkcu + ".lock").c_str(), 0600), 0);
    EXPECT_NE(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    alarm(0);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(hkcu)));
}

TEST_F(RegistryStoreFileTest, ASaveRemovesTemporaryFilesLeftByCrashesAndLeavesNoneOfItsOwn)
{
    // Only the hive's exact ".tmp" name and ".tmp-" followed by a suffix count as leftovers of
    // this hive. A longer name, another root's temporary file and an unrelated file are kept.
    const std::vector<std::string> stale = {"HKEY_CURRENT_USER.reg.tmp",
                                            "HKEY_CURRENT_USER.reg.tmp-a1B2c3D4e5F6"};
    const std::vector<std::string> others = {"HKEY_CURRENT_USER.reg.tmp-a1B2c3D4e5F6.txt",
                                             "HKEY_CLASSES_ROOT.reg.tmp-a1B2c3D4e5F6", "notes.tmp"};
    for (const auto &name : stale)
        writeFile(dir + "/" + name, "half a hive");
    for (const auto &name : others)
        writeFile(dir + "/" + name, "not ours");
    ASSERT_EQ(set(*store, "K", "v", kRegSz, {'x', 0}), kRegOk);
    QStringList expected = {QStringLiteral("HKEY_CURRENT_USER.reg"),
                            QStringLiteral("HKEY_CURRENT_USER.reg.lock")};
    for (const auto &name : others)
        expected << QString::fromStdString(name);
    expected.sort();
    // QDir::System also lists FIFOs and sockets, so nothing of any kind may be left but the hive,
    // its lock file and the kept files.
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::System, QDir::Name),
              expected);
}

// --- other processes and crashes --------------------------------------------------

TEST_F(RegistryStoreFileTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kValues = 300;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        // Both children write to the same key at the same time, each through a store of its own;
        // each value name carries its child and index, so all 600 must be present at the end.
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            FileRegistryStore own(dir, [](const std::string &) {});
            int failures = 0;
            for (int i = 0; i < kValues; ++i) {
                RegistryStore::Key key;
                const std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
                // The index is stored least significant byte first in a DWORD, and the check below
                // rebuilds the same four bytes.
                const Bytes data = {std::uint8_t(i), std::uint8_t(i >> 8), 0, 0};
                failures += own.createKey(kRegCurrentUser, "Shared\\Key", kKeySixRights, key) != 0;
                failures += own.setValue(key, name, kRegDword, data.data(), 4) != 0;
                own.closeKey(key);
            }
            // _exit ends the forked copy without running the test framework's exit handling or
            // flushing stdio buffers copied from the parent.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (int child = 0; child < 2; ++child)
        for (int i = 0; i < kValues; ++i)
            missing +=
                get(*store, "Shared\\Key", "p" + std::to_string(child) + "-" + std::to_string(i)) !=
                std::string{char(i & 0xFF), char(i >> 8), 0, 0};
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(badFiles().empty());
}

TEST_F(RegistryStoreFileTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewHive)
{
    // A larger hive makes every write take long enough to be cut in the middle.
    HiveKey filled("HKEY_CURRENT_USER");
    // 400 values of 40 bytes make the hive large enough that a kill often lands in the middle of a
    // save.
    for (int i = 0; i < 400; ++i)
        filled.subkey("Filler").setValue("f" + std::to_string(i), kRegBinary, Bytes(40, i & 0xFF));
    writeFile(hkcu, writeHive(filled, "HKEY_CURRENT_USER"));
    // A fixed seed makes the kill times the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uint32_t last = 0;
    for (int round = 0; round < 30; ++round) {
        // The file as it is now, held open: a writer must replace it, never change it.
        const std::string before = readFile(hkcu);
        // The descriptor keeps the file that was the hive at this moment. If a save wrote into it
        // rather than replacing it, pread below would see different bytes.
        const int held = open(hkcu.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileRegistryStore own(dir, [](const std::string &) {});
            // The child counts up from the last value seen and writes each count until it is
            // killed, so the value in the hive can only grow.
            for (std::uint32_t n = last + 1;; ++n) {
                RegistryStore::Key key;
                const Bytes data = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                                    std::uint8_t(n >> 24)};
                own.createKey(kRegCurrentUser, "Counter", kKeySixRights, key);
                own.setValue(key, "n", kRegDword, data.data(), 4);
                own.closeKey(key);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // One byte more than before is asked for, so a file that grew is caught as well as one
        // that changed.
        std::string heldText(before.size() + 1, '\0');
        heldText.resize(static_cast<std::size_t>(pread(held, heldText.data(), heldText.size(), 0)));
        close(held);
        ASSERT_EQ(heldText, before) << "round " << round << ": the hive was changed in place";

        HiveKey tree;
        HiveParseError error;
        // Whatever moment the kill hit, the hive must parse whole and still hold all 400 filler
        // values.
        ASSERT_TRUE(parseHive(readFile(hkcu), "HKEY_CURRENT_USER", tree, error))
            << "round " << round << ", line " << error.line << ": " << error.message;
        ASSERT_NE(tree.findSubkey("Filler"), nullptr) << "round " << round;
        ASSERT_EQ(tree.findSubkey("Filler")->values().size(), 400u);
        const HiveKey *counter = tree.findSubkey("Counter");
        std::uint32_t now = last;
        if (counter && counter->findValue("n")) {
            const Bytes &d = counter->findValue("n")->data;
            ASSERT_EQ(d.size(), 4u);
            // The four bytes are rebuilt least significant first. With no Counter key yet, now
            // stays at last.
            now = d[0] | d[1] << 8 | d[2] << 16 | std::uint32_t(d[3]) << 24;
        }
        // The old value, or one the writer finished: never a lost or torn one.
        EXPECT_GE(now, last) << "round " << round;
        last = now;
    }
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(badFiles().empty());
    // The last filler value, f399, holds 40 bytes of 399 & 0xFF, which is 143.
    EXPECT_EQ(get(*newStore(), "Filler", "f399"), std::string(40, char(399 & 0xFF)));
}

// --- the folder and the environment -----------------------------------------------

TEST(RegistryDirectory, FollowsTheEnvironment)
{
    // Each variable's value, and whether it was set at all, is saved so it can be restored
    // exactly, unset included, after the test.
    const auto saved = [](const char *name) {
        const char *value = getenv(name);
        return std::make_pair(value != nullptr, std::string(value ? value : ""));
    };
    const auto restore = [](const char *name, const std::pair<bool, std::string> &value) {
        value.first ? setenv(name, value.second.c_str(), 1) : unsetenv(name);
    };
    const auto moved = saved("TIDEWELL_REGISTRY_DIR"), xdg = saved("XDG_CONFIG_HOME"),
               home = saved("HOME");
    setenv("TIDEWELL_REGISTRY_DIR", "/tmp/moved", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    // The explicit folder variable comes first and is used as it is.
    EXPECT_EQ(registryDirectory(), "/tmp/moved");
    unsetenv("TIDEWELL_REGISTRY_DIR");
    EXPECT_EQ(registryDirectory(), "/tmp/xdg/tidewell");
    // A relative config home is ignored, and HOME's .config is used instead.
    setenv("XDG_CONFIG_HOME", "relative", 1); // not a valid setting: ignored
    EXPECT_EQ(registryDirectory(), "/tmp/home/.config/tidewell");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(registryDirectory(), "/tmp/home/.config/tidewell");
    // Without HOME the user's home from the password database, never the current folder.
    const passwd *user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    unsetenv("HOME");
    // Without HOME the folder comes from the password database for the current user, not from the
    // working directory.
    EXPECT_EQ(registryDirectory(), std::string(user->pw_dir) + "/.config/tidewell");
    restore("TIDEWELL_REGISTRY_DIR", moved);
    restore("XDG_CONFIG_HOME", xdg);
    restore("HOME", home);
}

struct Expansion {
    const char *text;
    const char *expanded;
};

class ExpandEnvironment : public testing::TestWithParam<Expansion>
{
};

TEST_P(ExpandEnvironment, ReplacesSetVariablesOnly)
{
    // The lookup returns null for a variable that is not set, which is told apart from one that is
    // set to an empty text.
    const auto lookup = [](const std::string &name) -> const char * {
        if (name == "TEMP")
            return "/tmp";
        if (name == "EMPTY")
            return "";
        return nullptr;
    };
    EXPECT_EQ(expandEnvironmentReferences(GetParam().text, lookup), GetParam().expanded);
}

// An unset reference is kept whole and the scan goes on after its closing percent, so in
// "%UNSET%TEMP%" that percent never opens a reference to TEMP. In "50% of %TEMP%" the reference is
// "% of %", which is unset, so TEMP% is left as text too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandEnvironment,
    testing::Values(Expansion{"%TEMP%\\notes", "/tmp\\notes"},
                    Expansion{"a%TEMP%b%TEMP%c", "a/tmpb/tmpc"}, Expansion{"%EMPTY%x", "x"},
                    Expansion{"%UNSET%", "%UNSET%"}, Expansion{"%UNSET%TEMP%", "%UNSET%TEMP%"},
                    Expansion{"100%", "100%"}, Expansion{"%%", "%%"},
                    Expansion{"%%TEMP%", "%%TEMP%"}, Expansion{"50% of %TEMP%", "50% of %TEMP%"},
                    Expansion{"", ""}));

TEST(RegistryStoreWithoutFolder, ReadsEmptyAndRefusesChanges)
{
    // With no folder given, every root reads as empty and any change is refused as access denied.
    FileRegistryStore store("");
    RegistryStore::Key key;
    EXPECT_EQ(store.openKey(kRegCurrentUser, "Software", kKeyQueryValue, key), kRegNotFound);
    EXPECT_EQ(store.createKey(kRegCurrentUser, "Software", kKeySixRights, key), kRegAccessDenied);
}

TEST(ExpandEnvironment, UsesTheProcessEnvironment)
{
    // The variable is set in the process environment, which the store's expansion reads.
    setenv("TIDEWELL_TEST_VARIABLE", "value", 1);
    FileRegistryStore store("/nonexistent");
    // The string is 26 bytes: a percent sign, the 22-byte name, the zero, "x" and a closing
    // percent. The zero keeps the reference from matching the variable, so the whole text stays as
    // it was.
    EXPECT_EQ(store.expandEnvironmentStrings("[%TIDEWELL_TEST_VARIABLE%]"), "[value]");
    // A name cut short by a zero byte is no reference to the variable.
    EXPECT_EQ(store.expandEnvironmentStrings(std::string("%TIDEWELL_TEST_VARIABLE\0x%", 26)),
              std::string("%TIDEWELL_TEST_VARIABLE\0x%", 26));
}

} // namespace
