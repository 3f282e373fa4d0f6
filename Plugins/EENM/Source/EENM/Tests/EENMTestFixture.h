/*
 * Starts a headless engine on the plug-in's test content for each test, puts a test manager in its
 * world and offers helpers that build families, characters, events and collections in memory.
 * SetUp must finish before the helpers are used, since several of them go through Manager. Objects
 * from Make are rooted and listed in Rooted until TearDown releases them, while formula nodes only
 * get their event as outer. The random generators are seeded with fixed values, so a test can
 * predict the draws.
 */
#pragma once

#include "CoreMinimal.h"
#include "EENMTestTypes.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventCollection.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "TessaronTestDirs.h"
#include "TessaronTestPrinters.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>

namespace EENMTest
{
inline FString SourceDir()
{
    return FString(TessaronTest::SourceDir());
}

// The plug-in's test content: Config, Maps, Events and Collections.
inline FString ContentDir()
{
    return SourceDir() + "/Plugins/EENM/Source/EENM/Tests/Content";
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline FString MakeScratchDir(const char* Name)
{
    return FString(TessaronTest::MakeScratchDir(std::string("EENM_") + Name).string());
}
} // namespace EENMTest

// Runs the engine on the test content with a test manager in the world, and builds events,
// collections and targets in code.
class FEENMTest : public ::testing::Test
{
protected:
    // Google Test builds a new fixture object for each test, so each test gets an engine loop of
    // its own.
    FEngineLoop Loop;
    // Null until SetUp has found the manager through the world; the fixture does not delete it.
    AEENMTestEventManager* Manager = nullptr;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = EENMTest::ContentDir();
        Options.SavedDir = EENMTest::MakeScratchDir("Saved");
        Options.bHeadless = true;
        Options.bHasSeed = true;
        Options.Seed = 7;
        FString Error;
        // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        Manager = SpawnManager();
        ASSERT_NE(Manager, nullptr);
        // Seeded again after the start, so draws taken while the engine and the manager came up
        // cannot shift the sequence a test sees.
        FMath::RandInit(7);
        FMath::SRandInit(7);
    }

    void TearDown() override
    {
        // Pending kill frees the names for the next test.
        for (UObject* Object : Rooted)
        {
            // The root and the standalone flag would each keep the object through a garbage
            // collection, so both go before it is marked. This happens while the engine is still
            // running, ahead of Loop.Exit.
            Object->RemoveFromRoot();
            Object->ClearFlags(RF_Standalone);
            Object->MarkPendingKill();
        }
        Rooted.Empty();
        Loop.Exit();
    }

    // Looked up at each call, and null while there is no engine.
    static UWorld* World() { return GEngine ? GEngine->World : nullptr; }

    AEENMTestEventManager* SpawnManager()
    {
        // The class is passed as a soft pointer, and the cast gives null if the manager found is
        // of another class, which SetUp then reports.
        const TSoftClassPtr<AEENM_EventManager> Class(AEENMTestEventManager::StaticClass());
        return Cast<AEENMTestEventManager>(AEENM_EventManager::FindEventManager(World(), Class));
    }

    // Advances the engine by one tick, a sixtieth of a second by default. A failure is recorded
    // without ending the test, so a caller that cannot go on must check the result.
    bool Frame(float DeltaSeconds = 1.f / 60.f)
    {
        FString Error;
        const bool bOk = Loop.Tick(DeltaSeconds, Error);
        EXPECT_TRUE(bOk) << *Error;
        return bOk;
    }

    // Objects of the test, kept alive until the end of the test.
    template <typename T> T* Make(const char* Name = nullptr)
    {
        // Without a name the object gets a unique one from the engine. A fixed name can be used
        // again in the next test because TearDown has released it.
        T* Object = NewObject<T>(GetTransientPackage(), Name ? FName(Name) : FName());
        Keep(Object);
        return Object;
    }
    void Keep(UObject* Object)
    {
        // Rooting stops the garbage collector from taking the object; the entry in Rooted lets
        // TearDown undo it. Object must not be null.
        Object->AddToRoot();
        Rooted.Add(Object);
    }

    // Gold and BaseGold start equal, so a test that needs the current value to differ from the
    // base changes one of them afterwards.
    UEENMTestFamily* MakeFamily(const char* Title, float Gold = 0.f)
    {
        UEENMTestFamily* Family = Make<UEENMTestFamily>();
        Family->Title = FText::FromString(Title);
        Family->Gold = Gold;
        Family->BaseGold = Gold;
        return Family;
    }

    UEENMTestCharacter* MakeCharacter(const char* Title, UEENMTestFamily* Family = nullptr, float Age = 30.f)
    {
        UEENMTestCharacter* Character = Make<UEENMTestCharacter>();
        Character->Title = FText::FromString(Title);
        Character->Family = Family;
        Character->Age = Age;
        if (Family)
        {
            // The link goes both ways. The first character made for a family becomes Members[0],
            // which is what GetHead returns.
            Family->Members.Add(Character);
        }
        return Character;
    }

    // An event with a weight of 1, triggers that hold and one choice, unless the test changes them.
    UEENM_Event* MakeEvent(const char* Name, FName Category = "Life")
    {
        UEENM_Event* Event = Make<UEENM_Event>(Name);
        Event->Category = Category;
        Event->Weight = Scalar(Event, 1.f);
        Event->Triggers = Boolean(Event, true);
        // Takes index 0 of Choices, so the first choice a test adds itself is at index 1.
        AddChoice(Event, 0.f, 0.f);
        return Event;
    }

