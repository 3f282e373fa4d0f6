/*
 * Checks how the manager's balancer makes weighted random choices of categories and targets on
 * behalf of one category object at a time. A test names that object with SetCategoryObject, lets
 * the balancer select or update, and reads the stored rows back through the fixture's lookups.
 * Weighted picks are not judged by statistics: the fixture peeks at the number the object's seeded
 * stream will give next, works out which candidate it falls on and compares that with the actual
 * pick. The peek therefore has to come right before the selection, because a draw moves the stream
 * on.
 */
#include "EENMTestFixture.h"

#include <cmath>
#include <limits>

namespace
{
class BalancerTest : public FEENMTest
{
protected:
    UEENM_EventBalancer* Balancer() const { return Manager->Balancer; }

    // Asking for an entry creates it when the object has none, so even a read through this helper
    // can add to TargetWeightObjects. The reference points into that container; use it at once and
    // don't keep it across a call that may add or drop entries.
    FTargetWeights& EntryOf(UObject* Object)
    {
        return Balancer()->TargetWeightObjects[Balancer()->FindOrAddTargetWeights(Object)];
    }

    // The draw the object's stream will give next, without advancing it.
    float PeekDraw(UObject* Object)
    {
        // SRand works on one engine-wide seed, so the current one is kept here and put back below.
        // The entry's RandomSeed is only read, which is what leaves the object's stream where it
        // was.
        const int32 Outer = FMath::GetRandSeed();
        FMath::SRandInit(EntryOf(Object).RandomSeed);
        const float Draw = FMath::SRand();
        FMath::SRandInit(Outer);
        return Draw;
    }

    // Appends without looking for an existing row. With two rows for the same pair, CategoryWeight
    // would report the first, so tests empty the array before they set the same category again.
    void AddCategoryRow(FName Category, UObject* Object, int32 Weight)
    {
        FCategoryWeight& Row = Balancer()->CategoryWeights.AddDefaulted_GetRef();
        Row.CategoryName = Category;
        Row.CategoryObject = Object;
        Row.Weight = Weight;
    }

    // Rows of all category objects share one array, hence the match on both name and object. -1
    // means that there is no such row.
    int32 CategoryWeight(FName Category, UObject* Object) const
    {
        const FCategoryWeight* Row = Balancer()->CategoryWeights.FindByPredicate(
            [&](const FCategoryWeight& W) { return W.CategoryName == Category && W.CategoryObject.Get() == Object; });
        return Row ? Row->Weight : -1;
    }

    // Goes through EntryOf, so the category object gets an entry even if it had none. A missing
    // target row gives -1, which a test can tell from the floor of 1 that the updates keep.
    int32 TargetWeight(UObject* Category, UObject* Target)
    {
        const FTargetWeight* Row =
            EntryOf(Category).Targets.FindByPredicate([&](const FTargetWeight& W) { return W.TargetObject.Get() == Target; });
        return Row ? Row->Weight : -1;
    }

    // Appends a requirement entry and never replaces one, so a test that tries several scales for
    // one category has to empty CategoryRequirements in between.
    void SetScale(FName Category, float Scale)
    {
        FEENM_CategoryFunction& Entry = Manager->CategoryRequirements.AddDefaulted_GetRef();
        Entry.CategoryName = Category;
        Entry.CategoryProbabilityScale = Scale;
    }
};
} // namespace

TEST_F(BalancerTest, EachObjectGetsItsOwnSeededStreamAndTheEngineStreamIsRestored)
{
    UEENMTestFamily* First = MakeFamily("First");
    UEENMTestFamily* Second = MakeFamily("Second");
    const int32 Seed = EntryOf(First).RandomSeed;
    EXPECT_GE(Seed, 1);
    EXPECT_LE(Seed, 19851105);
    // Both streams now start from the same seed and are drawn in turn. The two sequences can only
    // match if a draw for one object leaves the other's stream alone.
    EntryOf(Second).RandomSeed = Seed;

    FMath::SRandInit(4242);
    TArray<float> FirstDraws;
    TArray<float> SecondDraws;
    for (int32 i = 0; i < 5; ++i)
    {
        Balancer()->SetCategoryObject(First, false);
        FirstDraws.Add(Balancer()->GetRandomInRange(0.f, 1.f));
        Balancer()->SetCategoryObject(Second, false);
        SecondDraws.Add(Balancer()->GetRandomInRange(0.f, 1.f));
        EXPECT_EQ(FMath::GetRandSeed(), 4242) << "the engine's seeded generator is put back after each draw";
    }
    EXPECT_EQ(FirstDraws, SecondDraws);
    // Guards the comparison above: a stream stuck on one value would also give two equal arrays.
    EXPECT_NE(FirstDraws[0], FirstDraws[1]);

    // Seed was copied before the loop because the entry's own RandomSeed has moved on with the
    // five draws.
    FMath::SRandInit(Seed);
    EXPECT_FLOAT_EQ(FirstDraws[0], FMath::SRand()) << "the object's stream is the engine's seeded generator from its seed";
}

