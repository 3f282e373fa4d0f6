#pragma once

#include "CampaignMainJob.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Events/Tessaron_EventManager.h"
#include "GameInstance.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <filesystem>

// The bundled campaign started in this process on the engine loop, its loading stages run to
// the first in-game hour, then Days more days played: true once it stands there; otherwise false
// with the reason. Started tells whether the loop came up, so the fixture knows to shut it down.
// With PlayerAtScreen the player's events wait for the player, as in a window run.
inline bool StartBundledCampaign(FEngineLoop& Loop, const FString& ContentDir, const std::filesystem::path& SavedDir, int32 Seed,
                                 bool& OutStarted, FString& OutError, int32 Days = 0, bool PlayerAtScreen = false)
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
    if (PlayerAtScreen)
    {
        ATessaron_EventManager::SetAnswerPlayerEvents(false);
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

// A test of the bundled campaign started in this process: Name names its scratch folder and its
// test project; the campaign stands at its first in-game hour plus Days days played from Seed.
class FBundledCampaignTest : public ::testing::Test
{
protected:
    FBundledCampaignTest(const char* Name, int32 InSeed, int32 InDays = 0, bool InPlayerAtScreen = false)
        : Scratch(TessaronTest::MakeScratchDir(Name)), Project(FString(BundledContent()), Name), Seed(InSeed), Days(InDays),
          PlayerAtScreen(InPlayerAtScreen)
    {
    }

    void SetUp() override
    {
        FString Error;
        ASSERT_TRUE(StartBundledCampaign(Loop, FString(BundledContent()), Scratch / "Saved", Seed, Started, Error, Days, PlayerAtScreen)) << *Error;
        Instance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
        ASSERT_TRUE(Instance);
    }

    void TearDown() override
    {
        if (Started)
        {
            Loop.Exit();
        }
        FContentStartup::Shutdown();
        CollectGarbage();
    }

    std::filesystem::path Scratch;
    FTessaronTestProject Project;
    FEngineLoop Loop;
    bool Started = false;
    UTessaron_GameInstance* Instance = nullptr;

private:
    int32 Seed = 0;
    int32 Days = 0;
    bool PlayerAtScreen = false;
};
