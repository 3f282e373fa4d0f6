/*
 * Checks how a population centre turns stock, scripted daily flows and building data into
 * shortages, surpluses and priority weights, and how those weights steer workers between
 * professions. A test adds slots to Home, usually calls Start, then sets flows, stock or
 * priorities and compares the answers with figures worked out by hand. The centre keeps computed
 * results, so an input changed later shows in the resource queries only after
 * InvalidateResourceCaches. Amounts are hundredths of a unit unless a query asks for whole units.
 */
#include "Characters/TradeMeter.h"
#include "EconomyFixture.h"
#include "PriorityTestTypes.h"

#include <gtest/gtest.h>

namespace
{
class Priorities : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    APriorityTestCenter* Home = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        // The horizon behind the shortage figures below: a use of 10 a day with no production
        // needs 300 in stock.
        UTradeMeter::GetInstance(GameInstance)->ShortageMaxDays = 30;
        Player = MakeFamily("Player", true);
        Home = SpawnLocation<APriorityTestCenter>("Home", Player);
        AddRow("Farm", {FResourceValue{Food, 100}});
        AddRow("Field", {FResourceValue{Food, 100}});
        AddRow("Camp", {FResourceValue{Wood, 200}});
        AddRow("Stall", {FResourceValue{Wealth, 100}});
        // The last argument leaves this building unbuilt, which gives the tests a profession that
        // could make Wealth but has nothing standing. Stall is its built counterpart.
        AddRow("Lot", {FResourceValue{Wealth, 100}}, {}, false);
    }

    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }

    // Takes hundredths, as the last argument says. It leaves the kept results alone, so callers
    // invalidate the caches before they query again.
    void Stock(UResourceData* Resource, int32 Internal) { Home->SetResource(Resource, Internal, 1.f, true); }

    // Reads the weight through the centre's own calculation, so it returns kept weights unless the
    // caches were dropped first. A resource without a weight reads as 0. The const_cast is there
    // only because the map's keys are pointers to non-const resources.
    float WeightOf(const UResourceData* Resource) const
    {
        TMap<UResourceData*, float> Weights;
        float Total = 0.f;
        Home->CalculateResourcePriorityWeights(Weights, Total);
        return Weights.FindRef(const_cast<UResourceData*>(Resource));
    }
};
} // namespace

// With a 30-day horizon: stock + 30 x (production - consumption).
TEST_F(Priorities, ShortageIsWhatTheHorizonLacksAndSurplusTheStockInDaysOfBaseProduction)
{
    AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    Start(Home);
    struct FCase
    {
        int32 Stock, Consumed, Internal, Units, Surplus;
    };
    // The first case has 50 - 30 x 10 = -250, so 250 are missing, or 2 whole units after
    // truncation, and a short resource has no surplus. The others use nothing and have no scripted
    // production, so nothing is missing and the stock itself sets the surplus.
    for (const FCase& Case : {FCase{50, 10, 250, 2, 0}, FCase{10, 0, 0, 0, 10}, FCase{1000, 0, 0, 0, 1000}, FCase{0, 0, 0, 0, 0}})
    {
        Stock(Food, Case.Stock);
        Home->Consumed.Add(Food, Case.Consumed);
        Home->InvalidateResourceCaches();
        EXPECT_EQ(Home->GetResourceShortage(Food, true), Case.Internal) << Case.Stock;
        EXPECT_EQ(Home->GetResourceShortage(Food, false), Case.Units) << Case.Stock;
        // Base production 1 unit a day: the stock in days, x100 (10 hundredths are a tenth of a day).
        EXPECT_EQ(Home->GetResourceSurplus(Food, true), Case.Surplus) << Case.Stock;
    }
    // A null resource is a valid question with the answer 0.
    EXPECT_EQ(Home->GetResourceShortage(nullptr, true), 0);
    EXPECT_EQ(Home->GetResourceSurplus(nullptr, true), 0);
}

