/*
 * Builds a small campaign world in code for each test and offers makers that wire families,
 * characters, events and collections into it. SetUp creates the game instance, the world and its
 * actors and links them to each other, so the makers may only run after it, and a derived fixture
 * has to call it before adding its own content. Choices announced by the manager's delegate land
 * in a log that TakeChoices reads and empties, while ActiveEventNames shows the events still
 * waiting for an answer.
 */
#pragma once

#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventCollection.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "EventsTestTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A campaign world with the game's event manager, its game state and a player controller, and
// families, characters, events and collections made in code. The C library generator starts at
// a fixed seed.
class FEventLayerTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    AEventsTestManager* Manager = nullptr;
    UEventsTestChoiceLog* Choices = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        // The fixture is no UObject, so the garbage collector does not see its pointers. Rooting
        // the instance and the world keeps them alive until TearDown.
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        // Static, so the number goes on across the tests of one process and each world gets its
        // own name: EventsTest1, EventsTest2 and so on.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/EventsTest%d", ++Count));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        State = World->SpawnActor<ATessaron_GameState>();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<AEventsTestManager>();
        ASSERT_TRUE(State && Controller && Manager);
        Controller->EventManager = Manager;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
        State->StrategyPlayerController = Controller;
        Manager->Initialize();
        // Written after Initialize, so the test's own objects replace whatever it may have put
        // into these three fields.
        Manager->GameInstance = GameInstance;
        Manager->GameState = State;
        Manager->StrategyPlayerController = Controller;
        Choices = NewObject<UEventsTestChoiceLog>(Manager);
        Choices->Manager = Manager;
        Manager->OnActiveEventChoice.AddDynamic(Choices, &UEventsTestChoiceLog::OnChoice);
        // Seeded last, so random draws made while the world is set up cannot shift the sequence
        // the test sees.
        FMath::RandInit(11);
    }

    void TearDown() override
    {
        // This switch belongs to the class and not to one manager, so a test that turned it on
        // would otherwise pass it on to the next test.
        ATessaron_EventManager::SetAnswerPlayerEvents(false);
        // The world is cleaned up while it is still rooted. Collection comes last, once the roots
        // are gone, so the objects of this test can go before the next one starts.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    // A registered family; the player's one is the controller's.
    UFamilyBase* MakeFamily(const char* Name, bool bPlayer = false, EFamilyType Type = EFamilyType::Normal)
    {
        // Family and data share one outer, where object names must differ, hence the suffix:
        // "Stone" gives Stone and Stone_Data.
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(std::string(Name) + "_Data"));
        Data->FamilyType = Type;
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = Data;
        Family->bIsPlayer = bPlayer;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->Controller = Controller;
        Family->EventManager = Manager;
        GameInstance->Families.Add(Family);
        if (bPlayer)
        {
            // The controller has room for one player family, so a second one made here would
            // replace the first.
            Controller->PlayerFamilyBase = Family;
        }
        return Family;
    }

    // Links both ways, character to family and family to member, and registers the character with
    // the instance. Family must not be null.
    UEventsTestCharacter* MakeCharacter(const char* Name, UFamilyBase* Family)
    {
        auto* Character = NewObject<UEventsTestCharacter>(GameInstance, FName(Name));
        Character->Families.Add(Family);
        Family->Members.Add(Character);
        GameInstance->Characters.Add(Character);
        return Character;
    }

    // An event of one character target whose choices all show and weigh 1 for the AI.
    UEENM_Event* MakeEvent(const char* Name, FName Category, FName SubCategory, int32 ChoiceCount = 1)
    {
        auto* Event = NewObject<UEENM_Event>(GameInstance, FName(Name));
        Event->Category = Category;
        Event->SubCategory = SubCategory;
        Event->Weight = Scalar(Event, 1.f);
        Event->Triggers = Boolean(Event, true);
        FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
        Target.TargetType = "Character";
        Target.TargetName = "Subject";
        // A count of 0 leaves the event without choices, for a test that adds its own with other
        // weights.
        for (int32 Index = 0; Index < ChoiceCount; ++Index)
        {
            AddChoice(Event, 1.f);
        }
        return Event;
    }

    // Adds one choice whose nodes belong to the event. The result refers into Event->Choices, so
    // the next call may move the array and leave it dangling; finish with one choice before adding
    // another.
    static FEENM_Choice& AddChoice(UEENM_Event* Event, float AIWeight, bool bVisible = true)
    {
        FEENM_Choice& Choice = Event->Choices.AddDefaulted_GetRef();
        // Choice i lies at x = 10 i, so an outcome can be given to one choice.
        Choice.X = Scalar(Event, 10.f * static_cast<float>(Event->Choices.Num() - 1));
        Choice.Y = Scalar(Event, 0.f);
        Choice.Requirement = Boolean(Event, bVisible);
        Choice.WeightForAI = Scalar(Event, AIWeight);
        return Choice;
    }

    // An outcome of the choice whose script marks it as a rejection.
    static void MarkRejection(UEENM_Event* Event, int32 Choice)
    {
        // Start and end are the same point, the one AddChoice gave that choice, so the outcome
        // covers it alone: choice 2 gives x from 20 to 20 at y 0.
        FEENM_Outcome& Outcome = Event->Outcomes.AddDefaulted_GetRef();
        Outcome.StartX = Outcome.EndX = 10 * Choice;
        Outcome.StartY = Outcome.EndY = 0;
        FEENM_ScriptSelector& Script = Outcome.Scripts.AddDefaulted_GetRef();
        Script.ScriptInstance = NewObject<UEventsTestRejection>(Event);
    }

    UEENM_EventCollection* MakeCollection(const char* Name, FName Category, std::initializer_list<UEENM_Event*> Events)
    {
        auto* Collection = NewObject<UEENM_EventCollection>(GameInstance, FName(Name));
        Collection->DefaultCategory = Category;
        for (UEENM_Event* Event : Events)
        {
            // The entry copies both categories now, so they have to be set on the event
            // beforehand; a later change to the event does not reach the collection.
            FCachedEvent& Entry = Collection->Events.AddDefaulted_GetRef();
            Entry.Event = Event;
            Entry.Category = Event->Category;
            Entry.SubCategory = Event->SubCategory;
            Entry.CanBeLifeEvent = true;
        }
        Manager->TestCollections.Add(Collection);
        // Categories cached before this call would not know the new collection.
        Manager->CachedCategories.Empty();
        return Collection;
    }

    static FEENM_CollectionSelector Selector(UEENM_EventCollection* Collection, FName SubCategory)
    {
        FEENM_CollectionSelector Result;
        Result.EventCollection = Collection;
        Result.SubCategory = SubCategory;
        return Result;
    }

    // A constant node, for the places where an event takes a node and the test just wants a
    // number.
    static UEENM_Scalar* Scalar(UObject* Outer, float Value)
    {
        auto* Node = NewObject<UEENM_Scalar>(Outer);
        Node->Value = Value;
        return Node;
    }

    static UEENM_Boolean* Boolean(UObject* Outer, bool Value)
    {
        auto* Node = NewObject<UEENM_Boolean>(Outer);
        Node->Value = Value;
        return Node;
    }

    // Returns the choices made since the last call, oldest first. The lines are copied before the
    // log is emptied, so a second call straight after gives an empty list.
    std::vector<std::string> TakeChoices()
    {
        std::vector<std::string> Lines;
        for (const FString& Line : Choices->Lines)
        {
            Lines.emplace_back(*Line);
        }
        Choices->Lines.Empty();
        return Lines;
    }

    std::vector<std::string> ActiveEventNames() const
    {
        std::vector<std::string> Names;
        for (const FEENM_ActiveEvent& Entry : Manager->ActiveEvents)
        {
            // An entry without an event still gets a line, so the result is as long as
            // ActiveEvents.
            Names.emplace_back(Entry.Event ? *Entry.Event->GetName() : "None");
        }
        return Names;
    }
};
