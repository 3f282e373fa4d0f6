/*
 * Sends caravans over a five-node map and checks their load, leader, route, remaining distance and
 * pursuit. No clock runs here: a test starts a trip, writes DistanceTravelled directly to put the
 * caravan somewhere on its link, and then calls the method under test. The results are read from
 * CurrentNode, Path, DistanceTravelled and TargetLength, which have to be read together, because a
 * caravan that turns round swaps its current node and counts its distance from the other end.
 * Events are compared through the shared log, which TakeLog empties on each read.
 */
#include "CaravanWorldFixture.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Locations/ResourceData.h"
#include "Misc/FatalError.h"

// A line of nodes A-B-C-D along X, 1000 apart, each road held by the node on its left; E hangs
// off B by water.
class CaravanTrip : public FCaravanWorldTest
{
protected:
    ATestNode *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
    UFamilyBase* House = nullptr;

    void SetUp() override
    {
        // Must run first: Place copies the controller, map manager and game instance created there
        // into every node.
        FCaravanWorldTest::SetUp();
        A = Place("A", 0.f);
        B = Place("B", 1000.f);
        C = Place("C", 2000.f);
        D = Place("D", 3000.f);
        E = Place("E", 1000.f, 1000.f);
        LinkStraight(A, B);
        LinkStraight(B, C);
        LinkStraight(C, D);
        LinkStraight(B, E, true);
        // Follows the last link; a test that adds a linked node of its own calls it again before
        // searching a path.
        Refresh();
        House = MakeFamily("House");
    }
};

TEST_F(CaravanTrip, ResourcesAreHundredthsRoundedDown)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Resource, "Load");
    auto* Grain = NewObject<UResourceData>(GameInstance, "Grain");
    // A resource keeps its stocks at 0 or more by default; this one may go below.
    Grain->ClampMin = false;
    auto* Salt = NewObject<UResourceData>(GameInstance, "Salt");
    struct FCase
    {
        int32 Value;
        float Multiplier;
        bool Internal;
        int32 Expected;
    };
    // Ordinary amounts are scaled to hundredths and floored: 1 x 0.015 is 1.5 hundredths and gives
    // 1, while -1.5 gives -2. Internal amounts are hundredths already and ignore the multiplier,
    // so 250 x 0 stays 250.
    for (const FCase& Case : {FCase{1, 0.015f, false, 1}, FCase{-1, 0.015f, false, -2}, FCase{250, 0.f, true, 250}, FCase{-500, 3.f, true, -500}})
    {
        // The cases pile up on one entry, so each is judged by the difference it makes; before the
        // first there is no entry to read.
        const int32 Before = Caravan->Resources.IsEmpty() ? 0 : Caravan->Resources[0].Value;
        Caravan->AddResource(Grain, Case.Value, Case.Multiplier, false, Case.Internal);
        ASSERT_EQ(Caravan->Resources.Num(), 1);
        EXPECT_EQ(Caravan->Resources[0].Value - Before, Case.Expected) << Case.Value << " x " << Case.Multiplier;
    }
    // The running total of the four cases: 1 - 2 + 250 - 500.
    EXPECT_EQ(Caravan->Resources[0].Value, -251);
    Caravan->SetResource(Grain, 250, 1.f, false, true);
    // Reading whole units drops the fraction of 2.5, unlike adding, which floors. The two differ
    // below zero, where -2.5 reads as -2.
    EXPECT_EQ(Caravan->GetResource(Grain), 2);
    EXPECT_FLOAT_EQ(Caravan->GetResourceAsFloat(Grain), 2.5f);
    Caravan->SetResource(Grain, -250, 1.f, false, true);
    EXPECT_EQ(Caravan->GetResource(Grain), -2) << "integer division truncates toward zero";
    EXPECT_FLOAT_EQ(Caravan->GetResourceAsFloat(Grain), -2.5f);

    Caravan->AddResource(Salt, 0, 1.f, true, false);
    EXPECT_EQ(Caravan->Resources.Num(), 1) << "adding nothing of an uncarried resource changes nothing";
    EXPECT_TRUE(GameInstance->Caravans.Contains(Caravan));
    // Grain is the only entry, so setting it to 0 empties the load, and the caravan moves from the
    // active list to the pool.
    Caravan->SetResource(Grain, 0, 1.f, false, false);
    EXPECT_TRUE(Caravan->Resources.IsEmpty());
    EXPECT_FALSE(GameInstance->Caravans.Contains(Caravan)) << "emptied without the trigger, it is destroyed all the same";
    EXPECT_TRUE(GameInstance->CaravanPool.Contains(Caravan));
}

