#include "Actor.h"
#include "Conflicts/CampaignPlaygroundActions.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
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
#include <memory>

namespace
{
constexpr int32 Columns = 6;
constexpr int32 Rows = 5;

// Two families of ten units facing each other over a 6 x 5 board with an objective in the
// middle; every move is the bundled step action.
struct FCombatSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AConflictResolutionState* Conflict = nullptr;

    FCombatSetup()
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/CombatStepBench"));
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
        State->ActiveStates.Add(Conflict);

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
                if (Row == Rows / 2 && Column == Columns / 2)
                {
                    Slot->Type = EPlaygroundSlotType::O;
                }
                Slot->CurrentChangeType = Slot->Type;
                Slot->StartSlotType = Slot->Type;
                Template->Slots.Add(Slot);
            }
        }
        for (int32 Node = 0; Node < Template->Slots.Num(); ++Node)
        {
            for (int32 Next : {Node % Columns + 1 < Columns ? Node + 1 : -1, Node + Columns < Template->Slots.Num() ? Node + Columns : -1})
            {
                if (Next >= 0)
                {
                    Template->Slots[Node]->ConnectedNodes.Add(Next);
                    Template->Slots[Next]->ConnectedNodes.Add(Node);
                }
            }
        }

        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_CombatBenchInfantry"));
        Kind->PlaygroundHealth = 100;
        for (int32 Side = 0; Side < 2; ++Side)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_CombatBench%d", Side)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, FamilyData);
            Family->GameState = State;
            Conflict->GetOrCreateTeam(Family);
            for (int32 Index = 0; Index < 10; ++Index)
            {
                UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
                Unit->Health = 100.f - static_cast<float>(Index * 5);
                Unit->SocialStamina = 100.f;
                Unit->AutoMove = true;
                // The rules ask only whether a unit is shown on the board.
                static_cast<FWeakObjectPtr&>(Unit->PlaygroundActor) = World->SpawnActor<AActor>();
                Conflict->Participants.Add(Unit);
                const int32 Column = Side == 0 ? Index % 2 : Columns - 1 - Index % 2;
                Template->Slots[(Index / 2) * Columns + Column]->SetUnit(Unit, false);
            }
        }
        auto* Step = NewObject<UMoveSlotAction>(Conflict);
        Step->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Step);
        // Placed while setting up, so every unit stands where it was put; then the fight.
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->IsCurrent = true;
    }

    ~FCombatSetup()
    {
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
};

// One fixed step of the fight with twenty units acting: conquest, paths, attacks, the advance
// and the actions it sets off. A decided battle is set up again outside the timing.
void BM_ConflictCombatStep(benchmark::State& Run)
{
    auto Setup = std::make_unique<FCombatSetup>();
    for (auto _ : Run)
    {
        Setup->Conflict->Tick(0.05f);
        if (!Setup->Conflict->IsInConflictState())
        {
            Run.PauseTiming();
            Setup.reset();
            Setup = std::make_unique<FCombatSetup>();
            Run.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ConflictCombatStep)->Unit(benchmark::kMicrosecond);
} // namespace
