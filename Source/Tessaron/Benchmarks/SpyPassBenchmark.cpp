/*
 * Times two passes over the spies of a campaign: the daily update and the monthly check. Both
 * benchmarks build their own FSpySetup before the clock starts and then call one method on each
 * family in turn, so one measured pass covers the spies of all families. The setup makes families
 * and seats first and spies second, because a spy is placed in another family's seat. Nothing is
 * reset between passes, so whatever a pass changes is carried into the next.
 */
#include "CampaignBenchmarkWorld.h"
#include "Characters/SpyBase.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Misc/ConfigCacheIni.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 FamilyCount = 100;
constexpr int32 SpiesPerFamily = 10;

// 100 families, each with a seat and ten spies placed in the next family's seat: idle ones, and
// ones lying low with an investigation roll far ahead.
struct FSpySetup
{
    // Must stay the first member: members are initialised in the order they are declared, and
    // GameInstance and World below read their values from it.
    FCampaignBenchmarkWorld Campaign{"/Game/Maps/SpyPass"};
    UTessaron_GameInstance* GameInstance = Campaign.GameInstance;
    UWorld* World = Campaign.World;
    ATessaron_GameState* State = nullptr;
    TArray<UFamilyBase*> Families;

    FSpySetup()
    {
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Manager = World->SpawnActor<ATessaron_EventManager>();
        Controller->EventManager = Manager;
        State->EventManager = Manager;
        TArray<AFiefdom*> Seats;
        for (int32 Index = 0; Index < FamilyCount; ++Index)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_Spy%d_Family", Index)));
            auto* Family = NewObject<UFamilyBase>(GameInstance, FName(*FString::Printf("SpyFamily%d", Index)));
            Family->FamilyData = Data;
            Family->GameInstance = GameInstance;
            Family->GameState = State;
            Family->Controller = Controller;
            Family->EventManager = Manager;
            Family->MaxIntrigueLevel = 20;
            auto* Seat = World->SpawnActor<AFiefdom>();
            Seat->OwnerFamilyBase = Family;
            Family->Fiefdom = Seat;
            GameInstance->Families.Add(Family);
            Families.Add(Family);
            Seats.Add(Seat);
        }
        // A separate loop, since the seat of the next family has to exist already. The index
        // wraps, so family 99 sends its spies to seat 0.
        for (int32 Index = 0; Index < FamilyCount; ++Index)
        {
            for (int32 Spy = 0; Spy < SpiesPerFamily; ++Spy)
            {
                USpyBase* Agent = Families[Index]->CreateSpy(USpyBase::StaticClass());
                Agent->AssignToFiefdom(Seats[(Index + 1) % FamilyCount]);
                // Odd numbers lie low, so five of a family's ten spies do; the other five keep the
                // state that creation and assignment gave them.
                if (Spy % 2 == 1)
                {
                    Agent->Activity = ESpyActivity::LayLow;
                    // 1 << 30 is 1,073,741,824, which still fits an int32 and is far more days
                    // than a run could count down at one a pass.
                    Agent->LayLowDays = 1 << 30;
                    Agent->DaysToRollSpyDetection = {1 << 30};
                }
            }
        }
    }
};

// The daily spy pass of every family.
void BM_SpyDailyPass(benchmark::State& BenchmarkState)
{
    FSpySetup Setup;
    for (auto _ : BenchmarkState)
    {
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->UpdateSpies();
        }
    }
    // 100 families of ten make 1000 spies, so the time of a pass in microseconds reads directly as
    // nanoseconds per spy.
    BenchmarkState.counters["spies"] = static_cast<double>(FamilyCount * SpiesPerFamily);
}
BENCHMARK(BM_SpyDailyPass)->Unit(benchmark::kMicrosecond);

// The month's detection check of every family, each spy's intrigue counted afresh.
void BM_SpyMonthlyChecks(benchmark::State& BenchmarkState)
{
    FSpySetup Setup;
    // A fixed seed gives the passes the same sequence of rolls in each run. It is set after the
    // setup, so random numbers drawn there cannot shift the sequence.
    FMath::RandInit(5);
    for (auto _ : BenchmarkState)
    {
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->RunMonthlySpyChecks();
        }
    }
}
BENCHMARK(BM_SpyMonthlyChecks)->Unit(benchmark::kMicrosecond);
} // namespace
