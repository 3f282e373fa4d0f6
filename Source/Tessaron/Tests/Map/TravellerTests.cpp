/*
 * Drives characters, delegations and their caravans along a small straight road and checks who
 * travels in which caravan, where each one stands afterwards and when a caravan ends. SetUp builds
 * the road and two families once for each test; the Make helpers then put people on it. A trip
 * begins with StartTravelling on a character, a delegation or a caravan, and Travel runs the
 * frames that move it. Character, delegation and caravan point at each other, so most tests check
 * both ends of a link. Tests that loop over cases share one world between rounds, so what one
 * round leaves behind is still there in the next.
 */
#include "CaravanWorldFixture.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitBase.h"
#include "Locations/LocationBase.h"

// House's seat, then B and C along X, 1000 apart; characters and delegations set off from them.
class Travellers : public FCaravanWorldTest
{
protected:
    // Typed as a fiefdom, not as a plain test node, because House->Fiefdom and the home checks
    // need one.
    AFiefdom* Seat = nullptr;
    ATestNode *B = nullptr, *C = nullptr;
    UFamilyBase* House = nullptr;
    UFamilyBase* Foe = nullptr;
    // Counts the characters made so far; MakeCharacter appends it to the name.
    int32 Made = 0;

    void SetUp() override
    {
        // The base must be set up first: placing, linking and making families all work on the
        // world it prepares.
        FCaravanWorldTest::SetUp();
        Seat = PlaceLocation<AFiefdom>("Seat", 0.f);
        B = Place("B", 1000.f);
        C = Place("C", 2000.f);
        LinkStraight(Seat, B);
        LinkStraight(B, C);
        Refresh();
        House = MakeFamily("House");
        Foe = MakeFamily("Foe");
        // Ownership is written on both sides, family to seat and seat to family. With only one of
        // them set, the home and own-town tests would run on a half-made link.
        House->Fiefdom = Seat;
        Seat->OwnerFamilyBase = House;
    }

    // Makes a character of the given family and puts him at a node. With a null node he stands
    // nowhere, which the placement tests need. The caller gets him without a caravan or a
    // delegation.
    UCharacterBase* MakeCharacter(const char* Name, UFamilyBase* Family, ANodeBase* At)
    {
        // The running number keeps names apart within the one outer object: two riders made in a
        // loop become, say, Rider1 and Rider3 instead of claiming the same name.
        auto* Character = NewObject<UCharacterBase>(GameInstance, FName(*FString::Printf("%s%d", Name, ++Made)));
        Character->GameInstance = GameInstance;
        Character->Families.Add(Family);
        if (At)
        {
            Character->ChangeCurrentNode(At);
        }
        return Character;
    }

    // Builds a delegation around an existing leader. Family and node are copied from him at this
    // moment, so he must already have both as the test wants them; a leader without a node gives a
    // delegation without one. Neither the caravan nor the second character is set here.
    UDelegationBase* MakeDelegation(UCharacterBase* Leader, bool TwoCharacters = false)
    {
        auto* Delegation = NewObject<UDelegationBase>(GameInstance);
        auto* Data = NewObject<UDelegationData>(GameInstance);
        Data->IsTwoCharacterDelegation = TwoCharacters;
        Delegation->DelegationData = Data;
        Delegation->GameInstance = GameInstance;
        Delegation->FamilyBase = Leader->GetFamily();
        Delegation->CharacterBase = Leader;
        Delegation->CurrentNode = Leader->CurrentNode.Get();
        // The link back from the leader; through it his own StartTravelling becomes the
        // delegation's trip.
        Leader->Delegation = Delegation;
        return Delegation;
    }

    // Tells whether the game still lists the caravan. An ended caravan is gone from that list, and
    // only the pointer is compared, so asking about an ended one is fine.
    bool Registered(UCaravanBase* Caravan) const { return GameInstance->Caravans.Contains(Caravan); }

    // Runs one frame per hour instead of one long step. At 250 an hour, 4 hours cover the 1000
    // between neighbouring nodes and 8 hours the whole road.
    void Travel(int32 Hours)
    {
        for (int32 Hour = 0; Hour < Hours; ++Hour)
        {
            Frame(1.f);
        }
    }
};

