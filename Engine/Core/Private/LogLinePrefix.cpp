/*
 * Builds the text in front of a log message: an optional time with the frame number, then the
 * category and the verbosity. Format puts the parts together, with the print switches and the
 * clock kept in one shared FPrefixState. The sources of time can be replaced one by one through
 * SetClock, and those left empty fall back to DefaultClock.
 */
#include "Logging/LogLinePrefix.h"

#include <chrono>
#include <cstdlib>

uint64 GFrameCounter = 0;

namespace
{
// Taken during static initialisation from a steady clock, so changing the system time does not
// disturb the seconds since start.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

struct FPrefixState
{
    FLogLinePrefix::FClock Clock;
    FTimecode Timecode;
    ELogTimes Times = ELogTimes::None;
    bool bPrintCategories = true;
    bool bPrintVerbosity = true;

    static FPrefixState& Get()
    {
        static FPrefixState State;
        return State;
    }
};

// An empty std::function tests false, and calling it would throw, so the default stands in. This
// lets a caller replace the frame counter, say, and keep the real time.
template <typename T> T Read(const std::function<T()>& Replaced, const std::function<T()>& Default)
{
    return Replaced ? Replaced() : Default();
}

FString TimePart(ELogTimes Times, double Time)
{
    const FPrefixState& State = FPrefixState::Get();
    const FLogLinePrefix::FClock Default = FLogLinePrefix::DefaultClock();
    // The remainder keeps the number within the three columns printed below: frame 12345 shows as
    // 345 and frame 7 as two spaces and a 7.
    const uint64 Frame = Read(State.Clock.FrameCounter, Default.FrameCounter) % 1000;
    switch (Times)
    {
    case ELogTimes::None:
        return FString();
    case ELogTimes::SinceStart:
    {
        // A negative Time asks for the clock. The other modes ignore Time and read their own
        // source.
        const double Seconds = Time >= 0.0 ? Time : Read(State.Clock.SecondsSinceStart, Default.SecondsSinceStart);
        // The width of 7 counts the point and the decimals, so 12.5 seconds gives "0012.50".
        // Longer values widen the field and are not cut.
        return FString::Printf("[%07.2f][%3llu]", Seconds, static_cast<unsigned long long>(Frame));
    }
    case ELogTimes::UTC:
    case ELogTimes::Local:
    {
        const FDateTime Now = Times == ELogTimes::UTC ? Read(State.Clock.UtcNow, Default.UtcNow)
                                                      : Read(State.Clock.LocalNow, Default.LocalNow);
        return FString::Printf("[%s][%3llu]", *Now.ToString("%Y.%m.%d-%H.%M.%S:%s"), static_cast<unsigned long long>(Frame));
    }
    case ELogTimes::Timecode:
        return FString::Printf("[%s][%3llu]", *Read(State.Clock.Timecode, Default.Timecode).ToString(),
                               static_cast<unsigned long long>(Frame));
    }
    return FString();
}
} // namespace

FString FTimecode::ToString() const
{
    // One negative field is enough for a single minus in front, and the fields themselves print
    // without sign: -1 hours and -2 minutes start "-01:02". Drop-frame timecode is marked by a
    // semicolon before the frames, as in "01:02:03;04".
    const bool bNegative = Hours < 0 || Minutes < 0 || Seconds < 0 || Frames < 0;
    return FString::Printf(bDropFrameFormat ? "%s%02d:%02d:%02d;%02d" : "%s%02d:%02d:%02d:%02d", bNegative ? "-" : "",
                           std::abs(Hours), std::abs(Minutes), std::abs(Seconds), std::abs(Frames));
}

namespace FLogLinePrefix
{
FClock DefaultClock()
{
    FClock Clock;
    Clock.SecondsSinceStart = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProgramStart).count();
    };
    Clock.UtcNow = [] { return FDateTime::UtcNow(); };
    Clock.LocalNow = [] { return FDateTime::Now(); };
    // Reads the stored timecode when called, so a clock made earlier still sees later SetTimecode
    // calls.
    Clock.Timecode = [] { return FPrefixState::Get().Timecode; };
    Clock.FrameCounter = [] { return GFrameCounter; };
    return Clock;
}

// Replaces the clock as a whole: functions left empty in the new one go back to the defaults, not
// to the previous clock's. The old clock is returned so that the caller can restore it.
FClock SetClock(FClock Clock)
{
    FClock Previous = std::move(FPrefixState::Get().Clock);
    FPrefixState::Get().Clock = std::move(Clock);
    return Previous;
}

ELogTimes GetLogTimes()
{
    return FPrefixState::Get().Times;
}

void SetLogTimes(ELogTimes Times)
{
    FPrefixState::Get().Times = Times;
}

bool ShouldPrintCategories()
{
    return FPrefixState::Get().bPrintCategories;
}

void SetPrintCategories(bool bPrint)
{
    FPrefixState::Get().bPrintCategories = bPrint;
}

bool ShouldPrintVerbosity()
{
    return FPrefixState::Get().bPrintVerbosity;
}

void SetPrintVerbosity(bool bPrint)
{
    FPrefixState::Get().bPrintVerbosity = bPrint;
}

FTimecode GetTimecode()
{
    return FPrefixState::Get().Timecode;
}

void SetTimecode(const FTimecode& Timecode)
{
    FPrefixState::Get().Timecode = Timecode;
}

// A Warning in LogTemp with the text "x" and no time gives "LogTemp: Warning: x". At verbosity Log
// the label is left out, giving "LogTemp: x". A null Message yields the prefix alone.
FString Format(ELogVerbosity Verbosity, FName Category, const char* Message, ELogTimes Times, double Time)
{
    FString Result = TimePart(Times, Time);
    if (ShouldPrintCategories() && !Category.IsNone())
    {
        Result += Category.ToString() + ": ";
    }
    if (ShouldPrintVerbosity() && Verbosity != ELogVerbosity::Log)
    {
        Result += FString(ToString(Verbosity)) + ": ";
    }
    if (Message)
    {
        Result += Message;
    }
    return Result;
}

FString Format(ELogVerbosity Verbosity, FName Category)
{
    return Format(Verbosity, Category, nullptr, GetLogTimes());
}
} // namespace FLogLinePrefix
