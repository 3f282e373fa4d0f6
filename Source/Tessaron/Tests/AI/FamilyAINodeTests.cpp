/*
 * Checks the family action node: how its selections live through a pass, and how its static
 * helpers choose fiefdoms, resources and buildings. The helpers are mostly called directly with a
 * family, a list of candidates and an out array, over small worlds built for each test. Many
 * expectations are about order, such as the first of a tie, the last match or the order of the
 * input. Random picks are checked by seeding the shared generator, working out the result with the
 * library's own draw, and seeding again before the real call.
 */
#include "AIFixture.h"

#include "UtilityAIScoring.h"

class FFamilyNodeTest : public FAITest
{
protected:
    UAITestAction* Action = nullptr;

    void SetUp() override
    {
        FAITest::SetUp();
        Action = NewObject<UAITestAction>(GameInstance, "Action");
    }

    // Gives the family a head as well. GetOtherFiefdoms passes over a family without one, so the
    // plain MakeFamily is used where that is wanted.
    UFamilyBase* MakeHeadedFamily(const char* Name, EFamilyType Type = EFamilyType::Normal)
    {
        UFamilyBase* Made = MakeFamily(Name, Type);
        // The temporary string lives until the whole statement ends, so its character pointer
        // stays valid during the MakeMember call.
        Made->HeadOfFamily = MakeMember((std::string(Name) + "_Head").c_str(), Made);
        return Made;
    }

    // The index the library's draw gives after seeding.
    static int32 SeededIndex(unsigned Seed, int32 Count)
    {
        // Moves the generator on by a draw, so a caller must seed again before running the code it
        // wants to compare.
        FMath::RandInit(static_cast<int32>(Seed));
        return UtilityAIScoring::RandomIndex15(Count);
    }
};

TEST_F(FFamilyNodeTest, SelectionsAreRefilledOnceAPassAndKeepTheFamilyAndIncident)
{
    UFamilyBase* Other = MakeFamily("Other");
    AAITestFiefdom* Seat = MakeFiefdom("Seat", Other);
    auto* Incident = NewObject<UIncidentBase>(GameInstance, "Incident");
    // All selections are set by hand before the pass. SelectPositions keeps the family and the
    // incident but rewrites fiefdom and building, and as nothing is preselected yet, these two
    // come out empty.
    Action->SetSelectedFamily(Other);
    Action->SetSelectedIncident(Incident);
    Action->SetSelectedFiefdom(Seat, false);
    Action->SetSelectedBuilding(nullptr, "Row", false);

    Action->SelectPositions(Family);
    EXPECT_EQ(Action->SelectedFamily.Get(), Other);
    EXPECT_EQ(Action->SelectedIncident.Get(), Incident);
    EXPECT_FALSE(Action->SelectedFiefdom.IsValid());
    EXPECT_TRUE(Action->SelectedBuildingID.IsNone());
    EXPECT_TRUE(Action->DidSelectPositions);
    // Comes too late for this pass: DidSelectPositions is already true, so the next call leaves
    // the selections alone. The value is used once the flag has been reset.
    Action->PreSelectedFiefdom = Seat;
    Action->SelectPositions(Family);
    EXPECT_FALSE(Action->SelectedFiefdom.IsValid()) << "once a pass";
    EXPECT_TRUE(Action->CanPerformAction(Family));
    // Reset twice on purpose. Calls then holds a single Post, so a repeated reset does not end the
    // pass a second time.
    Action->ResetSelectionCache(Family);
    Action->ResetSelectionCache(Family);
    EXPECT_EQ(Action->Calls, TArray<FString>({"Pre", "Can", "Post"}));
    EXPECT_FALSE(Action->DidSelectPositions);

    Action->SelectPositions(Family);
    EXPECT_EQ(Action->SelectedFiefdom.Get(), Seat) << "the next pass refills";
    Action->ResetSelectionState(Family);
    EXPECT_FALSE(Action->DidSelectPositions);

    Action->SetSelectedFiefdom(Seat, true);
    EXPECT_EQ(Action->SelectedFamily.Get(), Other);
    // Starts as true, and is true again before the character test, so each expected false has to
    // be written by the call.
    bool bPlayer = true;
    Action->SelectedFamilyIsPlayer(bPlayer);
    EXPECT_FALSE(bPlayer);
    Other->bIsPlayer = true;
    Action->SelectedFamilyIsPlayer(bPlayer);
    EXPECT_TRUE(bPlayer);
    Action->SelectedCharacterIsPlayer(bPlayer);
    EXPECT_FALSE(bPlayer) << "no character selected";

    auto* Condition = NewObject<UAITestCondition>(GameInstance, "Condition");
    Condition->Answer = false;
    EXPECT_FALSE(Condition->IsConditionValid(Family));
    EXPECT_EQ(Condition->AskedFor.Get(), Family);
}

