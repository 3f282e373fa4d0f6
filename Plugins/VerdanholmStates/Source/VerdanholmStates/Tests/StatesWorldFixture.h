#pragma once

#include "BasicSettings_GameInstance.h"
#include "StatesTestTypes.h"
#include "TessaronTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A world started the way a level starts: the test game mode spawns the states game state,
// the states controller and a pawn, and the controller's start-up runs until the screen host
// widget has been laid out, so the default state is on the stack with its widget.
class FStatesWorldTest : public ::testing::Test
{
protected:
    TessaronTest::FPlayWorld Play;
    FInterfaceTestDriver& Driver = Play.Driver;
    UBasicSettings_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStatesTestGameState* States = nullptr;
    AStatesTestController* Controller = nullptr;

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        TessaronTest::FPlayWorld::Prepare("VerdanholmStates_" + std::string(Info->test_suite_name()) + "_" + Info->name());
        FPaths::SetProjectContentDir(FString(TessaronTest::SourceDir() + "/Plugins/VerdanholmStates/Source/VerdanholmStates/Tests/Content"));
        StatesTestLog().Empty();
        GameInstance = NewObject<UBasicSettings_GameInstance>();
        FString Error;
        ASSERT_TRUE(Play.Start(GameInstance, "StatesTest", AStatesTestGameMode::StaticClass(), Error)) << *Error;
        World = Play.World;
        States = World->GetGameState<AStatesTestGameState>();
        Controller = World->GetFirstPlayerController<AStatesTestController>();
        ASSERT_TRUE(States);
        ASSERT_TRUE(Controller);
        Play.RunUntilInitialized(Controller);
        Frame(); // the default state builds its widget
    }
    void TearDown() override
    {
        AStatesTestController::RefusePawn = false;
        Play.Stop();
    }

    void Frame() { Play.Frame(); }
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
