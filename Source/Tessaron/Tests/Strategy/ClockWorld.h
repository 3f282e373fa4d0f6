#pragma once

#include "ClockTestTypes.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A campaign game state alone in a world of the game's game instance, on the fixture calendar
// (31, 28 and 31 days), running at normal speed in its default state. Frames are driven
// straight through the game state's tick.
class FClockWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AClockTestGameState* State = nullptr;
    UClockTestListener* Listener = nullptr;

    void SetUp() override
    {
        ClockTestLog().Empty();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/ClockTest%d", ++Count));
        World->AddToRoot();
        State = World->SpawnActor<AClockTestGameState>();
        ASSERT_TRUE(State);
        State->InDefaultState = true;
        State->TimeMode = ECastrelTimeMode::Normal;
        Listener = NewObject<UClockTestListener>(State);
        Listener->BindTo(State);
    }
    void TearDown() override
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    void Frame(float DeltaSeconds) { State->Tick(DeltaSeconds); }
    // Puts the clock at an hour of a 0-based day and month.
    void SetDate(int32 Year, int32 Month, int32 Day, int32 Hour)
    {
        State->Years = Year;
        State->Months = Month;
        State->Days = Day;
        State->Hours = Hour;
    }
    // The log since the last call, emptied.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> Lines;
        for (const FString& Line : ClockTestLog())
        {
            Lines.emplace_back(*Line);
        }
        ClockTestLog().Empty();
        return Lines;
    }
    float WorldDilation() const { return World->GetTimeDilation(); }
};
