/*
 * Drives caravans along a straight road with frames of known length and checks where they stand
 * and which trip events they raise. A frame turns hours into owed distance, which the map
 * manager's queue then hands to the caravans' move step; an open event stops the queue but not the
 * adding up. Around this come meetings of armies and delegations, visibility, armies sent home,
 * saved trips and the provinces of riders. The expected places follow from 250 units an hour, or
 * 187.5 for an army, on links of 1000.
 */
#include "CaravanWorldFixture.h"
#include "Characters/CharacterBase.h"
#include "Locations/LocationBase.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"
#include "SaveUtils.h"
#include "SplineComponent.h"
#include "Characters/DelegationBase.h"

// A road A-B-C-D along X, 1000 apart, on the map manager's clock.
class CaravanClock : public FCaravanWorldTest
{
protected:
    ATestNode *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
    UFamilyBase* House = nullptr;
    UFamilyBase* Foe = nullptr;

    void SetUp() override
    {
        FCaravanWorldTest::SetUp();
        A = Place("A", 0.f);
        B = Place("B", 1000.f);
        C = Place("C", 2000.f);
        D = Place("D", 3000.f);
        LinkStraight(A, B);
        LinkStraight(B, C);
        LinkStraight(C, D);
        Refresh();
        // House is the player's family and Foe is not, which decides who raises a meeting and what
        // can be seen.
        House = MakeFamily("House", true);
        Foe = MakeFamily("Foe");
    }

    // Without a family the caravan belongs to the player. The log is emptied after the start, so
    // tests see only what happens on the way. The start is checked with EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    UTestCaravan* Sent(ANodeBase* From, ANodeBase* To, ECaravanType Type, const char* Name, UFamilyBase* Family = nullptr)
    {
        UTestCaravan* Caravan = MakeCaravan(From, Family ? Family : House, Type, Name);
        EXPECT_TRUE(Caravan->StartTravelling(To));
        TakeLog();
        return Caravan;
    }
};

TEST_F(CaravanClock, AFrameOwesSpeedTimesHoursByKind)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Delegation, "Party");
    UTestCaravan* Host = Sent(A, D, ECaravanType::Army, "Host");
    ASSERT_TRUE(Party->Visualizer.IsValid()) << "a travelling caravan is shown";
    Frame(0.1f);
    // A tenth of an hour makes 25 at 250 an hour and 18.75 at an army's 187.5. The owed distance
    // is used up in the same frame, and of the 3000 there are 2975 left.
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 25.f);
    EXPECT_FLOAT_EQ(Host->DistanceTravelled, 18.75f);
    EXPECT_EQ(Party->PendingMoveSpeed, 0.f);
    EXPECT_FLOAT_EQ(Party->CurrentPathLength, 2975.f);
}

TEST_F(CaravanClock, OneStepPassesEveryNodeItReachesAndStopsAtTheGoal)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Resource, "Party");
    // Five hours make 1250: past B, with 250 on the next link.
    Frame(5.f);
    EXPECT_EQ(NodeName(Party), "B");
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 250.f);
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Party.ReachedNode B"}));
    // Ten more hours owe 2500, but only 1750 remain to D. C is passed within the same step, and
    // the last 750 must not be kept, or the next trip would start with them.
    Frame(10.f);
    EXPECT_EQ(NodeName(Party), "D");
    EXPECT_TRUE(Party->Path.IsEmpty());
    EXPECT_EQ(Party->DistanceTravelled, 0.f);
    EXPECT_EQ(Party->PendingMoveSpeed, 0.f) << "at the goal the rest is dropped";
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Party.ReachedNode C", "Party.ReachedGoal D", "Party.OnReachedGoal"}));
    // The actor is not given back at the moment of arrival but in a later frame, so one more is
    // needed.
    Frame(1.f);
    EXPECT_FALSE(Party->Visualizer.IsValid()) << "a standing caravan's actor goes back to the store";
    EXPECT_EQ(Map->StoredCaravanVisualizers.Num(), 1);

    // The summary counts what happened: one resource caravan made, sent and arrived, 15 hours
    // of a 12-hour plan at 24 hours a day.
    State->HoursPerDay = 24;
    const int32 Resource = static_cast<int32>(ECaravanType::Resource);
    EXPECT_EQ(Map->CaravanCounts.Created[Resource], 1);
    EXPECT_EQ(Map->CaravanCounts.Started[Resource], 1);
    EXPECT_EQ(Map->CaravanCounts.Arrived[Resource], 1);
    EXPECT_EQ(Map->CaravanCounts.Trips, 1);
    TArray<FString> Lines;
    Map->GetCaravanSummary(Lines);
    ASSERT_EQ(Lines.Num(), 4);
    EXPECT_TRUE(Lines[0].Contains("resource 1/1/1/0/0")) << *Lines[0];
    EXPECT_EQ(Lines[3], "caravan visualizers: 0 in use, 1 stored");
}