TEST_F(BalancerTest, WithoutACategoryObjectDrawsComeFromTheUnseededGenerator)
{
    Balancer()->SetCategoryObject(nullptr, false);
    FMath::RandInit(99);
    // The expected values are taken in the same order as the calls below, first the float, then
    // the integer, and the generator is seeded again so that it replays them. A draw of 0.25 would
    // give 0.25 * 10 + 5 = 7.5. Swapping the two calls on either side would break the match.
    const float Expected = FMath::FRand() * 10.f + 5.f;
    const int32 ExpectedInt = FMath::RandRange(3, 9);
    FMath::RandInit(99);
    EXPECT_FLOAT_EQ(Balancer()->GetRandomInRange(5.f, 15.f), Expected);
    EXPECT_EQ(Balancer()->RandomIntInRange(3, 9), ExpectedInt);
    // With no category object there is nothing to keep a stream for, so drawing must not leave an
    // entry behind.
    EXPECT_TRUE(Balancer()->TargetWeightObjects.IsEmpty());
}

TEST_F(BalancerTest, IntegerDrawsStayInTheirRange)
{
    UEENMTestFamily* Family = MakeFamily("House");
    // Covers a single value, ranges whose maximum lies below the minimum, and the full int32
    // range, whose count of 2^32 values does not fit in an int32.
    const struct
    {
        bool bWithObject;
        int32 Min;
        int32 Max;
    } Cases[] = {{false, 0, 0}, {false, 0, -1}, {true, 0, 0}, {true, 0, -1}, {true, 5, 2}, {true, -3, 3}, {true, MIN_int32, MAX_int32}};
    for (const auto& Case : Cases)
    {
        Balancer()->SetCategoryObject(Case.bWithObject ? Family : nullptr, false);
        for (int32 i = 0; i < 20; ++i)
        {
            const int32 Value = Balancer()->RandomIntInRange(Case.Min, Case.Max);
            EXPECT_GE(Value, Case.Min) << Case.Min << ".." << Case.Max;
            // For a reversed range the two checks close on the minimum: with 5..2 the value must
            // be at least 5 and at most Max(5, 2) = 5.
            EXPECT_LE(Value, FMath::Max(Case.Min, Case.Max)) << Case.Min << ".." << Case.Max;
        }
    }
    Balancer()->SetCategoryObject(Family, false);
    const float Draw = PeekDraw(Family);
    // Both ends are included, so 10..19 has ten values: a draw of 0.37 gives 10 + 3 = 13, and one
    // of 0.99 gives 19.
    EXPECT_EQ(Balancer()->RandomIntInRange(10, 19), 10 + FMath::TruncToInt(static_cast<double>(Draw) * 10.0));
}

