#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace
{

// The handler may only write to a descriptor; the event loop reads the other end.
int gSignalPipe[2] = {-1, -1};
constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};
// Which of them this process catches: one that was ignored when the program
// started (a job started with nohup) stays ignored.
volatile sig_atomic_t gCaught[3] = {0, 0, 0};

void restoreDefaults()
{
    for (int i = 0; i < 3; ++i) {
        if (gCaught[i] != 0)
            std::signal(kCaught[i], SIG_DFL);
    }
}

extern "C" void onTerminationSignal(int number)
{
    const int saved = errno;
    // The next one is not caught: a program stuck in its shut-down can still
    // be ended.
    restoreDefaults();
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (gSignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    for (const int fd : gSignalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        struct sigaction previous = {};
        if (::sigaction(kCaught[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        gCaught[i] = 1;
        ::sigaction(kCaught[i], &action, nullptr);
    }
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    if (m_notifier == nullptr)
        return;
    restoreDefaults();
    for (volatile sig_atomic_t &caught : gCaught)
        caught = 0;
    delete m_notifier;
    for (int &fd : gSignalPipe) {
        ::close(fd);
        fd = -1;
    }
#endif
}

void TerminationSignals::readPending()
{
#ifdef Q_OS_UNIX
    unsigned char byte = 0;
    while (::read(gSignalPipe[1], &byte, 1) == 1)
        emit received(byte);
#endif
}
