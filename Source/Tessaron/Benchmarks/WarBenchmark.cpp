/*
 * Times how wars settle their alliances and how families gain daily war score and weariness, on a
 * fixed realm. Each benchmark builds its own FWarSetup, calls StartWars to replace the running
 * wars with the same 30, and SolveEveryWar to settle them. The setup puts its world and game
 * instance into GEngine and takes them out again when destroyed, so two setups must not be alive
 * at once.
 */
#include "Characters/CharacterBase.h"
#include "Engine.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// A realm of 200 families (a viceroy, 20 dukes, 60 counts, 119 barons), each with a head and a
// fiefdom and three alliances, half of them bound by tradition to join. 30 wars: 29 between
// pairs of lesser families and one the viceroy leads with a war type that forces everyone in.
struct FWarSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    UDataTable* Types = nullptr;
    // Filled in creation order, which StartWars relies on: 0 is the viceroy, 1 to 20 the dukes, 21
    // to 80 the counts and 81 to 199 the barons.
    TArray<UFamilyBase*> Families;

    FWarSetup()
    {
        // The destructor leaves the engine in place, so a later setup in the same process finds it
        // and must not create a second one.
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        // Rooted so that garbage collection keeps it while only this struct points to it; the
        // destructor has to undo this.
        GameInstance->AddToRoot();
        GameInstance->WarClass = UWarBase::StaticClass();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/WarBench"));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        // Spawned before the first call of Make, which copies this pointer into each family.
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        State->TotalDays = FTessaronDate(400);

        Types = NewObject<UDataTable>(GameInstance, "BenchWarTypes");
        Types->RowStruct = FWarScore::StaticStruct();
        Types->AddRow("Humiliate", FWarScore());
        FWarScore Realm;
        Realm.ForceEveryoneToParticipate = true;
        Types->AddRow("Realm", Realm);

        auto* Loyal = NewObject<UTraditionData>(GameInstance, "BenchLoyal");
        Loyal->MustJoinAllies = true;
        UFamilyBase* Viceroy = Make(EFeudalLevel::Viceroy, nullptr);
        TArray<UFamilyBase*> Dukes;
        for (int32 Index = 0; Index < 20; ++Index)
        {
            Dukes.Add(Make(EFeudalLevel::Duke, Viceroy));
        }
        TArray<UFamilyBase*> Counts;
        for (int32 Index = 0; Index < 60; ++Index)
        {
            // Three counts to a duke: counts 0 to 2 go to duke 0, counts 57 to 59 to duke 19.
            Counts.Add(Make(EFeudalLevel::Count, Dukes[Index / 3]));
        }
        for (int32 Index = 0; Index < 119; ++Index)
        {
            // The index wraps after 60, so baron 60 goes to count 0 again. With 119 barons each
            // count gets two, except count 59, which gets one.
            Make(EFeudalLevel::Baron, Counts[Index % Counts.Num()]);
        }
        for (int32 Index = 0; Index < Families.Num(); ++Index)
        {
            for (int32 Step : {7, 31, 67})
            {
                // The sum wraps at the end of the list: family 199 gets 6, 30 and 66. Only this
                // side of the alliance is entered: family 0 lists family 7, but family 7 lists 14,
                // 38 and 74.
                Families[Index]->Alliances.AddUnique(Families[(Index + Step) % Families.Num()]);
            }
            if (Index % 2 == 0)
            {
                Families[Index]->Traditions.Add(Loyal);
            }
        }
    }

    ~FWarSetup()
    {
        // The engine lets go of the world and game instance before they are torn down, so its
        // pointers never outlast them.
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        // Runs after the roots are gone, so this realm can be freed before another setup is built.
        CollectGarbage();
    }

    // Builds one family with its head and fiefdom and appends it to both family lists. The order
    // of calls fixes its index, and a lord must have been made before its vassals; only the
    // viceroy passes null.
    UFamilyBase* Make(EFeudalLevel Level, UFamilyBase* Lord)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance);
        auto* Family = NewObject<UFamilyBase>(GameInstance);
        Family->FamilyData = Data;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->FeudalLevel = Level;
        Family->Fiefdom = World->SpawnActor<AFiefdom>();
        auto* Head = NewObject<UCharacterBase>(GameInstance);
        Head->Families.Add(Family);
        Family->Members.Add(Head);
        Family->HeadOfFamily = Head;
        if (Lord)
        {
            Family->Overlord = Lord;
            Lord->AddVassal(Family);
        }
        GameInstance->Families.Add(Family);
        Families.Add(Family);
        return Family;
    }

    // Row has to be one of the names added to Types in the constructor, "Humiliate" or "Realm".
    FDataTableRowHandle Handle(const char* Row) const
    {
        FDataTableRowHandle Result;
        Result.DataTable = Types;
        Result.RowName = Row;
        return Result;
    }

    // Ends every war and starts the 30 again, nobody settled yet.
    void StartWars()
    {
        // A copy, so that the loop does not depend on the game instance's list staying unchanged
        // while wars end.
        const TArray<UWarBase*> Running = GameInstance->Wars;
        for (UWarBase* War : Running)
        {
            War->EndWar();
        }
        for (UFamilyBase* Family : Families)
        {
            // Cooldowns from the last round must not carry over, as the same pairs go to war
            // again.
            Family->WarCooldowns.Reset();
        }
        UWarBase::CreateWar(GameInstance->WarClass, GameInstance, Families[0], Families[150], Handle("Realm"));
        for (int32 Index = 0; Index < 29; ++Index)
        {
            // Counts 21 to 49 against barons 100 to 128. No family is a leader in two wars, as the
            // realm war uses 0 and 150.
            UWarBase::CreateWar(GameInstance->WarClass, GameInstance, Families[21 + Index], Families[100 + Index], Handle("Humiliate"));
        }
    }

    void SolveEveryWar()
    {
        const TArray<UWarBase*> Wars = GameInstance->Wars;
        for (UWarBase* War : Wars)
        {
            War->SolveAlliances();
        }
    }
};