TEST_F(CaravanTrip, ListsRunLastToFirstAndADelegationHasNoLeader)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Character, "Party");
    auto* First = NewObject<UCharacterBase>(GameInstance, "First");
    auto* Second = NewObject<UCharacterBase>(GameInstance, "Second");
    Caravan->AddCharacter(First);
    Caravan->AddCharacter(Second);
    TArray<UCharacterBase*> Listed;
    ASSERT_TRUE(Caravan->GetCharactersCallable(Listed));
    EXPECT_EQ(Listed, (TArray<UCharacterBase*>{Second, First}));
    EXPECT_TRUE(Caravan->IsCaravanLeader(First)) << "without a leader the first character leads";
    Caravan->SetCaravanLeader(Second);
    EXPECT_TRUE(Caravan->IsCaravanLeader(Second));
    EXPECT_FALSE(Caravan->IsCaravanLeader(First));
    auto* Mission = NewObject<UDelegationBase>(GameInstance, "Mission");
    // Setting the delegation also changes the caravan's type, so no separate SetCaravanType call
    // is needed.
    Caravan->SetDelegation(Mission);
    EXPECT_EQ(Caravan->CaravanType, ECaravanType::Delegation);
    EXPECT_FALSE(Caravan->IsCaravanLeader(Second)) << "a delegation's caravan has no leader";
}

TEST_F(CaravanTrip, BecomingAnArmyCountsARaisedArmy)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Delegation, "Host");
    Caravan->SetCaravanType(ECaravanType::Army);
    // Setting the same type again must not count a second army; only a change into Army does.
    Caravan->SetCaravanType(ECaravanType::Army);
    EXPECT_EQ(House->ArmiesRaised, 1);
    Caravan->SetCaravanType(ECaravanType::Delegation);
    EXPECT_EQ(House->ArmiesRaised, 1);
    Caravan->SetCaravanType(ECaravanType::Army);
    EXPECT_FALSE(Caravan->GetAllowInWater()) << "only the emperor's armies go by water";
    Caravan->SetCaravanType(ECaravanType::Resource);
    EXPECT_TRUE(Caravan->GetAllowInWater());
}

TEST_F(CaravanTrip, AStartFromANodeSearchesThePathAndFiresOnce)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Resource, "Load");
    // -1 means that no stop partway along a link is set; a trip to a node leaves it at that value.
    Caravan->TargetLength = -1.f;
    EXPECT_TRUE(Caravan->StartTravelling(A));
    EXPECT_TRUE(TakeLog().IsEmpty()) << "its own node with no path: nothing to do";

    // The island has no links, so the search fails, and the failed start must leave the path
    // empty.
    ATestNode* Island = Place("Island", 9000.f);
    EXPECT_FALSE(Caravan->StartTravelling(Island));
    EXPECT_TRUE(Caravan->Path.IsEmpty());

    ASSERT_TRUE(Caravan->StartTravelling(D));
    EXPECT_EQ(PathNames(Caravan), (TArray<FString>{"B", "C", "D"}));
    EXPECT_EQ(Caravan->DistanceTravelled, 0.f);
    EXPECT_EQ(Caravan->TargetLength, -1.f);
    // Three links of 1000 each, A-B, B-C and C-D.
    EXPECT_FLOAT_EQ(Caravan->CurrentPathLength, 3000.f);
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Load.StartedTravelling"}));
    EXPECT_TRUE(Caravan->StartTravelling(D));
    EXPECT_TRUE(TakeLog().IsEmpty()) << "already on that trip";
    // The goal is the last entry of the path and the target the first, the node it is heading for
    // now.
    EXPECT_EQ(Caravan->GetGoalLocation(), D);
    EXPECT_EQ(Caravan->GetTargetLocation(), B);
}

