// Where HeldInput's bytes go: blocks of memory, and past the first few MiB a
// temporary file (a seam of its own: Windows has neither std::aligned_alloc nor
// madvise nor O_TMPFILE, HeldInputBlock_win.cpp).
#include "cli/HeldInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

[[noreturn]] void fail(const std::string &folder, const std::string &reason)
{
    throw HoldError("cannot hold standard input in the temporary folder " + folder + ": " + reason);
}

} // namespace

// A block on a huge page where the system gives them: a first touch of each
// small page costs the kernel as much as copying several kilobytes.
HeldInput::Block HeldInput::newBlock()
{
    void *memory = std::aligned_alloc(kBlock, kBlock);
    if (memory == nullptr)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(memory, kBlock, MADV_HUGEPAGE);
#endif
    return Block(static_cast<char *>(memory));
}

std::string HeldInput::temporaryFolder()
{
    const char *folder = std::getenv("TMPDIR");
    return folder && *folder == '/' ? folder : "/tmp";
}

// A file no folder lists: O_TMPFILE where the file system has it, else a file
// of a unique name removed at once. Private to the user either way.
int HeldInput::openSpill(const std::string &folder)
{
#if defined(O_TMPFILE)
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(folder, std::strerror(errno));
#endif
    std::string name = folder + "/tidewell-input-XXXXXX";
    int made = ::mkostemp(name.data(), O_CLOEXEC);
    if (made < 0)
        fail(folder, std::strerror(errno));
    ::unlink(name.c_str());
    return made;
}

void HeldInput::writeSpill(int fd, const char *bytes, std::size_t n, const HoldSettings &settings)
{
    // Stop short of filling the file system: other programs need it too.
    struct statvfs space {
    };
    if (::fstatvfs(fd, &space) == 0 &&
        std::uint64_t(space.f_bavail) * space.f_frsize < settings.reserveBytes + n)
        fail(settings.folder, "its file system is nearly full");
    // In parts of 128 KiB: the kernel copies a large write into the page cache
    // at half the speed (1 GB: 1.3 s in writes of 2 MiB, 0.7 s in 128 KiB).
    while (n > 0) {
        const ssize_t done = ::write(fd, bytes, std::min<std::size_t>(n, std::size_t(128) << 10));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            fail(settings.folder, std::strerror(errno));
        }
        bytes += done;
        n -= std::size_t(done);
    }
}

void HeldInput::rewindSpill(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw HoldError(std::string("cannot read back the held standard input: ") +
                        std::strerror(errno));
}

std::size_t HeldInput::readSpill(int fd, char *buf, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        const ssize_t done = ::read(fd, buf + got, n - got);
        if (done == 0)
            break;
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw HoldError(std::string("cannot read back the held standard input: ") +
                            std::strerror(errno));
        }
        got += std::size_t(done);
    }
    return got;
}

void HeldInput::closeSpill(int fd)
{
    ::close(fd);
}