    // Unlike Make, this does not root the object: something else has to refer to it for as long as
    // the test needs it.
    template <typename T> static T* Node(UObject* Outer) { return NewObject<T>(Outer); }

    static UEENM_Scalar* Scalar(UObject* Outer, float Value)
    {
        UEENM_Scalar* Result = NewObject<UEENM_Scalar>(Outer);
        Result->Value = Value;
        return Result;
    }

    static UEENM_Boolean* Boolean(UObject* Outer, bool Value)
    {
        UEENM_Boolean* Result = NewObject<UEENM_Boolean>(Outer);
        Result->Value = Value;
        return Result;
    }

    static void AddTarget(UEENM_Event* Event, FName Type, FName Name, UEENM_Requirement* Requirement = nullptr)
    {
        FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
        Target.TargetType = Type;
        Target.TargetName = Name;
        if (Requirement)
        {
            // A requirement sits at the index of its target. If the third target is the first with
            // a requirement, the array grows to 3, entries 0 and 1 stay null and entry 2 is set.
            // Without a requirement the array is not touched and may be shorter than Targets.
            Event->TargetRequirements.SetNum(Event->Targets.Num());
            Event->TargetRequirements.Last() = Requirement;
        }
    }

    // The reference points into the Choices array, so finish with it before adding another choice:
    // growth can move the elements.
    static FEENM_Choice& AddChoice(UEENM_Event* Event, float X, float Y)
    {
        FEENM_Choice& Choice = Event->Choices.AddDefaulted_GetRef();
        Choice.X = Scalar(Event, X);
        Choice.Y = Scalar(Event, Y);
        Choice.Requirement = Boolean(Event, true);
        Choice.WeightForAI = Scalar(Event, 1.f);
        return Choice;
    }

    // The bounds are stored as given, with no check of their order. The returned reference holds
    // only until the next outcome is added.
    static FEENM_Outcome& AddOutcome(UEENM_Event* Event, int32 StartX, int32 EndX, int32 StartY, int32 EndY)
    {
        FEENM_Outcome& Outcome = Event->Outcomes.AddDefaulted_GetRef();
        Outcome.StartX = StartX;
        Outcome.EndX = EndX;
        Outcome.StartY = StartY;
        Outcome.EndY = EndY;
        return Outcome;
    }

    // A collection that the manager sees as a mod collection.
    UEENM_EventCollection* MakeCollection(const char* Name, FName Category, std::initializer_list<UEENM_Event*> Events, bool LifeEvents = true)
    {
        UEENM_EventCollection* Collection = Make<UEENM_EventCollection>(Name);
        Collection->DefaultCategory = Category;
        for (UEENM_Event* Event : Events)
        {
            FCachedEvent& Entry = Collection->Events.AddDefaulted_GetRef();
            Entry.Event = Event;
            // The categories are copied now; changing them on the event later does not reach this
            // entry.
            Entry.Category = Event->Category;
            Entry.SubCategory = Event->SubCategory;
            Entry.CanBeLifeEvent = LifeEvents;
        }
        Manager->ModCollections.Add(Collection);
        return Collection;
    }

    // Makes the collection a base-game collection of the manager too (life-event categories).
    void AddBaseCollection(UEENM_EventCollection* Collection)
    {
        Manager->EventCollections.Add(Collection);
        // Emptied so that no list built before this collection was added stays in use.
        Manager->LoadedEventCollections.Empty();
        Manager->ValidCategories.Empty();
    }

    // The next draws of the category object's stream, without taking them.
    TArray<float> PeekStream(UObject* Object, int32 Count)
    {
        UEENM_EventBalancer* Balancer = Manager->Balancer;
        // Adds an entry for the object if it has none, so even a peek can create one. Only a copy
        // of its seed is used, and the stored seed does not advance.
        const int32 Seed = Balancer->TargetWeightObjects[Balancer->FindOrAddTargetWeights(Object)].RandomSeed;
        // The seeded generator is shared, so its state is saved here and put back after the draws;
        // otherwise the peek would change what the code under test draws next.
        const int32 Outer = FMath::GetRandSeed();
        FMath::SRandInit(Seed);
        TArray<float> Draws;
        for (int32 i = 0; i < Count; ++i)
        {
            Draws.Add(FMath::SRand());
        }
        FMath::SRandInit(Outer);
        return Draws;
    }

    // RandomIntInRange(0, Count - 1) for a draw of the object's stream.
    static int32 PickOf(float Draw, int32 Count) { return FMath::TruncToInt(static_cast<double>(Draw) * Count); }

    // The message of the fatal error Function raises; empty when it raises none.
    template <typename F> static FString FatalMessageOf(F&& Function)
    {
        // Has to exist before Function runs, and its scope ends on every way out, including an
        // exception.
        FScopedFatalErrorCatcher Catcher;
        try
        {
            Function();
        }
        catch (const FFatalErrorException& Error)
        {
            // Other exception types are not caught here and reach the test.
            return Error.Message;
        }
        return FString();
    }

private:
    // The fixture is no UObject, so the garbage collector does not see these pointers; the root
    // flag set in Keep is what holds the objects.
    TArray<UObject*> Rooted;
};
