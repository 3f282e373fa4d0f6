#include "Blueprint/InterfaceFrame.h"
#include "CoreMinimal.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "WindowedLaunch.h"

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Exit codes of the main job; later versions keep them.
constexpr int ExitDone = 0;
constexpr int ExitRefused = 1;
constexpr int ExitBadOption = 2;
constexpr int ExitStalled = 3;

// A run of days without --seed still plays the same campaign every time.
constexpr int32 DefaultDaysRunSeed = 1;

double PeakResidentMegabytes()
{
    rusage Usage{};
    // Linux reports kilobytes.
    return getrusage(RUSAGE_SELF, &Usage) == 0 ? static_cast<double>(Usage.ru_maxrss) / 1024.0 : 0.0;
}

// One line per in-game year; on a terminal the line is rewritten in place.
class FYearProgress
{
public:
    FYearProgress() : bTerminal(::isatty(STDERR_FILENO) == 1) {}

    void Report(const FString& Date, int32 Days, double DaysPerSecond)
    {
        std::fprintf(stderr, "%s%s, %d days, %.0f days/s%s", bTerminal ? "\r" : "", *Date, Days, DaysPerSecond,
                     bTerminal ? "\x1b[K" : "\n");
        std::fflush(stderr);
        bOpenLine = bTerminal;
    }
    void Finish()
    {
        if (bOpenLine)
        {
            std::fputc('\n', stderr);
            bOpenLine = false;
        }
    }

private:
    bool bTerminal = false;
    bool bOpenLine = false;
};

int RunDays(FEngineLoop& Loop, const FLaunchOptions& Options)
{
    FYearProgress Progress;
    FEngineLoop::FDaysRunReport Report;
    FString Error;
    const FEngineLoop::EDaysRunOutcome Outcome = Loop.RunDays(
        Report, [&Progress](const FString& Date, int32 Days, double DaysPerSecond) { Progress.Report(Date, Days, DaysPerSecond); },
        Error);
    Progress.Finish();
    if (Outcome != FEngineLoop::EDaysRunOutcome::Done)
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        Loop.Exit();
        return Outcome == FEngineLoop::EDaysRunOutcome::Stalled ? ExitStalled : ExitRefused;
    }
    if (!Options.ScreenshotFile.IsEmpty() && !Loop.WriteScreenshot(Options.ScreenshotFile, Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        Loop.Exit();
        return ExitRefused;
    }
    Loop.Exit();
    for (const FString& Line : Report.SummaryLines)
    {
        std::printf("%s\n", *Line);
    }
    if (Options.bBench)
    {
        std::printf("startup seconds: %.3f\n", Report.StartupSeconds);
        std::printf("days per second: %.0f\n", Report.RunSeconds > 0.0 ? Report.Days / Report.RunSeconds : 0.0);
        std::printf("save milliseconds: %.1f\n", Report.SaveSeconds * 1000.0);
        std::printf("load milliseconds: %.1f\n", Report.LoadSeconds * 1000.0);
        std::printf("peak memory megabytes: %.1f\n", PeakResidentMegabytes());
    }
    return ExitDone;
}
} // namespace

// The main job: start the engine on the content, open the map and run the engine loop, for a
// number of frames or, with --days, for a number of in-game days of the campaign.
int main(int ArgCount, char** Args)
{
    FCommandLine::SetFromArguments(ArgCount, Args);
    FLaunchOptions Options;
    FString Error;
    if (!Options.Parse(ArgCount, Args, Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        return ExitBadOption;
    }
    if (Options.bShowHelp)
    {
        std::fputs(FLaunchOptions::GetHelpText(), stdout);
        return ExitDone;
    }
    if (Options.bShowVersion)
    {
        std::printf("Tessaron %s\n", TESSARON_VERSION);
        return ExitDone;
    }
    if (Options.IsDaysRun() && !Options.bHasSeed)
    {
        Options.bHasSeed = true;
        Options.Seed = DefaultDaysRunSeed;
    }

    // The interface runs as the engine loop's interface frame.
    FInterfaceFrame::RegisterWithEngineLoop();
    // A run of in-game days is the headless main job whatever the options say.
    if (!Options.bHeadless && !Options.IsDaysRun())
    {
        return RunWindowed(Options);
    }
    Options.bHeadless = true;
    FEngineLoop Loop;
    if (!Loop.Init(Options, Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        Loop.Exit();
        return ExitRefused;
    }
    if (Options.IsDaysRun())
    {
        return RunDays(Loop, Options);
    }
    if (!Loop.Run(Error) || (!Options.ScreenshotFile.IsEmpty() && !Loop.WriteScreenshot(Options.ScreenshotFile, Error)))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        Loop.Exit();
        return ExitRefused;
    }
    const FEngineLoop::FSummary Summary = Loop.GetSummary();
    Loop.Exit();
    std::printf("Tessaron %s: map %s, %d frames, %.2f s of game time in %.2f s, %d actors%s%s\n", TESSARON_VERSION,
                *Summary.MapName, Summary.Frames, Summary.GameSeconds, Summary.RealSeconds, Summary.Actors,
                Summary.GameSummary.IsEmpty() ? "" : ", ", *Summary.GameSummary);
    return ExitDone;
}
