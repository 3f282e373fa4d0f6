/*
 * Compares a journey that simply goes on with the same journey after saving, rebuilding the world
 * and loading. The state is written to records first, then the old caravans run to the end and
 * their positions are noted hour by hour. After that the engine is started again, new caravans are
 * filled from the records, and their journey has to give the same lines. Loading has to finish for
 * the whole group before anything moves, since one caravan follows another.
 */
#include "CaravanWorldFixture.h"
#include "SaveUtils.h"

// Caravans saved mid-link, halfway, pursuing and queued behind an event, then loaded into a new
// world with the same road: they stand where they stood and move on frame by frame as the
// unsaved ones do.
class CaravanFreshWorld : public FCaravanWorldTest
{
protected:
    UFamilyBase* House = nullptr;

    void SetUp() override
    {
        FCaravanWorldTest::SetUp();
        BuildRoad();
        House = MakeFamily("House");
    }

    // A-B-C-D along X, 1000 apart.
    void BuildRoad()
    {
        ATestNode* Previous = nullptr;
        for (int32 Index = 0; Index < 4; ++Index)
        {
            ATestNode* Node = Place(FString::Printf("%c", "ABCD"[Index]), 1000.f * Index);
            // The first node has no predecessor to link to; the three later ones make the links
            // A-B, B-C and C-D.
            if (Previous)
            {
                LinkStraight(Previous, Node);
            }
            Previous = Node;
        }
        Refresh();
    }

    // The engine starts again: a new world, its clock, controller, events and map.
    void Reopen()
    {
        // The caravans are dropped from the game instance and the nodes from the fixture, as both
        // belong to the world that ends here.
        GameInstance->Caravans.Reset();
        Loop.Exit();
        Nodes.Reset();
        FLaunchOptions Options;
        Options.ContentDir = TessaronTestContentDir();
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_CaravanFreshWorld_Saved").string());
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        World = GEngine->World;
        State = World->SpawnActor<ATessaron_GameState>();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Events = World->SpawnActor<ATessaron_EventManager>();
        Map = World->SpawnActor<ATestMapManager>();
        // The game instance and the family outlive the restart, so the new actors are wired to
        // each other and to them by hand. A pointer left out here would still lead into the old
        // world.
        Controller->EventManager = Events;
        Controller->MapManager = Map;
        Map->PlayerController = Controller;
        Map->GameInstance = GameInstance;
        Map->EventManager = Events;
        Map->Tessaron_GameState = State;
        Map->FakeVisualizerCount = 0;
        House->GameState = State;
        House->Controller = Controller;
        House->EventManager = Events;
        BuildRoad();
    }

    // Puts name, node, remaining path and distances in one line, so that two journeys can be
    // compared as text. One decimal hides tiny rounding differences but shows any real shift.
    static FString Where(const UCaravanBase* Caravan)
    {
        return FString::Printf("%s %s [%s] %.1f of %.1f, %.1f to go", *Caravan->GetName(), *NodeName(Caravan),
                               *FString::Join(PathNames(Caravan), ","), Caravan->DistanceTravelled, Caravan->TargetLength,
                               Caravan->CurrentPathLength);
    }

    // Where every caravan stands after each of the next hours, the queue worked off first.
    TArray<FString> Journey(const TArray<UTestCaravan*>& Caravans)
    {
        TArray<FString> Places;
        // Distance held back by the event is moved before the first hour, otherwise the old and
        // the new journey could start from different places.
        Map->CheckUpdateCaravans();
        for (int32 Hour = 0; Hour < 14; ++Hour)
        {
            Frame(1.f);
            for (const UTestCaravan* Caravan : Caravans)
            {
                Places.Add(FString::Printf("%d: ", Hour) + Where(Caravan));
            }
        }
        return Places;
    }
};

TEST_F(CaravanFreshWorld, SavedTripsGoOnInANewWorldAsTheyWouldHave)
{
    UTestCaravan* Camp = MakeCaravan(Named("D"), House, ECaravanType::Army, "Camp");
    UTestCaravan* Mid = MakeCaravan(Named("A"), House, ECaravanType::Resource, "Mid");
    UTestCaravan* Half = MakeCaravan(Named("A"), House, ECaravanType::Resource, "Half");
    UTestCaravan* Pursuer = MakeCaravan(Named("A"), House, ECaravanType::Resource, "Pursuer");
    ASSERT_TRUE(Mid->StartTravelling(Named("D")));
    ASSERT_TRUE(Half->StartTravellingHalfway(Named("C"), Named("D"), 300.f));
    ASSERT_TRUE(Pursuer->StartTravellingToCaravan(Camp));
    // Five hours at 250 an hour bring Mid to 250 beyond B, in the middle of a link.
    Frame(5.f);
    UTestCaravan* Queued = MakeCaravan(Named("B"), House, ECaravanType::Resource, "Queued");
    ASSERT_TRUE(Queued->StartTravelling(Named("D")));
    // The open event holds the queue for two hours, so the records are written while distance is
    // owed but not yet moved.
    OpenEvent();
    Frame(2.f);
    const TArray<UTestCaravan*> Before{Camp, Mid, Half, Pursuer, Queued};
    TArray<FSaveData> Records;
    TArray<UObject*> Saved;
    TArray<FString> Standing;
    for (UTestCaravan* Caravan : Before)
    {
        // One object list serves all records, so a reference from the pursuer to Camp can be
        // redirected later by changing a single entry.
        USaveUtils::SaveData(Caravan, Records.AddDefaulted_GetRef(), Saved, true, false);
        Standing.Add(Where(Caravan));
    }
    CloseEvent();
    const TArray<FString> Expected = Journey(Before);
    // Guards the comparison itself: if Mid never reached D with an empty path, equal journeys
    // would say nothing about arrivals.
    ASSERT_TRUE(Expected.ContainsByPredicate([](const FString& Line) { return Line.Contains("Mid D []"); })) << "the trips end on the way";
    TakeLog();

    Reopen();
    TArray<UTestCaravan*> After;
    for (const UTestCaravan* Old : Before)
    {
        // The old names are reused because the compared lines begin with them.
        After.Add(NewObject<UTestCaravan>(Controller, Old->GetFName()));
    }
    // References to the old caravans now name their loaded counterparts.
    TArray<UObject*> Restored = Saved;
    for (UObject*& Entry : Restored)
    {
        const int32 Index = Before.Find(Cast<UTestCaravan>(Entry));
        // Entries that are not one of the five caravans stay as they are, since the cast gives
        // null for other types and the list holds no null.
        if (Index != INDEX_NONE)
        {
            Entry = After[Index];
        }
    }
    for (int32 Index = 0; Index < After.Num(); ++Index)
    {
        USaveUtils::LoadData(After[Index], Records[Index], Restored, false);
        After[Index]->RecordTripEvents();
        GameInstance->AddCaravan(After[Index]);
    }
    // A second loop, so that each caravan is loaded and registered before the first one is
    // restored; the pursuer's target must already be in place.
    for (UTestCaravan* Caravan : After)
    {
        Caravan->OnPostRestored(GameInstance, Controller);
        // The queue belonged to the old map manager, so the caravans are entered again for their
        // owed distance to be moved.
        Map->PendingMove_Caravans.Add(Caravan);
    }
    for (int32 Index = 0; Index < After.Num(); ++Index)
    {
        EXPECT_EQ(Where(After[Index]), Standing[Index]) << "each stands where it was saved";
    }
    EXPECT_TRUE(TakeLog().IsEmpty()) << "nothing fires on load";
    // Besides the positions this proves the timing, as each line carries its hour.
    EXPECT_EQ(Journey(After), Expected);
}
