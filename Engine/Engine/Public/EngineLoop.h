#pragma once

#include "CoreMinimal.h"
#include "LaunchOptions.h"

#include <functional>

// The main loop. A frame, in this order:
//   1. a requested level change (tear down the world, build the new one);
//   2. asynchronous completions posted to FGameThreadTasks;
//   3. the world tick: actors, components, then timers, under the global time dilation, then
//      the camera update of each local player controller;
//   4. the audio device and the loading-screen player, on the undilated frame time;
//   5. the interface frame hook (widgets, layout, painting), when one is registered; without
//      one, a requested screenshot gets a blank frame of the viewport's size;
//   6. a garbage collection when one was asked for.
class FEngineLoop
{
public:
    using FFrameHook = std::function<void(float DeltaSeconds)>;

    // The interface toolkit registers its frame here; an empty function removes it. The frame
    // hands what it painted to FScreenshotRequest::OnFramePainted.
    static void SetInterfaceFrameHook(FFrameHook Hook);

    // Start-up steps other engine code adds (content scan, asset manager, settings), run in
    // the order added, after the engine exists and before the game instance is created. A
    // step that returns false stops the start-up with its message.
    using FStartupStep = std::function<bool(FString& OutError)>;
    static void AddStartupStep(const char* Name, FStartupStep Step);

    // The game asks to end (a menu's quit): the windowed run leaves its loop after the frame,
    // as when the window is closed. Init clears the request.
    static void RequestQuit();
    static bool IsQuitRequested();

    struct FSummary
    {
        int32 Frames = 0;
        double GameSeconds = 0.0;
        double RealSeconds = 0.0;
        FString MapName;
        int32 Actors = 0;
        // The running game mode's own part (AGameModeBase::GetRunSummary); empty when it has none.
        FString GameSummary;
    };

    // Sets the folders, reads the Engine ini, seeds the generators, creates the engine and the
    // game instance and opens the map. False with OutError when anything is refused.
    bool Init(const FLaunchOptions& Options, FString& OutError);
    // One frame of DeltaSeconds. False with OutError when a level change was refused.
    bool Tick(float DeltaSeconds, FString& OutError);
    // Ticks with the fixed headless frame time until the bound; false with OutError on a refusal.
    bool Run(FString& OutError);
    // One more frame, painted and written to File as a PNG image; false with OutError when the
    // frame could not be encoded or written.
    bool WriteScreenshot(const FString& File, FString& OutError);
    // The figures of a run of in-game days.
    struct FDaysRunReport
    {
        // "key: value" lines of the game, read when the days are done.
        TArray<FString> SummaryLines;
        int32 Days = 0;
        // Wall time from the start of Init until the campaign runs, and of the days.
        double StartupSeconds = 0.0;
        double RunSeconds = 0.0;
        // With --bench, one save and one load of the campaign at the end; negative otherwise.
        double SaveSeconds = -1.0;
        double LoadSeconds = -1.0;
    };
    enum class EDaysRunOutcome
    {
        Done,
        Refused,
        Stalled
    };
    using FYearHook = std::function<void(const FString& Date, int32 DaysPlayed, double DaysPerSecond)>;

    // The run of --days: ticks the game instance's fixed frame time until it says the days are
    // done, calls OnYear once per in-game year, then writes --save and, with --bench, times a
    // save and a load. OutError carries the message of a refused or stalled run.
    EDaysRunOutcome RunDays(FDaysRunReport& OutReport, const FYearHook& OnYear, FString& OutError);

    // Tears the world down, shuts the game instance down and releases the engine.
    void Exit();

    // The world's figures are read from the world as it stands after the last frame.
    const FSummary& GetSummary() const;
    bool IsInitialized() const { return bInitialized; }

    ~FEngineLoop();

private:
    // Ticks until the game instance leaves Starting; Running and Done both count as started.
    EDaysRunOutcome TickUntilStarted(FString& OutError);

    // The world's figures of the summary, read only when asked for (a frame would otherwise pay
    // for a copy of the actor list and the game mode's text).
    void RefreshWorldFigures() const;

    FLaunchOptions Options;
    mutable FSummary Summary;
    mutable bool bWorldFiguresStale = false;
    bool bInitialized = false;
    double InitStartSeconds = 0.0;
};
