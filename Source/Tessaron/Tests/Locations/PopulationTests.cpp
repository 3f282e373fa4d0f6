/*
 * Checks the population side of a location: the happiness of its workers, the growth that follows
 * from it, how people spread over profession slots, who oversees a slot, the daily resource flows,
 * saving and the monthly report. Each test starts from the centre Home, adds slots with AddWorkers
 * and calls Start before reading results. Happiness comes from the shares of food and wages a slot
 * received, is turned into a level, and the level selects the growth entry. Resource amounts are
 * whole hundredths of a unit. Several tests write fields directly to reach a state, and then have
 * to reset the cached values themselves.
 */
#include "AI/AIPlan.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "EconomyFixture.h"
#include "Families/TraditionData.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/PopulationGrowth.h"
#include "SaveUtils.h"
#include "Strategy/DaySettings.h"

#include <gtest/gtest.h>

namespace
{
// Seven happiness levels over a range of 25, Food 50 a worker and day, Wealth 10 as the wage.
class Population : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    UFamilyBase* Rival = nullptr;
    AEconomyTestCenter* Home = nullptr;
    UPopulationGrowth* Growth = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Growth = UPopulationGrowth::CreateCachedPopulationGrowth(GameInstance);
        // The index is the happiness level: levels 0 and 1 lose people, level 2 stands still and
        // levels 3 to 6 gain.
        Growth->PopulationGrowthPerHappinessLevel = {-60, -30, 0, 10, 20, 40, 60};
        Growth->PopulationGrowthHappinessRange = 25;
        // The points needed for one more inhabitant are this base plus 500 for each present one,
        // so 10 people need 1000 + 10 * 500 = 6000.
        Growth->BaseMaxGrowth = 1000;
        Growth->PerPopulationMaxGrowth = 500;
        Player = MakeFamily("Player", true);
        Rival = MakeFamily("Rival");
        Home = SpawnLocation("Home", Player);
        AddRow("Field", {FResourceValue{Food, 100}});
        AddRow("Hut", {});
        Row("Hut").Upgrading.MaxPopulationIncrease = 5;
        AddRow("Shed", {});
        // The false leaves this row unbuilt. A slot that has only the Plot can hold nobody,
        // whatever its own limit says.
        AddRow("Plot", {}, {}, false);

    }

    void TearDown() override
    {
        UPopulationGrowth::ClearCachedPopulationGrowth();
        FEconomyTest::TearDown();
    }

    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }

    // A slot paid Wealth 10 a worker at the given tier happiness, eating Food 50 a worker; a hut
    // holds DefaultMaxPopulation + 5, a shed DefaultMaxPopulation (negative: unlimited).
    template <class T = UEconomyTestSlot>
    T* AddWorkers(ALocationBase* Location, const char* Name, int32 Workers, const char* Building = "Hut", int32 Limit = 0, float TierHappiness = 1.f)
    {
        T* Slot = AddSlot<T>(Location, Name, {Handle(Building)}, Workers);
        // A fully paid tier adds 100 times its happiness, and work takes 100 away again. Tier 1.5
        // thus ends at 150 - 100 = 50 and tier 0.8 at 80 - 100 = -20, numbers that later tests
        // build on.
        Slot->HappinessResources = {FHappinessValue{FResourceValue{Wealth, 10}, TierHappiness}};
        Slot->FoodResources = {FResourceValue{Food, 50}};
        Slot->DefaultMaxPopulation = Limit;
        return Slot;
    }

    UTraditionData* AddTradition(UFamilyBase* Family)
    {
        auto* Tradition = NewObject<UTraditionData>(GameInstance);
        Family->Traditions.Add(Tradition);
        return Tradition;
    }
};
} // namespace

// Tier happiness 1.0 fully paid and fed, work effort happiness 1.0: 100 - 100 = 0 for the
// player; shortfalls and the AI bonus move it from there.
TEST_F(Population, HappinessAddsItsTermsFromWhatTheWorkersReceived)
{
    AEconomyTestCenter* Town = SpawnLocation("Town", Rival);
    UEconomyTestSlot* Mine = AddWorkers(Home, "Mine", 4);
    UEconomyTestSlot* Theirs = AddWorkers(Town, "Theirs", 4);
    Start(Home);
    Start(Town);
    struct FCase
    {
        const char* Name;
        UEconomyTestSlot* Slot;
        float Food;
        float Wage;
        bool Double;
        int32 Happiness;
    };
    // Everything starts from 100 - 100 = 0. Half the food costs 50, but half the wage costs 100,
    // so a missing wage weighs twice as much as missing food. Double wages add another 100, and
    // the slot of a family that is not the player's gets 25 on top.
    const FCase Cases[] = {
        {"all met", Mine, 1.f, 1.f, false, 0},
        {"half the food", Mine, 0.5f, 1.f, false, -50},
        {"half the wage at tier happiness 1", Mine, 1.f, 0.5f, false, -100},
        {"double wages", Mine, 1.f, 1.f, true, 100},
        {"an AI slot", Theirs, 1.f, 1.f, false, 25},
    };
    for (const FCase& Case : Cases)
    {
        Case.Slot->DoubleWageScaleEnabled = Case.Double;
        FHappinessBreakdown Out;
        EXPECT_EQ(Case.Slot->HappinessValues(nullptr, Case.Food, Case.Wage, Out), Case.Happiness) << Case.Name;
    }
    Mine->DoubleWageScaleEnabled = false;

    UTraditionData* Relief = AddTradition(Player);
    Relief->WorkingEffortPenaltyReduction = 40;
    Relief->HappinessBonus = 10;
    FHappinessBreakdown Out;
    // 40 percent of the 100 penalty is 39 in single precision; with 10 more, 0.49 of a unit.
    EXPECT_EQ(Mine->HappinessValues(nullptr, 1.f, 1.f, Out), 48);
    // The total and the entry of the single tradition differ by one through rounding, 48 against
    // 49, so the two are pinned separately and must not be compared with each other.
    EXPECT_EQ(Out.FromTraditionsTotal, 48);
    EXPECT_EQ(Out.FromTraditions.FindRef(Relief), 49);
    Relief->SetHappinessToMaxDuringUpgrade = true;
    Mine->IsUpdating = true;
    EXPECT_EQ(Mine->HappinessValues(nullptr, 0.f, 0.f, Out), 250) << "the top of the range while building";
    // Has to be switched off again, or the fixed 250 would hide the next result as well.
    Mine->IsUpdating = false;

    // With no wage tier left, the 100 for being paid disappears, and a wage share of 0 brings no
    // further penalty. What remains is the 100 for work and the 48 from the tradition, -52
    // together.
    Mine->HappinessResources.Empty();
    EXPECT_EQ(Mine->HappinessValues(nullptr, 1.f, 0.f, Out), -100 + 48) << "without a wage tier, no wage terms";
}

