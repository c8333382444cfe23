// What every settings store does, whatever keeps the settings: run against the
// hive files on Linux and against the registry itself on Windows (under wine,
// in a wine prefix of the build's own). Each test works below a key of its own
// and removes it when done, so a real user's settings are never touched.
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Copies the text's bytes with no terminating zero, so it fits data whose zeros are already
// counted, such as the multi-string list below.
Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Text as REG_SZ holds it: with its terminating zero.
Bytes sz(std::string_view text)
{
    Bytes bytes = bytesOf(text);
    bytes.push_back(0);
    return bytes;
}

// Names that only UTF-8 (or UTF-16) holds whole: no 8-bit code page has them all.
const std::string kKeyName = "Ünïcødé ключ 日本";
const std::string kValueName = "Größe ✓";
const std::string kText = "ë — 😀 ok";

// Each test gets a fresh store, a base key whose name no other run shares, and every warning the
// store raised; TearDown requires that key to be gone and the warnings to be empty.
class RegistryStoreContract : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The clock reading and a random number together make the key and folder names differ
        // between tests and between runs started at once, so leftovers from one run never meet
        // another.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string unique = std::to_string(stamp) + "-" + std::to_string(std::rand());
#ifndef _WIN32
        // Only here is m_folder set, so on Windows it stays empty and TearDown removes no folder.
        m_folder = std::filesystem::temp_directory_path() / ("tidewell-contract-" + unique);
        std::filesystem::create_directories(m_folder);
        // This must come before createRegistryStore, because the store is made after it and the
        // test relies on its hive files landing in the private folder and not in the user's own.
        setenv("TIDEWELL_REGISTRY_DIR", m_folder.c_str(), 1);
#endif
        // Warnings are collected rather than printed so that a test that raised one fails in
        // TearDown.
        store = createRegistryStore([this](const std::string &m) { warnings.push_back(m); });
        base = "Software\\Tidewell contract test " + unique;
    }

    void TearDown() override
    {
        // Removing the whole tree first and then finding the base key missing shows that cleanup
        // worked; a failed delete is caught here and not left in the user's registry.
        deleteTree(base);
        RegistryStore::Key key;
        EXPECT_EQ(store->openKey(kRegCurrentUser, base, kKeyQueryValue, key), kRegNotFound);
        EXPECT_TRUE(warnings.empty());
        // The store goes before its folder, so nothing it still holds refers to files already
        // removed.
        store.reset();
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // Names are collected and the handle closed before any delete. Deleting while enumerating
    // would shift the indexes, and deleteKey refuses a key that still has subkeys, so children are
    // removed depth first and the key itself last. A key that cannot be opened is treated as
    // already gone.
    void deleteTree(const std::string &path)
    {
        RegistryStore::Key key;
        if (store->openKey(kRegCurrentUser, path, kKeyEnumerateSubKeys, key) != kRegOk)
            return;
        std::vector<std::string> subkeys;
        std::string name;
        for (std::uint32_t i = 0; store->enumKey(key, i, name) == kRegOk; ++i)
            subkeys.push_back(name);
        store->closeKey(key);
        for (const std::string &subkey : subkeys)
            deleteTree(path + "\\" + subkey);
        store->deleteKey(kRegCurrentUser, path);
    }

    std::string at(const std::string &path) const
    {
        // An empty path stands for the base key itself; any other path is taken as relative to it.
        return path.empty() ? base : base + "\\" + path;
    }

    std::int32_t set(const std::string &path, const std::string &name, std::uint32_t type,
                     const Bytes &data)
    {
        RegistryStore::Key key;
        // createKey also makes every missing key on the path, so one call prepares nested paths
        // such as the doubled key name below.
        const std::int32_t created =
            store->createKey(kRegCurrentUser, at(path), kKeySixRights, key);
        if (created != kRegOk)
            return created;
        const std::int32_t result =
            store->setValue(key, name, type, data.data(), static_cast<std::uint32_t>(data.size()));
        store->closeKey(key);
        return result;
    }

    // The value's bytes, or the failing result as text ("2" for not found).
    std::string get(const std::string &path, const std::string &name, std::uint32_t *type = nullptr)
    {
        RegistryStore::Key key;
        std::int32_t result = store->openKey(kRegCurrentUser, at(path), kKeyQueryValue, key);
        if (result != kRegOk)
            return std::to_string(result);
        std::uint32_t t = 0, size = 0;
        // The first call, with no buffer, only reports the type and size. kRegMoreData means there
        // are bytes to fetch. A zero-length value answers kRegOk at once, which leaves data as an
        // empty string.
        result = store->queryValue(key, name, t, nullptr, size);
        std::string data(size, '\0');
        if (result == kRegMoreData)
            result = store->queryValue(key, name, t, reinterpret_cast<std::uint8_t *>(data.data()),
                                       size);
        store->closeKey(key);
        if (type)
            *type = t;
        // A failure comes back as its number in text, so a test can compare it with std::to_string
        // of an expected result code.
        return result == kRegOk ? data : std::to_string(result);
    }

    std::filesystem::path m_folder;
    std::vector<std::string> warnings;
    std::unique_ptr<RegistryStore> store;
    std::string base;
};

