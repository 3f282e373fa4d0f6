/*
 * Creates the objects a caravan depends on and wires them together by hand, so tests need no
 * loaded level. SetUp has to finish before any helper is used, because Place, MakeFamily and
 * MakeCaravan pass its pointers on to what they create. The usual order in a test is nodes, links,
 * Refresh, a family and then its caravans. The caravan log is static and shared, so SetUp empties
 * it and TakeLog drains it between steps.
 */
#pragma once

#include "CaravanTestTypes.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanVisualizer.h"
#include "MapWorldFixture.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

// The map world with what caravans travel through: a game instance, the game state's clock, the
// player controller, the event manager and a map manager tied to them, and families whose
// caravans write down what they raise.
class FCaravanWorldTest : public FMapWorldTest
{
protected:
    UTessaron_GameInstance* GameInstance = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_EventManager* Events = nullptr;
    ATestMapManager* Map = nullptr;

    void SetUp() override
    {
        FMapWorldTest::SetUp();
        GameInstance = NewObject<UTessaron_GameInstance>();
        // The fixture's plain pointer does not keep the object from garbage collection; rooting
        // does, and TearDown has to undo it.
        GameInstance->AddToRoot();
        State = World->SpawnActor<ATessaron_GameState>();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Events = World->SpawnActor<ATessaron_EventManager>();
        Map = World->SpawnActor<ATestMapManager>();
        // Guards the wiring below, which dereferences these pointers.
        ASSERT_TRUE(State && Controller && Events && Map);
        Controller->EventManager = Events;
        Controller->MapManager = Map;
        Map->PlayerController = Controller;
        Map->GameInstance = GameInstance;
        Map->EventManager = Events;
        Map->Tessaron_GameState = State;
        Map->FakeVisualizerCount = 0;
        // Lines left by an earlier test would otherwise show up in this one's first comparison.
        UTestCaravan::Log().Reset();
    }

    void TearDown() override
    {
        // The caravans are dropped while the instance is still rooted and before the base class
        // takes down its part.
        GameInstance->Caravans.Reset();
        GameInstance->RemoveFromRoot();
        FMapWorldTest::TearDown();
    }

    ATestNode* Place(const FString& Name, float X, float Y = 0.f)
    {
        ATestNode* Node = Spawn<ATestNode>(Name, X, Y);
        Node->StrategyController = Controller;
        Node->MapManager = Map;
        Node->GameInstance = GameInstance;
        Node->Tessaron_GameState = State;
        return Node;
    }

    // Same wiring as Place for other node classes; T needs the same four members.
    template <class T> T* PlaceLocation(const FString& Name, float X, float Y = 0.f)
    {
        T* Node = Spawn<T>(Name, X, Y);
        Node->StrategyController = Controller;
        Node->MapManager = Map;
        Node->GameInstance = GameInstance;
        Node->Tessaron_GameState = State;
        return Node;
    }

    UFamilyBase* MakeFamily(const char* Name, bool Player = false)
    {
        // Data and family share an outer, so the data object gets a name of its own with the
        // suffix.
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(std::string(Name) + "_Data"));
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = Data;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->Controller = Controller;
        Family->EventManager = Events;
        Family->bIsPlayer = Player;
        // Set by hand to the recording class, which writes to the log the tests read.
        Family->LoadedCaravanClass = UTestCaravan::StaticClass();
        Family->LoadedCaravanVisualizerClass = ACaravanVisualizer::StaticClass();
        GameInstance->Families.Add(Family);
        return Family;
    }

    // A registered caravan of the type standing at Node, recording its trip events.
    UTestCaravan* MakeCaravan(ANodeBase* Node, UFamilyBase* Family, ECaravanType Type, const char* Name)
    {
        auto* Caravan = NewObject<UTestCaravan>(Controller, FName(Name));
        // The family must be known before the type is set, because a change into Army is counted
        // on the family.
        Caravan->Initialize(Node, GameInstance, Family);
        Caravan->SetCaravanType(Type);
        GameInstance->AddCaravan(Caravan);
        // Bound last, so trip events raised while the caravan is being set up do not reach the
        // Record methods.
        Caravan->RecordTripEvents();
        return Caravan;
    }

    UWarBase* MakeWar(UFamilyBase* Attacker, UFamilyBase* Defender)
    {
        auto* War = NewObject<UWarBase>(GameInstance);
        War->GameInstance = GameInstance;
        // Marked active before either family is told of it; each side is then entered both in the
        // war's team and in the family's own list.
        War->IsActive = true;
        War->Team1.Add({Attacker, 0.f});
        Attacker->AddWar(War);
        War->Team2.Add({Defender, 0.f});
        Defender->AddWar(War);
        GameInstance->Wars.Add(War);
        return War;
    }

    // An event the player has to answer is open.
    void OpenEvent() { Events->ActiveEvents.AddDefaulted(); }
    // Clears every open event, however many times OpenEvent was called.
    void CloseEvent() { Events->ActiveEvents.Reset(); }

    // One clock frame of the given in-game hours.
    void Frame(float Hours) { Map->UpdateVisualizers(Hours, Hours); }

    static TArray<FString> TakeLog()
    {
        // A copy, because Log returns a reference to the list that the next line empties.
        TArray<FString> Lines = UTestCaravan::Log();
        UTestCaravan::Log().Reset();
        return Lines;
    }

    static TArray<FString> PathNames(const UCaravanBase* Caravan)
    {
        TArray<FString> Out;
        for (const TSoftObjectPtr<ANodeBase>& Entry : Caravan->Path)
        {
            // A broken entry still takes its place, so the names line up with the path's indices.
            Out.Add(Entry.Get() ? Entry.Get()->GetName() : FString("None"));
        }
        return Out;
    }

    // Searches the base fixture's nodes and gives the first with that name, or null.
    ANodeBase* Named(const FString& Name) const
    {
        for (ANodeBase* Node : Nodes)
        {
            if (Node->GetName() == Name)
            {
                return Node;
            }
        }
        return nullptr;
    }

    static FString NodeName(const UCaravanBase* Caravan)
    {
        return Caravan->CurrentNode.Get() ? Caravan->CurrentNode.Get()->GetName() : FString("None");
    }
};
