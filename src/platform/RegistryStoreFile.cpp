/*
 * Keeps the registry roots HKEY_CLASSES_ROOT and HKEY_CURRENT_USER as in-memory trees, each parsed
 * from its own hive file in one folder, and answers registry calls from those trees. An open
 * handle is a number mapped to a root and a path of key names, so each call walks the tree again
 * and finds a key deleted meanwhile gone. Reads call refresh without the lock, and refresh
 * reparses only when the file at the hive path differs from the one held open. Every change goes
 * through mutate, which takes the flock on "<hive>.lock", refreshes, applies the change and, when
 * something changed, saves through a temporary file renamed over the hive. A hive that cannot be
 * parsed or is too large is renamed aside under the lock; one that cannot be read or kept aside
 * leaves the hive blocked, read as empty and refusing changes.
 */
#include "platform/RegistryStoreFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <random>

namespace
{

// A hive larger than this is not a settings file; it is kept aside like any
// other file that cannot be read, instead of exhausting memory.
constexpr off_t kMaxHiveBytes = 64 * 1024 * 1024;

// Maps an errno from a failed system call to a store result: permission and read-only errors give
// access denied, a full disk or quota gives disk full, and every other errno gives a generic I/O
// failure.
std::int32_t resultOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return kRegAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return kRegDiskFull;
    default:
        return kRegIoFailed;
    }
}

// Same device and inode rule out a rename having put another file in place; equal size and
// modification and change times to the nanosecond catch a write into that same inode. refresh
// skips reparsing only when all of these match.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Loops because write may store fewer bytes than asked; EINTR retries, any other error returns
// false with errno left for the caller, and an empty string succeeds without writing.
bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the whole file; false (errno set) on a read error.
bool readAll(int fd, std::string &text)
{
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so a file that grows past the limit while being read fails
        // with EFBIG even when fstat showed a smaller size; refresh turns EFBIG into the "larger
        // than 64 MiB" reason.
        if (text.size() > static_cast<std::size_t>(kMaxHiveBytes)) {
            errno = EFBIG;
            return false;
        }
    }
}

