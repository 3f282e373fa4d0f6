/*
 * Times the daily work on a campaign's characters and the reading of their relation totals, at 300
 * and 3000 characters. The setup struct builds a game instance and a world, hooks both to the
 * global engine, then fills them in order of dependency: families and traits, the characters that
 * use them, and last the relations between those characters. Each benchmark builds its own setup
 * before the timed loop. Setup and relation benchmark pick partners by the same index formula, so
 * the totals read belong to pairs that were linked.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/TraitData.h"
#include "Engine.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// Characters spread over fifteen families, each with ten relations (half of them timed) towards
// characters of other families and three traits.
struct FCharacterDaySetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    TArray<UCharacterBase*> Characters;

    explicit FCharacterDaySetup(int32 Count)
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        // Rooted because the garbage collector does not see the plain pointers in this struct as
        // references.
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // Twelve months of 30 days make the 360-day year that the dates below are counted in.
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/CharacterDay"));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        AInputController* Controller = World->SpawnActor<AInputController>();
        State->TotalDays = FTessaronDate(360 * 30);
        TArray<UFamilyBase*> Families;
        for (int32 Index = 0; Index < 15; ++Index)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_Bench%d_Family", Index)));
            Data->GameplayClass = UFamilyBase::StaticClass();
            Families.Add(GameInstance->CreateFamily(Controller, Data));
        }
        TArray<UTraitDataBase*> Traits;
        for (int32 Index = 0; Index < 12; ++Index)
        {
            auto* Trait = NewObject<UCharacterTraitData>(GameInstance, FName(*FString::Printf("Trait%d", Index)));
            // Cycles through -1, 0 and 1: trait 0 gets -1, trait 1 gets 0, trait 2 gets 1 and
            // trait 3 gets -1 again.
            Trait->RelationModifierToSelf = Index % 3 - 1;
            Traits.Add(Trait);
        }
        auto* CharacterData = NewObject<UCharacterData>(GameInstance);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            UCharacterBase* Character = GameInstance->CreateCharacter(CharacterData, Controller, FString::Printf("Bench%d", Index),
                                                                      Families[Index % 15], 360 * (Index % 60), ETextGender::Masculine, false);
            for (int32 Trait = 0; Trait < 3; ++Trait)
            {
                // Steps of 4 through 12 traits never repeat one: character 5 gets traits 5, 9 and
                // 1, whose modifiers are 1, -1 and 0. Every character ends up with one trait of
                // each modifier.
                Character->GiveTrait(Traits[(Index + Trait * 4) % Traits.Num()], false);
            }
            Characters.Add(Character);
        }
        auto* Friend = NewObject<URelationData>(GameInstance, FName("Friend"));
        Friend->Type = ERelationType::MyFriend;
        auto* Rival = NewObject<URelationData>(GameInstance, FName("Rival"));
        Rival->Type = ERelationType::MyEnemy;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            for (int32 Other = 1; Other <= 10; ++Other)
            {
                // A character's family is its index modulo 15, so a step of 16 moves one family
                // on: character 0 is linked to 16, 32 and so on up to 160, in families 1 to 10.
                // Count must be a multiple of 15, so that wrapping round keeps the families apart,
                // and above 160, so that nobody becomes their own partner.
                UCharacterBase* Target = Characters[(Index + Other * 16) % Count];
                const bool Timed = Other % 2 == 0;
                GameInstance->CreateRelation(Timed ? Rival : Friend, {Characters[Index], Target}, Timed ? 1000000 : 0, Timed ? -20 : 15, nullptr);
            }
        }
    }
    ~FCharacterDaySetup()
    {
        // The engine's pointers are cleared before the objects go, and the roots come off before
        // the collection, which would otherwise keep both objects and all they reach.
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
};

// One in-game day of both character passes.
void BM_CharacterDay(benchmark::State& Run)
{
    FCharacterDaySetup Setup(static_cast<int32>(Run.range(0)));
    for (auto _ : Run)
    {
        Setup.State->TotalDays = FTessaronDate(Setup.State->TotalDays.DateInDays + 1);
        for (UCharacterBase* Character : Setup.Characters)
        {
            Character->RunDailyUpdate(true);
        }
        // A second loop, not a second call in the first one: every character has finished
        // RunDailyUpdate for the new date before any DailyUpdate starts.
        for (UCharacterBase* Character : Setup.Characters)
        {
            Character->DailyUpdate();
        }
    }
    Run.SetItemsProcessed(Run.iterations() * Run.range(0));
}
BENCHMARK(BM_CharacterDay)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// Every character's total towards its ten relation partners, caches emptied first (cold) or
// filled (warm).
void BM_RelationTotals(benchmark::State& Run)
{
    const int32 Count = static_cast<int32>(Run.range(0));
    const bool Warm = Run.range(1) != 0;
    FCharacterDaySetup Setup(Count);
    int64 Sum = 0;
    for (auto _ : Run)
    {
        // The clearing is timed too, so the cold figure includes it. A warm run skips it, leaving
        // its first iteration to fill what the later ones read.
        if (!Warm)
        {
            for (UCharacterBase* Character : Setup.Characters)
            {
                Character->ClearCachedRelations();
            }
        }
        for (int32 Index = 0; Index < Count; ++Index)
        {
            for (int32 Other = 1; Other <= 10; ++Other)
            {
                Sum += Setup.Characters[Index]->GetRelationTotalValue(Setup.Characters[(Index + Other * 16) % Count], false);
            }
        }
    }
    benchmark::DoNotOptimize(Sum);
    Run.SetItemsProcessed(Run.iterations() * Count * 10);
}
BENCHMARK(BM_RelationTotals)->Args({300, 0})->Args({300, 1})->Args({3000, 0})->Args({3000, 1})->Unit(benchmark::kMillisecond);
} // namespace
