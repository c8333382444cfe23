/*
 * Blocks in poll with no timeout, retrying whenever a signal interrupts it.
 */
#include "cli/WaitReady.h"

#include <cerrno>

#include <poll.h>

void waitReady(int fd, Ready what)
{
    pollfd p{fd, short(what == Ready::Input ? POLLIN : POLLOUT), 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}
