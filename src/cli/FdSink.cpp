/*
 * Loops ::write over short writes until every byte is out, retries after EINTR and waits for room
 * on EAGAIN. Other errors, and a write of zero bytes, throw OutputError.
 */
#include "cli/FdSink.h"

#include "cli/WaitReady.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

void FdSink::write(const char *bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd_, bytes, n);
        if (put > 0) {
            bytes += put;
            n -= std::size_t(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitReady(fd_, Ready::Output);
        } else if (put == 0 || errno != EINTR) {
            throw OutputError(put < 0 ? std::strerror(errno) : "nothing was written");
        }
    }
}