TEST_F(Travellers, ACharacterSetsOffInACaravanOfHisOwnThatOnlyHeSteers)
{
    UCharacterBase* Rider = MakeCharacter("Rider", House, Seat);
    ASSERT_TRUE(Rider->StartTravelling(C, false));
    UCaravanBase* Carrier = Rider->Caravan.Get();
    ASSERT_TRUE(Carrier);
    EXPECT_EQ(Carrier->CaravanType, ECaravanType::Character);
    EXPECT_TRUE(Rider->IsTravelling());
    EXPECT_EQ(Rider->GetGoalLocation(), C);
    // 1000 from the seat to B and 1000 from B to C.
    EXPECT_FLOAT_EQ(Rider->GetDistanceToGoal(), 2000.f);
    // A second start to the same goal succeeds without doing anything: the caravan stays the one
    // he already has.
    EXPECT_TRUE(Rider->StartTravelling(C, false)) << "already on the way";
    EXPECT_EQ(Rider->Caravan.Get(), Carrier);

    UCharacterBase* Guest = MakeCharacter("Guest", House, Seat);
    // The guest boards a caravan that another character set in motion; his refused order must
    // leave its goal alone.
    Guest->AddToCaravan(Carrier, true);
    EXPECT_FALSE(Guest->StartTravelling(B, false)) << "a rider does not steer the caravan";
    EXPECT_EQ(Carrier->GetGoalLocation(), C);
}

// The cooldown is the number of days since the stored date, so moving the date back 3 days adds 3.
// Comparing two readings keeps the test free of the absolute value after the first shift.
TEST_F(Travellers, TheRelationCooldownCountsOnlyWhileTheCharacterStays)
{
    UCharacterBase* Rider = MakeCharacter("Rider", House, Seat);
    Rider->RelationCooldownDate.DateInDays -= 5;
    const int32 Staying = Rider->GetRelationCooldownTime();
    Rider->RelationCooldownDate.DateInDays -= 3;
    EXPECT_EQ(Rider->GetRelationCooldownTime(), Staying + 3);
    ASSERT_TRUE(Rider->StartTravelling(C, false));
    EXPECT_EQ(Rider->GetRelationCooldownTime(), 0) << "on the road";
}

// A start to the node he already stands on is refused in both cases, yet it has a side effect: a
// caravan that holds nobody but him is left and ends, while one with a unit in it keeps him and
// stays listed.
TEST_F(Travellers, AStartToWhereTheCharacterStandsLeavesOnlyAnEmptyCaravan)
{
    struct FCase
    {
        const char* Name;
        bool Armed;
        bool Leaves;
    };
    for (const FCase& Case : {FCase{"Idle", false, true}, FCase{"Armed", true, false}})
    {
        UCharacterBase* Rider = MakeCharacter(Case.Name, House, B);
        UTestCaravan* Carrier = MakeCaravan(B, House, ECaravanType::Character, Case.Name);
        Rider->AddToCaravan(Carrier, true);
        if (Case.Armed)
        {
            auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
            // The unit is the only difference between the two cases; it is what keeps the caravan
            // from counting as empty.
            Carrier->AddUnit(Unit, false);
        }
        EXPECT_FALSE(Rider->StartTravelling(B, false)) << Case.Name;
        EXPECT_EQ(Rider->Caravan.IsValid(), !Case.Leaves) << Case.Name;
        EXPECT_EQ(Registered(Carrier), !Case.Leaves) << Case.Name << ": an emptied caravan ends";
    }
}

