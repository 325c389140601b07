#include "host/sdl/end_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>

namespace host {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read and written by the signal handler: lock-free atomics only. The last request to end, kept
// once it came, and the one the game has not taken yet.
std::atomic<int> g_requestedSignal{0};
std::atomic<int> g_untakenSignal{0};
std::atomic<bool> g_boxShown{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The signal's default action ends the process as soon as the handler returns (the signal is
// blocked until then), so the parent sees the program ended by that signal.
void EndBySignal(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Of a box opening while a request comes, at least one side sees the other (both sides store,
// then load), so the box never stays.
void OnEndSignal(int signalNumber) {
    g_requestedSignal.store(signalNumber);
    g_untakenSignal.store(signalNumber);
    if (g_boxShown.load()) EndBySignal(signalNumber);
}

// SDL shows a box in a process of its own, forked from the game. That process must not stay on
// screen when the game ends at once, which it would when only the game is sent the signal.
pid_t g_forkingProcess = 0;

void BeforeFork() {
    g_forkingProcess = ::getpid();
}

void InForkedChild() {
    if (!g_boxShown.load()) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_forkingProcess) ::_exit(1);  // the game ended before the line above
}

}  // namespace

void InstallEndSignalHandlers() {
    ::pthread_atfork(BeforeFork, nullptr, InForkedChild);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kEndSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kEndSignals) {
        // A signal ignored by whoever started the game (nohup, a background job) stays ignored.
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signalNumber, &action, nullptr);
    }
}

int TakeEndRequest() {
    return g_untakenSignal.exchange(0);
}

BoxShown::BoxShown() {
    g_boxShown.store(true);
    if (int requested = g_requestedSignal.load(); requested != 0) EndBySignal(requested);
}

BoxShown::~BoxShown() {
    g_boxShown.store(false);
}

}  // namespace host
