#pragma once

#include "Blueprint/InterfaceFrame.h"
#include "ConflictFixture.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "DisplayDevice.h"

#include <initializer_list>
#include <utility>

// A fought conflict with hand-made boards: one state, playgrounds whose slots are joined as the
// test says, and units placed by occupancy.
class FBoardTest : public FConflictTest
{
protected:
    void SetUp() override
    {
        FConflictTest::SetUp();
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
    }

    // A playground of the conflict with one slot per type; links join node pairs both ways.
    UPlaygroundBase* AddBoard(std::initializer_list<EPlaygroundSlotType> Types, std::initializer_list<std::pair<int32, int32>> Links)
    {
        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->ConflictResolution = Conflict;
        auto* Template = NewObject<UPlaygroundTemplate>(Playground);
        Template->ConflictResolution = Conflict;
        Playground->Playground = Template;
        for (EPlaygroundSlotType Type : Types)
        {
            auto* Slot = NewObject<UPlaygroundSlot>(Template);
            Slot->Type = Type;
            Slot->CurrentChangeType = Type;
            Slot->StartSlotType = Type;
            Template->Slots.Add(Slot);
        }
        for (const auto& [From, To] : Links)
        {
            Template->Slots[From]->ConnectedNodes.Add(To);
            Template->Slots[To]->ConnectedNodes.Add(From);
        }
        Conflict->Playgrounds.Add(Playground);
        return Playground;
    }

    static UPlaygroundSlot* SlotOf(UPlaygroundBase* Playground, int32 Node) { return Playground->Playground->Slots[Node]; }

    UPlaygroundSlot* AddReserve(EPlaygroundSlotType Type)
    {
        auto* Slot = NewObject<UPlaygroundSlot>(Conflict);
        Slot->IsReserve = true;
        Slot->Type = Type;
        Slot->CurrentChangeType = Type;
        Slot->StartSlotType = Type;
        Conflict->ReserveSlots.Add(Slot);
        return Slot;
    }

    APlaygroundSlotActor* ShowSlot(UPlaygroundSlot* Slot, FVector Location)
    {
        auto* Actor = World->SpawnActor<APlaygroundSlotActor>(Location, FRotator());
        Actor->Slot = Slot;
        Slot->SlotActor = Actor;
        return Actor;
    }

    // A participant of the family's team standing on the slot.
    UMilitaryUnitBase* Place(UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        if (!Kind)
        {
            Kind = MakeUnitKind("DA_BoardInfantry", 100);
        }
        UMilitaryUnitBase* Unit = MakeUnit(Kind, Family);
        Unit->SocialStamina = 100.f;
        Conflict->GetOrCreateTeam(Family);
        Conflict->Participants.Add(Unit);
        if (Slot)
        {
            Slot->Unit = Unit;
        }
        return Unit;
    }

    // A war whose type pays 7 a won conflict, 3 a playground, 2 a soldier and 5 a family member.
    UWarBase* War(std::initializer_list<UFamilyBase*> Attackers, std::initializer_list<UFamilyBase*> Defenders)
    {
        if (!WarScores)
        {
            WarScores = NewObject<UDataTable>(GameInstance, "BoardWarTypes");
            WarScores->RowStruct = FWarScore::StaticStruct();
            FWarScore Row;
            Row.ConflictsWon = 7;
            Row.PlaygroundsWon = 3;
            Row.EnemyKilled = 2;
            Row.FamilyMemberKilled = 5;
            WarScores->AddRow("Board", Row);
        }
        UWarBase* Made = MakeWar(Attackers, Defenders);
        Made->WarType.DataTable = WarScores;
        Made->WarType.RowName = "Board";
        return Made;
    }

    // A participant placed on the slot as set-up places it: standing there at once.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        UMilitaryUnitBase* Unit = Place(Family, nullptr);
        Slot->SetUnit(Unit, false);
        return Unit;
    }

    void RunFrames(int32 Count, float Frame = 0.05f)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Conflict->Tick(Frame);
        }
    }

    // The 1280 x 720 window a player looks at, the interface up and the controller the first
    // player's; closing it takes the board's actors down first.
    void OpenThePlayersWindow()
    {
        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        FString Error;
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        World->OwningGameInstance = GameInstance;
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
    }
    void CloseThePlayersWindow()
    {
        Conflict->DestroyConflictActors();
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
    }

    AConflictResolutionState* Conflict = nullptr;
    UMilitaryUnitData* Kind = nullptr;
    UDataTable* WarScores = nullptr;
};

// A board between the player's Red and Blue in the conflict being fought.
class FRedAgainstBlueBoardTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        Conflict->IsCurrent = true;
        Red = MakeSide("Red");
        MakePlayer(Red);
        Blue = MakeSide("Blue");
    }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
};
