#pragma once

#include "CoreMinimal.h"

// The start-up options of the engine loop, read from the command line.
struct FLaunchOptions
{
    // Content folder; empty means "Content" beside the working directory.
    FString ContentDir;
    // Saved-data folder; empty means "Saved" in the working directory.
    FString SavedDir;
    bool bHasSeed = false;
    int32 Seed = 0;
    bool bHeadless = false;
    // Bounds of a run; zero means unbounded. A run without a window and without a bound
    // stops after DefaultHeadlessFrames.
    int32 MaxFrames = 0;
    double MaxSeconds = 0.0;
    // Map to open instead of the configured default ("Campaign" or "/Game/Maps/Campaign").
    FString Map;
    bool bShowVersion = false;
    bool bShowHelp = false;

    // The headless main job: play this many in-game days (-1: not asked; 0 only loads and
    // saves), continuing the save slot LoadSlot when given, writing SaveSlot at the end, and
    // with bBench the performance figures of the run.
    int32 Days = -1;
    FString LoadSlot;
    FString SaveSlot;
    bool bBench = false;
    // A PNG of the screen painted at the end of the run, written to this file; empty: none.
    FString ScreenshotFile;

    bool IsDaysRun() const { return Days >= 0; }

    static constexpr int32 DefaultHeadlessFrames = 300;
    // Fixed frame time of the headless driver, in seconds.
    static constexpr double HeadlessFrameTime = 1.0 / 60.0;

    // Reads "--name value" options. Unknown options, missing values and malformed numbers
    // are refused with a message in OutError.
    bool Parse(const TArray<FString>& Args, FString& OutError);
    bool Parse(int ArgCount, const char* const* Args, FString& OutError);
    // Options that make no sense together; false with the message.
    bool CheckCombination(FString& OutError) const;

    static const char* GetHelpText();
};
