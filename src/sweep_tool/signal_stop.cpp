#include "sweep_tool/signal_stop.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace {

// The pipe's two ends; the handler writes to the second.
int pipeEnds[2] = {-1, -1};

void Forward(int signal)
{
    const int saved = errno;
    // A full pipe already holds a stop; what is lost here changes nothing.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &signal, sizeof signal);
    errno = saved;
}

void Catch(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

SignalStop::SignalStop()
{
    if (pipe2(pipeEnds, O_CLOEXEC) != 0 || fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category());
    watcher_ = std::thread([this] {
        for (;;) {
            int signal = 0;
            const ssize_t got = read(pipeEnds[0], &signal, sizeof signal);
            if (got < 0 && errno == EINTR)
                continue;
            // 0 is the destructor's word to end; a closed pipe ends it too.
            if (got != static_cast<ssize_t>(sizeof signal) || signal == 0)
                return;
            int none = 0;
            signal_.compare_exchange_strong(none, signal);
            stop_.RequestStop();
        }
    });
    Catch(SIGINT, Forward);
    Catch(SIGTERM, Forward);
}

SignalStop::~SignalStop()
{
    Catch(SIGINT, SIG_DFL);
    Catch(SIGTERM, SIG_DFL);
    // Written blocking, so that it gets in however many signals the
    // watcher has still to read.
    fcntl(pipeEnds[1], F_SETFL, 0);
    const int end = 0;
    while (write(pipeEnds[1], &end, sizeof end) < 0 && errno == EINTR) {
    }
    watcher_.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
