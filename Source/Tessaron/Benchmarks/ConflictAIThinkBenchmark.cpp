#include "AI/BattleAINodes.h"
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
#include "UtilityAITree.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Columns = 6;
constexpr int32 Rows = 5;

FAIModifier Modifier(const char* Name, EModifierType Type, int32 Score, float Max = 1.f)
{
    FAIModifier Out;
    Out.Name = Name ? FName(Name) : FName();
    Out.Type = Type;
    Out.Score = Score;
    Out.Max = Max;
    Out.NodeFunction = Name != nullptr;
    return Out;
}

// Two families of ten units facing each other over a 6 x 5 board with an objective in the
// middle, and the battle tree's shape with the bundled node classes.
struct FThinkSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AConflictResolutionState* Conflict = nullptr;
    UFamilyBase* Thinking = nullptr;

    FThinkSetup()
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/ConflictAIBench"));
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

        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_ThinkBenchInfantry"));
        Kind->PlaygroundHealth = 100;
        for (int32 Side = 0; Side < 2; ++Side)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_ThinkBench%d", Side)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, FamilyData);
            Family->GameState = State;
            Conflict->GetOrCreateTeam(Family);
            Thinking = Thinking ? Thinking : Family;
            for (int32 Index = 0; Index < 10; ++Index)
            {
                UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
                Unit->Health = 100.f - static_cast<float>(Index * 5);
                Unit->SocialStamina = 100.f;
                Conflict->Participants.Add(Unit);
                const int32 Column = Side == 0 ? Index % 2 : Columns - 1 - Index % 2;
                Template->Slots[(Index / 2) * Columns + Column]->SetUnit(Unit, false);
            }
        }
        // Placed while setting up, so every unit stands where it was put; then the fight.
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->AITree = MakeTree();
    }

    UUtilityAITree* MakeTree() const
    {
        auto* Tree = NewObject<UUtilityAITree>(GameInstance);
        Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
        auto* Reserves = NewObject<UBattleHasReservesCondition>(Tree);
        auto* BringOn = NewObject<UBattleBringReserveOnAction>(Tree);
        auto* Advance = NewObject<UBattleAdvanceAction>(Tree);
        auto* Objective = NewObject<UBattleTakeObjectiveAction>(Tree);
        Tree->TreeRoot->ChildNodes = {Reserves, Objective, Advance};
        Reserves->ChildNodes = {BringOn, Advance};
        Reserves->NegativeConnections.Add(Advance);
        BringOn->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("Unit_Health", EModifierType::ScaledValue, 20, 100.f),
                              Modifier("Unit_IsGoodAgainstCurrentEnemy", EModifierType::SingleValue, 0)};
        Advance->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("CanSelectedUnitDoAction", EModifierType::SingleValue, 0),
                              Modifier("Unit_Health", EModifierType::ScaledValue, 10, 100.f),
                              Modifier("Unit_IsBadAgainstCurrentEnemy", EModifierType::SingleValue, 0)};
        Objective->Modifiers = {Modifier(nullptr, EModifierType::Base, 20), Modifier("Unit_Health", EModifierType::ScaledValue, 20, 100.f)};
        return Tree;
    }

    ~FThinkSetup()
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

// One think of a family of ten units: the tree tested, scored and acted on.
void BM_ConflictAIThink(benchmark::State& Run)
{
    FThinkSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->RunAITree(Setup.Thinking);
    }
}
BENCHMARK(BM_ConflictAIThink)->Unit(benchmark::kMicrosecond);
} // namespace
