// The registry as cRegistry sees it: keys under a root, opened by handle, holding
// typed values. Results are the platform's result numbers, so the callers read
// the same on every system. On Windows this is the real registry; elsewhere a
// hive file per root key (see RegistryStoreFile.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Root keys, by the platform's handle numbers (what cRegistry's ClassKey holds).
inline constexpr std::uint32_t kRegClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kRegCurrentUser = 0x80000001u;

// Result numbers.
inline constexpr std::int32_t kRegOk = 0;
inline constexpr std::int32_t kRegNotFound = 2;
inline constexpr std::int32_t kRegAccessDenied = 5;
inline constexpr std::int32_t kRegInvalidHandle = 6;
inline constexpr std::int32_t kRegInvalidData = 13;
inline constexpr std::int32_t kRegInvalidParameter = 87;
inline constexpr std::int32_t kRegDiskFull = 112;
inline constexpr std::int32_t kRegBadPathname = 161;
inline constexpr std::int32_t kRegMoreData = 234;
inline constexpr std::int32_t kRegNoMoreItems = 259;
inline constexpr std::int32_t kRegIoFailed = 1016;
inline constexpr std::int32_t kRegKeyDeleted = 1018;

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegDwordBigEndian = 5;
inline constexpr std::uint32_t kRegLink = 6;
inline constexpr std::uint32_t kRegMultiSz = 7;
inline constexpr std::uint32_t kRegQword = 11;

// Access rights of an open key.
inline constexpr std::uint32_t kKeyQueryValue = 0x1;
inline constexpr std::uint32_t kKeySetValue = 0x2;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x4;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x8;
inline constexpr std::uint32_t kKeyNotify = 0x10;
inline constexpr std::uint32_t kKeyCreateLink = 0x20;
inline constexpr std::uint32_t kKeySixRights = 0x3F; // the six above together

// Where a store reports something a person should know (a damaged hive kept aside).
using RegistryWarning = std::function<void(const std::string &message)>;

class RegistryStore
{
  public:
    using Key = std::uint32_t; // 0 is never a valid handle

    virtual ~RegistryStore() = default;

    // Key paths are the parts below the root separated by backslashes, none of
    // them empty (kRegBadPathname); the empty path is the root itself. Names and
    // the texts of REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ values are UTF-8 on
    // every system (text that is not: kRegBadPathname in a path,
    // kRegInvalidParameter in a value name, kRegInvalidData in a value), compared
    // case-blind, kept in the case they were created in. The order in which
    // values are enumerated is the store's own.

    // Opens an existing key.
    virtual std::int32_t openKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                                 Key &key) = 0;
    // Opens a key, creating it and every missing key above it.
    virtual std::int32_t createKey(std::uint32_t root, const std::string &path,
                                   std::uint32_t access, Key &key) = 0;
    virtual std::int32_t closeKey(Key key) = 0;

    // Gives the value's type and size. With room for its data (size in: the room)
    // copies the data; without enough room copies nothing and answers kRegMoreData
    // (kRegOk for a value of no bytes). data may be null when size is 0.
    virtual std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type,
                                    std::uint8_t *data, std::uint32_t &size) = 0;
    virtual std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                                  const std::uint8_t *data, std::uint32_t size) = 0;
    virtual std::int32_t deleteValue(Key key, const std::string &name) = 0;

    // Deletes the key at path under root. A key that still has subkeys is refused
    // (kRegAccessDenied), as the platform's own deletion does.
    virtual std::int32_t deleteKey(std::uint32_t root, const std::string &path) = 0;

    // Name of the subkey or value at an index; kRegNoMoreItems past the last.
    virtual std::int32_t enumKey(Key key, std::uint32_t index, std::string &name) = 0;
    virtual std::int32_t enumValue(Key key, std::uint32_t index, std::string &name) = 0;
    // Length in bytes of the longest value name of the key.
    virtual std::int32_t queryLongestValueName(Key key, std::uint32_t &length) = 0;

    // Every %NAME% reference replaced by the environment variable NAME; a reference
    // to a variable that is not set stays as it is.
    virtual std::string expandEnvironmentStrings(const std::string &text) = 0;

    // Why an operation of this store just failed with result, in the system's words
    // where the store knows them ("No space left on device"), else the result's
    // meaning (describeRegistryResult).
    virtual std::string failureReason(std::int32_t result) const;
};

// What a result number means, in a few words.
std::string describeRegistryResult(std::int32_t result);

// The store for this system: on Windows the registry; elsewhere the hive files in
// registryDirectory(). Warnings go to standard error unless a sink is given.
std::unique_ptr<RegistryStore> createRegistryStore(RegistryWarning warning = {});

// The folder of the hive files: $TIDEWELL_REGISTRY_DIR, else userConfigFolder()/tidewell
// (ConfigFolder.h); empty when the user has no home folder, and then the store reads
// as empty and refuses every change.
std::string registryDirectory();

// %NAME% expansion by a lookup (nullptr: not set), shared by the stores that have
// no platform function for it.
std::string
expandEnvironmentReferences(std::string_view text,
                            const std::function<const char *(const std::string &)> &lookup);