TEST_F(FFamilyNodeTest, FiefdomModesCompareStrictlyAndHighestNeedsAPositiveValue)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    UFamilyBase* C = MakeHeadedFamily("C");
    Family->HeadOfFamily = MakeMember("Me", Family);
    // The places are chosen so that the two ways of measuring disagree. From the origin the seats
    // are 3, 4 and 5 away in space, but SeatB lies straight above it and is at distance 0 on the
    // ground plane.
    AAITestFiefdom* SeatA = MakeFiefdom("SeatA", A, FVector(3.f, 0.f, 0.f));
    AAITestFiefdom* SeatB = MakeFiefdom("SeatB", B, FVector(0.f, 0.f, 4.f));
    AAITestFiefdom* SeatC = MakeFiefdom("SeatC", C, FVector(0.f, 5.f, 0.f));
    const TArray<AFiefdom*> All = {SeatA, SeatB, SeatC};
    // Writes what From fears of A, B and C, keyed by their unique ids, so Values needs one entry
    // for each of the three. The old values are dropped first, so that no earlier case shows
    // through.
    auto SetFear = [&](UFamilyBase* From, const TArray<int32>& Values)
    {
        From->CachedFearValues.Reset();
        const TArray<UFamilyBase*> Others = {A, B, C};
        for (int32 Index = 0; Index < Others.Num(); ++Index)
        {
            From->CachedFearValues.Add(static_cast<uint32>(Others[Index]->GetUniqueID()), Values[Index]);
        }
    };
    // The opposite direction: A, B and C each get a value keyed by Family's id, which is what the
    // modes named Their read.
    auto SetTheirFear = [&](const TArray<int32>& Values)
    {
        const TArray<UFamilyBase*> Others = {A, B, C};
        for (int32 Index = 0; Index < Others.Num(); ++Index)
        {
            Others[Index]->CachedFearValues.Reset();
            Others[Index]->CachedFearValues.Add(static_cast<uint32>(Family->GetUniqueID()), Values[Index]);
        }
    };
    struct FCase
    {
        const char* Name;
        TArray<int32> Fear;
        bool bTheirs;
        EFiefdomSelect Mode;
        AFiefdom* Expected;
    };
    // Highest behaves as if it started from 0 and takes only a larger value. With 5, 5, 1 it takes
    // A, and B's equal 5 does not replace it; with 0, -3, 0 nothing is above 0 and the result is
    // null. Lowest has no such limit: it finds B at -3, and when all values are equal it keeps the
    // first seat.
    const TArray<FCase> Cases = {
        {"lowest, tied at the top", {5, 5, 1}, false, EFiefdomSelect::MyLowestFear, SeatC},
        {"highest, first of a tie", {5, 5, 1}, false, EFiefdomSelect::MyHighestFear, SeatA},
        {"highest of zeros and negatives", {0, -3, 0}, false, EFiefdomSelect::MyHighestFear, nullptr},
        {"lowest of zeros and negatives", {0, -3, 0}, false, EFiefdomSelect::MyLowestFear, SeatB},
        {"lowest, all tied", {2, 2, 2}, false, EFiefdomSelect::MyLowestFear, SeatA},
        {"their highest", {1, 7, 7}, true, EFiefdomSelect::TheirHighestFear, SeatB},
        {"their lowest", {1, -7, 7}, true, EFiefdomSelect::TheirLowestFear, SeatB},
        // No relations at all: every value is 0.
        {"my highest relation", {}, false, EFiefdomSelect::MyHighestRelationTowardsThem, nullptr},
        {"their highest relation", {}, false, EFiefdomSelect::TheirHighestRelationTowardsMe, nullptr},
        {"my lowest relation", {}, false, EFiefdomSelect::MyLowestRelationTowardsThem, SeatA},
        {"their lowest relation", {}, false, EFiefdomSelect::TheirLowestRelationTowardsMe, SeatA},
        // In three dimensions A (3) is nearer than B (4), though B lies on the origin's ground spot.
        {"closest", {}, false, EFiefdomSelect::Closest, SeatA},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A case without values leaves the fears of the earlier cases in place. The relation and
        // distance modes must give their answers regardless of them.
        if (!Case.Fear.IsEmpty())
        {
            Case.bTheirs ? SetTheirFear(Case.Fear) : SetFear(Family, Case.Fear);
        }
        EXPECT_EQ(UFamilyAIActionNode::SelectFiefdomByMode(Family, FVector::ZeroVector, All, Case.Mode), Case.Expected);
    }
    EXPECT_EQ(UFamilyAIActionNode::SelectFiefdomByMode(Family, FVector::ZeroVector, {}, EFiefdomSelect::Random), nullptr);
    // The same seed is used twice, first to learn the index and then for the real call, which must
    // make the same single draw.
    for (const unsigned Seed : {1u, 7u, 12345u})
    {
        const int32 Index = SeededIndex(Seed, All.Num());
        FMath::RandInit(static_cast<int32>(Seed));
        EXPECT_EQ(UFamilyAIActionNode::SelectFiefdomByMode(Family, FVector::ZeroVector, All, EFiefdomSelect::Random), All[Index]);
    }

    // Squared ground-plane distance, the first of a tie, a fiefdom's own place at 0.
    EXPECT_EQ(UFamilyAIActionNode::SelectClosestFiefdom(SeatB, {SeatA, SeatC}), SeatA);
    // Mirrors SeatA, so both have a squared ground distance of 9 from SeatB and the order of the
    // list decides.
    AAITestFiefdom* Twin = MakeFiefdom("Twin", nullptr, FVector(-3.f, 0.f, 0.f));
    EXPECT_EQ(UFamilyAIActionNode::SelectClosestFiefdom(SeatB, {Twin, SeatA}), Twin);
    EXPECT_EQ(UFamilyAIActionNode::SelectClosestFiefdom(SeatA, {SeatC, SeatA}), SeatA);
    EXPECT_EQ(UFamilyAIActionNode::SelectClosestFiefdom(nullptr, All), nullptr);

    // Ground plane: B stands on the origin; A and Twin tie and keep their order.
    TArray<AFiefdom*> Out;
    // The squared ground distances are 0 for SeatB, 9 for Twin and SeatA, and 25 for SeatC. Asking
    // for more fiefdoms than there are returns all of them and still succeeds.
    EXPECT_TRUE(UFamilyAIActionNode::GetClosestFiefdoms(Family, {SeatC, Twin, SeatA, SeatB}, FVector::ZeroVector, Out, 10));
    EXPECT_EQ(Out, TArray<AFiefdom*>({SeatB, Twin, SeatA, SeatC}));
    EXPECT_TRUE(UFamilyAIActionNode::GetClosestFiefdoms(Family, All, FVector::ZeroVector, Out, 1));
    EXPECT_EQ(Out, TArray<AFiefdom*>({SeatB}));
    // A negative count and a missing family both fail, and Out no longer holds the SeatB of the
    // call before.
    EXPECT_FALSE(UFamilyAIActionNode::GetClosestFiefdoms(Family, All, FVector::ZeroVector, Out, -1));
    EXPECT_FALSE(UFamilyAIActionNode::GetClosestFiefdoms(nullptr, All, FVector::ZeroVector, Out, 2));
    EXPECT_TRUE(Out.IsEmpty());

    // Without the family's own seat to measure from, the input order stands.
    UFamilyAIActionNode::SortByRelation(Family, {SeatC, SeatA}, Out);
    EXPECT_EQ(Out, TArray<AFiefdom*>({SeatC, SeatA}));
    // Equal relations sort by distance from the family's seat.
    Family->Fiefdom = MakeFiefdom("Home", Family, FVector(0.f, 4.f, 0.f));
    // Height counts here, unlike in GetClosestFiefdoms. From Home the distances in space are 1 for
    // SeatC, 5 for SeatA and about 5.66 for SeatB. On the ground plane SeatB would be only 4 away
    // and would come before SeatA.
    UFamilyAIActionNode::SortByRelation(Family, {SeatA, SeatB, SeatC}, Out);
    EXPECT_EQ(Out, TArray<AFiefdom*>({SeatC, SeatA, SeatB}));
}