TEST_F(CaravanTrip, ARestartBeforeMovingTurnsAtTheNode)
{
    UTestCaravan* Caravan = MakeCaravan(B, House, ECaravanType::Resource, "Load");
    ASSERT_TRUE(Caravan->StartTravelling(C));
    // Sent back to its own node before it moved: it stands at the far end of B-C facing B.
    ASSERT_TRUE(Caravan->StartTravelling(B));
    EXPECT_EQ(NodeName(Caravan), "C");
    EXPECT_EQ(PathNames(Caravan), (TArray<FString>{"B"}));
    // Distance counts from the current node. With C as that node, standing at B means the whole
    // link of 1000 is already behind it.
    EXPECT_FLOAT_EQ(Caravan->DistanceTravelled, 1000.f);

    // Facing C, re-targeted to A whose path starts elsewhere: it turns on the link.
    UTestCaravan* Other = MakeCaravan(B, House, ECaravanType::Resource, "Other");
    ASSERT_TRUE(Other->StartTravelling(C));
    ASSERT_TRUE(Other->StartTravelling(A));
    EXPECT_EQ(NodeName(Other), "C");
    EXPECT_EQ(PathNames(Other), (TArray<FString>{"B", "A"}));
    EXPECT_FLOAT_EQ(Other->DistanceTravelled, 1000.f);
}

// On link q-r at c: the route through q and the one through r are compared by what is left to
// travel; a tie goes to r, and a route that reaches r only later does not count as going on.
TEST_F(CaravanTrip, ARestartOnALinkKeepsThePlaceAndTakesTheShorterSide)
{
    struct FCase
    {
        const char* Name;
        float Travelled;
        const char* Target;
        const char* Node;
        TArray<FString> Path;
        float Distance;
    };
    // Ahead: 700 + 1000 through C beats going back, so nothing turns. Behind: 300 + 1000 through B
    // is shorter, so C becomes the current node and the distance becomes 1000 - 300 = 700. In the
    // middle a turn leaves the number at 500, and only the node and path show it.
    const FCase Cases[] = {
        {"Ahead", 300.f, "D", "B", {"C", "D"}, 300.f},
        {"Behind", 300.f, "A", "C", {"B", "A"}, 700.f},
        {"TieAtTheMiddle", 500.f, "E", "C", {"B", "E"}, 500.f},
    };
    for (const FCase& Case : Cases)
    {
        UTestCaravan* Caravan = MakeCaravan(B, House, ECaravanType::Resource, Case.Name);
        ASSERT_TRUE(Caravan->StartTravelling(C));
        // Puts the caravan partway along B-C without running the clock or raising trip events.
        Caravan->DistanceTravelled = Case.Travelled;
        ANodeBase* Target = Named(Case.Target);
        ASSERT_TRUE(Caravan->StartTravelling(Target)) << Case.Name;
        EXPECT_EQ(NodeName(Caravan), Case.Node) << Case.Name;
        EXPECT_EQ(PathNames(Caravan), Case.Path) << Case.Name;
        EXPECT_FLOAT_EQ(Caravan->DistanceTravelled, Case.Distance) << Case.Name;
        // The stored length has to be refreshed by the restart; a stale value from the trip to C
        // would differ from the distance computed now.
        EXPECT_NEAR(Caravan->CurrentPathLength, Caravan->GetDistanceToGoal(), 1e-3f);
    }
}