TEST_F(Priorities, TheUnitOfTheDaysFirstSurplusQueryDecidesWhetherHalfAUnitShortBlocksIt)
{
    AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    Start(Home);
    // 250 - 30 x 10: half a unit short.
    Stock(Food, 250);
    Home->Consumed.Add(Food, 10);
    Home->InvalidateResourceCaches();
    // Asked in whole units, the missing 50 hundredths truncate to 0, so Food does not count as
    // short and the stock of 250 gives 2 units. The next query reads the kept 250 without testing
    // for a shortage in hundredths.
    EXPECT_EQ(Home->GetResourceSurplus(Food, false), 2);
    EXPECT_EQ(Home->GetResourceSurplus(Food, true), 250) << "kept for the day";
    Home->InvalidateResourceCaches();
    // With the caches dropped, the first query is now in hundredths: 50 missing is above 0, so the
    // surplus is 0, and that 0 is what the query in units finds afterwards.
    EXPECT_EQ(Home->GetResourceSurplus(Food, true), 0);
    EXPECT_EQ(Home->GetResourceSurplus(Food, false), 0);
}

TEST_F(Priorities, ListsTakeShortAndSurplusResourcesAndTheMixedListCutsEachPart)
{
    AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Camp")}, 1);
    Start(Home);
    // Food and Tools short by 300 and 900, Wealth by 600; Wood has 4 days of base production.
    Home->Consumed.Add(Food, 10);
    Home->Consumed.Add(Wealth, 20);
    Home->Consumed.Add(Tools, 30);
    Stock(Wood, 800);
    Home->InvalidateResourceCaches();
    TArray<UResourceData*> Found;
    EXPECT_TRUE(Home->GetResourcesShortage(Found, false));
    EXPECT_EQ(Found, (TArray<UResourceData*>{Food, Wealth, Tools}));
    // Here the largest need comes first: 900, 600, then 300.
    EXPECT_TRUE(Home->GetResourcesInNeedOf(Found, true));
    EXPECT_EQ(Found, (TArray<UResourceData*>{Tools, Wealth, Food}));
    EXPECT_TRUE(Home->GetResourcesSurplus(Found, true));
    EXPECT_EQ(Found, (TArray<UResourceData*>{Wood}));

    TArray<FResourceValue> Mixed;
    // Surpluses come first with positive values, then shortages with negative ones, the largest
    // first. The limit of 2 holds for each part on its own: one surplus and two of the three
    // shortages make 3 entries, and Food with 300 is the one cut.
    EXPECT_TRUE(Home->GetShortagesAndSurpluses(Mixed, 2));
    ASSERT_EQ(Mixed.Num(), 3);
    EXPECT_EQ(Mixed[0].Resource, Wood);
    // 800 in stock over a base production of 200 a day is 4 days, written as 400.
    EXPECT_EQ(Mixed[0].Value, 400);
    EXPECT_EQ(Mixed[1].Resource, Tools);
    EXPECT_EQ(Mixed[1].Value, -900);
    EXPECT_EQ(Mixed[2].Resource, Wealth);
    EXPECT_EQ(Mixed[2].Value, -600);
    EXPECT_TRUE(Home->GetShortagesAndSurpluses(Mixed, 0));
    EXPECT_EQ(Mixed.Num(), 4) << "no cut without a positive count";
}