TEST_F(RegistryStoreContract, KeepsEveryCharacterOfNamesAndTexts)
{
    // The same name twice checks both a key created with the name and one created below it.
    const std::string path = kKeyName + "\\" + kKeyName;
    ASSERT_EQ(set(path, kValueName, kRegSz, sz(kText)), kRegOk);
    std::uint32_t type = 0;
    // The REG_SZ bytes come back with their terminating zero, so the expected text ends in '\0'.
    EXPECT_EQ(get(path, kValueName, &type), kText + '\0');
    EXPECT_EQ(type, kRegSz);
#ifdef _WIN32
    // The registry itself holds the characters, not UTF-8 bytes read in a code page.
    HKEY raw = nullptr;
    // Widening base one char at a time works only because base is plain ASCII; the non-ASCII parts
    // are written as wide literals.
    const std::wstring rawPath =
        std::wstring(base.begin(), base.end()) + L"\\Ünïcødé ключ 日本\\Ünïcødé ключ 日本";
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, rawPath.c_str(), 0, KEY_QUERY_VALUE, &raw),
              ERROR_SUCCESS);
    wchar_t rawText[32] = {};
    DWORD rawSize = sizeof rawText;
    EXPECT_EQ(RegQueryValueExW(raw, L"Größe ✓", nullptr, nullptr, reinterpret_cast<BYTE *>(rawText),
                               &rawSize),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(rawText), L"ë — 😀 ok");
    RegCloseKey(raw);