// Two hours at 250 are owed as 500 while the event is open, and the caravan stays in the queue
// once, not once per frame. Closing the event moves nothing by itself; the next run of the queue
// does.
TEST_F(CaravanClock, AnActiveEventHoldsTheQueueWhileDistanceAddsUp)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Resource, "Party");
    OpenEvent();
    Frame(1.f);
    Frame(1.f);
    EXPECT_EQ(Party->DistanceTravelled, 0.f);
    EXPECT_FLOAT_EQ(Party->PendingMoveSpeed, 500.f);
    EXPECT_EQ(Map->PendingMove_Caravans.Num(), 1);
    CloseEvent();
    Map->CheckUpdateCaravans();
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 500.f) << "the whole owed distance moves at once";
    EXPECT_TRUE(Map->PendingMove_Caravans.IsEmpty());
}

TEST_F(CaravanClock, AnArrivalDuringAnEventWaitsForItsEnd)
{
    UTestCaravan* Party = Sent(A, B, ECaravanType::Resource, "Party");
    OpenEvent();
    float Distance = 2000.f;
    // The step takes the distance by reference and uses it up. With an event open it goes only to
    // the end of the link, 1000 of the 2000, and leaves the node unchanged, because changing it
    // would raise the arrival.
    EXPECT_TRUE(Party->MoveCaravan(Distance));
    EXPECT_EQ(Distance, 0.f);
    EXPECT_EQ(NodeName(Party), "A");
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 1000.f);
    EXPECT_TRUE(TakeLog().IsEmpty());
    CloseEvent();
    // No distance is left to go, but the step must run once more to carry out the arrival that was
    // put off.
    Distance = 0.f;
    Party->MoveCaravan(Distance);
    EXPECT_EQ(NodeName(Party), "B");
    EXPECT_TRUE(Party->Path.IsEmpty());
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Party.ReachedGoal B", "Party.OnReachedGoal"}));
}

// Unlike an event, a pause lets no distance add up: after the first hour nothing is owed, and from
// day 2 on the caravan moves one hour's 250 and not two.
TEST_F(CaravanClock, APausedCharacterHoldsTheCaravan)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Character, "Party");
    auto* Rider = NewObject<UCharacterBase>(GameInstance, "Rider");
    Rider->GameState = State;
    Party->AddCharacter(Rider);
    Rider->PauseTravelFor(2);
    Frame(1.f);
    EXPECT_EQ(Party->DistanceTravelled, 0.f);
    EXPECT_EQ(Party->PendingMoveSpeed, 0.f);
    State->TotalDays = FTessaronDate(2);
    Frame(1.f);
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 250.f);
}

// Two hours would make 500, but the trip is capped at 300. It does not end there: B stays in the
// path, and the next short move stops at the same point and raises the event again.
TEST_F(CaravanClock, AHalfwayPointRepeatsItsEventOnEveryMove)
{
    UTestCaravan* Party = MakeCaravan(A, House, ECaravanType::Resource, "Party");
    ASSERT_TRUE(Party->StartTravellingHalfway(A, B, 300.f));
    TakeLog();
    Frame(2.f);
    EXPECT_FLOAT_EQ(Party->DistanceTravelled, 300.f);
    Frame(0.1f);
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Party.ReachedHalfway", "Party.ReachedHalfway"}));
    EXPECT_EQ(Party->PendingMoveSpeed, 0.f);
    EXPECT_EQ(PathNames(Party), (TArray<FString>{"B"}));
}

