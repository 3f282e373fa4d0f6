#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Logging/Log.h"
#include "Misc/DateTime.h"
#include "Name.h"

#include <functional>

// Frame counter of the engine loop, counted up once a frame.
extern uint64 GFrameCounter;

// What the time part of a log-line prefix shows.
enum class ELogTimes : uint8
{
    None,
    // Universal time: "[2026.12.19-12.28.26:123][ 42]".
    UTC,
    // Seconds since the program started: "[0012.50][ 42]".
    SinceStart,
    // Local time of the machine, in the form of UTC.
    Local,
    // The engine's current timecode: "[01:02:03:04][ 42]".
    Timecode
};

struct FTimecode
{
    int32 Hours = 0;
    int32 Minutes = 0;
    int32 Seconds = 0;
    int32 Frames = 0;
    bool bDropFrameFormat = false;

    // "hh:mm:ss:ff", "hh:mm:ss;ff" for drop-frame; negative fields give a leading "-".
    FString ToString() const;
};

// The standard prefix of a log line: time part, "Category: ", "Level: ". Game thread only.
namespace FLogLinePrefix
{
// Where the time part reads the time; tests replace it to get fixed prefixes.
struct FClock
{
    std::function<double()> SecondsSinceStart;
    std::function<FDateTime()> UtcNow;
    std::function<FDateTime()> LocalNow;
    std::function<FTimecode()> Timecode;
    std::function<uint64()> FrameCounter;
};
// The program's clocks and GFrameCounter.
FClock DefaultClock();
// Returns the clock it replaces; fields left empty read the default clock.
FClock SetClock(FClock Clock);

ELogTimes GetLogTimes();
void SetLogTimes(ELogTimes Times);
bool ShouldPrintCategories();
void SetPrintCategories(bool bPrint);
bool ShouldPrintVerbosity();
void SetPrintVerbosity(bool bPrint);

// The engine's current timecode, shown by ELogTimes::Timecode; zero until someone sets it.
FTimecode GetTimecode();
void SetTimecode(const FTimecode& Timecode);

// The prefix for a line of this level and category, followed by Message when one is given.
// The category is left out when it is none and the level when it is Log. A Time of zero or
// more replaces the clock in the SinceStart mode.
FString Format(ELogVerbosity Verbosity, FName Category, const char* Message, ELogTimes Times, double Time = -1.0);
// In the current mode, with no message and the current time.
FString Format(ELogVerbosity Verbosity, FName Category);
} // namespace FLogLinePrefix