TEST_F(Travellers, WithoutANodeOrWithTeleportACharacterIsPlacedAtOnce)
{
    // The start node also picks the second argument below: no node goes with no teleport, B goes
    // with teleport. Each of the two reasons for a placement is thus tested without the other.
    for (ANodeBase* From : {static_cast<ANodeBase*>(nullptr), static_cast<ANodeBase*>(B)})
    {
        UCharacterBase* Rider = MakeCharacter("Placed", House, From);
        const int32 Before = GameInstance->Caravans.Num();
        EXPECT_TRUE(Rider->StartTravelling(C, From != nullptr));
        EXPECT_EQ(Rider->CurrentNode.Get(), C);
        EXPECT_FALSE(Rider->Caravan.IsValid());
        EXPECT_EQ(GameInstance->Caravans.Num(), Before) << "no caravan for a placement";
        // A null target is refused even for a character who has just been placed.
        EXPECT_FALSE(Rider->StartTravelling(nullptr, false));
    }
}

TEST_F(Travellers, ARiderOfAnotherFamilysCaravanLeavesItAndItEndsOnlyWhenEmpty)
{
    // The shared round goes first and the lone one second; the clean-up at the end of the round
    // depends on this order.
    for (const bool Shared : {true, false})
    {
        UTestCaravan* Foreign = MakeCaravan(Seat, Foe, ECaravanType::Character, Shared ? "Shared" : "Alone");
        UCharacterBase* Rider = MakeCharacter("Rider", House, Seat);
        Rider->AddToCaravan(Foreign, true);
        // The host is made in both rounds but boards only in the shared one, so in the other round
        // the rider was alone in the caravan.
        UCharacterBase* Host = MakeCharacter("Host", Foe, Seat);
        if (Shared)
        {
            Host->AddToCaravan(Foreign, true);
        }
        ASSERT_TRUE(Rider->StartTravelling(C, false));
        ASSERT_TRUE(Rider->Caravan.IsValid());
        EXPECT_EQ(Rider->Caravan->Family.Get(), House);
        // Looks for a caravan by its family instead of by the Foreign pointer, so it also finds
        // one left over from an earlier round.
        const bool FoeStillTravels = GameInstance->Caravans.ContainsByPredicate([this](const UCaravanBase* Each) { return Each->Family.Get() == Foe; });
        EXPECT_EQ(FoeStillTravels, Shared) << "another family's caravan with people in it stays, an empty one ends";
        if (Shared)
        {
            EXPECT_TRUE(Foreign->IsCharacterInCaravan(Host));
            // Empties the shared caravan before the next round. Otherwise a caravan of Foe would
            // still be listed there and the search above would find it.
            Host->RemoveFromCaravan(true);
        }
    }
}

TEST_F(Travellers, TheEmperorsPeopleLeaveTheMapWhenTheyStepOutAtTheKingNode)
{
    UFamilyBase* Emperor = MakeFamily("Emperor");
    Emperor->FamilyData->FamilyType = EFamilyType::Emperor;
    auto* Throne = PlaceLocation<AKingNode>("Throne", 0.f, 1000.f);
    // The throne is placed after SetUp has refreshed the map, so the map's king node is set
    // directly.
    Map->CachedKingNode = Throne;
    for (ANodeBase* At : {static_cast<ANodeBase*>(Throne), static_cast<ANodeBase*>(B)})
    {
        UCharacterBase* Envoy = MakeCharacter("Envoy", Emperor, At);
        Envoy->AddToCaravan(MakeCaravan(At, Emperor, ECaravanType::Character, At == Throne ? "Court" : "Road"), true);
        Envoy->RemoveFromCaravan(true);
        // Stepping out at the throne leaves the envoy without a node; the same step at B leaves
        // him standing there. The node decides, since family and caravan type are the same in both
        // rounds.
        EXPECT_EQ(Envoy->CurrentNode.Get(), At == Throne ? nullptr : At);
    }
}