TEST_F(Population, LevelsMapTheRangeAndAreCappedByTraditionsAndWeariness)
{
    UEconomyTestSlot* Slot = AddWorkers(Home, "Slot", 4);
    Start(Home);
    struct FCase
    {
        int32 Happiness;
        int32 Level;
    };
    // The expected levels fit a straight line from -250..250 onto 0..6 with the fraction cut off.
    // 84 gives 334 / 500 * 6 = 4.008 and so level 4, -84 gives 1.992 and so level 1. Values
    // outside the range, such as 1000, are held at its ends.
    for (const FCase& Case : {FCase{250, 6}, FCase{1000, 6}, FCase{-250, 0}, FCase{0, 3}, FCase{84, 4}, FCase{-84, 1}})
    {
        EXPECT_EQ(Slot->GetHappinessLevel_Internal(Case.Happiness), Case.Level) << Case.Happiness;
    }
    UTraditionData* Tradition = AddTradition(Player);
    Tradition->MaxHappinessLevel = 4;
    EXPECT_EQ(Slot->GetHappinessLevel_Internal(250), 4);
    // Weariness lowers the cap rather than the happiness: at 100 the tradition's cap of 4 becomes
    // 3. With the cap at 0 the same deduction would lead to -1, which is why the result is held at
    // the first level.
    Player->WarWeariness = 100;
    EXPECT_EQ(Slot->GetHappinessLevel_Internal(250), 3);
    Tradition->MaxHappinessLevel = 0;
    EXPECT_EQ(Slot->GetHappinessLevel_Internal(250), 0) << "never below the first level";

    Growth->PopulationGrowthPerHappinessLevel = {5};
    Player->WarWeariness = 0;
    EXPECT_EQ(Slot->GetHappinessLevel_Internal(250), 0) << "a single level is all there is";
    // The growth table has one entry, so level 0 is both first and last and its value 5 is what
    // each inhabitant contributes.
    EXPECT_EQ(Slot->GetProfessionGrowthPerPopulation(250, true), 5);
}

// Populations 4 and 6 at happiness 50 and -20: weights 400 and 600, only the positive one adds
// 20000, so the location has 20.
TEST_F(Population, TheLocationWeighsItsProfessionsAndCountsOnlyHappyOnes)
{
    UEconomyTestSlot* Glad = AddWorkers(Home, "Glad", 4, "Hut", 0, 1.5f);
    UEconomyTestSlot* Sour = AddWorkers(Home, "Sour", 6, "Hut", 1, 0.8f);
    // Idle would reach 300 - 100 = 200 and pull the average up strongly. Its HappinessMultiplier
    // of 0 gives its three workers no weight, so they appear neither in the sum nor in the
    // divisor.
    UEconomyTestSlot* Idle = AddWorkers(Home, "Idle", 3, "Hut", 0, 3.f);
    Idle->HappinessMultiplier = 0.f;
    Start(Home);
    for (UEconomyTestSlot* Slot : {Glad, Sour, Idle})
    {
        // The location computes happiness from the shares stored in each slot. Setting them to 1
        // stands for a day on which everyone was fed and paid, without touching the stock.
        Slot->HadFoodResourcesMultiplier = Slot->HadHappinessResourcesMultiplier = 1.f;
    }
    Home->RecalculateLocationHappiness();
    EXPECT_EQ(Glad->Happiness, 50);
    EXPECT_EQ(Sour->Happiness, -20);
    // Glad adds 400 * 50 = 20000 and the divisor is 400 + 600 = 1000, hence 20. Sour still counts
    // in the divisor; were its -12000 added too, the result would be 8.
    EXPECT_EQ(Home->Happiness, 20);
    // Only Idle still has people, and they carry no weight. The divisor is now 0, a case that has
    // to give 0 instead of a division.
    Glad->Population = Sour->Population = 0;
    Home->RecalculateLocationHappiness();
    EXPECT_EQ(Home->Happiness, 0) << "nobody with weight";
}