// An hour's settlement once the first has been made: every ally is settled, the walk remains.
void BM_SolveAlliancesSettledHour(benchmark::State& State)
{
    FWarSetup Setup;
    Setup.StartWars();
    // The first settlement happens outside the timed loop, which then meets only wars that were
    // settled before.
    Setup.SolveEveryWar();
    for (auto _ : State)
    {
        Setup.SolveEveryWar();
        benchmark::DoNotOptimize(Setup.GameInstance->Wars.Num());
    }
}
BENCHMARK(BM_SolveAlliancesSettledHour);

// The first hour after the 30 wars began: every ally is settled and the bound ones join.
void BM_SolveAlliancesFirstHour(benchmark::State& State)
{
    FWarSetup Setup;
    for (auto _ : State)
    {
        // Every pass needs fresh wars, since one settlement uses up the unsettled state; the pause
        // keeps ending and creating them out of the measured time.
        State.PauseTiming();
        Setup.StartWars();
        State.ResumeTiming();
        Setup.SolveEveryWar();
        benchmark::DoNotOptimize(Setup.GameInstance->Wars.Num());
    }
}
BENCHMARK(BM_SolveAlliancesFirstHour);

// One day's war score and war weariness for the 200 families at war.
void BM_DailyWarScoreAndWeariness(benchmark::State& State)
{
    FWarSetup Setup;
    Setup.StartWars();
    // Settled first, so that allies who join are already in the wars when the daily work is timed.
    Setup.SolveEveryWar();
    for (auto _ : State)
    {
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->GiveDailyWarScore();
            Family->UpdateWarWeariness();
        }
        benchmark::DoNotOptimize(Setup.GameInstance->Wars[0]->Team1[0].WarScoreInput);
    }
}
BENCHMARK(BM_DailyWarScoreAndWeariness);
} // namespace
