/*
 * Formats log lines and passes them to stderr and to the attached output devices. Write filters by
 * category and formats the text, then delivers it under the state's lock. A line from another
 * thread goes at once to the devices that accept calls from there, and is queued for the rest
 * until FlushThreadedLogs runs on the game thread. Fatal lines go to FFatalError::Report first,
 * whatever their category suppresses.
 */
#include "Logging/Log.h"

#include "FormatVarArgs.h"
#include "Misc/FatalError.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogCore)
FLogCategory LogCmd(NAME_Cmd);

namespace
{
// Static initialisation runs on the thread that starts the program.
const std::thread::id GameThreadId = std::this_thread::get_id();

// Owns its text, since the line may wait long after the Write call that made it has returned.
struct FQueuedLine
{
    FString Message;
    ELogVerbosity Verbosity;
    FName Category;
};

struct FLogState
{
    // Held while lines are handed over, so a device is never called after its removal returns.
    // Recursive: a device may write a line, or add and remove devices, from inside Serialize.
    std::recursive_mutex Mutex;
    // Plain pointers that are not deleted here: a device has to be removed before it is destroyed.
    std::vector<FOutputDevice*> Devices;
    // Bounded, for a program whose loop never flushes: the oldest lines go first.
    static constexpr size_t MaxQueuedLines = 65536;
    std::deque<FQueuedLine> Queued;
    ELogVerbosity ConsoleVerbosity = ELogVerbosity::Warning;

    static FLogState& Get()
    {
        static FLogState State;
        return State;
    }

    bool IsAttached(FOutputDevice* Device) const
    {
        return std::find(Devices.begin(), Devices.end(), Device) != Devices.end();
    }

    // Devices added or removed by an earlier device of the same round are honoured.
    template <typename FWanted> void Deliver(const FString& Message, ELogVerbosity Verbosity, FName Category, FWanted Wanted)
    {
        // Serialize may change Devices through the recursive lock, which would invalidate
        // iterators into it, so the loop walks a copy. IsAttached comes before Wanted so that a
        // pointer removed earlier in the round is not dereferenced.
        const std::vector<FOutputDevice*> Round = Devices;
        for (FOutputDevice* Device : Round)
        {
            if (IsAttached(Device) && Wanted(*Device))
            {
                Device->Serialize(Message, Verbosity, Category);
            }
        }
    }
};
} // namespace

bool IsInGameThread()
{
    return std::this_thread::get_id() == GameThreadId;
}

const char* ToString(ELogVerbosity Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::NoLogging:
        return "NoLogging";
    case ELogVerbosity::Fatal:
        return "Fatal";
    case ELogVerbosity::Error:
        return "Error";
    case ELogVerbosity::Warning:
        return "Warning";
    case ELogVerbosity::Display:
        return "Display";
    case ELogVerbosity::Log:
        return "Log";
    case ELogVerbosity::Verbose:
        return "Verbose";
    case ELogVerbosity::VeryVerbose:
        return "VeryVerbose";
    case ELogVerbosity::SetColor:
        return "SetColor";
    }
    // Reached just for a value that matches none of the cases.
    return "Log";
}

namespace FLog
{
void AddOutputDevice(FOutputDevice* Device)
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    // Null is ignored, and so is a second add, which would otherwise make the device receive its
    // lines twice.
    if (Device && !State.IsAttached(Device))
    {
        State.Devices.push_back(Device);
    }
}

void RemoveOutputDevice(FOutputDevice* Device)
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    State.Devices.erase(std::remove(State.Devices.begin(), State.Devices.end(), Device), State.Devices.end());
}

void SetConsoleVerbosity(ELogVerbosity Verbosity)
{
    FLogState::Get().ConsoleVerbosity = Verbosity;
}

void FlushThreadedLogs()
{
    // The queued lines are meant for devices that may be called from the game thread alone, so a
    // call from elsewhere leaves the queue as it is.
    if (!IsInGameThread())
    {
        return;
    }
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    // Lines queued while these are handed over wait for the next flush.
    std::deque<FQueuedLine> Lines;
    Lines.swap(State.Queued);
    for (const FQueuedLine& Line : Lines)
    {
        // The other devices already had the line when it was written, so the filter keeps them
        // from getting it again. Devices are looked up now, so one attached after the line was
        // queued receives it too.
        State.Deliver(Line.Message, Line.Verbosity, Line.Category,
                      [](const FOutputDevice& Device) { return !Device.CanBeUsedOnAnyThread(); });
    }
}

void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...)
{
    // Tested before formatting, so a suppressed line costs no string work.
    if (Verbosity != ELogVerbosity::Fatal && Category.IsSuppressed(Verbosity))
    {
        return;
    }
    va_list Args;
    va_start(Args, Format);
    const FString Message(FormatVarArgs(Format, Args));
    va_end(Args);

    if (Verbosity == ELogVerbosity::Fatal)
    {
        FFatalError::Report(__FILE__, __LINE__, "%s: %s", Category.Name, *Message);
    }

    FLogState& State = FLogState::Get();
    const FName CategoryName(Category.Name);
    const bool bGameThread = IsInGameThread();
    std::lock_guard Lock(State.Mutex);
    // Relies on the order of the ELogVerbosity values: a line is printed when its value is not
    // above ConsoleVerbosity. This does not depend on the devices.
    if (Verbosity <= State.ConsoleVerbosity)
    {
        std::fprintf(stderr, "%s: %s: %s\n", Category.Name, ToString(Verbosity), *Message);
    }
    // A line is queued only if it comes from another thread and some attached device has to wait
    // for it; otherwise the queue would fill with lines nobody needs.
    const bool bAnyQueuing = !bGameThread && std::any_of(State.Devices.begin(), State.Devices.end(), [](FOutputDevice* Device) {
        return !Device->CanBeUsedOnAnyThread();
    });
    if (bAnyQueuing)
    {
        if (State.Queued.size() >= FLogState::MaxQueuedLines)
        {
            State.Queued.pop_front();
        }
        State.Queued.push_back({Message, Verbosity, CategoryName});
    }
    // On the game thread all devices are served now, ahead of lines still queued from other
    // threads, so a waiting device can see a later line first.
    State.Deliver(Message, Verbosity, CategoryName,
                  [bGameThread](const FOutputDevice& Device) { return bGameThread || Device.CanBeUsedOnAnyThread(); });
}
} // namespace FLog