TEST_F(FFamilyNodeTest, PicksDrawUniformlyWithTheLibraryGenerator)
{
    AAITestFiefdom* A = MakeFiefdom("A", nullptr);
    AAITestFiefdom* B = MakeFiefdom("B", nullptr);
    AAITestFiefdom* C = MakeFiefdom("C", nullptr);
    const TArray<AFiefdom*> All = {A, B, C};
    TArray<AFiefdom*> Out;
    EXPECT_TRUE(UFamilyAIActionNode::GetRandomFiefdoms(All, Out, 5));
    EXPECT_EQ(Out, All) << "all of them in their order";
    EXPECT_FALSE(UFamilyAIActionNode::GetRandomFiefdoms(All, Out, 0));
    EXPECT_TRUE(Out.IsEmpty());
    for (const unsigned Seed : {3u, 99u})
    {
        // Two picks, each removed by moving the last entry into its place.
        FMath::RandInit(static_cast<int32>(Seed));
        TArray<AFiefdom*> Left = All;
        TArray<AFiefdom*> Expected;
        for (int32 Pick = 0; Pick < 2; ++Pick)
        {
            // If the first draw is 0, A is taken and C moves to the front, leaving C, B. A second
            // draw of 0 then means C. Removal that kept the order would leave B, C and pick a
            // different fiefdom from the same seed.
            const int32 Index = UtilityAIScoring::RandomIndex15(Left.Num());
            Expected.Add(Left[Index]);
            Left[Index] = Left.Last();
            Left.Pop();
        }
        // The expected picks have used two draws, so the generator goes back to the seed before
        // the real call.
        FMath::RandInit(static_cast<int32>(Seed));
        EXPECT_TRUE(UFamilyAIActionNode::GetRandomFiefdoms(All, Out, 2));
        EXPECT_EQ(Out, Expected);
    }

    // The best score wins; ties are drawn, about half each over many draws.
    Action->Scores = {{A, 4}, {B, 9}, {C, 9}};
    EXPECT_EQ(UtilityAIScoring::ScaleDraw15(0, 2), 0);
    // B and C tie at 9, so about 200 of the 400 draws should go to each. The bounds of 150 and 250
    // are five standard deviations away, and the fixed seed makes the count repeatable.
    int32 ForB = 0;
    FMath::RandInit(5);
    for (int32 Draw = 0; Draw < 400; ++Draw)
    {
        AFiefdom* Best = Action->SelectBestFiefdom(All);
        ASSERT_TRUE(Best == B || Best == C);
        ForB += Best == B ? 1 : 0;
    }
    EXPECT_GT(ForB, 150);
    EXPECT_LT(ForB, 250);
    EXPECT_EQ(Action->SelectBestFiefdom({}), nullptr);
    // A search that starts from the lowest int32 and asks for a larger score would find nothing
    // here, so the first candidate must be accepted whatever its score.
    Action->Scores = {{A, MIN_int32}};
    EXPECT_EQ(Action->SelectBestFiefdom({A}), A) << "the lowest score is still a score";
}

