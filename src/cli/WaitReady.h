// For a descriptor left in non-blocking mode by whoever handed it over.
#pragma once

#include <cerrno>

#include <poll.h>

// Waits until fd is ready for the events (POLLIN, POLLOUT).
inline void waitReady(int fd, short events)
{
    pollfd p{fd, events, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}