TEST_F(Population, HigherPriorityProfessionsEatFirstAndPreviewsSeeTodaysOutput)
{
    UEconomyTestSlot* First = AddWorkers(Home, "First", 4);
    UEconomyTestSlot* Second = AddWorkers(Home, "Second", 4);
    // The slot added first gets the lower priority, so the order in which slots were added cannot
    // explain why Second eats before it.
    First->HappinessPriority = 1;
    Second->HappinessPriority = 2;
    Start(Home);
    // Four workers at 50 need 200, so the stock feeds exactly one of the two slots. Wealth is
    // plentiful, which leaves food as the only thing they compete for.
    Home->SetResource(Food, 200, 1.f, true);
    Home->SetResource(Wealth, 1000, 1.f, true);
    Home->UpdateHappiness();
    EXPECT_FLOAT_EQ(Second->HadFoodResourcesMultiplier, 1.f);
    EXPECT_FLOAT_EQ(First->HadFoodResourcesMultiplier, 0.f);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 0);
    // Each wage of 40 hundredths is taken as 0.4 of a unit, 39 hundredths in single precision.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 1000 - 78);
    // Works from the shares that UpdateHappiness left in the slots. First was paid but got no
    // food, so 100 - 100 - 100 = -100.
    Home->RecalculateLocationHappiness();
    EXPECT_EQ(First->Happiness, -100);

    UEconomyTestSlot* Farmers = AddSlot<UEconomyTestSlot>(Home, "Farmers", {Handle("Field")}, 0);
    Start(Home);
    Farmers->Population = 1;
    // Population was written directly, so neither the slot nor the centre knows that its cached
    // production is out of date. Both are reset, or the preview would still see a farm without
    // workers.
    Farmers->ResetCachedResources();
    Home->InvalidateResourceCaches();
    // The farmer's 2.2 units of today feed the second fully and the first for a tenth.
    EXPECT_EQ(First->CalculateNewHappiness(4, nullptr, false, nullptr), -90);
    // Of the 220 hundredths Second takes its 200, and First gets 20 of the 200 it needs. A tenth
    // of the food lifts its happiness from -100 to -90, while the real stock remains as it was.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 0) << "a preview eats from a copy";
    // With true as the third argument the result is also stored in the slot: the wage share, which
    // was full after UpdateHappiness, drops to 0. Nobody to feed gives a share of 0, not a
    // division by zero.
    First->CalculateNewHappiness(0, nullptr, true, nullptr);
    EXPECT_FLOAT_EQ(First->HadFoodResourcesMultiplier, 0.f) << "no workers, shares 0";
    EXPECT_FLOAT_EQ(First->HadHappinessResourcesMultiplier, 0.f);
}

TEST_F(Population, TheCentresPopulationKeepsItsFloorAndLogsOnlyChanges)
{
    Start(Home);
    Home->MaxPopulation = 0;
    // Even without housing the cap allows one inhabitant. The floor of 3 is applied over it, so a
    // centre asked for 0 people keeps 3.
    EXPECT_EQ(Home->GetMaxPopulationPlusMaxOverpopulation(), 1);
    Home->SetPopulation(0, false);
    EXPECT_EQ(Home->Population, 3) << "the floor beats the cap";
    Home->MaxPopulation = 20;
    // Drops what Start and the first change have logged, so the three entries counted below come
    // from the three real changes. The repeated 12 returns false and logs nothing.
    Home->PopulationLog.Empty();
    EXPECT_TRUE(Home->SetPopulation(12, false));
    EXPECT_FALSE(Home->SetPopulation(12, false));
    EXPECT_TRUE(Home->SetPopulation(13, false));
    EXPECT_TRUE(Home->SetPopulation(12, false));
    ASSERT_EQ(Home->PopulationLog.Num(), 3);
    EXPECT_EQ(Home->PopulationLog[0].Population, 12) << "newest first";
    EXPECT_EQ(Home->PopulationLog[1].Population, 13);
    // Twelve more entries, 101 to 112, meet the limit of ten. New ones go in at the front and the
    // oldest fall off the end, which leaves 112 down to 103.
    for (int32 Value = 1; Value <= 12; ++Value)
    {
        Home->AddPopulationLogEntry(100 + Value);
    }
    EXPECT_EQ(Home->PopulationLog.Num(), 10);
    EXPECT_EQ(Home->PopulationLog.Last().Population, 103);
    // Only increases are counted: 9 from 3 to 12 and 1 from 12 to 13. The step back to 12 takes
    // nothing off.
    EXPECT_EQ(Home->PopulationGained, 12 - 3 + 1);
}

TEST_F(Population, DistributionEmptiesLockedSlotsAndUsesUnlimitedOnesFirst)
{
    UEconomyTestSlot* Capped = AddWorkers(Home, "Capped", 2);
    UEconomyTestSlot* Open = AddWorkers(Home, "Open", 2, "Shed", -1);
    UEconomyTestSlot* Locked = AddWorkers(Home, "Locked", 3);
    UEconomyTestSlot* Idle = AddWorkers(Home, "Idle", 2, "Plot");
    Start(Home);
    // Written to the field, not through SetHasBeenUnlocked, so the slot keeps its three workers
    // and it is left to the distribution to move them out.
    Locked->HasBeenUnlocked = false;
    Locked->Population = 3;
    Idle->Population = 2;
    // Emptying Locked and Idle leaves 2 + 2 placed people, so 6 of the 10 are still without a
    // place. All go to Open, although Capped has room for three more.
    Home->DistributePopulation(10);
    EXPECT_EQ(Locked->Population, 0);
    EXPECT_EQ(Idle->Population, 0) << "nothing built holds nobody";
    EXPECT_EQ(Capped->Population, 2);
    EXPECT_EQ(Open->Population, 8) << "the shortage goes to the unlimited slot";
    // Nine have to go: Open gives up its 8 first and Capped loses the last one.
    Home->DistributePopulation(1);
    EXPECT_EQ(Open->Population, 0);
    EXPECT_EQ(Capped->Population, 1) << "the surplus leaves the unlimited slot first";
    Open->DefaultMaxPopulation = 3;
    // The hut gives Capped room for 5, and Open is now limited to 3. Twelve of the 20 find no
    // place, and with both slots full the search for space returns 0.
    Home->DistributePopulation(20);
    EXPECT_EQ(Capped->Population, 5);
    EXPECT_EQ(Open->Population, 3) << "what does not fit stays out";
    EXPECT_EQ(Home->FindBuildingWithSpaceForPopulation(4), 0);
}

