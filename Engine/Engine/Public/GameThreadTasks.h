#pragma once

#include "CoreMinimal.h"

#include <functional>

// Work handed to the game thread: asynchronous completions (asset loads, HTTP replies, ...)
// are posted here and run by the engine loop at the start of the next frame, never inside
// the call that posted them.
class FGameThreadTasks
{
public:
    // Safe from any thread.
    static void Post(std::function<void()> Task);

    // Runs the tasks posted before this call, in posting order. A task posted while they run
    // waits for the next call, so a completion that starts a new request never re-enters.
    // Returns how many ran.
    static int32 RunPending();

    static int32 NumPending();
    // Drops what is queued without running it (engine shutdown, tests).
    static void DiscardAll();
};