#endif

    // The other text types, a list's zeros included; bytes of other types as they are.
    const std::string list = std::string("ë\0😀\0\0", 9);
    // Under kRegBinary these bytes must come back exactly as written, even though they are not
    // valid UTF-8.
    const Bytes notText = {0xFF, 0xFE, 0xC3, 0};
    // "%ë%" is 4 UTF-8 bytes (ë takes 2) plus the zero, which is why 5 bytes are expected back.
    ASSERT_EQ(set(path, "expand", kRegExpandSz, sz("%ë%")), kRegOk);
    ASSERT_EQ(set(path, "list", kRegMultiSz, bytesOf(list)), kRegOk);
    ASSERT_EQ(set(path, "binary", kRegBinary, notText), kRegOk);
    // A REG_SZ with no bytes at all comes back empty and still keeps its type.
    ASSERT_EQ(set(path, "empty", kRegSz, {}), kRegOk);
    EXPECT_EQ(get(path, "expand", &type), std::string("%ë%\0", 5));
    EXPECT_EQ(type, kRegExpandSz);
    EXPECT_EQ(get(path, "list", &type), list);
    EXPECT_EQ(type, kRegMultiSz);
    EXPECT_EQ(get(path, "binary"), std::string(notText.begin(), notText.end()));
    EXPECT_EQ(get(path, "empty", &type), "");
    EXPECT_EQ(type, kRegSz);

    RegistryStore::Key key;
    ASSERT_EQ(
        store->openKey(kRegCurrentUser, at(kKeyName), kKeyQueryValue | kKeyEnumerateSubKeys, key),
        kRegOk);
    std::string name;
    // The outer key holds only one subkey, so index 0 must be it, with its full name intact.
    EXPECT_EQ(store->enumKey(key, 0, name), kRegOk);
    EXPECT_EQ(name, kKeyName);
    store->closeKey(key);
    ASSERT_EQ(store->openKey(kRegCurrentUser, at(path), kKeyQueryValue, key), kRegOk);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; store->enumValue(key, i, name) == kRegOk; ++i)
        names.push_back(name);
    EXPECT_NE(std::find(names.begin(), names.end(), kValueName), names.end());
    // In UTF-8 bytes, as the names are handed out.
    std::uint32_t longest = 0;
    EXPECT_EQ(store->queryLongestValueName(key, longest), kRegOk);
    // The length is in UTF-8 bytes, not characters: "Größe ✓" has 7 characters but 11 bytes (ö and
    // ß take 2 each, ✓ takes 3).
    EXPECT_EQ(longest, kValueName.size());
    store->closeKey(key);
}

TEST_F(RegistryStoreContract, QueryGivesSizeFirstThenData)
{
    ASSERT_EQ(set("K", "Text", kRegSz, sz("hé")), kRegOk);
    ASSERT_EQ(set("K", "Empty", kRegBinary, {}), kRegOk);
    RegistryStore::Key key;
    // The key was created as "K" and is opened as "k", and below the value is queried as "TEXT":
    // both names match without regard to case.
    ASSERT_EQ(store->openKey(kRegCurrentUser, at("k"), kKeyQueryValue, key), kRegOk);

    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(store->queryValue(key, "TEXT", type, nullptr, size), kRegMoreData);
    EXPECT_EQ(type, kRegSz);
    // "hé" is h (1 byte) plus é (2 bytes) plus the zero, giving 4.
    EXPECT_EQ(size, 4u); // the UTF-8 bytes and the zero
    std::uint8_t small[3] = {7, 7, 7};
    size = 3;
    EXPECT_EQ(store->queryValue(key, "Text", type, small, size), kRegMoreData);
    EXPECT_EQ(small[0], 7); // nothing copied without room for all of it
    EXPECT_EQ(size, 4u);
    std::uint8_t room[8] = {};
    size = sizeof room;
    EXPECT_EQ(store->queryValue(key, "Text", type, room, size), kRegOk);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(room)), "hé");

    size = 0;
    // An empty value needs no buffer, so the size query already succeeds instead of asking for
    // more data.
    EXPECT_EQ(store->queryValue(key, "Empty", type, nullptr, size), kRegOk);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(store->queryValue(key, "Missing", type, nullptr, size), kRegNotFound);
    EXPECT_EQ(store->closeKey(key), kRegOk);
    // A closed handle is no longer valid, so closing it a second time is refused.
    EXPECT_EQ(store->closeKey(key), kRegInvalidHandle);
}

TEST_F(RegistryStoreContract, NamesAreCaseBlindAndKeepTheirFirstCase)
{
    ASSERT_EQ(set("Élan", "OnTop", kRegSz, sz("No")), kRegOk);
    ASSERT_EQ(set("éLAN", "ONTOP", kRegSz, sz("Yes")), kRegOk);
    // The second set wrote into the existing key and value despite the different case, so the
    // later "Yes" is read back under a third spelling.
    EXPECT_EQ(get("ÉLAN", "ontop"), std::string("Yes\0", 4));

    RegistryStore::Key key;
    ASSERT_EQ(store->openKey(kRegCurrentUser, base, kKeyEnumerateSubKeys, key), kRegOk);
    std::string name;
    EXPECT_EQ(store->enumKey(key, 0, name), kRegOk);
    // Only one subkey exists, and it keeps the case of its first creation, "Élan"; index 1
    // confirms there is no second one.
    EXPECT_EQ(name, "Élan");
    EXPECT_EQ(store->enumKey(key, 1, name), kRegNoMoreItems);
    store->closeKey(key);
    ASSERT_EQ(store->openKey(kRegCurrentUser, at("Élan"), kKeyQueryValue, key), kRegOk);
    EXPECT_EQ(store->enumValue(key, 0, name), kRegOk);
    EXPECT_EQ(name, "OnTop");
    EXPECT_EQ(store->enumValue(key, 1, name), kRegNoMoreItems);
    store->closeKey(key);
}