TEST_F(CaravanClock, ACaravanPlacedDuringAnEventArrivesOnceItEnds)
{
    auto* Lost = NewObject<UTestCaravan>(Controller, "Lost");
    // Starts without a node, unlike the caravans from the fixture's helper, so its first trip can
    // only place it at the goal directly. The arrival is still due, and it comes when the queue
    // runs after the event.
    Lost->Initialize(nullptr, GameInstance, House);
    Lost->PlayerController = Controller;
    Lost->MapManager = Map;
    Lost->RecordTripEvents();
    OpenEvent();
    ASSERT_TRUE(Lost->StartTravelling(C));
    EXPECT_EQ(NodeName(Lost), "C");
    Frame(1.f);
    EXPECT_FALSE(Lost->Path.IsEmpty()) << "the arrival waits";
    CloseEvent();
    Map->CheckUpdateCaravans();
    EXPECT_TRUE(Lost->Path.IsEmpty());
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Lost.StartedTravelling", "Lost.ReachedGoal C", "Lost.OnReachedGoal"}));
}

TEST_F(CaravanClock, ArmiesAtWarMeetOnTheirLinkAndThePlayersArmyRaisesIt)
{
    MakeWar(House, Foe);
    UTestCaravan* Ours = Sent(A, B, ECaravanType::Army, "Ours");
    UTestCaravan* Theirs = Sent(B, A, ECaravanType::Army, "Theirs", Foe);
    UFamilyBase* Neutral = MakeFamily("Neutral");
    // Travels beside the enemy army on the same link, to show that only armies at war meet.
    Sent(B, A, ECaravanType::Army, "Passer", Neutral);
    // Coming from both ends at 187.5 an hour, they meet at 500 within the third hour. Four hours
    // make at most 750, so neither reaches the other's node and the log holds the meeting alone.
    for (int32 Step = 0; Step < 4; ++Step)
    {
        Frame(1.f);
    }
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Ours.MeetArmy Theirs"}));
    EXPECT_EQ(Ours->CurrentNode.Get(), A);
    EXPECT_EQ(Theirs->CurrentNode.Get(), B);
}

// The army waits at B on the envoy's way. Six hours carry the envoy 1500, past B but short of C,
// so a second stop would show in the log. The remembered caravan is what keeps the army from
// stopping it again.
TEST_F(CaravanClock, AnArmyStopsADelegationOfItsEnemyOnce)
{
    MakeWar(House, Foe);
    UTestCaravan* Ours = MakeCaravan(B, House, ECaravanType::Army, "Ours");
    UTestCaravan* Envoy = MakeCaravan(A, Foe, ECaravanType::Delegation, "Envoy");
    Envoy->SetDelegation(NewObject<UDelegationBase>(GameInstance, "Mission"));
    ASSERT_TRUE(Envoy->StartTravelling(C));
    TakeLog();
    for (int32 Step = 0; Step < 6; ++Step)
    {
        Frame(1.f);
    }
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Ours.MeetDelegation Envoy", "Envoy.ReachedNode B"})) << "stopped once, it goes on";
    EXPECT_TRUE(Ours->AlreadyStoppedCaravans.Contains(Envoy));
}

TEST_F(CaravanClock, TheMoveStepMustNotRunInsideItself)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Resource, "Party");
    FScopedFatalErrorCatcher Catcher;
    // Passing B happens in the middle of the step, so a handler on that event that moves the
    // caravan again would enter the step a second time. The catcher turns the fatal error into an
    // exception that the test can inspect.
    Party->ReachedNode.AddUniqueDynamic(Party, &UTestCaravan::MoveAgain);
    float Distance = 1500.f;
    try
    {
        Party->MoveCaravan(Distance);
        ADD_FAILURE() << "the nested step went on";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_EQ(Error.Message, "What the hell!");
    }
    // RemoveAll drops every handler bound to this caravan, not only the one added above, so the
    // recording handlers are bound again. The short move afterwards shows that the guard does not
    // stay set when the step is left by an exception.
    Party->ReachedNode.RemoveAll(Party);
    Party->RecordTripEvents();
    Distance = 10.f;
    EXPECT_TRUE(Party->MoveCaravan(Distance)) << "the guard is free again";
}

