/*
 * Gives each test a freshly started campaign world and takes it apart again afterwards. SetUp
 * points the process at the test content, loads and roots the state assets, starts Play with the
 * test game mode, and runs frames until the controller is initialized. Tests then drive the world
 * with Frame and read the results through Stack, Find and TakeLog. Since content mounts, settings,
 * the log and several statics belong to the whole process, both SetUp and TearDown reset shared
 * state.
 */
#pragma once

#include "AssetManager.h"
#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Misc/Paths.h"
#include "ScreenTestTypes.h"
#include "StateData.h"
#include "Strategy/DaySettings.h"
#include "TessaronTestWorld.h"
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
    TessaronTest::FPlayWorld Play;
    // Refers to a member of Play, so Play has to be declared before it.
    FInterfaceTestDriver& Driver = Play.Driver;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AScreenTestGameState* States = nullptr;
    AScreenTestController* Controller = nullptr;
    TArray<UObject*> Loaded;

    static FString ContentDir() { return FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/Strategy/ScreenContent"; }

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together give each test its own scratch name, used below as the
        // project directory.
        const std::string Scratch = TessaronTest::FPlayWorld::Prepare("Screens_" + std::string(Info->test_suite_name()) + "_" + Info->name());
        FPaths::SetProjectContentDir(ContentDir());
        UDaySettings::ClearInstance();
        ScreenTestLog().clear();
        ATutorialTestStep::Refused.Empty();
        // A start-up or "/Game/" mount left by an earlier test has to go before Initialize is
        // given this content directory.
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
            // Rooting keeps the asset from garbage collection while only this plain array holds
            // it; TearDown removes the root again.
            Asset->AddToRoot();
            Loaded.Add(Asset);
        }

        GameInstance = NewObject<UTessaron_GameInstance>();
        ASSERT_TRUE(Play.Start(GameInstance, "ScreensTest", AScreenTestGameMode::StaticClass(), Error)) << *Error;
        World = Play.World;
        States = World->GetGameState<AScreenTestGameState>();
        Controller = World->GetFirstPlayerController<AScreenTestController>();
        ASSERT_TRUE(States);
        ASSERT_TRUE(Controller);
        Play.RunUntilInitialized(Controller);
        ASSERT_EQ(States->GetActiveStatesCount(), 1);
        // Drops what the start itself recorded, so a test's log begins with its own actions.
        ScreenTestLog().clear();
    }
    void TearDown() override
    {
        GameInstance->SetDisableTutorials(false);
        // World is still null when Play.Start failed, because the ASSERT leaves SetUp early and
        // gtest runs TearDown all the same.
        if (World)
        {
            World->CleanupWorld(EEndPlayReason::Quit);
            World->RemoveFromRoot();
            // Leaves Play.Stop no pointer to the world just cleaned up.
            Play.World = nullptr;
        }
        for (UObject* Asset : Loaded)
        {
            Asset->RemoveFromRoot();
        }
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        Play.Stop();
        UDaySettings::ClearInstance();
        // These statics outlive the test and would otherwise point at its destroyed actors.
        AScreenTestScreen::TestMapManager = nullptr;
        AScreenTestScreen::TestFiefdom = nullptr;
    }

    void Frame() { Play.Frame(); }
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
    // Hands over the entries and leaves the log empty, so a second call returns only what was
    // recorded since the first.
    std::vector<std::string> TakeLog() { return std::exchange(ScreenTestLog(), {}); }
    template <typename T> T* Find() const { return Cast<T>(States->GetState(T::StaticClass())); }
};
