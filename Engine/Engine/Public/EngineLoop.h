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

    struct FSummary
    {
        int32 Frames = 0;
        double GameSeconds = 0.0;
        double RealSeconds = 0.0;
        FString MapName;
        int32 Actors = 0;
    };

    // Sets the folders, reads the Engine ini, seeds the generators, creates the engine and the
    // game instance and opens the map. False with OutError when anything is refused.
    bool Init(const FLaunchOptions& Options, FString& OutError);
    // One frame of DeltaSeconds. False with OutError when a level change was refused.
    bool Tick(float DeltaSeconds, FString& OutError);
    // Ticks with the fixed headless frame time until the bound; false with OutError on a refusal.
    bool Run(FString& OutError);
    // Tears the world down, shuts the game instance down and releases the engine.
    void Exit();

    const FSummary& GetSummary() const { return Summary; }
    bool IsInitialized() const { return bInitialized; }

    ~FEngineLoop();

private:
    FLaunchOptions Options;
    FSummary Summary;
    bool bInitialized = false;
};