TEST_F(Priorities, WeightsAddBuildingsStockpileShortageAndTheClampedProductionTerm)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm"), Handle("Field")}, 1);
    Start(Home);
    ASSERT_EQ(Farmers->BuiltBuildings.Num(), 2);
    Food->BasePriority = 1.f;
    const auto Multiplier = [&](float Value)
    {
        // Starting from empty modifiers makes each value replace the last one; otherwise the
        // multipliers of earlier cases would add up.
        Farmers->Modifiers = FModifiers();
        Farmers->Modifiers.AddModifier(EModifierEffectType::ProductionMultiplier, Value, 0, Player, EModifierInvokerType::Event);
        Home->InvalidateResourceCaches();
    };
    // Built 2 x 0.5 = 1 plus BasePriority 1 plus the production term.
    struct FTerm
    {
        float Multiplier, Weight;
    };
    // The production term is ten times the multiplier, held between -10 and 50. So 0.2 gives 2 + 2
    // = 4, -3 would give -30 but stops at -10 for -8, and 8 would give 80 but stops at 50 for 52.
    // Stock and use are still 0, so neither the stockpile nor the shortage plays a part.
    for (const FTerm& Case : {FTerm{0.2f, 4.f}, FTerm{-3.f, -8.f}, FTerm{8.f, 52.f}})
    {
        Multiplier(Case.Multiplier);
        EXPECT_NEAR(WeightOf(Food), Case.Weight, 1e-4f) << Case.Multiplier;
    }
    // Back to a production term of 2, which with the BasePriority of 1 forms the 3 in the sums
    // below.
    Multiplier(0.2f);
    // A surplus of 10000 hundredths (no shortage): 1 - 0.2 + 0 + 3.
    Stock(Food, 10000);
    Home->InvalidateResourceCaches();
    EXPECT_NEAR(WeightOf(Food), 3.8f, 1e-4f);
    // Short by 500 (100 - 30 x 20), so no surplus: 1 + 0 + 7.5 + 3.
    Stock(Food, 100);
    Home->Consumed.Add(Food, 20);
    Home->InvalidateResourceCaches();
    ASSERT_EQ(Home->GetResourceShortage(Food, true), 500);
    EXPECT_NEAR(WeightOf(Food), 11.5f, 1e-4f);
    // Huge shortages and stockpiles stop at their bounds.
    Home->Consumed.Add(Food, 100000);
    // The missing amount is now about 3 million hundredths, yet the shortage term stops at 20.
    Home->InvalidateResourceCaches();
    EXPECT_NEAR(WeightOf(Food), 1.f + 20.f + 3.f, 1e-4f);
    // The use has to go back to 0 first: a short resource has no surplus, and the stockpile term
    // would stay at 0. Its bound is 10, taken off the weight.
    Home->Consumed.Add(Food, 0);
    Stock(Food, 1000000);
    Home->InvalidateResourceCaches();
    EXPECT_NEAR(WeightOf(Food), 1.f - 10.f + 3.f, 1e-4f);
}

TEST_F(Priorities, TheTotalWeighsByPriorityMultiplierAndTheMapIsOrderedAndKept)
{
    AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    Start(Home);
    Food->BasePriority = 1.f;
    // The priorities do not follow the order in which they are set, so the expected key order can
    // only come from sorting by weight.
    Wealth->BasePriority = 5.f;
    Wood->BasePriority = 3.f;
    Tools->BasePriority = 2.f;
    Wealth->PriorityMultiplier = 2.f;
    Home->InvalidateResourceCaches();
    TMap<UResourceData*, float> Weights;
    float Total = 0.f;
    ASSERT_TRUE(Home->CalculateResourcePriorityWeights(Weights, Total));
    TArray<UResourceData*> Order;
    Weights.GetKeys(Order);
    EXPECT_EQ(Order, (TArray<UResourceData*>{Wealth, Wood, Tools, Food}));
    // Food 1 + 0.5 for its building; Wealth counts twice.
    EXPECT_NEAR(Total, 1.5f + 10.f + 3.f + 2.f, 1e-4f);
    EXPECT_TRUE(Home->IsTopPriorityResource(Wealth, 1));
    // Food is fourth of the four, just outside the first 3. A count of 0 leaves no top place, so
    // even the leading resource fails the next check.
    EXPECT_FALSE(Home->IsTopPriorityResource(Food, 3));
    EXPECT_FALSE(Home->IsTopPriorityResource(Wealth, 0));
    Wood->BasePriority = 100.f;
    EXPECT_TRUE(Home->IsTopPriorityResource(Wealth, 1)) << "the weights are kept until the caches go";
    Home->InvalidateResourceCaches();
    EXPECT_TRUE(Home->IsTopPriorityResource(Wood, 1));
}