TEST_F(CaravanClock, VisibilityFollowsOwnershipAndSeenProvinces)
{
    UTestCaravan* Ours = Sent(A, D, ECaravanType::Resource, "Ours");
    UTestCaravan* Theirs = Sent(D, A, ECaravanType::Resource, "Theirs", Foe);
    // Set to the wrong value on purpose, so that the update has to clear it. The enemy's actor
    // still exists and is only hidden.
    Theirs->VisibleToPlayer = true;
    Map->QueueVisibilityUpdate();
    Map->CheckUpdateVisibility();
    EXPECT_TRUE(Ours->VisibleToPlayer);
    EXPECT_FALSE(Theirs->VisibleToPlayer);
    ASSERT_TRUE(Theirs->Visualizer.IsValid());
    EXPECT_TRUE(Theirs->Visualizer->IsHidden());
}

TEST_F(CaravanClock, ArmiesCommandedHomeEndAtTheirFiefdom)
{
    // The seat hangs on A alone, 1000 to the side, so the way from B is B-A-Seat and cannot be
    // shortened.
    auto* Seat = PlaceLocation<AFiefdom>("Seat", 0.f, 1000.f);
    LinkStraight(A, Seat);
    Refresh();
    House->Fiefdom = Seat;
    UTestCaravan* AtHome = MakeCaravan(Seat, House, ECaravanType::Army, "AtHome");
    AtHome->SetArmyStatus(EArmyStatus::CommandedHome);
    EXPECT_FALSE(GameInstance->Caravans.Contains(AtHome)) << "standing at home, it is disbanded at once";

    UTestCaravan* Away = MakeCaravan(B, House, ECaravanType::Army, "Away");
    Away->SetArmyStatus(EArmyStatus::CommandedHome);
    EXPECT_EQ(PathNames(Away), (TArray<FString>{"A", "Seat"}));
    // Giving the same command again must not disturb the trip under way.
    Away->SetArmyStatus(EArmyStatus::CommandedHome);
    // The 2000 to the seat take an army 11 frames at 187.5 an hour; the limit of 20 keeps a
    // failure from looping forever.
    for (int32 Step = 0; Step < 20 && GameInstance->Caravans.Contains(Away); ++Step)
    {
        Frame(1.f);
    }
    EXPECT_FALSE(GameInstance->Caravans.Contains(Away)) << "it ends when it arrives";

    UFamilyBase* Homeless = MakeFamily("Homeless");
    UTestCaravan* Stray = MakeCaravan(B, Homeless, ECaravanType::Army, "Stray");
    // Without a fiefdom there is nowhere to flee to, so the defeat ends the army at once. The
    // object can still be read afterwards, which the path check uses.
    Stray->SetArmyStatus(EArmyStatus::Defeated);
    EXPECT_FALSE(GameInstance->Caravans.Contains(Stray));
    EXPECT_TRUE(Stray->Path.IsEmpty()) << "a pooled caravan goes no further";
}

// A caravan mid-link and one on a two-node path come back where they were, nothing fired.
TEST_F(CaravanClock, ASavedTripComesBackInPlace)
{
    UTestCaravan* Party = Sent(A, D, ECaravanType::Resource, "Party");
    Frame(5.f);
    TakeLog();
    FSaveData Record;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Party, Record, Saved, true, false);

    auto* Restored = NewObject<UTestCaravan>(Controller, "Restored");
    USaveUtils::LoadData(Restored, Record, Saved, false);
    Restored->RecordTripEvents();
    // The caravan is registered before it is restored, in the same order as when a whole group is
    // loaded.
    GameInstance->AddCaravan(Restored);
    Restored->OnPostRestored(GameInstance, Controller);
    EXPECT_EQ(NodeName(Restored), "B");
    EXPECT_EQ(PathNames(Restored), (TArray<FString>{"C", "D"}));
    EXPECT_FLOAT_EQ(Restored->DistanceTravelled, 250.f);
    EXPECT_FLOAT_EQ(Restored->CurrentPathLength, Party->CurrentPathLength);
    EXPECT_TRUE(TakeLog().IsEmpty()) << "nothing fires on load";

    // A path that no longer fits the map is planned again from where the caravan is: 250 along
    // B-C it turns back towards A, 750 from C.
    Restored->Path = {TSoftObjectPtr<ANodeBase>(C), TSoftObjectPtr<ANodeBase>(A)};
    Restored->OnPostRestored(GameInstance, Controller);
    // Turning back makes C the start of the link it is on, so 250 from B is counted as 750 from C.
    EXPECT_EQ(NodeName(Restored), "C");
    EXPECT_EQ(PathNames(Restored), (TArray<FString>{"B", "A"}));
    EXPECT_FLOAT_EQ(Restored->DistanceTravelled, 750.f);
}