TEST_F(RegistryStoreContract, EnumeratesSubkeysSortedAndEveryValueOnce)
{
    for (const char *name : {"b", "C", "a"})
        ASSERT_EQ(set(std::string("K\\") + name, "x", kRegSz, sz("")), kRegOk);
    // The empty name is the key's default value and counts as one of the four.
    const std::vector<std::string> values = {"Zeta", "", "alpha", "a longer name"};
    for (const std::string &name : values)
        ASSERT_EQ(set("K", name, kRegSz, sz("")), kRegOk);

    RegistryStore::Key key;
    ASSERT_EQ(store->openKey(kRegCurrentUser, at("K"), kKeyQueryValue | kKeyEnumerateSubKeys, key),
              kRegOk);
    std::vector<std::string> subkeys, found;
    std::string name;
    for (std::uint32_t i = 0; store->enumKey(key, i, name) == kRegOk; ++i)
        subkeys.push_back(name);
    for (std::uint32_t i = 0; store->enumValue(key, i, name) == kRegOk; ++i)
        found.push_back(name);
    // Subkeys come out sorted without regard to case: "C" falls between "b" and nothing after.
    EXPECT_EQ(subkeys, (std::vector<std::string>{"a", "b", "C"}));
    // The registry lists values in an order of its own; the hive files in the
    // order they were created. Callers rely on neither.
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(store->enumValue(key, 4, name), kRegNoMoreItems);
    std::uint32_t longest = 0;
    EXPECT_EQ(store->queryLongestValueName(key, longest), kRegOk);
    // "a longer name" has 13 bytes, the most among the four names.
    EXPECT_EQ(longest, 13u);
    store->closeKey(key);
}

TEST_F(RegistryStoreContract, DeletesOnlyKeysWithoutSubkeys)
{
    // The four bytes are a DWORD of 1, stored least significant byte first.
    ASSERT_EQ(set("A\\B", "v", kRegDword, {1, 0, 0, 0}), kRegOk);
    RegistryStore::Key b;
    // This handle is held open across the delete below so the test can see what it reports
    // afterwards.
    ASSERT_EQ(store->openKey(kRegCurrentUser, at("A\\B"), kKeySixRights, b), kRegOk);

    // A has the subkey B, so deleting A is refused and B's value must remain.
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, at("A")), kRegAccessDenied);
    EXPECT_EQ(get("A\\B", "v"), std::string("\1\0\0\0", 4));
    // The delete path is given in lower case and still removes B.
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, at("a\\b")), kRegOk);
    EXPECT_EQ(get("A\\B", "v"), std::to_string(kRegNotFound));
    std::uint32_t type, size = 0;
    // The held handle outlives its key: a query through it reports the key as deleted, not
    // missing.
    EXPECT_EQ(store->queryValue(b, "v", type, nullptr, size), kRegKeyDeleted);
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, at("A")), kRegOk);
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, at("A")), kRegNotFound);
    // An empty path names the root itself, which is never deleted.
    EXPECT_EQ(store->deleteKey(kRegCurrentUser, ""), kRegAccessDenied);
    store->closeKey(b);
}