TEST_F(FFamilyNodeTest, OtherFiefdomsApplyTheirTestsInOrder)
{
    auto* Map = World->SpawnActor<AMapManager>();
    Controller->MapManager = Map;
    Family->HeadOfFamily = MakeMember("Me", Family);
    UFamilyBase* Friend = MakeHeadedFamily("Friend");
    // Has no head, so its seat is in none of the expected lists, even where enemies or the family
    // itself are allowed.
    UFamilyBase* Headless = MakeFamily("Headless");
    // No war is set up in this test; the Bandits type is enough to make the camp appear only when
    // enemies are allowed.
    UFamilyBase* Raiders = MakeHeadedFamily("Raiders", EFamilyType::Bandits);
    AAITestFiefdom* Own = MakeFiefdom("Own", Family);
    AAITestFiefdom* FriendSeat = MakeFiefdom("FriendSeat", Friend);
    AAITestFiefdom* FriendTown = MakeFiefdom("FriendTown", Friend);
    AAITestFiefdom* HeadlessSeat = MakeFiefdom("HeadlessSeat", Headless);
    AAITestFiefdom* RaiderCamp = MakeFiefdom("RaiderCamp", Raiders);
    // The results keep the order of this list. FriendTown is put last, behind the camp, so a
    // result grouped by owner would not match.
    for (AFiefdom* Fiefdom : TArray<AFiefdom*>{Own, FriendSeat, HeadlessSeat, RaiderCamp, FriendTown})
    {
        Map->CachedFiefdoms.Add(Fiefdom);
    }
    struct FCase
    {
        const char* Name;
        bool PlayerOnly, Self, AtWar;
        TArray<AFiefdom*> Expected;
    };
    const TArray<FCase> Cases = {
        {"others at peace", false, false, false, {FriendSeat, FriendTown}},
        {"with self", false, true, false, {Own, FriendSeat, FriendTown}},
        {"with enemies", false, false, true, {FriendSeat, RaiderCamp, FriendTown}},
        {"player only for an AI family", true, true, true, {}},
    };
    // Shared by all cases, so a call that did not clear it first would show the fiefdoms of the
    // case before.
    TArray<AFiefdom*> Out;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(UFamilyAIActionNode::GetOtherFiefdoms(Family, Case.PlayerOnly, Case.Self, Case.AtWar, nullptr, nullptr, Out), !Case.Expected.IsEmpty());
        EXPECT_EQ(Out, Case.Expected);
    }
    // PlayerOnly looks at the family that asks, not at the owners: the AI family got nothing with
    // it, while the same family as the player finds fiefdoms. The flag is put back afterwards
    // because the plan queries are meant for an AI family.
    Family->bIsPlayer = true;
    EXPECT_TRUE(UFamilyAIActionNode::GetOtherFiefdoms(Family, true, false, false, nullptr, nullptr, Out));
    Family->bIsPlayer = false;

    // A plan narrows to its target family, then to its target fiefdom.
    UAIPlan* Plan = Family->CreatePlanWithFamilyTarget(UAITestPlan::StaticClass(), nullptr, Friend);
    ASSERT_NE(Plan, nullptr);
    // Cleared so that the first query narrows by the target family alone and still returns both of
    // Friend's fiefdoms.
    Plan->TargetFiefdom = nullptr;
    // Self and enemies are allowed here, so Own and RaiderCamp would pass without the plan. Their
    // absence shows that the plan does the narrowing.
    UFamilyAIActionNode::GetOtherFiefdoms(Family, false, true, true, UAITestPlan::StaticClass(), nullptr, Out);
    EXPECT_EQ(Out, TArray<AFiefdom*>({FriendSeat, FriendTown}));
    Plan->TargetFiefdom = FriendTown;
    UFamilyAIActionNode::GetOtherFiefdoms(Family, false, true, true, UAITestPlan::StaticClass(), nullptr, Out);
    EXPECT_EQ(Out, TArray<AFiefdom*>({FriendTown}));
    EXPECT_FALSE(UFamilyAIActionNode::GetOtherFiefdoms(nullptr, false, true, true, nullptr, nullptr, Out));
}

