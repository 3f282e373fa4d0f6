/*
 * Times two computations of the game state with Google Benchmark: solving one military conflict,
 * and predicting a family's chances on the same kind of sides. Both benchmarks build an
 * FConflictSetup before their loop, which makes the game instance, world, game state and
 * controller first, then the playgrounds, then the families with their units. The setup is torn
 * down when the benchmark function returns, so neither building nor clearing enters the measured
 * time. Every iteration gets the same units and playgrounds, which is why the solving benchmark
 * restores the units' health between runs.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/WinningEffect.h"
#include "Engine.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "StateData.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// Families of characters of differing strength on playgrounds whose one winning effect carries
// the default focus; defeated characters are wounded, so every run fights the same sides.
struct FConflictSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    TArray<UUnitBase*> Units;
    TArray<UPlaygroundData*> Playgrounds;

    FConflictSetup(int32 Families, int32 UnitsPerFamily, int32 PlaygroundCount)
    {
        // The engine is global and outlives a setup: the first one creates it, later ones reuse it
        // and only swap its game instance and world.
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // Twelve months of 30 days each, a year of 360 days.
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/ConflictBench"));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        State->StrategyPlayerController = Controller;
        State->CastrelGameInstance = GameInstance;
        auto* Data = NewObject<UStateData>(GameInstance);
        Data->StateClass = AConflictResolutionState::StaticClass();
        Controller->ConflictResolutionData = Data;
        State->Wounded = NewObject<UCharacterTraitData>(GameInstance, FName("Wounded"));
        State->Wounded->GameplayClass = UTraitBase::StaticClass();
        // All playgrounds list this one template, while each gets a winning effect object of its
        // own.
        auto* Template = NewObject<UPlaygroundTemplate>(GameInstance);
        for (int32 Playground = 0; Playground < PlaygroundCount; ++Playground)
        {
            auto* Playing = NewObject<UPlaygroundData>(GameInstance, FName(*FString::Printf("DA_Bench%d", Playground)));
            Playing->Type = EPlaygroundType::Military;
            Playing->Templates.Add(TSoftObjectPtr<UPlaygroundTemplate>(Template));
            FWinningEffectSelector Selector;
            Selector.Instance = NewObject<UWinningEffect>(Playing);
            Playing->WinningEffects.Add(Selector);
            Playgrounds.Add(Playing);
        }
        for (int32 Family = 0; Family < Families; ++Family)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_Bench%d_Family", Family)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Side = GameInstance->CreateFamily(Controller, FamilyData);
            for (int32 Unit = 0; Unit < UnitsPerFamily; ++Unit)
            {
                auto* CharacterData = NewObject<UCharacterData>(GameInstance);
                // The remainders spread the strengths without random numbers, so each run of the
                // program measures the same fight. Health lies between 100 and 160: unit 11 of
                // family 1 gets 100 + 10 * (12 % 7) = 150. Attack ranges from 20 to 28 and defense
                // from 15 to 22.
                CharacterData->PlaygroundHealth = 100 + 10 * ((Family + Unit) % 7);
                CharacterData->PlaygroundAttack = 20.f + static_cast<float>((Family * 3 + Unit) % 9);
                CharacterData->PlaygroundDefense = 15.f + static_cast<float>((Unit * 5 + Family) % 8);
                // Units are stored family by family, so Units[0] belongs to family 0.
                Units.Add(GameInstance->CreateCharacter(CharacterData, Controller, FString::Printf("Bench%d_%d", Family, Unit), Side, 0,
                                                        ETextGender::Masculine, false));
            }
        }
        Heal();
    }
    // The campaign data is cleared while the world is still set in the engine. The engine's
    // pointers go next, so that they don't lead to a world being cleaned up, and the roots must go
    // before the collection or it would keep both objects.
    ~FConflictSetup()
    {
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
    void Heal()
    {
        for (UUnitBase* Unit : Units)
        {
            Unit->Health = Unit->GetPlaygroundStartingHealth();
        }
    }
};

// One simulated military conflict with its outcome.
void BM_SolveConflictForAI(benchmark::State& Run)
{
    FConflictSetup Setup(static_cast<int32>(Run.range(0)), static_cast<int32>(Run.range(1)), static_cast<int32>(Run.range(2)));
    TArray<UWinningEffect*> Effects;
    for (auto _ : Run)
    {
        // Healing stays out of the measured time. Without it a run would start with the health the
        // previous one left behind.
        Run.PauseTiming();
        Setup.Heal();
        Run.ResumeTiming();
        Setup.State->SolveConflictForAI(EPlaygroundType::Military, Setup.Units, FVector(), {}, false, true, nullptr, Setup.Playgrounds, Effects, {});
    }
}
// The arguments are families, units per family and playgrounds: 24 units on 3 playgrounds, then 75
// units on 5.
BENCHMARK(BM_SolveConflictForAI)->Args({2, 12, 3})->Args({5, 15, 5})->Unit(benchmark::kMicrosecond);

// A hundred simulated runs of the first family's chances.
void BM_PredictWinsPlaygrounds(benchmark::State& Run)
{
    FConflictSetup Setup(2, 12, 3);
    UFamilyBase* First = Setup.Units[0]->GetFamily();
    TArray<int32> Chances;
    for (auto _ : Run)
    {
        // One iteration covers all 100 simulated runs, so a reported 5 ms would mean 50
        // microseconds per run.
        Setup.State->PredictWinsPlaygrounds(nullptr, EPlaygroundType::Military, Setup.Units, Setup.Playgrounds, true, false, First, {}, Chances, 100);
        // Keeps the compiler from treating the chances as an unused result.
        benchmark::DoNotOptimize(Chances.GetData());
    }
}
BENCHMARK(BM_PredictWinsPlaygrounds)->Unit(benchmark::kMillisecond);
} // namespace