TEST_F(RegistryStoreContract, ResultNumbersOfRefusedOperations)
{
    RegistryStore::Key key = 0;
    // An empty part of a key path, and a path that is not UTF-8.
    for (const std::string &path : {at("a\\\\b"), "\\" + base, at("a\xFF")}) {
        EXPECT_EQ(store->openKey(kRegCurrentUser, path, kKeyQueryValue, key), kRegBadPathname);
        EXPECT_EQ(store->createKey(kRegCurrentUser, path, kKeySixRights, key), kRegBadPathname);
        EXPECT_EQ(store->deleteKey(kRegCurrentUser, path), kRegBadPathname);
    }
    EXPECT_EQ(store->openKey(kRegCurrentUser, at("Missing"), kKeyQueryValue, key), kRegNotFound);

    // A trailing backslash names the key before it.
    ASSERT_EQ(store->createKey(kRegCurrentUser, at("K\\"), kKeyQueryValue, key), kRegOk);
    const Bytes text = sz("x");
    // This handle was created with query rights only, so any change through it is refused even
    // though the key exists.
    EXPECT_EQ(store->setValue(key, "v", kRegSz, text.data(), 2), kRegAccessDenied);
    EXPECT_EQ(store->deleteValue(key, "v"), kRegAccessDenied);
    std::string name;
    EXPECT_EQ(store->enumKey(key, 0, name), kRegAccessDenied);
    store->closeKey(key);

    ASSERT_EQ(store->openKey(kRegCurrentUser, at("K"), kKeySixRights, key), kRegOk);
    const Bytes notUtf8 = {'a', 0xFF, 0xFE, 0};
    for (std::uint32_t type : {kRegSz, kRegExpandSz, kRegMultiSz})
        EXPECT_EQ(store->setValue(key, "v", type, notUtf8.data(), 4), kRegInvalidData) << type;
    EXPECT_EQ(store->setValue(key, "v", kRegBinary, notUtf8.data(), 4), kRegOk);
    // Value names that are not UTF-8, or that hold a zero byte, are refused rather than shortened.
    for (const std::string &badName : {std::string("a\xFF"), std::string("a\0b", 3)})
        EXPECT_EQ(store->setValue(key, badName, kRegSz, text.data(), 2), kRegInvalidParameter);
    // A line feed in a value name: the hive files cannot write one, the registry
    // takes it. Either way it is never stored cut short.
    const std::int32_t lineFeed = store->setValue(key, "a\nb", kRegSz, text.data(), 2);
    EXPECT_TRUE(lineFeed == kRegOk || lineFeed == kRegInvalidParameter) << lineFeed;
    EXPECT_EQ(get("K", "a"), std::to_string(kRegNotFound));

    EXPECT_EQ(store->deleteValue(key, "nothing"), kRegNotFound);
    // K was created through the trailing-backslash path and has no subkeys, so even the first
    // index reports the end of the list.
    EXPECT_EQ(store->enumKey(key, 0, name), kRegNoMoreItems);
    // 12345 was never returned by openKey or createKey, so it is no handle at all.
    EXPECT_EQ(store->setValue(12345, "v", kRegSz, text.data(), 2), kRegInvalidHandle);
    store->closeKey(key);
}

TEST_F(RegistryStoreContract, ExpandsSetVariablesAndLeavesOthers)
{
    // Where the registry's own expansion reads it: the system's UTF-16 environment.
#ifdef _WIN32
    SetEnvironmentVariableW(L"TIDEWELL_CONTRACT_VARIABLE", L"d\u00E9");
#else
    // The value is set in the environment the store's expansion reads, so the non-ASCII text must
    // come through whole.
    setenv("TIDEWELL_CONTRACT_VARIABLE", "dé", 1);
#endif
    EXPECT_EQ(store->expandEnvironmentStrings("[%TIDEWELL_CONTRACT_VARIABLE%]\\ë"), "[dé]\\ë");
    // A reference to a variable that is not set is left exactly as written, percent signs
    // included.
    EXPECT_EQ(store->expandEnvironmentStrings("%TIDEWELL_CONTRACT_UNSET%"),
              "%TIDEWELL_CONTRACT_UNSET%");
}

} // namespace
