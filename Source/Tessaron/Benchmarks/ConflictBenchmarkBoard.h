/*
 * Builds the worlds that conflict benchmarks run in, either bare or with boards already filled
 * with units. The base struct roots a game instance and a world, spawns the game state, controller
 * and conflict state, and connects them by hand; its destructor takes all of it down again. The
 * board struct then lays out the slots of every board before it creates the families, because each
 * new unit is put straight onto an existing slot. Slots are stored row by row, and unit placement
 * and neighbour links both compute their indices from that order and from Columns.
 */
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

    // MapName ends up in the world's path and, on a board, in the names of the unit kind and the
    // families' data.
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

    // Runs after the derived board's arrays are gone, which hold plain pointers and own nothing.
    // Both roots are removed before the collection, since rooted objects would survive it.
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

    // The destructor tears down the world its pointers lead to, so a copy would do that a second
    // time.
    FConflictBenchmarkWorld(const FConflictBenchmarkWorld&) = delete;
    FConflictBenchmarkWorld& operator=(const FConflictBenchmarkWorld&) = delete;
};

// Families facing each other on boards of five rows: each family's ground is a block of two
// columns, two neutral columns between neighbours (two families: a 6 x 5 board). Every board
// holds the same share of every family's units on its family's block; for a fight, the slots are
// joined to their neighbours and an objective holds a neutral slot of the middle row.
struct FConflictBenchmarkBoard : FConflictBenchmarkWorld
{
    struct FShape
    {
        int32 Families = 2;
        int32 UnitsPerFamily = 10;
        int32 Playgrounds = 1;
    };

    // A family's units stand two to a row, so a board takes at most 10 of them per family:
    // UnitsPerFamily must not exceed 10 times the number of playgrounds. An eleventh on a 6 x 5
    // board would be given row 5, whose slots start at index 30, past the last one at 29.
    static constexpr int32 Rows = 5;

    int32 Columns = 6;
    int32 UnitsPerFamily = 10;
    // The first board's layout.
    UPlaygroundTemplate* Template = nullptr;
    TArray<UPlaygroundTemplate*> Templates;
    TArray<UFamilyBase*> Families;
    TArray<UMilitaryUnitBase*> Units;

    FConflictBenchmarkBoard(const char* MapName, bool ForAFight) : FConflictBenchmarkBoard(MapName, ForAFight, FShape()) {}

    // Columns has to be set before the body runs, as AddBoard reads it. Each family takes two
    // columns plus a gap of two, less the gap after the last: 3 families give 4 * 3 - 2 = 10.
    // Shape needs at least one playground, because Templates[0] is read and the units are divided
    // by that number.
    FConflictBenchmarkBoard(const char* MapName, bool ForAFight, const FShape& Shape)
        : FConflictBenchmarkWorld(MapName), Columns(4 * Shape.Families - 2), UnitsPerFamily(Shape.UnitsPerFamily)
    {
        if (ForAFight)
        {
            State->ActiveStates.Add(Conflict);
        }
        for (int32 Board = 0; Board < Shape.Playgrounds; ++Board)
        {
            Templates.Add(AddBoard(Shape.Families, ForAFight));
        }
        Template = Templates[0];
        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName(*FString::Printf("DA_%sInfantry", MapName)));
        Kind->PlaygroundHealth = 100;
        for (int32 Side = 0; Side < Shape.Families; ++Side)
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
                // Health falls in steps of 5 from 100 to 55 and starts over with every tenth unit,
                // so all families get the same mix.
                Unit->Health = 100.f - static_cast<float>((Index % 10) * 5);
                Unit->SocialStamina = 100.f;
                Conflict->Participants.Add(Unit);
                Units.Add(Unit);
                // Dealt out over the boards; on its board the family's n-th unit stands in row n / 2.
                const int32 OnBoard = Index / Shape.Playgrounds;
                const int32 Block = 4 * Side;
                // Odd sides fill their block from the right, which mirrors them against even ones:
                // the first two units of side 0 stand in columns 0 and 1, those of side 1 in
                // columns 5 and 4.
                const int32 Column = Side % 2 == 0 ? Block + OnBoard % 2 : Block + 1 - OnBoard % 2;
                // With 2 families and 3 playgrounds, unit 7 of side 0 goes to board 7 % 3 = 1 as
                // that board's unit 2, so to row 1, column 0, which is slot 6.
                Templates[Index % Shape.Playgrounds]->Slots[(OnBoard / 2) * Columns + Column]->SetUnit(Unit, false);
            }
        }
    }

    UPlaygroundTemplate* AddBoard(int32 FamilyCount, bool ForAFight)
    {
        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->ConflictResolution = Conflict;
        auto* Board = NewObject<UPlaygroundTemplate>(Playground);
        Board->ConflictResolution = Conflict;
        Playground->Playground = Board;
        Conflict->Playgrounds.Add(Playground);
        // The last column of the gap before the middle family: column 3 for two or three families,
        // 7 for four or five. A single family gives -1, which matches no column, so there is no
        // objective.
        const int32 ObjectiveColumn = 4 * (FamilyCount / 2) - 1;
        for (int32 Row = 0; Row < Rows; ++Row)
        {
            for (int32 Column = 0; Column < Columns; ++Column)
            {
                auto* Slot = NewObject<UPlaygroundSlot>(Board);
                // The block's number is used directly as the slot type's value, so columns 0 and 1
                // get value 0 and columns 4 and 5 get value 1, matching the order of the sides.
                Slot->Type = Column % 4 < 2 ? static_cast<EPlaygroundSlotType>(Column / 4) : EPlaygroundSlotType::N;
                if (ForAFight && Row == Rows / 2 && Column == ObjectiveColumn)
                {
                    Slot->Type = EPlaygroundSlotType::O;
                }
                // Copied only after the objective has been chosen, so that all three types agree
                // on that slot too.
                Slot->CurrentChangeType = Slot->Type;
                Slot->StartSlotType = Slot->Type;
                // Slots are 300 apart around the origin. With 6 columns the first slot lies at
                // (-900, -600), and column 3 of row 2, the objective for two families, at (0, 0).
                Slot->Position = FVector2D((Column - Columns / 2) * 300.f, (Row - Rows / 2) * 300.f);
                Board->Slots.Add(Slot);
            }
        }
        if (ForAFight)
        {
            LinkNeighbours(Board);
        }
        return Board;
    }

    // Meant for a board built without a fight; AddBoard has already linked the others.
    void LinkNeighbours() { LinkNeighbours(Template); }

    void LinkNeighbours(UPlaygroundTemplate* Board) const
    {
        for (int32 Node = 0; Node < Board->Slots.Num(); ++Node)
        {
            // Each slot looks only right and down and the link is entered on both ends, so every
            // pair is handled once. On a 6 x 5 board slot 5 has no right neighbour, as 5 % 6 + 1
            // is not below 6, and slot 24 has none below, as 30 is past the end.
            for (int32 Next : {Node % Columns + 1 < Columns ? Node + 1 : -1, Node + Columns < Board->Slots.Num() ? Node + Columns : -1})
            {
                if (Next >= 0)
                {
                    Board->Slots[Node]->ConnectedNodes.Add(Next);
                    Board->Slots[Next]->ConnectedNodes.Add(Node);
                }
            }
        }
    }
};
