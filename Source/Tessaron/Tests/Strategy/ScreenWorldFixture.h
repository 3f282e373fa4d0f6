#pragma once

#include "AssetManager.h"
#include "AudioDevice.h"
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "ContentStartup.h"
#include "DisplayDevice.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "PackageName.h"
#include "Misc/Paths.h"
#include "ScreenTestTypes.h"
#include "StateData.h"
#include "Strategy/DaySettings.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A campaign world started the way a level starts, over the screens' own test content: the
// test game mode spawns the campaign game state (a test subclass) and a states controller, and
// the start-up runs until the default state is on the stack. The content's "State" assets are
// in memory, as the loading stages leave them.
class FScreenWorldTest : public ::testing::Test
{
protected:
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AScreenTestGameState* States = nullptr;
    AScreenTestController* Controller = nullptr;
    FInterfaceTestDriver Driver;
    TArray<UObject*> Loaded;

    static FString ContentDir() { return FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/Strategy/ScreenContent"; }

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string Scratch = TessaronTest::MakeScratchDir("Screens_" + std::string(Info->test_suite_name()) + "_" + Info->name()).string();
        FPaths::SetProjectSavedDir(FString(Scratch));
        FPaths::SetProjectContentDir(ContentDir());
        ForgetCachedConfig();
        UDaySettings::ClearInstance();
        ScreenTestLog().clear();
        ATutorialTestStep::Refused.Empty();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(Scratch);
        Options.ContentDir = ContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        TArray<FSoftObjectPath> Paths;
        UAssetManager::Get().GetPrimaryAssetPathList(UStateData::StateType, Paths);
        for (const FSoftObjectPath& Path : Paths)
        {
            UObject* Asset = Path.TryLoad();
            ASSERT_TRUE(Asset) << *Path.ToString();
            Asset->AddToRoot();
            Loaded.Add(Asset);
        }

        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/ScreensTest%d", ++Count));
        World->AddToRoot();
        World->GameModeClassOverride = AScreenTestGameMode::StaticClass();
        ASSERT_TRUE(World->InitializeActorsForPlay(FString(), Error)) << *Error;
        World->BeginPlay();
        States = World->GetGameState<AScreenTestGameState>();
        Controller = World->GetFirstPlayerController<AScreenTestController>();
        ASSERT_TRUE(States);
        ASSERT_TRUE(Controller);
        for (int32 Frames = 0; Frames < 5 && !Controller->IsFullyInitialized(); ++Frames)
        {
            Frame();
        }
        ASSERT_EQ(States->GetActiveStatesCount(), 1);
        ScreenTestLog().clear();
    }
    void TearDown() override
    {
        GameInstance->SetDisableTutorials(false);
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        for (UObject* Asset : Loaded)
        {
            Asset->RemoveFromRoot();
        }
        FInterfaceFrame::Shutdown();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
        ForgetCachedConfig();
        UDaySettings::ClearInstance();
        AScreenTestScreen::TestMapManager = nullptr;
        AScreenTestScreen::TestFiefdom = nullptr;
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
    }
    static void ForgetCachedConfig()
    {
        UGameUserSettings::ReleaseGameUserSettings();
        GConfig->Clear();
        FDisplayDevice::Get().Reset();
        FAudioDevice::Get().Reset();
    }

    void Frame()
    {
        Driver.AdvanceFrames(1);
        World->Tick(LEVELTICK_All, 1.f / 30.f);
    }
    // The stack as class names, "Dead" for dead entries.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> Names;
        for (AStateBase* State : States->GetActiveStates())
        {
            Names.emplace_back(State ? *ScreenTestName(State) : "Dead");
        }
        return Names;
    }
    std::vector<std::string> TakeLog() { return std::exchange(ScreenTestLog(), {}); }
    template <typename T> T* Find() const { return Cast<T>(States->GetState(T::StaticClass())); }
};
