#pragma once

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

// A world of its own with the campaign's game state, a controller and a conflict state, torn
// down with everything made in it.
struct FConflictBenchmarkWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    AConflictResolutionState* Conflict = nullptr;

    explicit FConflictBenchmarkWorld(const char* MapName)
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/%s", MapName));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        State->StrategyPlayerController = Controller;
        State->CastrelGameInstance = GameInstance;
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
    }

    ~FConflictBenchmarkWorld()
    {
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    FConflictBenchmarkWorld(const FConflictBenchmarkWorld&) = delete;
    FConflictBenchmarkWorld& operator=(const FConflictBenchmarkWorld&) = delete;
};

// Two families of ten units facing each other from the two end columns of a 6 x 5 board; for a
// fight, the slots are joined to their neighbours and an objective holds the middle.
struct FConflictBenchmarkBoard : FConflictBenchmarkWorld
{
    static constexpr int32 Columns = 6;
    static constexpr int32 Rows = 5;
    static constexpr int32 UnitsPerFamily = 10;

    UPlaygroundTemplate* Template = nullptr;
    TArray<UFamilyBase*> Families;
    TArray<UMilitaryUnitBase*> Units;

    FConflictBenchmarkBoard(const char* MapName, bool ForAFight) : FConflictBenchmarkWorld(MapName)
    {
        if (ForAFight)
        {
            State->ActiveStates.Add(Conflict);
        }
        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->ConflictResolution = Conflict;
        Template = NewObject<UPlaygroundTemplate>(Playground);
        Template->ConflictResolution = Conflict;
        Playground->Playground = Template;
        Conflict->Playgrounds.Add(Playground);
        for (int32 Row = 0; Row < Rows; ++Row)
        {
            for (int32 Column = 0; Column < Columns; ++Column)
            {
                auto* Slot = NewObject<UPlaygroundSlot>(Template);
                Slot->Type = Column < 2 ? EPlaygroundSlotType::A : Column >= Columns - 2 ? EPlaygroundSlotType::B : EPlaygroundSlotType::N;
                if (ForAFight && Row == Rows / 2 && Column == Columns / 2)
                {
                    Slot->Type = EPlaygroundSlotType::O;
                }
                Slot->CurrentChangeType = Slot->Type;
                Slot->StartSlotType = Slot->Type;
                Slot->Position = FVector2D((Column - Columns / 2) * 300.f, (Row - Rows / 2) * 300.f);
                Template->Slots.Add(Slot);
            }
        }
        if (ForAFight)
        {
            LinkNeighbours();
        }
        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName(*FString::Printf("DA_%sInfantry", MapName)));
        Kind->PlaygroundHealth = 100;
        for (int32 Side = 0; Side < 2; ++Side)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_%s%d", MapName, Side)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, FamilyData);
            Family->GameState = State;
            Conflict->GetOrCreateTeam(Family);
            Families.Add(Family);
            for (int32 Index = 0; Index < UnitsPerFamily; ++Index)
            {
                UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
                Unit->Health = 100.f - static_cast<float>(Index * 5);
                Unit->SocialStamina = 100.f;
                Conflict->Participants.Add(Unit);
                Units.Add(Unit);
                const int32 Column = Side == 0 ? Index % 2 : Columns - 1 - Index % 2;
                Template->Slots[(Index / 2) * Columns + Column]->SetUnit(Unit, false);
            }
        }
    }

    void LinkNeighbours()
    {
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
    }
};
