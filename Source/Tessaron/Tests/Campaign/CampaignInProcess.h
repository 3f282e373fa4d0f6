#pragma once

#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance.h"

#include <filesystem>

// The bundled campaign started in this process on the engine loop, its loading stages run to
// the first in-game hour, then Days more days played: true once it stands there; otherwise false
// with the reason. Started tells whether the loop came up, so the fixture knows to shut it down.
inline bool StartBundledCampaign(FEngineLoop& Loop, const FString& ContentDir, const std::filesystem::path& SavedDir, int32 Seed,
                                 bool& OutStarted, FString& OutError, int32 Days = 0)
{
    FLaunchOptions Options;
    Options.ContentDir = ContentDir;
    Options.SavedDir = FString(SavedDir.string());
    Options.bHeadless = true;
    Options.bHasSeed = true;
    Options.Seed = Seed;
    Options.Days = Days;
    if (!Loop.Init(Options, OutError))
    {
        return false;
    }
    OutStarted = true;
    UGameInstance* GameInstance = GEngine->GameInstance;
    if (!GameInstance->BeginDaysRun(Options, OutError))
    {
        return false;
    }
    const float FrameTime = GameInstance->GetDaysRunFrameSeconds();
    for (int32 Frame = 0; Frame < 1000 + Days * 1000; ++Frame)
    {
        const EDaysRunState State = GameInstance->TickDaysRun(OutError);
        if (State == EDaysRunState::Done)
        {
            return true;
        }
        const bool bGoingOn = State == EDaysRunState::Starting || (Days > 0 && State == EDaysRunState::Running);
        if (!bGoingOn || !Loop.Tick(FrameTime, OutError))
        {
            return false;
        }
    }
    OutError = "the campaign did not start";
    return false;
}
