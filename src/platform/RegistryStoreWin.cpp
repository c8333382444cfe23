// Compiled on Windows only: each operation is the registry function of the same
// name in its wide (UTF-16) form, so the registry holds every character as
// itself. The store's interface carries UTF-8, as the hive files do: names,
// paths and the texts of REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ values are
// converted on the way in and out, and text that is not UTF-8 is refused with
// the results the hive-file store gives (a key path: 161, a value name: 87, a
// value's text: 13), as is an empty part of a key path (161).
#include "platform/RegistryStoreWin.h"

#include "engine/WindowsText.h"

#include <windows.h>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace
{

bool isText(std::uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A name the registry can be given: UTF-8 without a NUL, which would cut it short.
std::optional<std::wstring> wideName(std::string_view utf8)
{
    if (utf8.find('\0') != std::string_view::npos)
        return std::nullopt;
    return wideFromUtf8(utf8);
}

// A key path: parts between backslashes, none empty (one backslash may end it).
std::optional<std::wstring> widePath(std::string_view path)
{
    std::string_view parts = path;
    if (!parts.empty() && parts.back() == '\\')
        parts.remove_suffix(1);
    if (!parts.empty()) {
        for (std::size_t start = 0;;) {
            const std::size_t end = parts.find('\\', start);
            if (end == start || start == parts.size())
                return std::nullopt;
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    return wideName(path);
}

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
        const std::optional<std::wstring> subkey = widePath(path);
        if (!subkey)
            return ERROR_BAD_PATHNAME;
        HKEY handle = nullptr;
        const LONG result = RegOpenKeyExW(rootHandle(root), subkey->c_str(), 0, access, &handle);
        if (result == ERROR_SUCCESS)
            key = remember(handle);
        return result;
    }

    std::int32_t createKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                           Key &key) override
    {
        key = 0;
        const std::optional<std::wstring> subkey = widePath(path);
        if (!subkey)
            return ERROR_BAD_PATHNAME;
        HKEY handle = nullptr;
        const LONG result =
            RegCreateKeyExW(rootHandle(root), subkey->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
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
        const std::optional<std::wstring> valueName = wideName(name);
        if (!valueName)
            return ERROR_FILE_NOT_FOUND; // no such name can have been stored
        DWORD kind = 0;
        std::vector<BYTE> stored;
        const LONG result = readValue(handle, *valueName, kind, stored);
        if (result != ERROR_SUCCESS)
            return result;
        // A text is handed out in UTF-8; its size is that of the UTF-8 form.
        if (isText(kind)) {
            const std::wstring_view units(reinterpret_cast<const wchar_t *>(stored.data()),
                                          stored.size() / sizeof(wchar_t));
            const std::string text = utf8FromWide(units);
            stored.assign(text.begin(), text.end());
        }
        type = kind;
        const auto needed = static_cast<std::uint32_t>(stored.size());
        const bool room = data != nullptr && size >= needed;
        size = needed;
        if (needed == 0)
            return ERROR_SUCCESS;
        if (!room)
            return ERROR_MORE_DATA;
        std::copy(stored.begin(), stored.end(), data);
        return ERROR_SUCCESS;
    }

    std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                          const std::uint8_t *data, std::uint32_t size) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        const std::optional<std::wstring> valueName = wideName(name);
        if (!valueName)
            return ERROR_INVALID_PARAMETER;
        if (!isText(type))
            return RegSetValueExW(handle, valueName->c_str(), 0, type, data, size);
        const std::optional<std::wstring> text =
            wideFromUtf8(std::string_view(reinterpret_cast<const char *>(data), data ? size : 0));
        if (!text)
            return ERROR_INVALID_DATA;
        return RegSetValueExW(handle, valueName->c_str(), 0, type,
                              reinterpret_cast<const BYTE *>(text->data()),
                              static_cast<DWORD>(text->size() * sizeof(wchar_t)));
    }

    std::int32_t deleteValue(Key key, const std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        const std::optional<std::wstring> valueName = wideName(name);
        if (!valueName)
            return ERROR_FILE_NOT_FOUND;
        return RegDeleteValueW(handle, valueName->c_str());
    }

    std::int32_t deleteKey(std::uint32_t root, const std::string &path) override
    {
        const std::optional<std::wstring> subkey = widePath(path);
        if (!subkey)
            return ERROR_BAD_PATHNAME;
        if (subkey->empty() || *subkey == L"\\")
            return ERROR_ACCESS_DENIED; // a root key cannot be deleted
        return RegDeleteKeyW(rootHandle(root), subkey->c_str());
    }

    std::int32_t enumKey(Key key, std::uint32_t index, std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        wchar_t buffer[256] = {}; // key names are at most 255 characters
        DWORD length = 256;
        const LONG result =
            RegEnumKeyExW(handle, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS)
            name = utf8FromWide(std::wstring_view(buffer, length));
        return result;
    }

    std::int32_t enumValue(Key key, std::uint32_t index, std::string &name) override
    {
        HKEY handle = find(key);
        if (!handle)
            return ERROR_INVALID_HANDLE;
        std::wstring found;
        const LONG result = valueNameAt(handle, index, found);
        if (result == ERROR_SUCCESS)
            name = utf8FromWide(found);
        return result;
    }

    std::int32_t queryLongestValueName(Key key, std::uint32_t &length) override
    {
        HKEY handle = find(key);
        length = 0;
        if (!handle)
            return ERROR_INVALID_HANDLE;
        // The registry counts UTF-16 units; the interface counts UTF-8 bytes, which
        // only the names themselves can tell.
        std::wstring name;
        LONG result = ERROR_SUCCESS;
        for (DWORD index = 0; (result = valueNameAt(handle, index, name)) == ERROR_SUCCESS; ++index)
            length = std::max(length, static_cast<std::uint32_t>(utf8FromWide(name).size()));
        return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
    }

    std::string expandEnvironmentStrings(const std::string &text) override
    {
        const std::optional<std::wstring> source = wideName(text);
        if (!source)
            return text;
        // Asked again while the environment grows between the two calls.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const DWORD needed = ExpandEnvironmentStringsW(source->c_str(), nullptr, 0);
            if (needed == 0)
                return text;
            std::vector<wchar_t> buffer(needed);
            const DWORD written = ExpandEnvironmentStringsW(source->c_str(), buffer.data(), needed);
            if (written != 0 && written <= needed)
                return utf8FromWide(buffer.data()); // up to its terminating zero
        }
        return text;
    }

  private:
    static HKEY rootHandle(std::uint32_t root)
    {
        // The predefined handles are sign-extended 32-bit numbers.
        return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
    }

    // The value's type and stored bytes, read again while another process makes
    // it larger between asking its size and reading it.
    static LONG readValue(HKEY handle, const std::wstring &name, DWORD &type,
                          std::vector<BYTE> &bytes)
    {
        DWORD size = 0;
        LONG result = RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size);
        while (result == ERROR_SUCCESS) {
            bytes.resize(size);
            if (size == 0)
                return result;
            result = RegQueryValueExW(handle, name.c_str(), nullptr, &type, bytes.data(), &size);
            if (result != ERROR_MORE_DATA) {
                if (result == ERROR_SUCCESS)
                    bytes.resize(size);
                return result;
            }
            result = ERROR_SUCCESS; // it grew meanwhile: size is its new size
        }
        return result;
    }

    // Room for the longest name the registry allows, so a name added while the
    // key is being enumerated cannot end the enumeration early.
    static LONG valueNameAt(HKEY handle, DWORD index, std::wstring &name)
    {
        std::vector<wchar_t> buffer(16384);
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG result = RegEnumValueW(handle, index, buffer.data(), &length, nullptr, nullptr,
                                          nullptr, nullptr);
        if (result == ERROR_SUCCESS)
            name.assign(buffer.data(), length);
        return result;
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
