// One root key's tree of keys and values, and its text form: the regedit export
// syntax in UTF-8, which a person can read and edit and a real registry can import.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Morvane Software\Tidewell]
//   "Left"=dword:000004b0
//   "OnTop"="No"
//   @="the key's unnamed value"
//
// Values of types 1, 2 and 7 are held as the bytes the callers see (UTF-8); in the
// hex(1), hex(2) and hex(7) forms they are written as UTF-16LE, as regedit does. A
// REG_SZ is written as a quoted text only when that form gives back exactly the
// same bytes (one terminating zero, no other zero, no control characters);
// otherwise as hex(1), so nothing is lost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct HiveValue {
    std::string name; // "" is the unnamed default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const HiveValue &) const = default;
};

class HiveKey
{
  public:
    explicit HiveKey(std::string name = {});
    HiveKey(const HiveKey &other);
    HiveKey &operator=(const HiveKey &other);
    HiveKey(HiveKey &&) noexcept = default;
    HiveKey &operator=(HiveKey &&) noexcept = default;

    const std::string &name() const { return m_name; }
    // Values in the order they were created; subkeys sorted case-blind.
    const std::vector<HiveValue> &values() const { return m_values; }
    const std::vector<std::unique_ptr<HiveKey>> &subkeys() const { return m_subkeys; }

    HiveKey *findSubkey(std::string_view name) const;
    // The subkey of that name, created when missing.
    HiveKey &subkey(std::string_view name);
    bool removeSubkey(std::string_view name);
    // For reading a whole tree: a new subkey (the caller knows it is new) added
    // at the end, and the order of every key below this one mended once all are
    // in. subkey() keeps the order at each step, which costs the square of the
    // number of keys when they come out of order.
    HiveKey &appendSubkey(std::string_view name);
    void sortSubkeys();

    const HiveValue *findValue(std::string_view name) const;
    // Sets a value; an existing value keeps its place and the case of its name.
    void setValue(std::string_view name, std::uint32_t type, std::vector<std::uint8_t> data);
    bool removeValue(std::string_view name);

    bool operator==(const HiveKey &other) const;

  private:
    std::string m_name;
    std::string m_folded;
    std::vector<HiveValue> m_values;
    std::unordered_map<std::string, std::size_t> m_valueIndex; // folded name -> place
    std::vector<std::unique_ptr<HiveKey>> m_subkeys;
};

// The deepest a key may lie below its root (the platform's own limit).
inline constexpr int kHiveMaxDepth = 512;

// Case-blind form of a name: its simple case folding.
std::string foldName(std::string_view utf8);

bool isValidUtf8(std::string_view bytes);
// A key name: one part of a path, not empty, no backslash and no control character.
bool isValidKeyName(std::string_view name);
// A value name: valid UTF-8 without NUL, CR or LF (the file has no way to write them).
bool isValidValueName(std::string_view name);
// Splits a key path at its backslashes; one trailing backslash is allowed. False
// for an empty part, a bad name or a path deeper than kHiveMaxDepth.
bool splitKeyPath(std::string_view path, std::vector<std::string> &parts);

struct HiveParseError {
    int line = 0; // 1-based; 0 for the file as a whole
    std::string message;
};

// Reads the text of a hive whose sections must lie under rootName (e.g.
// "HKEY_CURRENT_USER"). False, with the first problem, for anything it cannot
// read in full; never crashes. The empty text is an empty hive.
bool parseHive(std::string_view text, std::string_view rootName, HiveKey &root,
               HiveParseError &error);

std::string writeHive(const HiveKey &root, std::string_view rootName);