// The grid draws the people against the absolute cap: houses inside the walls, empty lots up to
// the housing limit and, past it, houses outside.
TEST_F(Population, TheCityGridShowsHousesLotsAndOutsidersAgainstTheCap)
{
    Start(Home);
    auto* Grid = World->SpawnActor<ACastrelCityGrid>(ACastrelCityGrid::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    // With 100 buildings for the absolute cap, a cap of 50 draws two buildings a head. At a cap of
    // 30 it is 3.33 with fractions cut off: 7 people give 23 houses, housing for 20 gives 66, and
    // the difference of 43 is shown as empty lots.
    Grid->MaxBuildings = 100;
    struct FCase
    {
        int32 Population;
        int32 MaxPopulation;
        int32 Absolute;
        int32 Inside;
        int32 Empty;
        int32 Outside;
    };
    const FCase Cases[] = {
        {1, 0, 50, 0, 0, 2}, // no housing: the one inhabitant the cap allows lives outside
        {10, 20, 50, 20, 20, 0},
        {7, 20, 30, 23, 43, 0},
        {40, 20, 50, 40, 0, 0}, // clamped to the cap first
    };
    for (const FCase& Case : Cases)
    {
        Home->CachedCityGrid = Grid;
        Home->AbsoluteMaxPopulation = Case.Absolute;
        Home->MaxPopulation = Case.MaxPopulation;
        Home->Population = Case.Population;
        Home->RefreshCityGrid(false);
        EXPECT_EQ(Grid->Buildings, Case.Inside) << Case.Population << "/" << Case.MaxPopulation;
        EXPECT_EQ(Grid->EmptySpacesInsideWalls, Case.Empty) << Case.Population << "/" << Case.MaxPopulation;
        EXPECT_EQ(Grid->BuildingOutsideWalls, Case.Outside) << Case.Population << "/" << Case.MaxPopulation;
    }
    // The refresh writes the clamped number back into the centre: the last case began with 40
    // people and housing for 20.
    EXPECT_EQ(Home->Population, 20);

    // Nothing is drawn while the centre starts up, nor without a live grid.
    Home->Population = 10;
    Home->MaxPopulation = 20;
    // Ten people would be drawn as 20 houses. The 40 of the last case remaining on the grid shows
    // that the call returned before drawing anything.
    Home->LocationFlags |= ELocationFlags::Busy;
    Home->RefreshCityGrid(true);
    EXPECT_EQ(Grid->Buildings, 40);
    Home->LocationFlags &= ~ELocationFlags::Busy;
    Home->CachedCityGrid = nullptr;
    Home->RefreshCityGrid(true);
    EXPECT_EQ(Grid->Buildings, 40);
}

// Growth 700 against a need of 6000 from 5500: one more inhabitant and a restart at 600 + 200;
// -300 from 200: one fewer and a restart at 1500 - 100.
TEST_F(Population, GrowthFillsTheAccumulatorAndRestartsItWithTheRemainder)
{
    UEconomyTestSlot* Slot = AddWorkers(Home, "Slot", 10, "Shed", -1);
    Start(Home);
    Home->MaxPopulation = 20;
    struct FCase
    {
        const char* Name;
        int32 PerWorker;
        int32 Accumulator;
        int32 Population;
        int32 Expected;
    };
    // The first case reaches 6200, passes the need of 6000 and carries 200 over; the second falls
    // to -100 and carries that over. The restart points differ, 600 after a gain and 1500 after a
    // loss, so the next change does not follow at once in the other direction.
    const FCase Cases[] = {
        {"700 reach the need", 70, 5500, 11, 800},
        {"-300 empty it", -30, 200, 9, 1500 - 100},
        {"no growth", 0, 300, 10, 300},
    };
    for (const FCase& Case : Cases)
    {
        Home->Population = Slot->Population = 10;
        // Both levels get the same value, so growth does not depend on the happiness the slot
        // happens to have.
        Growth->PopulationGrowthPerHappinessLevel = {Case.PerWorker, Case.PerWorker};
        Home->CurrentPopulationGrowth = Case.Accumulator;
        EXPECT_EQ(Home->CalculateMaxGrowth(), 6000);
        Home->UpdatePopulationGrowth(true);
        EXPECT_EQ(Home->Population, Case.Population) << Case.Name;
        EXPECT_EQ(Home->CurrentPopulationGrowth, Case.Expected) << Case.Name;
        EXPECT_EQ(Home->LatestPopulationGrowth, Case.PerWorker * 10) << Case.Name;
    }
    // At the cap, 10 * 700 = 7000 points would be enough for another inhabitant. None may come,
    // and the accumulator is held at 6000 rather than piling up further.
    Home->MaxPopulation = 10;
    Home->Population = Slot->Population = 10;
    Growth->PopulationGrowthPerHappinessLevel = {700, 700};
    Home->CurrentPopulationGrowth = 0;
    Home->UpdatePopulationGrowth(true);
    EXPECT_EQ(Home->Population, 10);
    EXPECT_EQ(Home->CurrentPopulationGrowth, 6000) << "held at the need at the cap";

    // A need below one point, or a loss that keeps landing on nothing, still ends.
    Growth->BaseMaxGrowth = Growth->PerPopulationMaxGrowth = 0;
    // With both growth constants at 0 there is no need left to fill, so one update adds people
    // over and over, from 10 up to the cap of 20. The loss afterwards runs the same way from 20 to
    // the floor of 3; these limits are what end the loops.
    Home->MaxPopulation = 20;
    Home->UpdatePopulationGrowth(true);
    EXPECT_EQ(Home->Population, 20);
    Growth->PopulationGrowthPerHappinessLevel = {-700, -700};
    Home->CurrentPopulationGrowth = 0;
    Home->UpdatePopulationGrowth(true);
    EXPECT_EQ(Home->Population, 3) << "down to the floor";
}

TEST_F(Population, WorkersMoveWithinTheLimitsOfTheirSlots)
{
    UEconomyTestSlot* From = AddWorkers(Home, "From", 10, "Shed", -1);
    UEconomyTestSlot* To = AddWorkers(Home, "To", 3, "Shed", 5);
    UEconomyTestSlot* Plot = AddWorkers(Home, "Plot", 0, "Plot", 5);
    Start(Home);
    // Ten are asked for, but To has 3 of at most 5. The return value is the number really moved,
    // not the number requested.
    EXPECT_EQ(UProfessionData::MovePopulation(From, To, 10), 2);
    EXPECT_EQ(From->Population, 8);
    EXPECT_EQ(To->Population, 5);
    // A negative count swaps the roles of the two slots, and the result is still reported as a
    // positive number.
    EXPECT_EQ(UProfessionData::MovePopulation(From, To, -4), 4) << "the other way";
    EXPECT_EQ(From->Population, 12);
    EXPECT_EQ(To->Population, 1);
    EXPECT_EQ(UProfessionData::MovePopulation(From, Plot, 3), 0) << "nothing built";
    EXPECT_EQ(UProfessionData::MovePopulation(From, From, 3), 0);

    // SetPopulation returns the change: -5 is held at 0, and going from 1 to 0 is -1. The unbuilt
    // Plot accepts nobody and so reports 0.
    EXPECT_EQ(To->SetPopulation(-5, false, false), -1);
    EXPECT_EQ(To->Population, 0);
    EXPECT_EQ(Plot->SetPopulation(4, false, false), 0);

    From->DefaultMaxPopulation = 4;
    From->Population = 4;
    To->DefaultMaxPopulation = 4;
    int32 Min = 0, Max = 0;
    // From is full with 4 of 4 and To is empty with room for 4. All four can move forwards, and
    // nothing can move back, so the range is 0 to 4.
    EXPECT_TRUE(UProfessionData::CalculateMaxMovePopulation(From, To, Min, Max));
    EXPECT_EQ(Max, 4);
    EXPECT_EQ(Min, 0);
}

TEST_F(Population, AnOverseerComesFromTheOwnersFamilyAndOverseesOneSlot)
{
    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    UCharacterBase* Steward = GameInstance->CreateCharacter(Data, Controller, "Osric", Player, 0, ETextGender::Masculine, false);
    UCharacterBase* Stranger = GameInstance->CreateCharacter(Data, Controller, "Wulf", Rival, 0, ETextGender::Masculine, false);
    UEconomyTestSlot* First = AddWorkers(Home, "First", 2);
    UEconomyTestSlot* Second = AddWorkers(Home, "Second", 2);
    Start(Home);
    Home->GameInstance = GameInstance;
    EXPECT_FALSE(First->AddCharacter(Stranger)) << "another family's";
    // Writing the field only makes the slot refuse newcomers. SetHasBeenUnlocked, used at the end
    // of the test, additionally sends away the overseer already there.
    Second->HasBeenUnlocked = false;
    EXPECT_FALSE(Second->AddCharacter(Steward)) << "a locked slot";
    Second->HasBeenUnlocked = true;
    EXPECT_TRUE(First->AddCharacter(Steward));
    EXPECT_FALSE(First->AddCharacter(Steward)) << "already there";
    EXPECT_EQ(Steward->GetAssignedBuilding(), First);
    // Joining a second slot succeeds without leaving the first one by hand; the first must lose
    // its reference, or two slots would claim the same overseer.
    EXPECT_TRUE(Second->AddCharacter(Steward));
    EXPECT_EQ(First->Character.Get(), nullptr) << "moved";
    EXPECT_EQ(Second->GetOverseerCallable(), Steward);
    Second->SetHasBeenUnlocked(false);
    EXPECT_EQ(Second->Character.Get(), nullptr) << "locking removes the overseer";
    EXPECT_EQ(Steward->GetAssignedBuilding(), nullptr);
}

// The character side of the same assignment: moving to a slot tells the slot left and the slot
// joined; a slot that refuses leaves the character without work rather than half assigned.
TEST_F(Population, ACharacterMovesBetweenSlotsAndARefusalLeavesItWithoutWork)
{
    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    UCharacterBase* Steward = GameInstance->CreateCharacter(Data, Controller, "Osric", Player, 0, ETextGender::Masculine, false);
    UEconomyTestSlot* First = AddWorkers(Home, "First", 2);
    UEconomyTestSlot* Second = AddWorkers(Home, "Second", 2);
    UEconomyTestSlot* Locked = AddWorkers(Home, "Locked", 2);
    Start(Home);
    Home->GameInstance = GameInstance;
    Locked->HasBeenUnlocked = false;
    // The rows build on each other, as the steward is not reset between them. The second row
    // repeats a move and must change nothing, a null target keeps the present work, and the
    // refusal by Locked comes last because it also costs him his place at Second.
    const struct
    {
        UEconomyTestSlot* MoveTo;
        UProfessionData* Works;
        UCharacterBase* FirstHas;
        UCharacterBase* SecondHas;
    } Cases[] = {
        {First, First, Steward, nullptr},
        {First, First, Steward, nullptr},
        {Second, Second, nullptr, Steward},
        {nullptr, Second, nullptr, Steward},
        {Locked, nullptr, nullptr, nullptr},
    };
    for (const auto& Case : Cases)
    {
        Steward->MoveToProfession(Case.MoveTo);
        const FString To = Case.MoveTo ? Case.MoveTo->GetName() : FString("none");
        EXPECT_EQ(Steward->GetAssignedBuilding(), Case.Works) << *To;
        EXPECT_EQ(First->Character.Get(), Case.FirstHas) << *To;
        EXPECT_EQ(Second->Character.Get(), Case.SecondHas) << *To;
        EXPECT_EQ(Locked->Character.Get(), nullptr) << *To;
    }
    Steward->OnProfessionChanged();
    EXPECT_EQ(Steward->GetAssignedBuilding(), nullptr);
}

// Who the search may pick, one candidate at a time: an adult at home without a delegation, not
// already overseeing unless allowed, and not held back while a plan reserves another of the
// family's characters. Ranking by happiness lets any fit candidate through, so only the filters
// decide here.
TEST_F(Population, TheOverseerSearchSkipsTheUnfitAndThoseAPlanHoldsBack)
{
    auto* Seat = SpawnLocation<AEconomyTestFiefdom>("Seat", Player);
    // A candidate is at home when he is at the family's Fiefdom, which is Seat. The centre named
    // Home, where the slots are, counts as away.
    Player->Fiefdom = Seat;
    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    auto MakeCandidate = [&](const char* Name, bool Adult = true)
    {
        UCharacterBase* Candidate = GameInstance->CreateCharacter(Data, Controller, Name, Player, 0, ETextGender::Masculine, false);
        // An adult is given exactly the adult age, so the age limit itself must be accepted. A
        // child is born today.
        const int32 Years = Adult ? UDaySettings::GetGameplay_AdultAge(Candidate) : 0;
        Candidate->Birthday.DateInDays = Candidate->GetToday() - Years * UDaySettings::GetDaysInYear(Candidate);
        Candidate->CurrentNode = Seat;
        return Candidate;
    };
    UCharacterBase* Reserved = MakeCandidate("Reserved");
    UEconomyTestSlot* Hall = AddWorkers(Home, "Hall", 2);
    UEconomyTestSlot* Other = AddWorkers(Home, "Other", 2);
    Start(Home);
    Home->GameInstance = GameInstance;
    auto* Plan = NewObject<UAIPlan>(GameInstance);
    Player->Plans.Add(Plan);
    // A caravan with a path is travelling. One without a path and of type None is a mere leftover,
    // which the search clears away instead of rejecting the candidate.
    auto AddCaravan = [&](UCharacterBase* Candidate, ECaravanType Type, bool Travelling)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = Type;
        if (Travelling)
        {
            Caravan->Path.Add(Home);
        }
        Candidate->AddToCaravan(Caravan, false);
        return Caravan;
    };

    enum class ESetup
    {
        None,
        Child,
        Dead,
        Delegation,
        AwayFromHome,
        Travelling,
        InArmy,
        LeftOverCaravan,
        OverseesOther,
        OverseesOtherAllowed,
        PlanReservesAnother,
        PlanReservesAnotherOfOtherClass,
        PlanReservesHim,
        PlanReservesTheDead,
    };
    const struct
    {
        ESetup Setup;
        bool Chosen;
    } Cases[] = {
        {ESetup::None, true},
        {ESetup::Child, false},
        {ESetup::Dead, false},
        {ESetup::Delegation, false},
        {ESetup::AwayFromHome, false},
        {ESetup::Travelling, false},
        {ESetup::InArmy, false},
        {ESetup::LeftOverCaravan, true},
        {ESetup::OverseesOther, false},
        {ESetup::OverseesOtherAllowed, true},
        {ESetup::PlanReservesAnother, false},
        {ESetup::PlanReservesAnotherOfOtherClass, true},
        {ESetup::PlanReservesHim, true},
        {ESetup::PlanReservesTheDead, true},
    };
    for (const auto& Case : Cases)
    {
        const int32 Index = static_cast<int32>(Case.Setup);
        UCharacterBase* Candidate = MakeCandidate("Candidate", Case.Setup != ESetup::Child);
        // Cases change the plan and the reserved character, so both are put back before each one.
        // The candidate is new every time and needs no reset.
        Plan->TargetCharacter = nullptr;
        Reserved->Dead = false;
        UCaravanBase* Caravan = nullptr;
        TSubclassOf<UObject> PlanClass = UAIPlan::StaticClass();
        switch (Case.Setup)
        {
        case ESetup::Dead: Candidate->Dead = true; break;
        case ESetup::Delegation: Candidate->Delegation = NewObject<UDelegationBase>(GameInstance); break;
        case ESetup::AwayFromHome: Candidate->CurrentNode = Home; AddCaravan(Candidate, ECaravanType::None, false); break;
        case ESetup::Travelling: AddCaravan(Candidate, ECaravanType::None, true); break;
        case ESetup::InArmy: AddCaravan(Candidate, ECaravanType::Army, false); break;
        case ESetup::LeftOverCaravan: Caravan = AddCaravan(Candidate, ECaravanType::None, false); break;
        case ESetup::OverseesOther:
        case ESetup::OverseesOtherAllowed: ASSERT_TRUE(Other->AddCharacter(Candidate)); break;
        case ESetup::PlanReservesAnother: Plan->TargetCharacter = Reserved; break;
        // A plan holds others back only if it is of the class passed to the search.
        // UDelegationBase does not match the UAIPlan in the family's list, so this reservation has
        // no effect.
        case ESetup::PlanReservesAnotherOfOtherClass: Plan->TargetCharacter = Reserved; PlanClass = UDelegationBase::StaticClass(); break;
        case ESetup::PlanReservesHim: Plan->TargetCharacter = Candidate; break;
        case ESetup::PlanReservesTheDead: Plan->TargetCharacter = Reserved; Reserved->Dead = true; break;
        default: break;
        }
        const bool AllowAssigned = Case.Setup == ESetup::OverseesOtherAllowed;
        EXPECT_EQ(Hall->FindBestOverseer({Candidate}, AllowAssigned, nullptr, PlanClass, true) == Candidate, Case.Chosen) << Index;
        if (Caravan)
        {
            EXPECT_EQ(Candidate->Caravan.Get(), nullptr) << "the left-over caravan is gone";
        }
        // Frees Other for the next case, since two cases in a row assign their candidate to it.
        if (Other->Character.Get() == Candidate)
        {
            Other->RemoveCharacter();
        }
    }
    UCharacterBase* Fit = MakeCandidate("Fit");
    // The last case left the reserved character dead, so the plan does not hold Fit back. He
    // passes every filter, and only being named as the character to ignore rules him out.
    EXPECT_EQ(Hall->FindBestOverseer({Fit}, false, Fit, UAIPlan::StaticClass(), true), nullptr) << "the ignored one";
}