TEST_F(BalancerTest, CategoryWeightsAreScaledByAThousandAndTheirProbabilityScale)
{
    UEENMTestFamily* Family = MakeFamily("House");
    Balancer()->SetCategoryObject(Family, false);
    AddCategoryRow("Rare", Family, 1);
    AddCategoryRow("Common", Family, 100);
    for (int32 i = 0; i < 30; ++i)
    {
        // Scaled weights 1000 and 100000: a draw below 1000 of 0..100999 picks the first.
        const int32 Draw = FMath::TruncToInt(static_cast<double>(PeekDraw(Family)) * 101000.0);
        FName Picked;
        ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Rare", "Common"}, Picked));
        EXPECT_EQ(Picked, Draw < 1000 ? FName("Rare") : FName("Common")) << Draw;
    }

    SetScale("Rare", 0.5f);
    // The rows of the first half would otherwise stay in front of the new ones. Now Rare counts
    // 100 * 1000 * 0.5 = 50000 and Common 100000, 150000 in all: a draw of 49999 still picks Rare,
    // 50000 picks Common.
    Balancer()->CategoryWeights.Empty();
    AddCategoryRow("Rare", Family, 100);
    AddCategoryRow("Common", Family, 100);
    for (int32 i = 0; i < 30; ++i)
    {
        const int32 Draw = FMath::TruncToInt(static_cast<double>(PeekDraw(Family)) * 150000.0);
        FName Picked;
        ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Rare", "Common"}, Picked));
        EXPECT_EQ(Picked, Draw < 50000 ? FName("Rare") : FName("Common")) << Draw;
    }
}

TEST_F(BalancerTest, ACategoryWithScaleZeroNegativeOrNotANumberIsNeverChosen)
{
    UEENMTestFamily* Family = MakeFamily("House");
    Balancer()->SetCategoryObject(Family, false);
    // Each of these scales must leave the category no share of the draw range. "Often" has neither
    // a row nor a scale of its own and still has to be selectable beside it.
    const float Scales[] = {0.f, -1.f, std::nanf("")};
    for (const float Scale : Scales)
    {
        Manager->CategoryRequirements.Empty();
        SetScale("Never", Scale);
        for (int32 i = 0; i < 20; ++i)
        {
            FName Picked;
            ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Never", "Often"}, Picked));
            EXPECT_EQ(Picked, FName("Often")) << "scale " << Scale;
        }
    }
    // When no candidate has any weight, or there are no candidates, the selection returns false
    // and leaves the out parameter as it was. Callers have to go by the return value, not by the
    // name.
    FName Picked = "Unchanged";
    EXPECT_FALSE(Balancer()->SelectCategory(Manager, {"Never"}, Picked));
    EXPECT_FALSE(Balancer()->SelectCategory(Manager, {}, Picked));
    EXPECT_EQ(Picked, FName("Unchanged"));
}

TEST_F(BalancerTest, AScaledWeightPastTheIntegerRangeStaysTheHeaviest)
{
    UEENMTestFamily* Family = MakeFamily("House");
    Balancer()->SetCategoryObject(Family, false);
    // MAX_int32 * 1000 and an infinite scale both pass the integer range. With weights and total
    // held at the maximum, the first candidate's share covers the whole draw range, so Huge wins
    // by standing first in the list.
    AddCategoryRow("Huge", Family, MAX_int32);
    AddCategoryRow("Small", Family, 1);
    SetScale("Small", std::numeric_limits<float>::infinity());
    for (int32 i = 0; i < 20; ++i)
    {
        FName Picked;
        ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Huge", "Small"}, Picked));
        EXPECT_EQ(Picked, FName("Huge")) << "both saturate; the draw range ends before the second";
    }
}

TEST_F(BalancerTest, UsedCategoryDropsToOneWhileTheOthersGrow)
{
    UEENMTestFamily* Family = MakeFamily("House");
    UEENMTestFamily* Other = MakeFamily("Other");
    Balancer()->SetCategoryObject(Family, false);
    FName Picked;
    // Selecting adds a row for each candidate, not just for the one picked, so the weights can be
    // checked whatever the draw was.
    ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Harvest", "Feud", "Feast"}, Picked));
    EXPECT_EQ(CategoryWeight("Harvest", Family), 100) << "new rows start at StartWeight";
    // Gives a second object its own Harvest row, to show below that an update touches the current
    // object's rows only.
    Balancer()->SetCategoryObject(Other, false);
    ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Harvest"}, Picked));

    Balancer()->SetCategoryObject(Family, false);
    Balancer()->UpdateCategoryWeights("Feud", true);
    EXPECT_EQ(CategoryWeight("Feud", Family), 1);
    EXPECT_EQ(CategoryWeight("Harvest", Family), 101);
    EXPECT_EQ(CategoryWeight("Feast", Family), 101);
    EXPECT_EQ(CategoryWeight("Harvest", Other), 100) << "another object's rows stay";
    // The second use goes on from the stored weights: Harvest falls from 101 to 1, Feud climbs
    // from 1 to 2 and Feast from 101 to 102, the value that the last check expects to find
    // unchanged.
    Balancer()->UpdateCategoryWeights("Harvest", true);
    EXPECT_EQ(CategoryWeight("Feud", Family), 2);
    EXPECT_EQ(CategoryWeight("Harvest", Family), 1);
    Balancer()->UpdateCategoryWeights("Feast", false);
    EXPECT_EQ(CategoryWeight("Feast", Family), 102) << "without the apply flag nothing changes";
}

