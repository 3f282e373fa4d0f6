#include "Logging/Log.h"

#include "FormatVarArgs.h"
#include "Misc/FatalError.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogCore)

namespace
{
struct FLogState
{
    std::recursive_mutex Mutex;
    std::vector<FOutputDevice*> Devices;
    ELogVerbosity ConsoleVerbosity = ELogVerbosity::Warning;

    static FLogState& Get()
    {
        static FLogState State;
        return State;
    }
};
} // namespace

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
    }
    return "Log";
}

namespace FLog
{
void AddOutputDevice(FOutputDevice* Device)
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    State.Devices.push_back(Device);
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

void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...)
{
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
    std::vector<FOutputDevice*> Devices;
    {
        std::lock_guard Lock(State.Mutex);
        Devices = State.Devices;
        if (static_cast<uint8>(Verbosity) <= static_cast<uint8>(State.ConsoleVerbosity))
        {
            std::fprintf(stderr, "%s: %s: %s\n", Category.Name, ToString(Verbosity), *Message);
        }
    }
    const FName CategoryName(Category.Name);
    for (FOutputDevice* Device : Devices)
    {
        Device->Serialize(Message, Verbosity, CategoryName);
    }
}
} // namespace FLog