// A character riding in a caravan is in the province the caravan is in, on both sides of a
// border it crosses; one riding in another caravan keeps the province of its own place.
TEST_F(CaravanClock, RidersAreInTheProvinceOfTheirCaravanAcrossABorder)
{
    // Builds a rectangular province. The points are set without updating the spline, made linear
    // so that the edges stay straight, and then updated once; the bounds are entered by hand to
    // match the outline.
    auto MakeProvince = [this](float MinX, float MaxX)
    {
        AProvince* Province = World->SpawnActor<AProvince>();
        const TArray<FVector> Outline = {FVector(MinX, -500.f, 0.f), FVector(MaxX, -500.f, 0.f), FVector(MaxX, 500.f, 0.f),
                                         FVector(MinX, 500.f, 0.f)};
        Province->SplineComponent->SetSplinePoints(Outline, ESplineCoordinateSpace::World, false);
        for (int32 Index = 0; Index < Outline.Num(); ++Index)
        {
            Province->SplineComponent->SetSplinePointType(Index, ESplinePointType::Linear, false);
        }
        Province->SplineComponent->UpdateSpline();
        const FBox Box(Outline);
        Province->SplineBounds.Origin = Box.GetCenter();
        Province->SplineBounds.BoxExtent = Box.GetExtent();
        Map->CachedProvinces.Add(Province);
        return Province;
    };
    AProvince* West = MakeProvince(-500.f, 1500.f);
    // The border at 1500 lies halfway between B and C, so the caravans cross it on a link and not
    // at a node.
    AProvince* East = MakeProvince(1500.f, 3500.f);

    UTestCaravan* Party = Sent(A, D, ECaravanType::Resource, "Party");
    UTestCaravan* Other = Sent(D, A, ECaravanType::Resource, "Other");
    // Puts the character in the caravan by setting both ends of the link directly, with a node of
    // its own as the place it started from.
    auto Ride = [this](UCaravanBase* Caravan, ANodeBase* From, const char* Name)
    {
        auto* Rider = NewObject<UCharacterBase>(GameInstance, FName(Name));
        Rider->ChangeCurrentNode(From);
        Rider->Caravan = Caravan;
        Caravan->Characters.Add(Rider);
        return Rider;
    };
    UCharacterBase* Rider = Ride(Party, A, "Rider");
    UCharacterBase* Stranger = Ride(Other, D, "Stranger");

    TSet<AProvince*> Crossed;
    // At 250 an hour both caravans stand exactly on the border after six hours, and Party reaches
    // D after twelve. Comparing after each frame covers both provinces and the border itself.
    for (int32 Step = 0; Step < 12 && Party->IsTravelling(); ++Step)
    {
        Frame(1.f);
        // Standing on the border itself, it is in neither.
        Crossed.Add(Party->CurrentProvince.Get());
        EXPECT_EQ(Rider->GetCurrentProvince(), Party->CurrentProvince.Get()) << Step;
        EXPECT_EQ(Stranger->GetCurrentProvince(), Other->CurrentProvince.Get()) << Step;
    }
    // Without this the comparisons could pass with no province found at all, null being equal to
    // null.
    EXPECT_TRUE(Crossed.Contains(West) && Crossed.Contains(East));
}