TEST_F(CaravanTrip, HalfwayPointsAheadBehindAndFromEitherSide)
{
    UTestCaravan* Caravan = MakeCaravan(B, House, ECaravanType::Resource, "Load");
    ASSERT_TRUE(Caravan->StartTravelling(C));
    Caravan->DistanceTravelled = 400.f;
    // These locals carry the caravan's place into the call and its answer out. The second call
    // reuses what the first left in them, apart from Target, which is set again.
    ANodeBase* Current = B;
    TArray<ANodeBase*> Path;
    float Distance = 400.f;
    float Target = 600.f;
    ASSERT_TRUE(Caravan->CalculatePathHalfway(B, C, 600.f, Current, Path, Distance, Target));
    EXPECT_EQ(Current, B);
    EXPECT_EQ(Path, (TArray<ANodeBase*>{C}));
    EXPECT_FLOAT_EQ(Distance, 400.f);
    EXPECT_FLOAT_EQ(Target, 600.f);

    Target = 200.f;
    ASSERT_TRUE(Caravan->CalculatePathHalfway(B, C, 200.f, Current, Path, Distance, Target));
    EXPECT_EQ(Current, C) << "a point behind makes it turn";
    EXPECT_EQ(Path, (TArray<ANodeBase*>{B}));
    // Seen from C, the caravan's 400 becomes 1000 - 400 = 600 and the point's 200 becomes 1000 -
    // 200 = 800, so the point is ahead again.
    EXPECT_FLOAT_EQ(Distance, 600.f);
    EXPECT_FLOAT_EQ(Target, 800.f);

    // The same point picked with the link's ends swapped: x counts from the spline's holder.
    UTestCaravan* Walker = MakeCaravan(A, House, ECaravanType::Resource, "Walker");
    ASSERT_TRUE(Walker->StartTravellingHalfway(C, B, 300.f));
    EXPECT_EQ(PathNames(Walker), (TArray<FString>{"B", "C"}));
    // Still 300 from B although C was named first. The trip is therefore A-B in full plus 300,
    // which makes 1300.
    EXPECT_FLOAT_EQ(Walker->TargetLength, 300.f);
    EXPECT_FLOAT_EQ(Walker->CurrentPathLength, 1300.f);
    EXPECT_TRUE(Walker->IsTravellingHalfway());

    UTestCaravan* Host = MakeCaravan(A, House, ECaravanType::Army, "Host");
    // The road from A to B is open to it, but B-E is water, so the whole order is refused and no
    // partial path is left.
    EXPECT_FALSE(Host->StartTravellingHalfway(B, E, 100.f)) << "an army of a family that is not the emperor's stays off water";
    EXPECT_TRUE(Host->Path.IsEmpty());
}

TEST_F(CaravanTrip, DurationsAreHoursAndDays)
{
    UTestCaravan* Host = MakeCaravan(A, House, ECaravanType::Army, "Host");
    ATestNode* Far = Place("Far", -750.f);
    LinkStraight(Far, A);
    Refresh();
    ASSERT_TRUE(Host->StartTravelling(Far));
    State->HoursPerDay = 24;
    // 750 at 187.5 an hour is 4 hours; the next check divides the same trip by 24 hours a day.
    EXPECT_FLOAT_EQ(Host->GetDurationToGoal(), 4.f);
    EXPECT_NEAR(Host->GetDurationUntilAtGoal(), 750.f / (24.f * 187.5f), 1e-5f);
    // Cleared on the map manager, not in the fixture's own State, since the duration depends on
    // the manager's pointer.
    Map->Tessaron_GameState = nullptr;
    EXPECT_EQ(Host->GetDurationUntilAtGoal(), 0.f) << "no game state: 0, not a division by zero";
}

