/*
 * Turns the first terminate or interrupt signal into a request the frame loop can poll, and arms
 * an alarm that ends the process if the loop does not finish in time. Handlers and loop share only
 * the atomic Request; Grace is set before the handlers go in.
 */
#include "SignalQuit.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace
{
std::atomic<int> Request{0};
unsigned Grace = 0;
struct sigaction OldTerminate;
struct sigaction OldInterrupt;
struct sigaction OldAlarm;
bool bInstalled = false;

static_assert(std::atomic<int>::is_always_lock_free, "the handlers share the request without a lock");

// Async-signal-safe only: the default action of Signal, delivered now or when the running
// handler of the same signal returns.
void EndBy(int Signal)
{
    std::signal(Signal, SIG_DFL);
    raise(Signal);
}

void OnSignal(int Signal)
{
    int Expected = 0;
    if (!Request.compare_exchange_strong(Expected, Signal))
    {
        EndBy(Signal);
        return;
    }
    alarm(Grace);
}

// Ends by the signal first received, so the parent process sees that one and not SIGALRM.
void OnGraceOver(int)
{
    const int Signal = Request.load();
    EndBy(Signal != 0 ? Signal : SIGTERM);
}

void Handle(int Signal, void (*Handler)(int), struct sigaction* Old)
{
    struct sigaction Action = {};
    Action.sa_handler = Handler;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(Signal, &Action, Old);
}
} // namespace

namespace SignalQuit
{
void Install(unsigned GraceSeconds)
{
    if (bInstalled)
    {
        return;
    }
    // alarm(0) would cancel instead of arm, hence at least one second.
    Grace = GraceSeconds > 0 ? GraceSeconds : 1;
    Request = 0;
    Handle(SIGALRM, &OnGraceOver, &OldAlarm);
    Handle(SIGTERM, &OnSignal, &OldTerminate);
    Handle(SIGINT, &OnSignal, &OldInterrupt);
    bInstalled = true;
}

void Uninstall()
{
    if (!bInstalled)
    {
        return;
    }
    // SIGALRM is restored last: its default action would kill the process if an alarm were still
    // pending.
    sigaction(SIGTERM, &OldTerminate, nullptr);
    sigaction(SIGINT, &OldInterrupt, nullptr);
    alarm(0);
    sigaction(SIGALRM, &OldAlarm, nullptr);
    bInstalled = false;
}

int GetRequest()
{
    return Request.load();
}
} // namespace SignalQuit
