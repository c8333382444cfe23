// The registry kept in files: one hive file per root key (HKEY_CURRENT_USER.reg,
// HKEY_CLASSES_ROOT.reg) in one folder, in the text form of RegistryHive.h.
//
// Every change is atomic and serialised between processes: an exclusive lock on
// <hive>.lock, the file read again when another process changed it, the change
// applied, the whole hive written to a new file of a random name beside it, flushed,
// renamed over the hive and the folder flushed. A crash leaves the old file or the
// new one, never a torn one; what it leaves of a temporary file the next save removes.
// Reads take no lock: a reader sees one whole file.
//
// A hive that cannot be read is never written over: it is renamed to
// <hive>.bad-<yyyymmdd-hhmmss>, one warning names both files, and the store goes
// on empty.
#pragma once

#include "platform/RegistryHive.h"
#include "platform/RegistryStore.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class FileRegistryStore final : public RegistryStore
{
  public:
    // warning: where a kept-aside hive is reported; standard error when empty.
    explicit FileRegistryStore(std::string directory, RegistryWarning warning = {});
    ~FileRegistryStore() override;
    FileRegistryStore(const FileRegistryStore &) = delete;
    FileRegistryStore &operator=(const FileRegistryStore &) = delete;

    // The hive file of a root key ("" for a root this store does not keep).
    std::string hivePath(std::uint32_t root) const;

    std::int32_t openKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                         Key &key) override;
    std::int32_t createKey(std::uint32_t root, const std::string &path, std::uint32_t access,
                           Key &key) override;
    std::int32_t closeKey(Key key) override;
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type,
                            std::uint8_t *data, std::uint32_t &size) override;
    std::int32_t setValue(Key key, const std::string &name, std::uint32_t type,
                          const std::uint8_t *data, std::uint32_t size) override;
    std::int32_t deleteValue(Key key, const std::string &name) override;
    std::int32_t deleteKey(std::uint32_t root, const std::string &path) override;
    std::int32_t enumKey(Key key, std::uint32_t index, std::string &name) override;
    std::int32_t enumValue(Key key, std::uint32_t index, std::string &name) override;
    std::int32_t queryLongestValueName(Key key, std::uint32_t &length) override;
    std::string expandEnvironmentStrings(const std::string &text) override;
    std::string failureReason(std::int32_t result) const override;

  private:
    struct Hive {
        std::string rootName; // also the file's name without ".reg"
        HiveKey tree;
        int heldFd = -1; // the file the tree was read from, kept open so its identity
        struct stat held {
        };                    // cannot be taken by another file while we compare it
        bool blocked = false; // a hive we could neither read nor keep aside
        std::string blockedReason;
    };
    struct OpenKey {
        std::uint32_t root;
        std::vector<std::string> path;
        std::uint32_t access;
    };
    class Lock;

    Hive *hiveOf(std::uint32_t root);
    std::string fileOf(const Hive &hive) const;
    // Brings the tree up to date with the file; under the lock when locked.
    void refresh(Hive &hive, bool locked);
    void forget(Hive &hive);
    void keepAside(Hive &hive, const std::string &file, const std::string &reason);
    std::int32_t save(Hive &hive);
    // Applies a change under the lock to the freshest tree and saves it when the
    // change says it changed something.
    std::int32_t mutate(std::uint32_t root,
                        const std::function<std::int32_t(HiveKey &tree, bool &changed)> &change);
    std::int32_t ensureDirectory();
    // A change that failed: its result, remembered with the reason failureReason gives.
    std::int32_t failed(int error);
    std::int32_t failed(std::int32_t result, std::string reason);
    void warn(const std::string &message);

    // The tree's key for an open handle (nullptr when it was deleted meanwhile).
    std::int32_t resolve(Key key, std::uint32_t access, Hive *&hive, HiveKey *&node);
    Key addHandle(std::uint32_t root, std::vector<std::string> path, std::uint32_t access);

    std::string m_directory;
    RegistryWarning m_warning;
    Hive m_hives[2];
    std::map<Key, OpenKey> m_keys;
    Key m_nextKey = 1;
    // The last call's failure and its reason; every call that can fail
    // clears them first, so that a reason never outlives its call.
    std::int32_t m_failure = kRegOk;
    std::string m_failureReason;
};
