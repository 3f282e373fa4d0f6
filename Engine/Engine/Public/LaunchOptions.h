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

    static constexpr int32 DefaultHeadlessFrames = 300;
    // Fixed frame time of the headless driver, in seconds.
    static constexpr double HeadlessFrameTime = 1.0 / 60.0;

    // Reads "--name value" options. Unknown options, missing values and malformed numbers
    // are refused with a message in OutError.
    bool Parse(const TArray<FString>& Args, FString& OutError);
    bool Parse(int ArgCount, const char* const* Args, FString& OutError);

    static const char* GetHelpText();
};
