// A private settings store for each test: a fresh folder named by
// TIDEWELL_REGISTRY_DIR, never the user's own settings.
#pragma once

#include "PrivateFolder.h"
#include "WatchedStore.h"
#include "platform/RegistryStore.h"
#include "settings/Variant.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

// Prints a Variant in gtest messages as Kind(content): bytes as space-separated hex, every other
// kind through toText.
inline void PrintTo(const Variant &v, std::ostream *os)
{
    // Indexed by the kind's integer value, so this list has to follow the order of Variant::Kind.
    static const char *const kinds[] = {"Empty", "Int16", "Int32", "Text", "Bytes"};
    *os << kinds[static_cast<int>(v.kind())] << "(";
    if (v.kind() == Variant::Kind::Bytes)
        *os << v.toBytes().toHex(' ').toStdString();
    else
        *os << v.toText().toStdString();
    *os << ")";
}

class RegistryFixture : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        // Set before the store is created so that it opens the temporary folder. The overwrite
        // flag 1 replaces any value already in the environment.
        setenv("TIDEWELL_REGISTRY_DIR", dir.c_str(), 1);
        // Store warnings are collected in warnings, where tests can inspect them.
        real = createRegistryStore([this](const std::string &m) { warnings.push_back(m); });
    }

    // The stored type and bytes of a value, read from the store directly;
    // type 0xFFFFFFFF when it is missing.
    std::pair<std::uint32_t, std::string> stored(std::uint32_t root, const std::string &path,
                                                 const std::string &name)
    {
        RegistryStore::Key key;
        if (real->openKey(root, path, kKeyQueryValue, key) != kRegOk)
            return {0xFFFFFFFFu, {}};
        std::uint32_t type = 0, size = 0;
        // A first call with no buffer and size 0 learns the size; kRegMoreData then means a second
        // call can fill data.
        std::int32_t r = real->queryValue(key, name, type, nullptr, size);
        std::string data(size, '\0');
        if (r == kRegMoreData)
            r = real->queryValue(key, name, type, reinterpret_cast<std::uint8_t *>(data.data()),
                                 size);
        real->closeKey(key);
        // Any failure after the key opened reads as missing, just like a key that does not exist.
        return r == kRegOk ? std::make_pair(type, data)
                           : std::make_pair(0xFFFFFFFFu, std::string());
    }

    void put(std::uint32_t root, const std::string &path, const std::string &name,
             std::uint32_t type, const std::string &data)
    {
        RegistryStore::Key key;
        // A failed ASSERT returns only from this helper, and the test goes on with the failure
        // recorded.
        ASSERT_EQ(real->createKey(root, path, kKeySixRights, key), kRegOk);
        ASSERT_EQ(real->setValue(key, name, type,
                                 reinterpret_cast<const std::uint8_t *>(data.data()),
                                 static_cast<std::uint32_t>(data.size())),
                  kRegOk);
        real->closeKey(key);
    }

    // Whole hive file as raw bytes; a file that does not exist gives an empty string.
    std::string hiveText(const char *root = "HKEY_CURRENT_USER") const
    {
        std::ifstream in(dir + "/" + root + ".reg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each test object gets its own folder, which SetUp exports.
    QTemporaryDir m_dir = privateFolder();
    std::string dir;
    std::vector<std::string> warnings;
    std::unique_ptr<RegistryStore> real;
};