TEST_F(Priorities, MultiplierComparisonsTieBreakByTheFlagAndCompareEveryPassingProfession)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Camp")}, 1);
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Lot")}, 0);
    Start(Home);
    // Unlike the weights, these comparisons are expected to follow a changed multiplier at once,
    // so nothing is invalidated here.
    const auto Set = [&](UProfessionData* Slot, float Value)
    {
        Slot->Modifiers = FModifiers();
        Slot->Modifiers.AddModifier(EModifierEffectType::ProductionMultiplier, Value, 0, Player, EModifierInvokerType::Event);
    };
    for (UProfessionData* Slot : TArray<UProfessionData*>{Farmers, Woodcutters, Market})
    {
        Set(Slot, 0.3f);
    }
    // With the three at 0.3 the flag alone decides: true demands a strictly higher multiplier, so
    // a tie loses, while false lets a tie win.
    EXPECT_FALSE(Home->ResourceHasHigherProductionMultiplierThanOthers(Food, true, {}));
    EXPECT_TRUE(Home->ResourceHasHigherProductionMultiplierThanOthers(Food, false, {}));
    Set(Woodcutters, 0.5f);
    EXPECT_FALSE(Home->ResourceHasHigherProductionMultiplierThanOthers(Food, true, {}));
    EXPECT_TRUE(Home->ResourceHasHigherProductionMultiplierThanOthers(Wood, true, {}));
    Set(Market, 0.1f);
    // Food has 0.3 and Wealth 0.1. Wood with 0.5 would beat both but is not in the list.
    EXPECT_TRUE(Home->ResourceHasHigherProductionMultiplierThanOthers(Food, true, {Food, Wealth})) << "only the listed ones compete";
    for (UProfessionData* Slot : TArray<UProfessionData*>{Farmers, Woodcutters, Market})
    {
        Set(Slot, -0.4f);
    }
    EXPECT_TRUE(Home->ResourceHasHigherProductionMultiplierThanOthers(Food, true, {})) << "nobody above 0";

    // Built professions only: the farmers, and the woodcutters with the higher multiplier.
    Set(Farmers, 0.2f);
    Set(Woodcutters, 0.6f);
    Set(Market, 0.9f);
    // Farmers at 0.2 lose to the woodcutters' 0.6. The market's 0.9 does not count while its
    // building is unbuilt, so the woodcutters win among built professions but lose once any
    // profession may compete. Without a multiplier check even the farmers pass.
    EXPECT_FALSE(Home->ProfessionHasHigherProductionMultiplierThanOthers(Farmers, true, ERelevantProfession::CompareToOnlyBuiltProfessions));
    EXPECT_TRUE(Home->ProfessionHasHigherProductionMultiplierThanOthers(Woodcutters, true, ERelevantProfession::CompareToOnlyBuiltProfessions));
    EXPECT_FALSE(Home->ProfessionHasHigherProductionMultiplierThanOthers(Woodcutters, true, ERelevantProfession::CompareToAnyProfession));
    EXPECT_TRUE(Home->ProfessionHasHigherProductionMultiplierThanOthers(Farmers, true, ERelevantProfession::DontCheckMultipliers));
}

TEST_F(Priorities, BuildingsSortByProfessionPriority)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 1);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Camp")}, 1);
    Farmers->ProfessionPriority = 1;
    Woodcutters->ProfessionPriority = 4;
    // The higher number goes first, the reverse of the order passed in.
    EXPECT_EQ(Home->SortBuildingsByPriority({Farmers, Woodcutters}), (TArray<UProfessionData*>{Woodcutters, Farmers}));
}

TEST_F(Priorities, FarmersMoveOneByOneUntilFoodNoLongerExceedsItsUseAndStopWhenNobodyHasRoom)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 8);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Camp")}, 0);
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 0);
    // Two places in each of the other slots mean that at most four farmers can leave.
    Woodcutters->DefaultMaxPopulation = 2;
    Market->DefaultMaxPopulation = 2;
    Farmers->ResourceProductionPriority = 3;
    Woodcutters->ResourceProductionPriority = 2;
    Start(Home);
    Home->Workers = Farmers;
    Home->PerWorker = 100;
    // The entry must exist, even at 0, or the scripted centre would leave the workers' output out
    // of Food's production.
    Home->Produced.Add(Food, 0);
    struct FCase
    {
        int32 Consumed, Farmers, Woodcutters, Market;
    };
    // 8 farmers make 800: with a use of 500, three move; with 100 the others fill up and it stops.
    for (const FCase& Case : {FCase{800, 8, 0, 0}, FCase{500, 5, 2, 1}, FCase{100, 4, 2, 2}})
    {
        Home->Consumed.Add(Food, Case.Consumed);
        Home->InvalidateResourceCaches();
        // Set to today so that the reset to 360 days ago is visible, also in the first case, where
        // nobody moves.
        Farmers->WorkEfficiencyChangedDate = State->GetTotalDays();
        Home->SetFoodProductionNegative();
        EXPECT_EQ(Farmers->Population, Case.Farmers) << Case.Consumed;
        EXPECT_EQ(Woodcutters->Population, Case.Woodcutters) << Case.Consumed;
        EXPECT_EQ(Market->Population, Case.Market) << Case.Consumed;
        EXPECT_EQ(Farmers->WorkEfficiencyChangedDate, State->GetTotalDays() - 360) << "efficiency reset in every case";
    }
}