TEST_F(BalancerTest, TargetWeightsOfPrimaryAndSecondaryTargets)
{
    UEENMTestFamily* Family = MakeFamily("House");
    UEENMTestCharacter* A = MakeCharacter("A");
    UEENMTestCharacter* B = MakeCharacter("B");
    UEENMTestCharacter* C = MakeCharacter("C");
    Balancer()->SetCategoryObject(Family, false);
    // Run for the rows it adds at 100; which of the three is drawn is random and does not matter
    // here.
    ASSERT_NE(Balancer()->SelectPrimaryTarget(Manager, {A, B, C}, false), nullptr);
    EXPECT_EQ(TargetWeight(Family, A), 100);

    Balancer()->UpdatePrimaryTargetWeight(A, true);
    EXPECT_EQ(TargetWeight(Family, A), 1);
    EXPECT_EQ(TargetWeight(Family, B), 101);
    // Being a secondary target costs one point, 101 to 100 for B, where being the primary one
    // drops A straight to 1 and raises the others.
    Balancer()->DecreaseTargetWeight(B, true);
    EXPECT_EQ(TargetWeight(Family, B), 100);
    Balancer()->DecreaseTargetWeight(A, true);
    EXPECT_EQ(TargetWeight(Family, A), 1) << "a secondary target's weight does not go below 1";

    // Removing B walks the rows and drops those of dead objects on the way, so C goes as well and
    // only A's row is left.
    C->MarkPendingKill();
    Balancer()->RemoveTargetWeights(B);
    EXPECT_EQ(TargetWeight(Family, B), -1);
    EXPECT_EQ(EntryOf(Family).Targets.Num(), 1) << "stale rows go too";
}

TEST_F(BalancerTest, WeightsRestoredAtTheEndsOfTheRangeStayThere)
{
    UEENMTestFamily* Family = MakeFamily("House");
    UEENMTestCharacter* A = MakeCharacter("A");
    UEENMTestCharacter* B = MakeCharacter("B");
    Balancer()->SetCategoryObject(Family, false);
    AddCategoryRow("Full", Family, MAX_int32);
    // "Other" has no row, yet the update still raises the object's remaining rows. Full has no
    // room for one more and must stay at the maximum instead of wrapping to a negative weight.
    Balancer()->UpdateCategoryWeights("Other", true);
    EXPECT_EQ(CategoryWeight("Full", Family), MAX_int32);

    // Sizes the array to exactly two rows and overwrites both, so each case starts from its own
    // weights whatever the previous update did.
    auto SetRows = [&](int32 WeightA, int32 WeightB) {
        TArray<FTargetWeight>& Rows = EntryOf(Family).Targets;
        Rows.SetNum(2);
        Rows[0].TargetObject = A;
        Rows[0].Weight = WeightA;
        Rows[1].TargetObject = B;
        Rows[1].Weight = WeightB;
    };
    SetRows(MAX_int32, MIN_int32);
    Balancer()->UpdatePrimaryTargetWeight(B, true);
    EXPECT_EQ(TargetWeight(Family, A), MAX_int32);
    EXPECT_EQ(TargetWeight(Family, B), 1);
    SetRows(MAX_int32, MIN_int32);
    // Taking one from MIN_int32 would wrap round to a huge weight. The expected result is the
    // floor of 1, which also lifts a weight that was restored below it.
    Balancer()->DecreaseTargetWeight(B, true);
    EXPECT_EQ(TargetWeight(Family, B), 1) << "not below 1";

    // The sum lies below the int32 range and offers nothing to draw from, yet a valid candidate
    // must still come back.
    SetRows(-5, MIN_int32);
    EXPECT_EQ(Balancer()->SelectPrimaryTarget(Manager, {A, B}, false), A) << "weights that sum below zero give the first candidate";
}

