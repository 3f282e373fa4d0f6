#pragma once

#include "AudioDevice.h"
#include "BasicSettings_GameInstance.h"
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "DisplayDevice.h"
#include "GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "StatesTestTypes.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A world started the way a level starts: the test game mode spawns the states game state,
// the states controller and a pawn, and the controller's start-up runs until the screen host
// widget has been laid out, so the default state is on the stack with its widget.
class FStatesWorldTest : public ::testing::Test
{
protected:
    UBasicSettings_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStatesTestGameState* States = nullptr;
    AStatesTestController* Controller = nullptr;
    FInterfaceTestDriver Driver;

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string Scratch = TessaronTest::MakeScratchDir("VerdanholmStates_" + std::string(Info->test_suite_name()) + "_" + Info->name()).string();
        FPaths::SetProjectSavedDir(FString(Scratch));
        FPaths::SetProjectContentDir(FString(TessaronTest::SourceDir() + "/Plugins/VerdanholmStates/Source/VerdanholmStates/Tests/Content"));
        ForgetCachedConfig();
        StatesTestLog().Empty();
        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UBasicSettings_GameInstance>();
        GameInstance->AddToRoot();
        FString Error;
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/StatesTest%d", ++Count));
        World->AddToRoot();
        World->GameModeClassOverride = AStatesTestGameMode::StaticClass();
        ASSERT_TRUE(World->InitializeActorsForPlay(FString(), Error)) << *Error;
        World->BeginPlay();
        States = World->GetGameState<AStatesTestGameState>();
        Controller = World->GetFirstPlayerController<AStatesTestController>();
        ASSERT_TRUE(States);
        ASSERT_TRUE(Controller);
        for (int32 Frames = 0; Frames < 5 && !Controller->IsFullyInitialized(); ++Frames)
        {
            Frame();
        }
        Frame(); // the default state builds its widget
    }
    void TearDown() override
    {
        AStatesTestController::RefusePawn = false;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FInterfaceFrame::Shutdown();
        CollectGarbage();
        ForgetCachedConfig();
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

    // One interface frame (layout), then one world frame (states, controller, timers).
    void Frame()
    {
        Driver.AdvanceFrames(1);
        World->Tick(LEVELTICK_All, 1.f / 30.f);
    }
    // The log since the last call, emptied.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> Lines;
        for (const FString& Line : StatesTestLog())
        {
            Lines.emplace_back(*Line);
        }
        StatesTestLog().Empty();
        return Lines;
    }
    // The log lines of the game state's stack hooks only.
    std::vector<std::string> TakeStackLog()
    {
        std::vector<std::string> Lines;
        for (const std::string& Line : TakeLog())
        {
            if (Line.starts_with("GameState."))
            {
                Lines.push_back(Line.substr(10));
            }
        }
        return Lines;
    }
    // The stack as class names, "Dead" for dead entries.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> Names;
        for (AStateBase* State : States->GetActiveStates())
        {
            Names.emplace_back(State ? *StatesTestName(State) : "Dead");
        }
        return Names;
    }
    template <typename T> T* Find() const { return Cast<T>(States->GetState(T::StaticClass())); }
    UStatesTestHostWidget* Host() const { return Cast<UStatesTestHostWidget>(Controller->HostWidget); }
};
