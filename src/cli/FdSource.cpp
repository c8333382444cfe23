#include "cli/FdSource.h"

#include "cli/WaitReady.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// Only a regular file is read twice; anything else (a pipe, a terminal, a
// device, a folder) is read once, and a folder fails at its first read.
FdSource::FdSource(int fd) : fd_(fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        start_ = ::lseek(fd, 0, SEEK_CUR);
}

std::size_t FdSource::read(char *buf, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(fd_, buf, n);
        if (got >= 0)
            return std::size_t(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitReady(fd_, Ready::Input);
        else if (errno != EINTR)
            throw InputError(std::strerror(errno));
    }
}

void FdSource::readAgain()
{
    if (::lseek(fd_, start_, SEEK_SET) != start_)
        throw InputError(std::strerror(errno));
}
