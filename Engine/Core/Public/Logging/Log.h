#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Name.h"

#include <functional>

enum class ELogVerbosity : uint8
{
    NoLogging,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    // Not a level: a line that changes the colour of terminal output and carries no text to show.
    SetColor = 0x40
};

const char* ToString(ELogVerbosity Verbosity);

struct FLogCategory
{
    const char* Name;
    ELogVerbosity Verbosity;
    FLogCategory(const char* InName, ELogVerbosity InDefault = ELogVerbosity::Log) : Name(InName), Verbosity(InDefault) {}
    bool IsSuppressed(ELogVerbosity V) const { return static_cast<uint8>(V) > static_cast<uint8>(Verbosity); }
};

// The category of console commands and their answers.
inline constexpr const char* NAME_Cmd = "Cmd";

// Receives every log line that passes its category's verbosity.
class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    virtual void Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category) = 0;
    // False: lines written on other threads are queued and handed over on the game thread by
    // FLog::FlushThreadedLogs. True: every line is handed over at once, on the writer's thread.
    virtual bool CanBeUsedOnAnyThread() const { return true; }
};

// The thread that started the program; the engine loop runs on it.
bool IsInGameThread();

namespace FLog
{
// Safe on any thread, also from inside a device's Serialize; a device removed here gets no
// further line once the call returns.
void AddOutputDevice(FOutputDevice* Device);
void RemoveOutputDevice(FOutputDevice* Device);
// Hands the lines queued for game-thread-only devices over, in the order written. Game thread
// only; the engine loop calls it every frame and at exit.
void FlushThreadedLogs();
// Lines at or below this verbosity reach standard error; Warning by default.
void SetConsoleVerbosity(ELogVerbosity Verbosity);
void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...) __attribute__((format(printf, 3, 4)));
} // namespace FLog

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) extern FLogCategory CategoryName;
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory CategoryName(#CategoryName);
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
    static FLogCategory CategoryName(#CategoryName, ELogVerbosity::DefaultVerbosity);

#define UE_LOG(CategoryName, Verbosity, Format, ...) \
    FLog::Write(CategoryName, ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
// Category "Cmd": console commands and what they answer.
DECLARE_LOG_CATEGORY_EXTERN(LogCmd, Log, All)
