#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Conflicts/CampaignBoardActors.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Engine.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Columns = 6;
constexpr int32 Rows = 5;

// A 6 x 5 board with two families of ten units on it and the bundled background.
struct FSpawnSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AConflictResolutionState* Conflict = nullptr;

    FSpawnSetup()
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/BoardSpawnBench"));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        auto* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        State->StrategyPlayerController = Controller;
        State->CastrelGameInstance = GameInstance;
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->BackgroundBlueprint = ACampaignBoardBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = APlaygroundSlotActor::StaticClass();
        Conflict->UnitBlueprint = APlaygroundUnit::StaticClass();

        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->ConflictResolution = Conflict;
        auto* Template = NewObject<UPlaygroundTemplate>(Playground);
        Template->ConflictResolution = Conflict;
        Playground->Playground = Template;
        Conflict->Playgrounds.Add(Playground);
        for (int32 Row = 0; Row < Rows; ++Row)
        {
            for (int32 Column = 0; Column < Columns; ++Column)
            {
                auto* Slot = NewObject<UPlaygroundSlot>(Template);
                Slot->Type = Column < 2 ? EPlaygroundSlotType::A : Column >= Columns - 2 ? EPlaygroundSlotType::B : EPlaygroundSlotType::N;
                Slot->CurrentChangeType = Slot->Type;
                Slot->StartSlotType = Slot->Type;
                Slot->Position = FVector2D((Column - Columns / 2) * 300.f, (Row - Rows / 2) * 300.f);
                Template->Slots.Add(Slot);
            }
        }
        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_SpawnBenchInfantry"));
        Kind->PlaygroundHealth = 100;
        for (int32 Side = 0; Side < 2; ++Side)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_SpawnBench%d", Side)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, FamilyData);
            Family->GameState = State;
            Conflict->GetOrCreateTeam(Family);
            for (int32 Index = 0; Index < 10; ++Index)
            {
                UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
                Unit->Health = 100.f;
                Unit->SocialStamina = 100.f;
                Conflict->Participants.Add(Unit);
                const int32 Column = Side == 0 ? Index % 2 : Columns - 1 - Index % 2;
                Template->Slots[(Index / 2) * Columns + Column]->SetUnit(Unit, false);
            }
        }
    }

    ~FSpawnSetup()
    {
        Conflict->DestroyConflictActors();
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
};

// The board rebuilt: the old actors destroyed, then background, board, 30 slots and 20 units.
void BM_SpawnConflictBoard(benchmark::State& Run)
{
    FSpawnSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->SpawnConflictActors();
    }
    Run.counters["actors"] = static_cast<double>(Setup.Conflict->SlotActors.Num() + Setup.Conflict->UnitActors.Num());
}
BENCHMARK(BM_SpawnConflictBoard)->Unit(benchmark::kMicrosecond);
} // namespace
