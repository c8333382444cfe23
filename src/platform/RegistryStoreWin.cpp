// Compiled on Windows only: each operation is the registry function of the same
// name in its ANSI form, so texts travel in the system's code page.
#include "RegistryStoreWin.h"

#include <windows.h>

#include <map>
#include <vector>

namespace
{

class WindowsRegistryStore final : public RegistryStore
{
  public:
    ~WindowsRegistryStore() override
    {
        for (auto &open : m_keys)
            RegCloseKey(open.second);
    }

    std::int32_t openKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                         Key &key) override
    {
        key = 0;
        HKEY handle = nullptr;
        const LONG result = RegOpenKeyExA(rootHandle(root), path.c_str(), 0, access, &handle);
        if (result == ERROR_SUCCESS)
            key = remember(handle);
        return result;
    }

    std::int32_t createKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                           Key &key) override
    {
        key = 0;
        HKEY handle = nullptr;
        char noClass[] = "";
        const LONG result =
            RegCreateKeyExA(rootHandle(root), path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE,
                            access, nullptr, &handle, nullptr);
        if (result == ERROR_SUCCESS)
            key = remember(handle);
        return result;
    }

    std::int32_t closeKey(Key key) override
    {
        const auto it = m_keys.find(key);
        if (it == m_keys.end())
            return ERROR_INVALID_HANDLE;
        const LONG result = RegCloseKey(it->second);
        m_keys.erase(it);
        return result;
    }

    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type,
                            std::uint8_t *data, std::uint32_t &size) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        // Without a buffer the function answers success; with an empty one it
        // answers ERROR_MORE_DATA for a value that has data, which callers expect.
        BYTE none = 0;
        DWORD kind = 0;
        DWORD bytes = data ? size : 0;
        const LONG result =
            RegQueryValueExA(handle, name.c_str(), nullptr, &kind, data ? data : &none, &bytes);
        if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
            type = kind;
            size = bytes;
        }
        return result;
    }

    std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                          const std::uint8_t *data, std::uint32_t size) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        return RegSetValueExA(handle, name.c_str(), 0, type, data, size);
    }

    std::int32_t deleteValue(Key key, const std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        return RegDeleteValueA(handle, name.c_str());
    }

    std::int32_t deleteKey(std::uint32_t root, const std::string &path) override
    {
        if (path.empty())
            return ERROR_ACCESS_DENIED;
        return RegDeleteKeyA(rootHandle(root), path.c_str());
    }

    std::int32_t enumKey(Key key, std::uint32_t index, std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        char buffer[256] = {}; // key names are at most 255 characters
        DWORD length = sizeof buffer;
        const LONG result =
            RegEnumKeyExA(handle, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS)
            name.assign(buffer, length);
        return result;
    }

    std::int32_t enumValue(Key key, std::uint32_t index, std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        // Room for the longest name the registry allows, so a name added while the
        // key is being enumerated cannot end the enumeration early.
        std::vector<char> buffer(16384);
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG result = RegEnumValueA(handle, index, buffer.data(), &length, nullptr, nullptr,
                                          nullptr, nullptr);
        if (result == ERROR_SUCCESS)
            name.assign(buffer.data(), length);
        return result;
    }

    std::int32_t queryLongestValueName(Key key, std::uint32_t &length) override
    {
        HKEY handle = find(key);
        length = 0;
        if (!handle)
            return ERROR_INVALID_HANDLE;
        DWORD longest = 0;
        const LONG result = RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, &longest, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS)
            length = longest;
        return result;
    }

    std::string expandEnvironmentStrings(const std::string &text) override
    {
        // Asked again while the environment grows between the two calls.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
            if (needed == 0)
                return text;
            std::vector<char> buffer(needed);
            const DWORD written = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), needed);
            if (written != 0 && written <= needed)
                return std::string(buffer.data()); // up to its terminating zero
        }
        return text;
    }

  private:
    static HKEY rootHandle(std::uint32_t root)
    {
        // The predefined handles are sign-extended 32-bit numbers.
        return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
    }

    Key remember(HKEY handle)
    {
        while (m_keys.count(m_next) || m_next == 0)
            ++m_next;
        m_keys[m_next] = handle;
        return m_next++;
    }

    HKEY find(Key key) const
    {
        const auto it = m_keys.find(key);
        return it == m_keys.end() ? nullptr : it->second;
    }

    std::map<Key, HKEY> m_keys;
    Key m_next = 1;
};

} // namespace

std::unique_ptr<RegistryStore> createWindowsRegistryStore()
{
    return std::make_unique<WindowsRegistryStore>();
}