// "a/b/c.reg" gives "a/b", "/c.reg" gives "/", and "c.reg" gives ".", so the folder can always be
// opened for syncDirectory.
std::string directoryOf(const std::string &file)
{
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// Flushing the folder makes a rename durable, not only the file's data; the result is returned,
// but both callers ignore it.
bool syncDirectory(const std::string &directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The last path component, or the whole string when there is no slash; it is matched against names
// that readdir lists.
std::string baseNameOf(const std::string &file)
{
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The temporary file of a save: "<hive>.tmp-" and this many letters or digits. A
// name nobody can foresee, created exclusively, so nothing planted in a shared
// folder can receive the hive.
constexpr std::size_t kTemporarySuffix = 12;
constexpr char kTemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Accepts "<hive>.tmp-" followed by exactly twelve characters from kTemporaryLetters, as
// createTemporary makes them, and the bare "<hive>.tmp". A name such as "<hive>.tmp-abc" fails the
// length test, and another hive's temporaries fail the prefix test.
bool isOurTemporary(const std::string &name, const std::string &hiveName)
{
    const std::string prefix = hiveName + ".tmp";
    if (name == prefix) // the fixed name of earlier versions
        return true;
    if (name.size() != prefix.size() + 1 + kTemporarySuffix ||
        name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '-')
        return false;
    return name.find_first_not_of(kTemporaryLetters, prefix.size() + 1) == std::string::npos;
}

// Creates a new temporary file beside the target; -1 with errno set on failure.
int createTemporary(const std::string &target, std::string &path)
{
    std::random_device device;
    // sizeof counts the terminating NUL, so the highest index is sizeof - 2: the 62 letters and
    // digits give indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kTemporaryLetters - 2);
    // With O_EXCL and O_NOFOLLOW, an existing name, link or not, fails with EEXIST instead of
    // being reused. Only that collision retries with new letters; any other error returns at once.
    // After 100 collisions the result is -1 with errno still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".tmp-";
        for (std::size_t i = 0; i < kTemporarySuffix; ++i)
            path += kTemporaryLetters[letter(device)];
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes temporary files that a save cut short left behind; only under the lock,
// when no save of ours can be under way.
void removeStaleTemporaries(const std::string &target)
{
    const std::string folder = directoryOf(target);
    const std::string hiveName = baseNameOf(target);
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> stale;
    while (const dirent *entry = ::readdir(listing))
        if (isOurTemporary(entry->d_name, hiveName))
            stale.emplace_back(entry->d_name);
    ::closedir(listing);
    // Names are gathered first and unlinked only after closedir, so the folder is not changed
    // while readdir walks it; unlink failures are ignored.
    for (const std::string &name : stale)
        ::unlink((folder + "/" + name).c_str());
}

// Follows the first count names of path down from root and returns nullptr at the first missing
// subkey; a count of 0 returns root itself, and deleteKey passes size - 1 to reach a parent.
HiveKey *walk(HiveKey &root, const std::vector<std::string> &path, std::size_t count)
{
    HiveKey *node = &root;
    for (std::size_t i = 0; i < count && node; ++i)
        node = node->findSubkey(path[i]);
    return node;
}

HiveKey *walk(HiveKey &root, const std::vector<std::string> &path)
{
    return walk(root, path, path.size());
}

} // namespace

// Holds the exclusive lock of one hive while it lives.
class FileRegistryStore::Lock
{
  public:
    // The lock is taken on a separate file, not on the hive, because a save replaces the hive's
    // inode by rename and a lock held on the old inode would no longer exclude anyone.
    explicit Lock(const std::string &path)
    {
        // Never through a link, and never anything but a plain file: a FIFO or a
        // device planted here would block us or receive the lock.
        m_fd = ::open(path.c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        // m_error keeps errno for error() and reason(); O_NOFOLLOW on a link fails with ELOOP,
        // which reason() words as a link.
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        struct stat st;
        const bool known = ::fstat(m_fd, &st) == 0;
        // m_notRegular tells a file of the wrong kind, recorded as EINVAL, apart from an fstat
        // failure, which keeps fstat's errno.
        if (!known || !S_ISREG(st.st_mode)) {
            m_error = known ? EINVAL : errno;
            m_notRegular = known;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        // Waits until any other process holding this lock releases it; a signal's EINTR retries,
        // and any other error closes the descriptor and leaves ok() false.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    // Closing the descriptor drops the flock, so the lock lasts exactly as long as this object;
    // copying is deleted so no two objects can close one descriptor.
    ~Lock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    bool ok() const { return m_fd >= 0; }
    int error() const { return m_error; }
    std::string reason() const
    {
        if (m_notRegular)
            return "its lock file is not a regular file";
        if (m_error == ELOOP)
            return "its lock file is a link";
        return std::strerror(m_error);
    }

  private:
    int m_fd = -1;
    int m_error = 0;
    bool m_notRegular = false;
};

// Trailing slashes are trimmed so fileOf never builds "//", while a lone "/" is kept. Each tree
// starts as an empty root named after its root key until refresh reads a file.
FileRegistryStore::FileRegistryStore(std::string directory, RegistryWarning warning)
    : m_directory(std::move(directory)), m_warning(std::move(warning))
{
    while (m_directory.size() > 1 && m_directory.back() == '/')
        m_directory.pop_back();
    m_hives[0].rootName = "HKEY_CLASSES_ROOT";
    m_hives[0].tree = HiveKey(m_hives[0].rootName);
    m_hives[1].rootName = "HKEY_CURRENT_USER";
    m_hives[1].tree = HiveKey(m_hives[1].rootName);
}

FileRegistryStore::~FileRegistryStore()
{
    for (Hive &hive : m_hives)
        if (hive.heldFd >= 0)
            ::close(hive.heldFd);
}

// Returns the same path fileOf builds: for folder "/h/.cfg" and the current-user root,
// "/h/.cfg/HKEY_CURRENT_USER.reg".
std::string FileRegistryStore::hivePath(std::uint32_t root) const
{
    if (root == kRegClassesRoot)
        return fileOf(m_hives[0]);
    if (root == kRegCurrentUser)
        return fileOf(m_hives[1]);
    return {};
}

FileRegistryStore::Hive *FileRegistryStore::hiveOf(std::uint32_t root)
{
    if (root == kRegClassesRoot)
        return &m_hives[0];
    if (root == kRegCurrentUser)
        return &m_hives[1];
    return nullptr; // HKEY_LOCAL_MACHINE and the rest are not kept here
}

std::string FileRegistryStore::fileOf(const Hive &hive) const
{
    return m_directory + "/" + hive.rootName + ".reg";
}

// Sends the message to the callback given at construction, or to standard error when none was
// given.
void FileRegistryStore::warn(const std::string &message)
{
    if (m_warning)
        m_warning(message);
    else
        std::cerr << message << std::endl;
}

// Closes the held descriptor and empties the tree; heldFd -1 makes the next refresh read the file
// again instead of comparing it. The blocked flags are left for the caller to set.
void FileRegistryStore::forget(Hive &hive)
{
    if (hive.heldFd >= 0)
        ::close(hive.heldFd);
    hive.heldFd = -1;
    hive.tree = HiveKey(hive.rootName);
}

void FileRegistryStore::refresh(Hive &hive, bool locked)
{
    if (m_directory.empty())
        return forget(hive); // no home folder: nothing stored anywhere
    const std::string file = fileOf(hive);
    // Warns only when the hive was not blocked already or is now blocked for a different reason,
    // so every read of the same broken file does not repeat the warning.
    const auto block = [&](const std::string &reason) {
        forget(hive);
        if (!hive.blocked || hive.blockedReason != reason)
            warn("tidewell: the settings file " + file + " " + reason +
                 "; settings are read as empty and not saved");
        hive.blocked = true;
        hive.blockedReason = reason;
    };
    // A missing hive is not an error: the tree is empty and unblocked, and the first save creates
    // the file.
    const auto missing = [&] {
        forget(hive);
        hive.blocked = false;
    };

    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return missing();
        return block(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    // The fast path: nothing reopened or parsed while the file is the one whose tree is held.
    if (hive.heldFd >= 0 && sameFile(st, hive.held))
        return;

    // Without blocking: a FIFO put where the hive belongs must not freeze us.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return missing();
        return block(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat opened;
    // fstat on the opened descriptor checks the file actually opened, which may differ from the
    // one stat saw if it was replaced in between.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return block("is not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string reason;
    std::string text;
    HiveKey tree(hive.rootName);
    // The size from fstat is checked before reading, so an oversized file is not loaded into
    // memory at all.
    if (opened.st_size > kMaxHiveBytes) {
        ::close(fd);
        reason = "is larger than 64 MiB";
    } else if (!readAll(fd, text)) {
        const int error = errno;
        ::close(fd);
        if (error == EFBIG)
            reason = "is larger than 64 MiB";
        else
            return block(std::string("cannot be read (") + std::strerror(error) + ")");
    } else {
        HiveParseError parseError;
        // Only a successful parse replaces the tree; forget closes the earlier descriptor, and
        // this one stays open as heldFd with its stat as the identity sameFile compares.
        if (parseHive(text, hive.rootName, tree, parseError)) {
            forget(hive);
            hive.tree = std::move(tree);
            hive.heldFd = fd;
            hive.held = opened;
            hive.blocked = false;
            return;
        }
        ::close(fd);
        reason = parseError.line > 0
                     ? "line " + std::to_string(parseError.line) + ": " + parseError.message
                     : parseError.message;
    }

    // An unlocked read takes the lock and runs the whole refresh again; if another process has
    // meanwhile put a good file in place, it parses and nothing is kept aside.
    if (!locked) {
        // Keeping a file aside is a change: only under the lock, and only after
        // reading it again, since another process may have just replaced it.
        Lock lock(file + ".lock");
        if (!lock.ok())
            return block("is damaged (" + reason + ") and cannot be kept aside (" + lock.reason() +
                         ")");
        return refresh(hive, true);
    }
    keepAside(hive, file, reason);
}

void FileRegistryStore::keepAside(Hive &hive, const std::string &file, const std::string &reason)
{
    // The stamp is local time as year, month, day, hour, minute and second; lstat counts a link as
    // a taken name, and suffixes "-2" up to "-9999" are tried.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm local;
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string kept = file + ".bad-" + stamp;
    struct stat st;
    for (int n = 2; ::lstat(kept.c_str(), &st) == 0 && n < 10000; ++n)
        kept = file + ".bad-" + stamp + "-" + std::to_string(n);
    // When every name is taken or rename fails, the file stays where it is and the hive is
    // blocked, so mutate refuses to save over it.
    if (::lstat(kept.c_str(), &st) == 0 || ::rename(file.c_str(), kept.c_str()) != 0) {
        forget(hive);
        const std::string why =
            "is damaged (" + reason + ") and cannot be kept aside (" + std::strerror(errno) + ")";
        if (!hive.blocked || hive.blockedReason != why)
            warn("tidewell: the settings file " + file + " " + why +
                 "; settings are read as empty and not saved");
        hive.blocked = true;
        hive.blockedReason = why;
        return;
    }
    // After the rename the folder is flushed and the hive is unblocked and empty, so the next
    // change saves a fresh file.
    syncDirectory(directoryOf(file));
    forget(hive);
    hive.blocked = false;
    warn("tidewell: the settings file " + file + " is damaged (" + reason + "); it was kept as " +
         kept + " and the settings start empty");
}

// Creates each prefix of the folder in turn with mode 0700, ignoring those that exist: "/a/b"
// skips the empty prefix, then makes "/a" and then "/a/b". Any other mkdir error becomes a
// remembered failure.
std::int32_t FileRegistryStore::ensureDirectory()
{
    std::string path;
    std::size_t start = 0;
    while (start <= m_directory.size()) {
        const std::size_t slash = m_directory.find('/', start);
        const std::size_t end = slash == std::string::npos ? m_directory.size() : slash;
        path = m_directory.substr(0, end);
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return failed(errno);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return kRegOk;
}

// Called only from mutate, under the hive's lock, after the change has been applied to the tree.
std::int32_t FileRegistryStore::save(Hive &hive)
{
    std::string target = fileOf(hive);
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write where the link points, so a linked settings file stays linked.
        char resolved[PATH_MAX];
        // realpath follows every link in the chain; when it fails, the target stays the link's own
        // path and the rename replaces the link with a plain file.
        if (::realpath(target.c_str(), resolved))
            target = resolved;
    }
    const std::string text = writeHive(hive.tree, hive.rootName);

    // Runs after the link is resolved, so temporaries beside the real target are the ones removed.
    removeStaleTemporaries(target);
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        const int error = errno;
        forget(hive);
        return failed(error);
    }
    // The data is flushed before the rename, so after a crash the hive path names either the old
    // file or a fully written new one.
    if (!writeAll(fd, text) || ::fsync(fd) != 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        forget(hive); // read the file again next time: it still holds the old tree
        return failed(error);
    }
    syncDirectory(directoryOf(target));
    struct stat written;
    // The save has already succeeded here; without the new file's identity the hive is forgotten,
    // so the next refresh reads the file back.
    if (::fstat(fd, &written) != 0) {
        ::close(fd);
        forget(hive);
        return kRegOk;
    }
    // Holding the temporary's descriptor, now the hive's inode, makes the next refresh see our own
    // write as unchanged and skip reparsing it.
    if (hive.heldFd >= 0)
        ::close(hive.heldFd);
    hive.heldFd = fd;
    hive.held = written;
    return kRegOk;
}

// Roots this store does not keep give an invalid handle, and an empty folder gives access denied.
// A lock failure is mapped through resultOfErrno. A change that fails or reports nothing changed
// returns its own result without saving.
std::int32_t
FileRegistryStore::mutate(std::uint32_t root,
                          const std::function<std::int32_t(HiveKey &tree, bool &changed)> &change)
{
    Hive *hive = hiveOf(root);
    if (!hive)
        return kRegInvalidHandle;
    if (m_directory.empty())
        return failed(kRegAccessDenied, "the user has no home folder to keep settings in");
    if (const std::int32_t result = ensureDirectory())
        return result;
    Lock lock(fileOf(*hive) + ".lock");
    if (!lock.ok())
        return failed(resultOfErrno(lock.error()),
                      "the settings file " + fileOf(*hive) + " cannot be locked: " + lock.reason());
    // Refreshing under the lock picks up every other process's saved changes before this change
    // applies, so concurrent writers do not drop one another's edits.
    refresh(*hive, true);
    if (hive->blocked)
        return failed(kRegAccessDenied,
                      "the settings file " + fileOf(*hive) + " " + hive->blockedReason);
    bool changed = false;
    const std::int32_t result = change(hive->tree, changed);
    if (result != kRegOk || !changed)
        return result;
    return save(*hive);
}

// Skips 0 and any number still open, so after wraparound no live handle is handed out twice; 0
// stays the "no key" value that openKey and createKey leave on failure.
FileRegistryStore::Key FileRegistryStore::addHandle(std::uint32_t root,
                                                    std::vector<std::string> path,
                                                    std::uint32_t access)
{
    while (m_keys.count(m_nextKey) || m_nextKey == 0)
        ++m_nextKey;
    const Key key = m_nextKey++;
    m_keys[key] = OpenKey{root, std::move(path), access};
    return key;
}

// Every requested access bit must have been granted: asking for 0x3 on a handle granted 0x1 is
// denied. A handle whose path no longer exists in the refreshed tree gives kRegKeyDeleted.
std::int32_t FileRegistryStore::resolve(Key key, std::uint32_t access, Hive *&hive, HiveKey *&node)
{
    const auto it = m_keys.find(key);
    if (it == m_keys.end())
        return kRegInvalidHandle;
    if ((it->second.access & access) != access)
        return kRegAccessDenied;
    hive = hiveOf(it->second.root);
    refresh(*hive, false);
    node = walk(hive->tree, it->second.path);
    return node ? kRegOk : kRegKeyDeleted;
}

// The handle records the path, not the tree node, since refresh may replace the whole tree.
std::int32_t FileRegistryStore::openKey(std::uint32_t root, const std::string &path,
                                        std::uint32_t access, Key &key)
{
    failed(kRegOk, {});
    key = 0;
    Hive *hive = hiveOf(root);
    if (!hive)
        return kRegInvalidHandle;
    std::vector<std::string> parts;
    if (!splitKeyPath(path, parts))
        return kRegBadPathname;
    refresh(*hive, false);
    if (!walk(hive->tree, parts))
        return kRegNotFound;
    key = addHandle(root, std::move(parts), access);
    return kRegOk;
}

// The first check runs unlocked; when the key is missing, mutate creates each missing part under
// the lock and reports a change only if it added one, so a key another process created meanwhile
// causes no save.
std::int32_t FileRegistryStore::createKey(std::uint32_t root, const std::string &path,
                                          std::uint32_t access, Key &key)
{
    failed(kRegOk, {});
    key = 0;
    Hive *hive = hiveOf(root);
    if (!hive)
        return kRegInvalidHandle;
    std::vector<std::string> parts;
    if (!splitKeyPath(path, parts))
        return kRegBadPathname;
    refresh(*hive, false);
    if (!walk(hive->tree, parts)) {
        const std::int32_t result = mutate(root, [&](HiveKey &tree, bool &changed) {
            HiveKey *node = &tree;
            for (const std::string &part : parts) {
                HiveKey *next = node->findSubkey(part);
                if (!next) {
                    next = &node->subkey(part);
                    changed = true;
                }
                node = next;
            }
            return kRegOk;
        });
        if (result != kRegOk)
            return result;
    }
    key = addHandle(root, std::move(parts), access);
    return kRegOk;
}

// Only the handle is dropped; the key in the hive is untouched.
std::int32_t FileRegistryStore::closeKey(Key key)
{
    return m_keys.erase(key) ? kRegOk : kRegInvalidHandle;
}

// size is the buffer's capacity on entry and the value's length on return. A 10-byte value with a
// 4-byte buffer or null data sets size to 10 and returns kRegMoreData without copying; a
// zero-length value returns kRegOk.
std::int32_t FileRegistryStore::queryValue(Key key, const std::string &name, std::uint32_t &type,
                                           std::uint8_t *data, std::uint32_t &size)
{
    failed(kRegOk, {});
    Hive *hive;
    HiveKey *node;
    if (const std::int32_t result = resolve(key, kKeyQueryValue, hive, node))
        return result;
    const HiveValue *value = node->findValue(name);
    if (!value)
        return kRegNotFound;
    type = value->type;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    const bool fits = data && size >= needed;
    size = needed;
    if (!fits)
        return needed == 0 ? kRegOk : kRegMoreData;
    std::copy(value->data.begin(), value->data.end(), data);
    return kRegOk;
}

// Handle, access, name and data are checked before the lock is taken, so an invalid call touches
// no files.
std::int32_t FileRegistryStore::setValue(Key key, const std::string &name, std::uint32_t type,
                                         const std::uint8_t *data, std::uint32_t size)
{
    failed(kRegOk, {});
    const auto it = m_keys.find(key);
    if (it == m_keys.end())
        return kRegInvalidHandle;
    if (!(it->second.access & kKeySetValue))
        return kRegAccessDenied;
    if (!isValidValueName(name))
        return kRegInvalidParameter;
    if (size > 0 && !data)
        return kRegInvalidParameter;
    std::vector<std::uint8_t> bytes(data, data + size);
    // Text types are kept as text in the file; bytes that are no text cannot be.
    if ((type == kRegSz || type == kRegExpandSz || type == kRegMultiSz) &&
        !isValidUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size())))
        return kRegInvalidData;
    const OpenKey open = it->second;
    return mutate(open.root, [&](HiveKey &tree, bool &changed) {
        HiveKey *node = walk(tree, open.path);
        if (!node)
            return kRegKeyDeleted;
        const HiveValue *old = node->findValue(name);
        // Storing an identical type and bytes reports no change, so mutate does not rewrite the
        // file.
        if (old && old->type == type && old->data == bytes)
            return kRegOk;
        node->setValue(name, type, std::move(bytes));
        changed = true;
        return kRegOk;
    });
}

// Deleting a value needs the same set-value access as storing one.
std::int32_t FileRegistryStore::deleteValue(Key key, const std::string &name)
{
    failed(kRegOk, {});
    const auto it = m_keys.find(key);
    if (it == m_keys.end())
        return kRegInvalidHandle;
    if (!(it->second.access & kKeySetValue))
        return kRegAccessDenied;
    const OpenKey open = it->second;
    return mutate(open.root, [&](HiveKey &tree, bool &changed) {
        HiveKey *node = walk(tree, open.path);
        if (!node)
            return kRegKeyDeleted;
        if (!node->removeValue(name))
            return kRegNotFound;
        changed = true;
        return kRegOk;
    });
}

std::int32_t FileRegistryStore::deleteKey(std::uint32_t root, const std::string &path)
{
    failed(kRegOk, {});
    if (!hiveOf(root))
        return kRegInvalidHandle;
    std::vector<std::string> parts;
    if (!splitKeyPath(path, parts))
        return kRegBadPathname;
    // This check also keeps parts.size() - 1 below from wrapping around to a huge count.
    if (parts.empty())
        return kRegAccessDenied; // a root key cannot be deleted
    return mutate(root, [&](HiveKey &tree, bool &changed) {
        HiveKey *parent = walk(tree, parts, parts.size() - 1);
        HiveKey *node = parent ? parent->findSubkey(parts.back()) : nullptr;
        if (!node)
            return kRegNotFound;
        // Only a key without subkeys is removed; one with subkeys is refused and the tree is left
        // as it was.
        if (!node->subkeys().empty())
            return kRegAccessDenied;
        parent->removeSubkey(parts.back());
        changed = true;
        return kRegOk;
    });
}

// Index is a position in subkeys() as the refreshed tree holds it; any index at or past the count
// gives kRegNoMoreItems.
std::int32_t FileRegistryStore::enumKey(Key key, std::uint32_t index, std::string &name)
{
    failed(kRegOk, {});
    Hive *hive;
    HiveKey *node;
    if (const std::int32_t result = resolve(key, kKeyEnumerateSubKeys, hive, node))
        return result;
    if (index >= node->subkeys().size())
        return kRegNoMoreItems;
    name = node->subkeys()[index]->name();
    return kRegOk;
}

std::int32_t FileRegistryStore::enumValue(Key key, std::uint32_t index, std::string &name)
{
    failed(kRegOk, {});
    Hive *hive;
    HiveKey *node;
    if (const std::int32_t result = resolve(key, kKeyQueryValue, hive, node))
        return result;
    if (index >= node->values().size())
        return kRegNoMoreItems;
    name = node->values()[index].name;
    return kRegOk;
}

// Counts the bytes of each stored name; 0 when the key has no values or the handle cannot be
// resolved.
std::int32_t FileRegistryStore::queryLongestValueName(Key key, std::uint32_t &length)
{
    failed(kRegOk, {});
    Hive *hive;
    HiveKey *node;
    length = 0;
    if (const std::int32_t result = resolve(key, kKeyQueryValue, hive, node))
        return result;
    for (const HiveValue &value : node->values())
        length = std::max(length, static_cast<std::uint32_t>(value.name.size()));
    return kRegOk;
}

// Remembers errno's strerror text as the reason for the mapped result.
std::int32_t FileRegistryStore::failed(int error)
{
    return failed(resultOfErrno(error), std::strerror(error));
}

std::int32_t FileRegistryStore::failed(std::int32_t result, std::string reason)
{
    m_failure = result;
    m_failureReason = std::move(reason);
    return result;
}

// The remembered reason is given only for the result of the last failure; any other result gets
// the generic text of RegistryStore.
std::string FileRegistryStore::failureReason(std::int32_t result) const
{
    if (result == m_failure && !m_failureReason.empty())
        return m_failureReason;
    return RegistryStore::failureReason(result);
}

// Each referenced name is looked up with getenv.
std::string FileRegistryStore::expandEnvironmentStrings(const std::string &text)
{
    return expandEnvironmentReferences(
        text, [](const std::string &name) -> const char * { return std::getenv(name.c_str()); });
}
