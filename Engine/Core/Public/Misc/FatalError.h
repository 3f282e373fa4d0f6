#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

#include <exception>
#include <functional>

// The fatal-error report: prints the message (and the crash context) and ends the program.
// Tests install a handler through FScopedFatalErrorCatcher to receive the message instead.
namespace FFatalError
{
using FHandler = std::function<void(const FString& Message)>;

[[noreturn]] void Report(const char* File, int32 Line, const char* Format, ...) __attribute__((format(printf, 3, 4)));
// Replaces the handler; a handler that returns still ends the program.
FHandler SetHandler(FHandler Handler);
// The current call stack, one frame a line.
FString GetCallstack();
// Text appended to every report (the crash context fills it).
void SetContextProvider(std::function<FString()> Provider);

// The system-error notification: raised once by a report before anything else happens, so log
// sinks can let go. Handlers are kept by owner; one owner may add several.
void AddSystemErrorHandler(const void* Owner, std::function<void()> Handler);
// Removes every handler of the owner.
void RemoveSystemErrorHandlers(const void* Owner);
} // namespace FFatalError

#define LowLevelFatalError(Format, ...) FFatalError::Report(__FILE__, __LINE__, Format __VA_OPT__(, ) __VA_ARGS__)

#define check(Expression)                                                     \
    do                                                                        \
    {                                                                         \
        if (!(Expression)) [[unlikely]]                                       \
        {                                                                     \
            FFatalError::Report(__FILE__, __LINE__, "Check failed: %s", #Expression); \
        }                                                                     \
    } while (0)
#define checkf(Expression, Format, ...)                                       \
    do                                                                        \
    {                                                                         \
        if (!(Expression)) [[unlikely]]                                       \
        {                                                                     \
            FFatalError::Report(__FILE__, __LINE__, Format __VA_OPT__(, ) __VA_ARGS__); \
        }                                                                     \
    } while (0)

// Thrown by the test handler only; production code never throws.
struct FFatalErrorException : std::exception
{
    FString Message;
    explicit FFatalErrorException(FString InMessage) : Message(std::move(InMessage)) {}
    const char* what() const noexcept override { return *Message; }
};

// While alive, fatal errors throw FFatalErrorException instead of ending the program.
class FScopedFatalErrorCatcher
{
    FFatalError::FHandler Previous;

public:
    FScopedFatalErrorCatcher();
    ~FScopedFatalErrorCatcher();
    FScopedFatalErrorCatcher(const FScopedFatalErrorCatcher&) = delete;
    FScopedFatalErrorCatcher& operator=(const FScopedFatalErrorCatcher&) = delete;
};