TEST_F(CaravanTrip, OnAWaterLinkThePositionUndoesTheWaterScale)
{
    UTestCaravan* Boat = MakeCaravan(B, House, ECaravanType::Resource, "Boat");
    ASSERT_TRUE(Boat->StartTravelling(E));
    const float Length = B->GetDistanceToNode(E);
    // The link is 1000 long on the map, but water counts at 0.35 of that for travel. Half of the
    // 350 must therefore land at the true middle, y = 500, and not at y = 175.
    EXPECT_NEAR(Length, 350.f, 1e-2f);
    Boat->DistanceTravelled = Length / 2.f;
    EXPECT_NEAR(FVector::Dist(Boat->GetVectorLocation(), FVector(1000.f, 500.f, 0.f)), 0.f, 1.f);
    Boat->DistanceTravelled = Length;
    EXPECT_NEAR(FVector::Dist(Boat->GetVectorLocation(), E->GetActorLocation()), 0.f, 1.f);
    EXPECT_TRUE(Boat->IsInWater);
}

TEST_F(CaravanTrip, APursuerHeadsForItsTargetAndLetsGoWhenItEnds)
{
    UTestCaravan* Hunted = MakeCaravan(C, House, ECaravanType::Resource, "Hunted");
    UTestCaravan* Hunter = MakeCaravan(A, House, ECaravanType::Resource, "Hunter");
    EXPECT_FALSE(Hunter->StartTravellingToCaravan(Hunter));
    ASSERT_TRUE(Hunter->StartTravellingToCaravan(Hunted));
    EXPECT_EQ(PathNames(Hunter), (TArray<FString>{"B", "C"}));
    EXPECT_EQ(Hunted->CaravansThatTargetMe.Num(), 1);
    // Repeating this order answers false, whereas repeating StartTravelling to the same goal
    // answers true.
    EXPECT_FALSE(Hunter->StartTravellingToCaravan(Hunted)) << "already its target";

    ASSERT_TRUE(Hunted->StartTravelling(D));
    Hunted->DistanceTravelled = 250.f;
    Hunter->FollowTargetCaravan();
    EXPECT_EQ(PathNames(Hunter), (TArray<FString>{"B", "C", "D"}));
    // The hunted caravan is 250 past C on the way to D, so the pursuer's path runs on to D but its
    // stop lies 250 along that last link.
    EXPECT_FLOAT_EQ(Hunter->TargetLength, 250.f);

    // Ending the target must clear both directions of the pursuit: the hunter's pointer and the
    // target's list of pursuers.
    Hunted->Destroy();
    EXPECT_FALSE(Hunter->TargetCaravan.IsValid());
    EXPECT_TRUE(Hunted->CaravansThatTargetMe.IsEmpty());
}

TEST_F(CaravanTrip, AStopRefreshesWhatIsLeftToTravel)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Resource, "Load");
    ASSERT_TRUE(Caravan->StartTravelling(D));
    // Throws away the start event so that the comparison below sees only what the stop raises.
    TakeLog();
    Caravan->DistanceTravelled = 400.f;
    Caravan->StopMovement();
    // A stop cuts the path to the link being travelled and puts the halfway point at the present
    // 400, which counts as reached at once.
    EXPECT_EQ(PathNames(Caravan), (TArray<FString>{"B"}));
    EXPECT_FLOAT_EQ(Caravan->TargetLength, 400.f);
    EXPECT_FLOAT_EQ(Caravan->CurrentPathLength, 0.f) << "a stopped caravan has no days to go";
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Load.ReachedHalfway"}));
}

TEST_F(CaravanTrip, ABrokenGoalIsABrokenInvariant)
{
    UTestCaravan* Caravan = MakeCaravan(A, House, ECaravanType::Resource, "Load");
    ASSERT_TRUE(Caravan->StartTravelling(C));
    // The path keeps its two entries, so this exercises an unresolvable goal and not an empty
    // path.
    Caravan->Path.Last() = TSoftObjectPtr<ANodeBase>();
    // Has to be in place before the call, so that the fatal error arrives as an exception the test
    // can inspect.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        Caravan->GetGoalLocation();
        ADD_FAILURE() << "a broken goal was answered";
    }
    catch (const FFatalErrorException& Error)
    {
        // Only the beginning is compared, because the call stack that follows it varies.
        EXPECT_TRUE(Error.Message.StartsWith("Last Path index is not valid! Callstack:\n")) << *Error.Message;
    }
}