// A character discarded leaves its slot, its node and the character it looked after.
TEST_F(Population, ADiscardedCharacterLeavesItsSlotItsNodeAndItsWard)
{
    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    UCharacterBase* Steward = GameInstance->CreateCharacter(Data, Controller, "Osric", Player, 0, ETextGender::Masculine, false);
    UCharacterBase* Ward = GameInstance->CreateCharacter(Data, Controller, "Edwy", Player, 0, ETextGender::Masculine, false);
    UEconomyTestSlot* Hall = AddWorkers(Home, "Hall", 2);
    Start(Home);
    Home->GameInstance = GameInstance;
    ASSERT_TRUE(Hall->AddCharacter(Steward));
    Steward->ChangeCurrentNode(Home);
    ASSERT_TRUE(Home->Characters.Contains(Steward));
    auto* Lessons = NewObject<UDelegationBase>(GameInstance);
    Lessons->IsCharacterDelegation = true;
    Lessons->OtherCharacter = Ward;
    Steward->Delegation = Lessons;
    // The ward is tied to the steward from both ends, through the delegation and through
    // AssignedCharacter. The asserts confirm that slot, node and ward are all linked beforehand,
    // so the empty references at the end can only come from CleanUpOnDelete.
    Ward->AssignToCharacter(Steward, "test");
    ASSERT_EQ(Steward->GetCustodian(), Ward);

    Steward->CleanUpOnDelete();
    EXPECT_EQ(Hall->Character.Get(), nullptr);
    EXPECT_EQ(Steward->GetAssignedBuilding(), nullptr);
    EXPECT_FALSE(Home->Characters.Contains(Steward));
    EXPECT_EQ(Ward->AssignedCharacter.Get(), nullptr);
}

