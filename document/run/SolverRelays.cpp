#include "document/run/SolverRelays.h"

#include "document/run/DeckChunker.h"
#include "document/run/OutputLineProtocol.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kReadBlock = 4096;

// Waits until `fd` is ready for `events` or the stop event is set. False on stop
// or when the wait itself fails.
bool waitReady(int fd, short events, int stopFd)
{
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int rc = ::poll(fds, 2, -1);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0 || (fds[1].revents & POLLIN))
            return false;
        if (fds[0].revents)
            return true;
    }
}

// Writes all of `bytes`; false when the pipe is broken, fails, or the run stops.
bool writeAll(int fd, int stopFd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && waitReady(fd, POLLOUT, stopFd))
            continue;
        return false;
    }
    return true;
}

} // namespace

void SolverRelays::InputThreadProc(int inputFd, int stopFd, QByteArray deck)
{
    // A program that stops reading must not kill the whole program with SIGPIPE;
    // the signal stays pending on this thread and dies with it.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    const int flags = ::fcntl(inputFd, F_GETFL);
    if (flags >= 0)
        ::fcntl(inputFd, F_SETFL, flags | O_NONBLOCK);
    for (const QByteArray& chunk : DeckChunker::Chunks(deck)) {
        if (!writeAll(inputFd, stopFd, chunk))
            return;
    }
}

void SolverRelays::OutputThreadProc(int outputFd, int stopFd, OutputLineProtocol& protocol)
{
    char buffer[kReadBlock];
    while (waitReady(outputFd, POLLIN, stopFd)) {
        const ssize_t n = ::read(outputFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        protocol.Feed(QByteArrayView(buffer, n));
    }
    protocol.Finish();
}