TEST_F(BalancerTest, PrimaryTargetIsDrawnByWeightAmongValidTargets)
{
    UEENMTestFamily* Family = MakeFamily("House");
    UEENMTestFamily* Refused = MakeFamily("Refused");
    Refused->CanBePrimary = false;
    UEENMTestLocation* NoInterface = Make<UEENMTestLocation>();
    UEENMTestCharacter* Light = MakeCharacter("Light");
    UEENMTestCharacter* Heavy = MakeCharacter("Heavy");
    Balancer()->SetCategoryObject(Family, false);
    // Refused declines through CanBePrimary and the location does not offer the target interface,
    // so both are filtered out before any weight counts.
    EXPECT_EQ(Balancer()->SelectPrimaryTarget(Manager, {Refused, NoInterface, Light}, false), Light) << "a single valid candidate";
    EXPECT_EQ(Balancer()->SelectPrimaryTarget(Manager, {Refused, NoInterface}, false), nullptr);

    EntryOf(Family).Targets.Empty();
    FTargetWeight& LightRow = EntryOf(Family).Targets.AddDefaulted_GetRef();
    LightRow.TargetObject = Light;
    LightRow.Weight = 1;
    // Adding this row may move the array's elements and leave LightRow dangling, so Light's fields
    // have to be set before it.
    FTargetWeight& HeavyRow = EntryOf(Family).Targets.AddDefaulted_GetRef();
    HeavyRow.TargetObject = Heavy;
    HeavyRow.Weight = 3;
    for (int32 i = 0; i < 30; ++i)
    {
        // Weights 1 and 3 split the draws 0..3: 0 is Light, 1 to 3 are Heavy, so 0.3 * 4 = 1.2
        // gives Heavy. The total stays 4 through all thirty rounds because selecting does not
        // change weights; the update calls do that.
        const int32 Draw = FMath::TruncToInt(static_cast<double>(PeekDraw(Family)) * 4.0);
        EXPECT_EQ(Balancer()->SelectPrimaryTarget(Manager, {Light, Heavy}, false), Draw < 1 ? Light : Heavy) << Draw;
    }

    // Set last, since from here on the weights no longer decide between these two candidates.
    Manager->DebuggingTarget = Heavy;
    EXPECT_EQ(Balancer()->SelectPrimaryTarget(Manager, {Light, Heavy}, false), Heavy) << "the debugging target wins when it is a candidate";
}

TEST_F(BalancerTest, RowsOfDeadObjectsAndOfNoObjectAreDroppedOnTheNextWalk)
{
    UEENMTestFamily* Family = MakeFamily("House");
    Balancer()->SetCategoryObject(nullptr, false);
    FName Picked;
    ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Harvest", "Feud"}, Picked));
    // Harvest's row is already stale when Feud is looked up, so that walk drops it and only Feud's
    // row remains.
    EXPECT_EQ(Balancer()->CategoryWeights.Num(), 1) << "each row without an object is stale at once";

    Balancer()->SetCategoryObject(Family, false);
    ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Harvest"}, Picked));
    EXPECT_EQ(Balancer()->CategoryWeights.Num(), 1);
    // Called only to give Family an entry in TargetWeightObjects, so that there is a dead one to
    // drop at the end.
    EntryOf(Family);
    Family->MarkPendingKill();
    Balancer()->SetCategoryObject(MakeFamily("Next"), false);
    ASSERT_TRUE(Balancer()->SelectCategory(Manager, {"Harvest"}, Picked));
    EXPECT_EQ(Balancer()->CategoryWeights.Num(), 1);
    EXPECT_EQ(CategoryWeight("Harvest", Balancer()->GetCurrentCategoryObject()), 100);
    // The category walk above cleans CategoryWeights; the target entries are cleaned by their own
    // lookup, so it has to run before the count.
    Balancer()->FindOrAddTargetWeights(Balancer()->GetCurrentCategoryObject());
    EXPECT_EQ(Balancer()->TargetWeightObjects.Num(), 1) << "the dead object's entry is gone";
}