// Population 10 over weights 3 and 1 gives 7 and 2; 1 over 1 and 1 gives 1 and 0.
TEST_F(Priorities, PopulationTargetsShareByWeightWithAFloorOfOne)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 7);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Camp")}, 3);
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Lot")}, 0);
    Start(Home);
    struct FCase
    {
        float FoodWeight, WoodWeight;
        int32 Population, FoodTarget, WoodTarget;
    };
    // Each has one building, worth 0.5.
    for (const FCase& Case : {FCase{3.f, 1.f, 10, 7, 2}, FCase{1.f, 1.f, 1, 1, 0}, FCase{-2.f, 1.f, 10, 1, 1}})
    {
        // The building's 0.5 is taken off beforehand, so the weight comes out at exactly the
        // case's figure.
        Food->BasePriority = Case.FoodWeight - 0.5f;
        Wood->BasePriority = Case.WoodWeight - 0.5f;
        Home->Population = Case.Population;
        Home->InvalidateResourceCaches();
        EXPECT_EQ(Home->GetPopulationTargetValue(Food), Case.FoodTarget) << Case.FoodWeight;
        EXPECT_EQ(Home->GetPopulationTargetValue(Wood), Case.WoodTarget) << Case.FoodWeight;
        EXPECT_EQ(Home->GetPopulationTargetValue(Wealth), 0) << "an unbuilt producer takes no part";
    }
    // Weights 3 and 1 again, so the targets are 7 and 2. The 7 farmers match theirs, while the 3
    // woodcutters are one too many until the count is lowered to 2.
    Food->BasePriority = 2.5f;
    Wood->BasePriority = 0.5f;
    Home->Population = 10;
    Home->InvalidateResourceCaches();
    EXPECT_FALSE(Home->ProfessionHasTooLittlePopulation(Farmers));
    EXPECT_TRUE(Home->ProfessionHasTooMuchPopulation(Woodcutters));
    EXPECT_FALSE(Home->AreBuildingsOptimizedBasedOnPriority());
    Woodcutters->Population = 2;
    EXPECT_TRUE(Home->AreBuildingsOptimizedBasedOnPriority());
    // The market has nobody, but its target is 0 as well, so nothing is lacking.
    EXPECT_FALSE(Home->ProfessionHasTooLittlePopulation(Market));
}

// Tools has a fixed price and no producer: the castle stands in and counts with its building.
TEST_F(Priorities, TheCastleStandsInForFixedPriceResources)
{
    AddRow("Keep", {});
    UEconomyTestCastle* Keep = AddSlot<UEconomyTestCastle>(Home, "Castle", {Handle("Keep")}, 2);
    AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 2);
    // The centre learns which slot is its castle before Start, and the map from resources to slots
    // is checked right after it.
    Home->Castle = Keep;
    Start(Home);
    ASSERT_EQ(Home->ResourceToBuilding.FindRef(Tools).Get(), Keep);
    // With 0.5 for its building each resource weighs 1, so the 4 inhabitants split into 2 and 2.
    Food->BasePriority = 0.5f;
    Tools->BasePriority = 0.5f;
    Home->Population = 4;
    Home->InvalidateResourceCaches();
    EXPECT_EQ(Home->GetPopulationTargetValue(Tools), 2);
    EXPECT_EQ(Home->GetPopulationTargetValue(Food), 2);
}