// Ten units a day taxed at 0.2 and three eaten: a balance of 5 units, 500 hundredths.
TEST_F(Population, FlowsOfTheDayAgreeCachedOrFresh)
{
    UFamilyBase* Lord = MakeFamily("Lord");
    UFamilyBase* Vassal = MakeFamily("Vassal", false, Lord, 0.2f);
    AEconomyTestCenter* Town = SpawnLocation("Town", Vassal);
    UEconomyTestSlot* Farmers = AddSlot<UEconomyTestSlot>(Town, "Farmers", {Handle("Field")}, 4);
    Farmers->MaxWorkerEfficiency = 0.25f;
    Farmers->DefaultMaxPopulation = -1;
    Farmers->FoodResources = {FResourceValue{Food, 75}};
    Start(Town);
    Town->SetResource(Food, 10000, 1.f, true);
    EXPECT_EQ(Town->GetResourceProduction(Food, false, true, -1, nullptr), 1000) << "4 x 1.25 x 2";
    EXPECT_EQ(Town->GetResourceConsumption(Food, false, false, true), 300);
    // Production of 1000 less 300 eaten (4 workers at 75) and less the overlord's fifth, 200,
    // leaves 500. The forecast simply repeats that balance for 120 days on top of the stock.
    EXPECT_EQ(Town->GetDailyBalance(Food, true), 500);
    EXPECT_EQ(Town->GetResourceTaxing(Food, true), 200);
    EXPECT_EQ(Town->GetResourceInFuture(Food, 120, true, false), 10000 + 120 * 500);
    EXPECT_EQ(Town->GetDailyEatingAndDrinking(Food, true), 300);
    // Reads the cached figure first and then forces a new calculation; both ways must lead to the
    // same number.
    const int32 Cached = Town->GetResourceConsumption(Food, false, false, true);
    Town->InvalidateResourceCaches();
    EXPECT_EQ(Town->GetResourceConsumption(Food, false, false, true), Cached);
    EXPECT_FLOAT_EQ(Town->GetProductionBase(Food), 1.f);
    EXPECT_EQ(Town->GetResourceProduction(Wood, false, true, -1, nullptr), 0) << "nobody makes wood";
    EXPECT_FLOAT_EQ(Town->GetResourceTotalProductionMultiplier(Wood), 0.f);

    Farmers->FoodResources = {FResourceValue{Wood, 10}};
    Town->InvalidateResourceCaches();
    EXPECT_EQ(Town->GetResourceConsumption(Wood, false, false, true), 40);
    // The last argument chooses between hundredths and whole units. Four workers at 10 use 40
    // hundredths, which would be cut to 0 units but is shown as 1; a resource nobody uses stays at
    // 0.
    EXPECT_EQ(Town->GetResourceConsumption(Wood, false, false, false), 1) << "any use shows as a unit";
    EXPECT_EQ(Town->GetResourceConsumption(Tools, false, false, false), 0);

    // Consumption and balance fall to 0 without an owner, so the forecast adds nothing and returns
    // the 10000 in stock. The caches are cleared because the owner was changed directly.
    Town->OwnerFamilyBase = nullptr;
    Town->InvalidateResourceCaches();
    EXPECT_EQ(Town->GetResourceConsumption(Wood, false, false, true), 0);
    EXPECT_EQ(Town->GetDailyBalance(Food, true), 0);
    EXPECT_EQ(Town->GetResourceInFuture(Food, 30, true, true), 10000) << "without an owner, the stock";
}

