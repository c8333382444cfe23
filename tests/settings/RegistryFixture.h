// A private settings store for each test: a fresh folder named by
// TIDEWELL_REGISTRY_DIR, never the user's own settings.
#pragma once

#include "RegistryStore.h"
#include "Variant.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

// The tests check what is stored, not how fast a disk flushes it: a folder in
// memory, when the system has one, keeps the suite quick.
inline QTemporaryDir privateFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        QTemporaryDir memory(QStringLiteral("/dev/shm/tidewell-test-XXXXXX"));
        if (memory.isValid())
            return memory;
    }
    return QTemporaryDir();
}

inline void PrintTo(const Variant &v, std::ostream *os)
{
    static const char *const kinds[] = {"Empty", "Int16", "Int32", "Text", "Bytes"};
    *os << kinds[static_cast<int>(v.kind())] << "(";
    if (v.kind() == Variant::Kind::Bytes)
        *os << v.toBytes().toHex(' ').toStdString();
    else
        *os << v.toText().toStdString();
    *os << ")";
}

// Passes every call to a real store, counting the keys left open and letting a
// test make one operation fail or do something in between.
class WatchedStore : public RegistryStore
{
  public:
    explicit WatchedStore(RegistryStore &inner) : m_inner(inner) {}

    int openKeys = 0;
    std::function<std::int32_t()> failCreate, failSet;
    std::function<void()> onEnumKey;      // may throw
    std::function<void()> afterSizeQuery; // between asking a size and reading data

    std::int32_t openKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                         Key &key) override
    {
        const std::int32_t r = m_inner.openKey(root, path, access, key);
        openKeys += r == kRegOk;
        return r;
    }
    std::int32_t createKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                           Key &key) override
    {
        if (failCreate)
            return failCreate();
        const std::int32_t r = m_inner.createKey(root, path, access, key);
        openKeys += r == kRegOk;
        return r;
    }
    std::int32_t closeKey(Key key) override
    {
        const std::int32_t r = m_inner.closeKey(key);
        openKeys -= r == kRegOk;
        return r;
    }
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type,
                            std::uint8_t *data, std::uint32_t &size) override
    {
        const std::int32_t r = m_inner.queryValue(key, name, type, data, size);
        if (!data && afterSizeQuery) {
            auto hook = std::move(afterSizeQuery);
            afterSizeQuery = nullptr;
            hook();
        }
        return r;
    }
    std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                          const std::uint8_t *data, std::uint32_t size) override
    {
        if (failSet)
            return failSet();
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
        if (onEnumKey)
            onEnumKey();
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
};

class RegistryFixture : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        setenv("TIDEWELL_REGISTRY_DIR", dir.c_str(), 1);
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
        std::int32_t r = real->queryValue(key, name, type, nullptr, size);
        std::string data(size, '\0');
        if (r == kRegMoreData)
            r = real->queryValue(key, name, type, reinterpret_cast<std::uint8_t *>(data.data()),
                                 size);
        real->closeKey(key);
        return r == kRegOk ? std::make_pair(type, data)
                           : std::make_pair(0xFFFFFFFFu, std::string());
    }

    void put(std::uint32_t root, const std::string &path, const std::string &name,
             std::uint32_t type, const std::string &data)
    {
        RegistryStore::Key key;
        ASSERT_EQ(real->createKey(root, path, kKeySixRights, key), kRegOk);
        ASSERT_EQ(real->setValue(key, name, type,
                                 reinterpret_cast<const std::uint8_t *>(data.data()),
                                 static_cast<std::uint32_t>(data.size())),
                  kRegOk);
        real->closeKey(key);
    }

    std::string hiveText(const char *root = "HKEY_CURRENT_USER") const
    {
        std::ifstream in(dir + "/" + root + ".reg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir m_dir = privateFolder();
    std::string dir;
    std::vector<std::string> warnings;
    std::unique_ptr<RegistryStore> real;
};