// Reaching the family's seat clears the visited places for every rider, but only the character
// caravan lets its rider off; a rider in an army stays aboard.
TEST_F(Travellers, HomeClearsTheTripAndAnOwnTownLetsRidersOffUnlessTheyMarch)
{
    for (const bool Marching : {false, true})
    {
        UCharacterBase* Rider = MakeCharacter(Marching ? "Soldier" : "Rider", House, C);
        UTestCaravan* Carrier = MakeCaravan(C, House, Marching ? ECaravanType::Army : ECaravanType::Character, Marching ? "Column" : "Carrier");
        Rider->AddToCaravan(Carrier, true);
        Rider->LocationsVisitedThisTrip.Add(TSoftObjectPtr<ANodeBase>(B));
        // The caravan is started directly, so the rider's state changes through the arrival and
        // not through a start of his own.
        ASSERT_TRUE(Carrier->StartTravelling(Seat));
        // 2000 at 250 an hour takes 8 hours; 11 leave some room for the arrival.
        Travel(11);
        EXPECT_EQ(Rider->CurrentNode.Get(), Seat);
        EXPECT_TRUE(Rider->LocationsVisitedThisTrip.IsEmpty());
        EXPECT_EQ(Rider->Caravan.Get() == Carrier, Marching);
    }
}

// The leader's order passes to his delegation, which takes over the army he rides in instead of
// making a caravan, and turns its type into Delegation. From then on the delegation's node follows
// the caravan's.
TEST_F(Travellers, ALeaderInAnArmyTakesItAlongAndTheDelegationFollowsItsNodes)
{
    UCharacterBase* Leader = MakeCharacter("Leader", House, Seat);
    UTestCaravan* Army = MakeCaravan(Seat, House, ECaravanType::Army, "Army");
    Leader->AddToCaravan(Army, true);
    UDelegationBase* Mission = MakeDelegation(Leader);
    ASSERT_TRUE(Leader->StartTravelling(C, false)) << "the leader's trip is the delegation's";
    EXPECT_EQ(Mission->Caravan.Get(), Army);
    EXPECT_EQ(Army->Delegation.Get(), Mission);
    EXPECT_EQ(Army->CaravanType, ECaravanType::Delegation);
    EXPECT_TRUE(Mission->IsTravelling());
    EXPECT_EQ(Mission->GetGoalLocation(), C);
    EXPECT_FALSE(Mission->TravellingToHome);
    // 5 hours at 250 make 1250: past B at 1000, short of C at 2000. Another 5 make 2500, enough to
    // arrive.
    Travel(5);
    EXPECT_EQ(Mission->CurrentNode.Get(), B) << "the node on the way";
    Travel(5);
    EXPECT_EQ(Mission->CurrentNode.Get(), C);
    ASSERT_TRUE(Mission->StartTravelling(Seat, false));
    // The flag follows from the target: the seat is the family's home, C was not.
    EXPECT_TRUE(Mission->TravellingToHome);
    // Only the caravan's side of the link is changed. The mission still points at the army, and
    // the start must fail because the army no longer points back.
    Army->Delegation = NewObject<UDelegationBase>(GameInstance, "Stranger");
    EXPECT_FALSE(Mission->StartTravelling(C, false)) << "the caravan carries another delegation";
}

TEST_F(Travellers, ATwoCharacterDelegationSendsTheIdleOtherInACaravanOfHisOwn)
{
    UCharacterBase* Leader = MakeCharacter("Leader", House, Seat);
    UCharacterBase* Other = MakeCharacter("Other", House, B);
    UDelegationBase* Mission = MakeDelegation(Leader, true);
    // The helper sets only the flag for two characters; the second one has to be named here,
    // before the start.
    Mission->OtherCharacter = Other;
    ASSERT_TRUE(Mission->StartTravelling(C, false));
    UCaravanBase* Own = Mission->Caravan.Get();
    UCaravanBase* Escort = Other->Caravan.Get();
    ASSERT_TRUE(Own && Escort);
    // The two set off from different nodes, the seat and B, so each needs a caravan; both head for
    // C, and the second caravan is tied to the same delegation.
    EXPECT_NE(Own, Escort);
    EXPECT_TRUE(Own->IsCharacterInCaravan(Leader));
    EXPECT_EQ(Escort->Delegation.Get(), Mission);
    EXPECT_EQ(Escort->GetGoalLocation(), C);
    EXPECT_EQ(Own->GetGoalLocation(), C);
}