TEST_F(FFamilyNodeTest, ResourceQueriesFollowTheFiefdomsShortagesAndSurpluses)
{
    AAITestFiefdom* Mine = MakeFiefdom("Mine", Family);
    AAITestFiefdom* Theirs = MakeFiefdom("Theirs", nullptr);
    UResourceData* Wood = MakeResource("Wood", 0);
    UResourceData* Grain = MakeResource("Grain", 1);
    UResourceData* Ore = MakeResource("Ore", 2);
    UProfessionData* Saw = MakeProfession(Mine, "Saw", {{"Saw_1", {}, {}, Wood}}, {0});
    UProfessionData* Mill = MakeProfession(Mine, "Mill", {{"Mill_1", {}, {}, Grain}}, {0});
    UProfessionData* Mill2 = MakeProfession(Mine, "Mill2", {{"Mill2_1", {}, {}, Grain}}, {0});
    // Mill2 is not marked as unlocked, yet GetBestWantedResources still returns it below.
    Saw->HasBeenUnlocked = Mill->HasBeenUnlocked = true;
    // Listed in another order than the resources offered below, so the result shows whose order is
    // kept. Ore drops out because it is not offered.
    Theirs->Shortages = {Ore, Grain, Wood};
    Mine->ShortageAmounts = {{Grain, 10}};
    Mine->SurplusAmounts = {{Wood, 5}};

    TArray<UResourceData*> Give;
    EXPECT_TRUE(UFamilyAIActionNode::GetResourcesToGive(Theirs, {Wood, Grain}, Give));
    EXPECT_EQ(Give, TArray<UResourceData*>({Grain, Wood})) << "in the other fiefdom's order";
    EXPECT_TRUE(UFamilyAIActionNode::DoesFiefdomHaveShortageOf(Theirs, {Wood}));
    EXPECT_FALSE(UFamilyAIActionNode::DoesFiefdomHaveSurplusOf(Theirs, {Wood}));
    EXPECT_FALSE(UFamilyAIActionNode::DoesFiefdomHaveShortageOf(nullptr, {Wood}));

    UResourceData* Wanted = nullptr;
    UProfessionData* Building = nullptr;
    AFiefdom* Where = nullptr;
    // Mine is short of Grain only, so Saw is passed over. Mill and Mill2 both make Grain, and the
    // later one replaces the earlier.
    EXPECT_TRUE(UFamilyAIActionNode::GetBestWantedResources(Mine, {Saw, Mill, Mill2}, {Wood, Grain}, Wanted, Building, Where));
    EXPECT_EQ(Building, Mill2) << "the last match wins";
    EXPECT_EQ(Wanted, Grain);
    EXPECT_EQ(Where, Mine);
    // Building still holds Mill2 from the call before, so the null afterwards shows that a failed
    // search clears it.
    EXPECT_FALSE(UFamilyAIActionNode::GetBestWantedResources(Mine, {Saw}, {Wood}, Wanted, Building, Where)) << "no shortage of wood";
    EXPECT_EQ(Building, nullptr);

    // The two empty lists mean opposite things: no Classes accepts any class, while no Resources
    // accepts no building at all.
    struct FCase
    {
        const char* Name;
        TArray<TSoftClassPtr<UProfessionData>> Classes;
        TArray<UResourceData*> Resources;
        bool CheckProduction;
        TArray<UProfessionData*> Expected;
    };
    // Grain and Wood together give only Saw, since the search stops at the first maker in the
    // fiefdom's own order and not in the order of the resources. With CheckProduction a building
    // stays only if its product is in surplus: Wood has 5 to spare and keeps Saw, while Grain is
    // short and drops Mill.
    const TArray<FCase> Cases = {
        {"no resources allowed", {}, {}, false, {}},
        {"first unlocked maker", {}, {Grain, Wood}, false, {Saw}},
        {"only what sells", {}, {Grain}, true, {}},
        {"surplus kept", {}, {Wood}, true, {Saw}},
        {"a class not listed", {TSoftClassPtr<UProfessionData>(AAITestFiefdom::StaticClass())}, {Wood}, false, {}},
        {"the exact class", {TSoftClassPtr<UProfessionData>(UProfessionData::StaticClass())}, {Grain}, false, {Mill}},
    };
    TArray<UProfessionData*> Out;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(UFamilyAIActionNode::GetBuildingsWithResources(Family, Mine, Case.Classes, Case.Resources, Out, Case.CheckProduction),
                  !Case.Expected.IsEmpty());
        EXPECT_EQ(Out, Case.Expected);
    }
}
