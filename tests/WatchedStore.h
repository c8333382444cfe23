// A registry store for tests that passes every call on to a real one.
#pragma once

#include "platform/RegistryStore.h"

#include <cstdint>
#include <functional>
#include <string>

// Passes every call to a real store, counting the keys left open and letting a
// test make one operation fail or do something in between. Shared by the
// settings tests and the main window's tests.
class WatchedStore : public RegistryStore
{
  public:
    explicit WatchedStore(RegistryStore &inner) : m_inner(inner) {}

    int openKeys = 0;
    std::function<std::int32_t()> failCreate, failSet;
    std::function<void()> onEnumKey;      // may throw
    std::function<void()> afterSizeQuery; // between asking a size and reading data
    std::string refusedValue;             // a value name whose writes are refused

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
        if (!refusedValue.empty() && name == refusedValue)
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