TEST_F(Population, ASavedCentreKeepsItsPeopleGrowthHappinessAndLog)
{
    const auto Build = [&](const char* Name) {
        AEconomyTestCenter* Town = SpawnLocation(Name, Player);
        UEconomyTestSlot* Slot = AddWorkers(Town, "Slot", 6, "Shed", -1, 1.5f);
        return std::make_pair(Town, Slot);
    };
    auto [Town, Slot] = Build("Town");
    Start(Town);
    Town->MaxPopulation = 20;
    // The true passes the new number on to the slots: the only one goes from 6 to 8 workers, which
    // is what its own record must bring back later.
    Town->SetPopulation(8, true);
    Town->CurrentPopulationGrowth = 1234;
    Slot->HadFoodResourcesMultiplier = 0.5f;
    Slot->HadHappinessResourcesMultiplier = 1.f;
    Town->RecalculateLocationHappiness();
    ASSERT_EQ(Slot->Happiness, 0) << "150 - 100 - 50";

    // The same list is given to saving and loading, so that a reference to the family stored in a
    // record can be found again.
    TArray<UObject*> Objects = {Player};
    FSaveData TownRecord, SlotRecord;
    USaveUtils::SaveData(Town, TownRecord, Objects, true, false);
    USaveUtils::SaveData(Slot, SlotRecord, Objects, true, false);
    auto [Copy, CopySlot] = Build("Copy");
    // The copy is started before the records are loaded, so the saved values replace those that
    // starting it has set.
    Start(Copy);
    USaveUtils::LoadData(Copy, TownRecord, Objects, false);
    USaveUtils::LoadData(CopySlot, SlotRecord, Objects, false);
    // The slot is restored before its centre, because the centre's happiness is made up from the
    // happiness of its slots.
    CopySlot->OnRestored();
    Copy->OnRestored();
    EXPECT_EQ(Copy->Population, 8);
    EXPECT_EQ(Copy->MaxPopulation, 20);
    EXPECT_EQ(Copy->CurrentPopulationGrowth, 1234);
    EXPECT_EQ(CopySlot->Population, 8);
    EXPECT_FLOAT_EQ(CopySlot->HadFoodResourcesMultiplier, 0.5f);
    EXPECT_EQ(Copy->Happiness, Town->Happiness);
    ASSERT_EQ(Copy->PopulationLog.Num(), Town->PopulationLog.Num());
    EXPECT_EQ(Copy->PopulationLog[0].Population, 8);
    EXPECT_EQ(Copy->PopulationLog[0].Professions.Num(), 1);
}

