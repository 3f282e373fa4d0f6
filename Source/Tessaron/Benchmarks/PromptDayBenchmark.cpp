#include "Characters/CharacterBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "PromptBenchmarkTypes.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// The campaign's shape: fifteen families and four prompt kinds; the player family has Members
// living members (one a third of them a target of the member prompt).
struct FPromptDaySetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    UActionPromptManager* Manager = nullptr;

    explicit FPromptDaySetup(int32 Members)
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/PromptDay"));
        World->AddToRoot();
        State = World->SpawnActor<ATessaron_GameState>();
        AStrategyPlayerController* Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = Controller->ActionPromptManager;
        UBenchmarkPromptFamily* Player = NewObject<UBenchmarkPromptFamily>(GameInstance);
        Player->Fiefdom = World->SpawnActor<AFiefdom>();
        for (int32 Index = 0; Index < Members; ++Index)
        {
            Player->Living.Add(NewObject<UCharacterBase>(GameInstance));
        }
        GameInstance->Families.Add(Player);
        for (int32 Index = 1; Index < 15; ++Index)
        {
            GameInstance->Families.Add(NewObject<UFamilyBase>(GameInstance));
        }
        Manager->PlayerFamily = Player;
        Manager->GameInstance = GameInstance;
        Manager->GameState = State;
        for (UClass* Class : {UBenchmarkNowPrompt::StaticClass(), UBenchmarkFamilyPrompt::StaticClass(), UBenchmarkMemberPrompt::StaticClass(),
                              UBenchmarkObjectivePrompt::StaticClass()})
        {
            Manager->ActionPrompts.Add(UActionPromptManager::CreateActionPrompt(Class, Manager, Player));
        }
    }
    ~FPromptDaySetup()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
};

// One new day of prompt work as the clock does it: the day binding's immediate pass, the clock's
// forced Update right after it, and the next frame's forced deferred pass.
void BM_PromptsOneDay(benchmark::State& BenchmarkState)
{
    FPromptDaySetup Setup(static_cast<int32>(BenchmarkState.range(0)));
    UActionPromptManager* Manager = Setup.Manager;
    for (auto _ : BenchmarkState)
    {
        Manager->OnDayChanged(1200, 1, 2, 0);
        Manager->Update(true);
        Manager->TickComponent(0.f, LEVELTICK_All, &Manager->PrimaryComponentTick);
    }
    benchmark::DoNotOptimize(Manager->ActiveActionPromptsCount);
    BenchmarkState.counters["active prompts"] = static_cast<double>(Manager->ActiveActionPromptsCount);
}
BENCHMARK(BM_PromptsOneDay)->Arg(8)->Arg(80)->Unit(benchmark::kMicrosecond);
} // namespace