TEST_F(Travellers, ADelegationWithoutANodeOrWithTeleportIsPlacedAtItsTarget)
{
    for (const bool Teleport : {true, false})
    {
        // With teleport the leader has a node, without it he has none, so each round has just one
        // reason for being placed at once.
        UCharacterBase* Leader = MakeCharacter("Leader", House, Teleport ? static_cast<ANodeBase*>(Seat) : nullptr);
        UDelegationBase* Mission = MakeDelegation(Leader);
        // A null target fails before anything moves; the same delegation can still be placed by
        // the next call.
        EXPECT_FALSE(Mission->StartTravelling(nullptr, Teleport));
        EXPECT_TRUE(Mission->StartTravelling(C, Teleport));
        EXPECT_EQ(Mission->CurrentNode.Get(), C);
        EXPECT_FALSE(Mission->Caravan.IsValid());
        EXPECT_FALSE(Mission->ChangeCurrentNode(C)) << "already there";
    }
}

// SetCaravan keeps three things in step: the delegation's caravan, the caravan's link back and the
// leader's seat in it. A change to another caravan must clear the old link, and null clears the
// current one without setting a new one.
TEST_F(Travellers, ANewCaravanTakesOverAndTheOldOneIsLetGo)
{
    UCharacterBase* Leader = MakeCharacter("Leader", House, Seat);
    UDelegationBase* Mission = MakeDelegation(Leader);
    UTestCaravan* First = MakeCaravan(Seat, House, ECaravanType::Character, "First");
    Mission->SetCaravan(First);
    EXPECT_EQ(First->Delegation.Get(), Mission);
    EXPECT_TRUE(First->IsCharacterInCaravan(Leader));
    UTestCaravan* Second = MakeCaravan(Seat, House, ECaravanType::Character, "Second");
    Mission->SetCaravan(Second);
    EXPECT_EQ(Mission->Caravan.Get(), Second);
    EXPECT_FALSE(First->Delegation.IsValid());
    EXPECT_EQ(Second->Delegation.Get(), Mission);
    EXPECT_TRUE(Second->IsCharacterInCaravan(Leader));
    Mission->SetCaravan(nullptr);
    EXPECT_FALSE(Mission->Caravan.IsValid());
    EXPECT_FALSE(Second->Delegation.IsValid());
}

TEST_F(Travellers, TripDaysAndWhereTheOtherStands)
{
    UCharacterBase* Leader = MakeCharacter("Leader", House, Seat);
    UDelegationBase* Mission = MakeDelegation(Leader);
    Mission->DistanceBetweenLocations = 6000.f;
    // 250 an hour for 24 hours is 6000 a day, so 6000 takes exactly one day.
    EXPECT_FLOAT_EQ(Mission->GetDurationToOneWayTrip(), 1.f) << "6000 at 250 an hour, 24 hours a day";
    EXPECT_EQ(Mission->GetHome(), Seat);
    Mission->FamilyBase = nullptr;
    // Without a family the result is the largest finite float, so a caller that compares durations
    // sees a trip that takes practically forever.
    EXPECT_EQ(Mission->GetDurationToOneWayTrip(), 3.4028235e38f);

    EXPECT_FALSE(Mission->AreCharactersInSameCaravanOrSameLocation()) << "no other";
    // The other belongs to Foe on purpose: place and caravan count here, not the family.
    UCharacterBase* Other = MakeCharacter("Other", Foe, Seat);
    Mission->OtherCharacter = Other;
    EXPECT_TRUE(Mission->AreCharactersInSameCaravanOrSameLocation()) << "both at the seat";
    Other->ChangeCurrentNode(B);
    EXPECT_FALSE(Mission->AreCharactersInSameCaravanOrSameLocation());
    // The leader's node is the seat and the other's is B, so only the shared caravan can make the
    // next answer true.
    UTestCaravan* Shared = MakeCaravan(Seat, House, ECaravanType::Delegation, "Shared");
    Mission->SetCaravan(Shared);
    Other->AddToCaravan(Shared, true);
    EXPECT_TRUE(Mission->AreCharactersInSameCaravanOrSameLocation()) << "one caravan";
    Other->AddToCaravan(MakeCaravan(B, Foe, ECaravanType::Character, "Apart"), true);
    EXPECT_FALSE(Mission->AreCharactersInSameCaravanOrSameLocation()) << "another caravan";
}