// A month of 3090 produced and 59 eaten: the report divides by the month that ended, and every
// monthly sum starts again.
TEST_F(Population, ThePlayersCentreReportsItsMonthAndStartsItsSumsAgain)
{
    AEconomyTestCenter* Town = SpawnLocation("Town", Rival);
    AddWorkers(Home, "Slot", 4);
    AddWorkers(Town, "Slot", 4);
    Start(Home);
    Start(Town);
    // Both centres get the same sums, so the rival's untouched 3090 shows that the reset at the
    // end of the month is limited to the player's centre.
    for (AEconomyTestCenter* Centre : {Home, Town})
    {
        Centre->GameInstance = GameInstance;
        for (TArray<FResourceValue>* List : {&Centre->AvgProduction, &Centre->AvgConsumption, &Centre->AvgTradeInflow, &Centre->AvgTradeOutflow,
                                             &Centre->AvgTax})
        {
            (*List)[Food->Index].Value = 3090;
        }
    }
    Home->SetResource(Food, 1234, 1.f, true);
    // Nothing is called on the centres directly; they react to the month event, as they would in a
    // running game.
    State->OnMonthChanged.Broadcast(0, 1, 0, 0);
    for (const TArray<FResourceValue>* List : {&Home->AvgProduction, &Home->AvgConsumption, &Home->AvgTradeInflow, &Home->AvgTradeOutflow, &Home->AvgTax})
    {
        EXPECT_EQ((*List)[Food->Index].Value, 0);
    }
    EXPECT_EQ(Town->AvgProduction[Food->Index].Value, 3090) << "only the player's centre reports";
    EXPECT_EQ(Home->MonthlyReports, 1);
    EXPECT_EQ(Town->MonthlyReports, 0);
    const FString Events = Project.AnalyticsEvents();
    EXPECT_NE(Events.Find("MonthlyResource:Food"), INDEX_NONE) << *Events;
    EXPECT_NE(Events.Find("Population:Monthly"), INDEX_NONE) << *Events;
}
