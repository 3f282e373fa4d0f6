/*
 * Builds a small game around each test: game instance, world, game state, controller, event
 * manager, two families and a seat for the victim. SetUp links these objects to each other by hand
 * and starts on day 400; TearDown restores the shared settings and frees the objects. The Make
 * functions add families, spies, actions and events, Schedule gives a spy its action, and
 * ShowEvent and CloseEvent control whether an event is active. Randomness and time are both fixed,
 * so a test decides what is due and what is drawn.
 */
#pragma once

#include "SpyTestTypes.h"

#include "Characters/CharacterBase.h"
#include "Characters/IntrigueAction.h"
#include "Characters/SpyBase.h"
#include "EENM_CachedTarget.h"
#include "EENM_ChildEvent.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventCollection.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Families/IntrigueSettings.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Spy family A (the player's when asked), victim family F with its fiefdom, on a calendar of twelve
// months of thirty days, with an event manager that takes any object in any slot. The intrigue
// settings start at zero and are put back after each test.
class FSpyTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ASpyTestManager* Manager = nullptr;
    USpyTestChoiceLog* Choices = nullptr;
    UIntrigueSettings* Settings = nullptr;
    // Carries the settings that are saved and zeroed. The names must match those in
    // UIntrigueSettings, because CopySettings goes through both by name; a new field has to be
    // added there too.
    struct FSettingsValues
    {
        float AttackerIntrigueLevelBonus = 0.f;
        float FiefdomSafetyLevelPenalty = 0.f;
        float OpposingCharacterSafetyLevelPenalty = 0.f;
        int32 OpposingCharacterNeutralSafetyLevel = 0;
        float Threshold_NoInformationKnown = 0.f;
        float Threshold_Suspicion = 0.f;
        float BaseSpyDetection = 0.f;
        int32 AccuseTimeInDays = 0;
    };
    FSettingsValues SavedSettings;
    UFamilyBase* A = nullptr;
    UFamilyBase* F = nullptr;
    AFiefdom* Seat = nullptr;
    // Counts up for each action and collection and is added to their object names. Families and
    // events use their names as given.
    int32 Made = 0;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        // Rooted, as is the world below, so that a garbage collection during a test cannot take
        // them away.
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        // Static, so that each test in the same run gets a world with a name of its own.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/SpyTest%d", ++Count));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ASpyTestManager>();
        // Stops before the pointers are used; after a fatal failure here googletest does not run
        // the test body.
        ASSERT_TRUE(State && Controller && Manager);
        Controller->EventManager = Manager;
        State->NotificationsSystem->Tessaron_GameState = State;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
        State->StrategyPlayerController = Controller;
        Manager->Initialize();
        Manager->GameInstance = GameInstance;
        Manager->GameState = State;
        Manager->StrategyPlayerController = Controller;
        Choices = NewObject<USpyTestChoiceLog>(Manager);
        Choices->Manager = Manager;
        // Fills Choices->Events with the name of each event for which a choice is made.
        Manager->OnActiveEventChoice.AddDynamic(Choices, &USpyTestChoiceLog::OnChoice);
        Settings = UIntrigueSettings::GetIntrigueSettings();
        // The settings object is shared beyond this test, so its values are saved first and only
        // then set to zero.
        CopySettings(*Settings, SavedSettings);
        CopySettings(FSettingsValues(), *Settings);
        // A fixed seed, so that draws in tests that do not seed for themselves are the same on
        // each run.
        FMath::RandInit(7);
        SetToday(400);
        A = MakeFamily("Ashen");
        F = MakeFamily("Fenwick");
        A->MaxIntrigueLevel = 10;
        Seat = MakeSeat(F);
    }

    void TearDown() override
    {
        // Settings go back first. The roots are removed before the collection, since rooted
        // objects would survive it.
        CopySettings(SavedSettings, *Settings);
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    // Works in both directions, from the settings to the saved values and back, because only the
    // field names matter.
    template <typename FFrom, typename FTo> static void CopySettings(const FFrom& From, FTo& To)
    {
        To.AttackerIntrigueLevelBonus = From.AttackerIntrigueLevelBonus;
        To.FiefdomSafetyLevelPenalty = From.FiefdomSafetyLevelPenalty;
        To.OpposingCharacterSafetyLevelPenalty = From.OpposingCharacterSafetyLevelPenalty;
        To.OpposingCharacterNeutralSafetyLevel = From.OpposingCharacterNeutralSafetyLevel;
        To.Threshold_NoInformationKnown = From.Threshold_NoInformationKnown;
        To.Threshold_Suspicion = From.Threshold_Suspicion;
        To.BaseSpyDetection = From.BaseSpyDetection;
        To.AccuseTimeInDays = From.AccuseTimeInDays;
    }

    // Sets the date and nothing else: no daily or monthly update follows, so a test calls those
    // itself.
    void SetToday(int32 Day) { State->TotalDays = FTessaronDate(Day); }
    int32 Today() const { return State->GetTotalDays(); }

    // A registered normal family with a head; the player's one is the controller's.
    UFamilyBase* MakeFamily(const char* Name, bool bPlayer = false)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance, FName("DA_" + std::string(Name) + "_Family"));
        Data->FamilyType = EFamilyType::Normal;
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = Data;
        Family->Surname = FText::FromString(Name);
        // MakeSeat copies this flag to the fiefdom, so it has to be set before a seat is made.
        Family->bIsPlayer = bPlayer;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->Controller = Controller;
        Family->EventManager = Manager;
        GameInstance->Families.Add(Family);
        if (bPlayer)
        {
            // The controller holds one player family; a second call with bPlayer would replace the
            // first.
            Controller->PlayerFamilyBase = Family;
        }
        Family->HeadOfFamily = MakeMember((std::string(Name) + "_Head").c_str(), Family);
        return Family;
    }

    // Links both ways, character to family and family to member, and registers the character with
    // the game instance.
    UCharacterBase* MakeMember(const char* Name, UFamilyBase* Family)
    {
        auto* Character = NewObject<UCharacterBase>(GameInstance, FName(Name));
        Character->Families.Add(Family);
        Family->Members.Add(Character);
        GameInstance->Characters.Add(Character);
        return Character;
    }

    // Links fiefdom and family both ways. A second seat for the same family takes the place of the
    // first in Family->Fiefdom, while the first still names the family as its owner.
    AFiefdom* MakeSeat(UFamilyBase* Family)
    {
        auto* Home = World->SpawnActor<AFiefdom>();
        Home->OwnerFamilyBase = Family;
        Home->OwnerFamily = Family->FamilyData;
        Home->IsPlayer = Family->bIsPlayer;
        Family->Fiefdom = Home;
        return Home;
    }

    USpyBase* MakeSpy(UFamilyBase* Family, AFiefdom* PlacedIn = nullptr)
    {
        USpyBase* Spy = Family->CreateSpy(USpyBase::StaticClass());
        // EXPECT instead of ASSERT, because googletest's fatal checks cannot be used in a function
        // that returns a value. That is why the pointer is tested again below.
        EXPECT_TRUE(Spy);
        if (Spy && PlacedIn)
        {
            EXPECT_TRUE(Spy->AssignToFiefdom(PlacedIn));
        }
        return Spy;
    }

    UIntrigueAction* MakeAction(const char* Name, float Success = 0.f, float Caught = 0.f, FEENM_CollectionSelector Events = {})
    {
        // Object names stay unique when a test makes the same action twice.
        const std::string Unique = std::string(Name) + std::to_string(++Made);
        auto* Action = NewObject<UIntrigueAction>(GameInstance, FName(Unique));
        // The title keeps the plain name without the number, so tests can look for it in reported
        // messages.
        Action->Title.Text = FText::FromString(Name);
        Action->SuccessChance = Success;
        Action->SpyCaughtChance = Caught;
        Action->CollectionSelector = Events;
        Action->IncidentData = NewObject<UIncidentData>(GameInstance, FName(Unique + "_Incident"));
        Action->IncidentData->Title.Text = FText::FromString(std::string(Name) + " incident");
        return Action;
    }

    // Schedules the action against F's head, StartTime days ahead.
    void Schedule(USpyBase* Spy, UIntrigueAction* Action, int32 StartTime = 0, UObject* Target = nullptr)
    {
        FTimedIntrigue Timed;
        Timed.IntrigueAction = Action;
        // The opponent is F's head whatever fiefdom the spy is in, which makes F the victim.
        Timed.OpposingCharacter = F->HeadOfFamily.Get();
        // Counted from today: 2 on day 400 means day 402.
        Timed.StartTime = StartTime;
        Timed.Target = Target;
        Spy->SetTimedIntrigue(Timed);
    }

    // An event with the given number of slots that take any object; its one choice weighs 1.
    UEENM_Event* MakeEvent(const char* Name, FName Category, FName SubCategory, int32 Slots)
    {
        auto* Event = NewObject<UEENM_Event>(GameInstance, FName(Name));
        Event->Category = Category;
        Event->SubCategory = SubCategory;
        // Constant nodes replace real conditions: the event may always trigger, its choice is
        // always allowed, and with a single choice the AI has nothing to weigh.
        Event->Weight = Scalar(Event, 1.f);
        Event->Triggers = Boolean(Event, true);
        for (int32 Slot = 0; Slot < Slots; ++Slot)
        {
            // The reference is good only until the next entry is added, so each slot is filled
            // before the loop goes on.
            FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
            Target.TargetType = "Any";
            Target.TargetName = FName(*FString::Printf("Slot%d", Slot));
        }
        FEENM_Choice& Choice = Event->Choices.AddDefaulted_GetRef();
        Choice.X = Scalar(Event, 0.f);
        Choice.Y = Scalar(Event, 0.f);
        Choice.Requirement = Boolean(Event, true);
        Choice.WeightForAI = Scalar(Event, 1.f);
        return Event;
    }

    // Wraps a single event in a collection, makes it known to the manager and returns a selector
    // that finds it.
    FEENM_CollectionSelector MakeCollection(const char* Name, UEENM_Event* Event)
    {
        auto* Collection = NewObject<UEENM_EventCollection>(GameInstance, FName(std::string(Name) + std::to_string(++Made)));
        Collection->DefaultCategory = Event->Category;
        FCachedEvent& Entry = Collection->Events.AddDefaulted_GetRef();
        Entry.Event = Event;
        // The entry has its own copy of category and subcategory, so a later change to the event
        // does not reach it.
        Entry.Category = Event->Category;
        Entry.SubCategory = Event->SubCategory;
        Manager->TestCollections.Add(Collection);
        // Categories cached before this collection was added would not include it, so the cache is
        // emptied.
        Manager->CachedCategories.Empty();
        FEENM_CollectionSelector Selector;
        Selector.EventCollection = Collection;
        // Both parts are needed to find the event; tests blank or change the subcategory in a copy
        // to make the lookup fail.
        Selector.SubCategory = Event->SubCategory;
        return Selector;
    }

    // The objects of the first active event's slots, in order.
    TArray<UObject*> ActiveTargets() const
    {
        // Stays empty when no event is active. An unfilled slot gives a null entry instead of
        // being skipped, so positions still match the slots.
        TArray<UObject*> Objects;
        if (!Manager->ActiveEvents.IsEmpty())
        {
            for (const UEENM_CachedTarget* Target : Manager->ActiveEvents[0].Targets)
            {
                Objects.Add(Target ? Target->Object : nullptr);
            }
        }
        return Objects;
    }

    // Puts an event up as active and takes it down again, which broadcasts the removal.
    void ShowEvent() { Manager->ActiveEvents.AddDefaulted(); }
    // Whatever waited for the removal runs before this returns, so a new event may already stand
    // at index 0 afterwards.
    void CloseEvent() { Manager->ClearActiveEvent(0); }

    // Host becomes the outer object only; the child is not added to any list until the test passes
    // it on.
    UEENM_ChildEvent* MakeChild(UObject* Host, FName ID, UEENM_Event* Event = nullptr)
    {
        auto* Child = NewObject<UEENM_ChildEvent>(Host);
        Child->ID = ID;
        Child->Event = Event;
        // Not due yet, so the family keeps it where the test can see it.
        Child->Timer = 5;
        return Child;
    }

    // The next FRand of the C library generator, which starts again at the seed.
    static float NextFRand(int32 Seed)
    {
        // Seeded twice: once for the draw to be known, and once more so that the code under test
        // draws the same value next.
        FMath::RandInit(Seed);
        const float Draw = FMath::FRand();
        FMath::RandInit(Seed);
        return Draw;
    }

    // A node that gives a constant, owned by the event it is made for.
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
};
