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
    VeryVerbose
};

const char* ToString(ELogVerbosity Verbosity);

struct FLogCategory
{
    const char* Name;
    ELogVerbosity Verbosity;
    FLogCategory(const char* InName, ELogVerbosity InDefault = ELogVerbosity::Log) : Name(InName), Verbosity(InDefault) {}
    bool IsSuppressed(ELogVerbosity V) const { return static_cast<uint8>(V) > static_cast<uint8>(Verbosity); }
};

// Receives every log line that passes its category's verbosity.
class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    virtual void Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category) = 0;
};

namespace FLog
{
void AddOutputDevice(FOutputDevice* Device);
void RemoveOutputDevice(FOutputDevice* Device);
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
