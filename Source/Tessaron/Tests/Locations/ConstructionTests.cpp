/*
 * Drives the building life of profession slots: paying for a construction, working it off day by
 * day, repairing, tearing down and building instantly. A typical test adjusts rows of the building
 * table, adds slots to one player-owned location, starts that location, stocks it, and then moves
 * time on with NextDay. Buildings are addressed by their position in the slot's list, so index 1
 * is usually the farm. Results are read back from the slot, the location's stock and counters, and
 * the notification list. Several tests run a table of cases and rebuild the whole world between
 * them.
 */
#include "Characters/DelegationBase.h"
#include "EconomyFixture.h"
#include "Families/TraditionData.h"

#include <gtest/gtest.h>

namespace
{
class Construction : public FEconomyTest
{
protected:
    // Both pointers are replaced by each SetUp, so a copy taken before a TearDown and SetUp pair
    // must not be used after it.
    UFamilyBase* Player = nullptr;
    AEconomyTestCenter* Home = nullptr;
    void SetUp() override
    {
        // The base must run first, because it creates the table, the resources and the
        // notification system used below.
        FEconomyTest::SetUp();
        Player = MakeFamily("Player", true);
        Home = SpawnLocation("Home", Player);
        // The hut stands from the start through AddRow's default; the farm and the mill pass false
        // and have to be built.
        AddRow("Hut", {FResourceValue{Food, 100}});
        AddRow("Farm", {FResourceValue{Wealth, 100}}, {}, false);
        // Row hands out a reference into the table, so this edits the stored row. The price of 150
        // hundredths is charged as one whole unit.
        Row("Farm").Upgrading.ResourceRequirements = {FResourceValue{Wood, 150}};
        // At 100 work a day, one worker needs three days for this.
        Row("Farm").Upgrading.BuildingWorkTime.Value = 300;
        AddRow("Mill", {FResourceValue{Tools, 100}}, {}, false);
        // The mill depends on the farm, which lets tests see a completion make another building
        // available.
        Row("Mill").Upgrading.BuildingRequirements = {FBuildingRequirement{"Farm"}};
        // Notices looks for the words outside the placeholder, so the counts do not depend on what
        // is filled in for the name.
        State->NotificationsSystem->NoPopulationToBuildNotification.Text = FText::FromString("nobody builds {Name1}");
        State->NotificationsSystem->FinishedBuildingNotification.Text = FText::FromString("{Name1} stands");
    }

    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }

    // A farmer slot with the hut standing and the farm and mill to build; one day's work is
    // 100 per worker.
    UEconomyTestFarmers* Farmers(int32 Workers)
    {
        // The order fixes the indices used throughout: hut 0, farm 1, mill 2.
        UEconomyTestFarmers* Slot = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Hut"), Handle("Farm"), Handle("Mill")}, Workers);
        // The multiplier is added to one: 0 leaves 100 work per worker, 0.5 gives 150 and -1 gives
        // none.
        Slot->WorkEffortMultiplier = 0.f;
        // Nobody joins them while the test runs.
        Slot->DefaultMaxPopulation = Workers;
        return Slot;
    }

    // The last argument marks the amount as hundredths, so 500 means five units. The caravans
    // below pass false and give whole units.
    void Stock(UResourceData* Resource, int32 Hundredths) { Home->SetResource(Resource, Hundredths, 1.f, true); }

    int32 Notices(const char* Text) const
    {
        int32 Count = 0;
        for (const FNotification& Notice : State->NotificationsSystem->NewNotifications)
        {
            // The bool adds 0 or 1, so a notice that holds the text twice still counts once.
            Count += Notice.Message.ToString().Contains(Text);
        }
        return Count;
    }
};

TEST_F(Construction, ACostIsPaidAndComparedInWholeUnitsUnderTheFamilysModifier)
{
    // Cost, Stock and Left are in hundredths; Modifier is a fraction added to the full price, so
    // -0.5 halves it.
    struct FCase
    {
        int32 Cost;
        int32 Stock;
        float Modifier;
        bool Starts;
        int32 Left;
    };
    // The modifier is applied first, the result is cut to hundredths and then to whole units. For
    // 999 at -0.5 that is 499.5, then 499, then four units, which takes all of a stock of 400.
    const FCase Cases[] = {
        {150, 100, 0.f, true, 0},    // 150 hundredths cost one unit
        {150, 99, 0.f, false, 99},   // 0.99 units are not one
        {1000, 500, -0.5f, true, 0}, // halved
        {999, 400, -0.5f, true, 0},  // 499.5 truncates to 499: four units
        {1000, 400, -0.5f, false, 400},
        {300, 900, 1e-9f, true, 600}, // next to nothing is nothing
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "cost " << Case.Cost << " stock " << Case.Stock << " modifier " << Case.Modifier);
        // The framework has already run SetUp once, so each case closes the current world before
        // opening its own. The last world is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Player->Modifiers.AddModifier(EModifierEffectType::BuildingUpgradeResourceCost, Case.Modifier, 0, nullptr, EModifierInvokerType::Unknown);
        // SetUp has just rebuilt the table with the standard price, so the case's price has to be
        // set again each time.
        Row("Farm").Upgrading.ResourceRequirements = {FResourceValue{Wood, Case.Cost}};
        UEconomyTestFarmers* Slot = Farmers(1);
        Start(Home);
        Stock(Wood, Case.Stock);
        // This is asked before the start, since a successful start spends the very stock it
        // checks.
        EXPECT_EQ(Slot->CanBeUnlocked(1, true, true, false), Case.Starts);
        EXPECT_EQ(Slot->StartUpdating(1), Case.Starts);
        EXPECT_EQ(Slot->IsUpdating, Case.Starts);
        EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), Case.Left);
    }
}

TEST_F(Construction, AConstructionRunsItsDaysCompletesAndStartsProducing)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    auto* Listener = NewObject<UEconomyTestUpgradeListener>(GameInstance);
    Home->ProfessionUpgraded.AddDynamic(Listener, &UEconomyTestUpgradeListener::OnUpgraded);
    Start(Home);
    Stock(Wood, 500);
    // Asking before the farm stands is deliberate: it gives the location a negative answer to
    // remember, so the positive one at the end shows that the memory was cleared.
    EXPECT_FALSE(Home->IsAbleToProduce(Wealth));
    ASSERT_TRUE(Slot->StartUpdating(1));
    EXPECT_FALSE(Slot->StartUpdating(1)) << "one construction at a time";
    EXPECT_TRUE(Home->IsBuilding());
    // The 150 hundredths cost one unit, so 500 becomes 400.
    EXPECT_EQ(Home->GetResource(Wood), 4);
    EXPECT_FLOAT_EQ(Slot->GetBuildingProgress(), 0.f);
    // 300 work at 100 a day makes three days.
    EXPECT_EQ(Slot->CalculateBuildingTimeLeft(1), 3);

    NextDay();
    EXPECT_EQ(Slot->BuildingTimeLeft, 200);
    // 100 of the 300 work is done.
    EXPECT_NEAR(Slot->GetBuildingProgress(), 1.f / 3.f, 1e-6f);
    EXPECT_EQ(Home->GetResource(Wood), 4) << "paid once, at the start";
    EXPECT_EQ(Listener->Upgrades, 0);
    NextDay();
    NextDay();
    EXPECT_FALSE(Slot->IsUpdating);
    // A completion resets the index to -1, while a teardown during construction leaves it as it
    // was.
    EXPECT_EQ(Slot->UpdatingBuilding, -1);
    EXPECT_TRUE(Slot->HasBuildingBeenBuilt(1));
    EXPECT_TRUE(Slot->ActiveBuildings.Contains(1));
    EXPECT_TRUE(Home->BuiltBuildingIDs.Contains("Farm"));
    EXPECT_EQ(Listener->Upgrades, 1);
    EXPECT_EQ(Home->ConstructionsStarted, 1);
    EXPECT_EQ(Home->ConstructionsCompleted, 1);
    EXPECT_TRUE(Slot->IsNewBuilding(2)) << "the mill needed the farm";
    EXPECT_TRUE(Home->IsAbleToProduce(Wealth)) << "the memo is emptied at every completion";
    EXPECT_EQ(Notices("stands"), 1);
}

TEST_F(Construction, OnlyOneSlotOfALocationBuildsAtATime)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    // The second slot offers the same farm at its own index 1, and the stock would pay for both,
    // so only the rule of one construction per location can refuse it.
    UEconomyTestWoodcutters* Other = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Hut"), Handle("Farm")}, 1);
    Start(Home);
    Stock(Wood, 1000);
    ASSERT_TRUE(Slot->StartUpdating(1));
    // The third argument turns on the check for another construction in the location; with it off,
    // as in the next line, the farm counts as available. The second argument, off in both, brings
    // in the cost.
    EXPECT_FALSE(Other->CanBeUnlocked(1, false, true, false));
    EXPECT_TRUE(Other->CanBeUnlocked(1, false, false, false));
    EXPECT_FALSE(Other->StartUpdating(1));
    EXPECT_EQ(Home->GetResource(Wood), 9) << "a refused start pays nothing";
}

TEST_F(Construction, ZeroWorkCompletesOnlyWithPeopleAndTheLackIsToldOnce)
{
    struct FCase
    {
        int32 Workers;
        bool Completes;
        int32 Told;
    };
    // With no work to do, a single worker is enough to finish; with nobody the construction stays
    // open.
    for (const FCase& Case : {FCase{1, true, 0}, FCase{0, false, 1}})
    {
        SCOPED_TRACE(Case.Workers);
        TearDown();
        SetUp();
        Row("Farm").Upgrading.BuildingWorkTime.Value = 0;
        UEconomyTestFarmers* Slot = Farmers(Case.Workers);
        Start(Home);
        Stock(Wood, 100);
        ASSERT_TRUE(Slot->StartUpdating(1));
        // Running three days instead of one would reveal a notice that is repeated daily, as the
        // count would then be 3.
        for (int32 Day = 0; Day < 3; ++Day)
        {
            NextDay();
        }
        EXPECT_EQ(Slot->HasBuildingBeenBuilt(1), Case.Completes);
        EXPECT_EQ(Notices("nobody builds"), Case.Told);
        EXPECT_EQ(Slot->CalculateBuildingTimeLeft(1), 0);
    }
}

TEST_F(Construction, ProgressWithNothingToDoIsDoneAndTimeLeftWithoutWorkIsTheWorkLeft)
{
    Row("Farm").Upgrading.BuildingWorkTime.Value = 0;
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    Stock(Wood, 100);
    ASSERT_TRUE(Slot->StartUpdating(1));
    // Done work over total work would be zero over zero here; the expected answer is complete.
    EXPECT_FLOAT_EQ(Slot->GetBuildingProgress(), 1.f);
    // The flags are switched by hand so that the next progress reading comes from the repair, also
    // with no work in it, and not from the construction.
    Slot->IsUpdating = false;
    Slot->SetProfessionNeedRepairing(0);
    EXPECT_FLOAT_EQ(Slot->GetBuildingProgress(), 1.f);

    Slot->IsRepairing = false;
    Slot->WorkEffortMultiplier = -1.f; // nobody gets anything done
    EXPECT_EQ(Slot->GetBuildingWorkPerDay(), 0);
    // The mill's work time is never set in these tests, so 5000 is the default of the row type.
    // With no daily work to divide by, the remaining work itself is returned.
    EXPECT_EQ(Slot->CalculateBuildingTimeLeft(2), 5000);
}

TEST_F(Construction, ARepairOverlappingAConstructionSharesItsDailyWork)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    Stock(Wood, 100);
    ASSERT_TRUE(Slot->StartUpdating(1));
    // The repair is longer than the 300 of the construction, so it is still open on the day the
    // farm is finished.
    Slot->SetProfessionNeedRepairing(500);
    EXPECT_EQ(Home->RepairsStarted, 1);
    NextDay();
    EXPECT_EQ(Slot->BuildingTimeLeft, 200);
    // A repair running alone would stand at 400 after this day.
    EXPECT_EQ(Slot->RepairTimeLeft, 200) << "both take the construction's new value";
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 0) << "a slot under repair produces nothing";
    NextDay();
    NextDay();
    EXPECT_TRUE(Slot->HasBuildingBeenBuilt(1));
    EXPECT_TRUE(Slot->IsRepairing);
    NextDay();
    EXPECT_FALSE(Slot->IsRepairing);
    EXPECT_EQ(Home->RepairsCompleted, 1);
}

TEST_F(Construction, ATearDownStopsProductionAndForgetsTheBuilding)
{
    for (const bool ByDestroy : {true, false})
    {
        SCOPED_TRACE(ByDestroy ? "DestroyBuilding" : "SetBuildingBuilt");
        TearDown();
        SetUp();
        // The row has to say this before Start, which is when the farm becomes built and active.
        Row("Farm").StartBuilt = true;
        UEconomyTestFarmers* Slot = Farmers(2);
        Start(Home);
        ASSERT_TRUE(Slot->ActiveBuildings.Contains(1));
        EXPECT_TRUE(Home->IsAbleToProduce(Food));
        // Clearing the flags makes sure that the refresh bit found below was set by the teardown
        // and not by the start-up.
        Home->LocationFlags = 0;
        if (ByDestroy)
        {
            // No index is passed: with hut and farm standing, it is the farm that goes and the hut
            // that stays.
            Slot->DestroyBuilding();
        }
        else
        {
            ASSERT_TRUE(Slot->SetBuildingBuilt(false, 1, false, false));
        }
        EXPECT_FALSE(Slot->HasBuildingBeenBuilt(1));
        EXPECT_FALSE(Slot->ActiveBuildings.Contains(1));
        EXPECT_FALSE(Home->BuiltBuildingIDs.Contains("Farm"));
        EXPECT_TRUE(Home->BuiltBuildingIDs.Contains("Hut"));
        EXPECT_TRUE(Home->LocationFlags & ELocationFlags::RefreshGridBuildings);
        NextDay();
        EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 0) << "the farm no longer produces";
        EXPECT_GT(Home->GetResourceAsInternalValue(Food), 0);
    }
}

TEST_F(Construction, ATearDownDuringAConstructionAbandonsIt)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    Stock(Wood, 100);
    ASSERT_TRUE(Slot->StartUpdating(1));
    Slot->DestroyBuilding();
    EXPECT_FALSE(Slot->IsUpdating);
    // The index and the remaining work keep their old values, so IsUpdating has to be read before
    // either of them means anything.
    EXPECT_EQ(Slot->UpdatingBuilding, 1);
    EXPECT_EQ(Slot->BuildingTimeLeft, 300);
    EXPECT_TRUE(Slot->HasBuildingBeenBuilt(0));
    EXPECT_EQ(Home->GetResource(Wood), 0) << "the cost is lost";
}

TEST_F(Construction, AnInstantBuildTakesWhatADelegationsCaravanCarriesAndCompletesAnyway)
{
    // The caravan will hold three of the five wood, none of the tools, and food that the farm does
    // not ask for.
    Row("Farm").Upgrading.ResourceRequirements = {FResourceValue{Wood, 500}, FResourceValue{Tools, 200}};
    UEconomyTestFarmers* Slot = Farmers(1);
    auto* Listener = NewObject<UEconomyTestUpgradeListener>(GameInstance);
    Home->ProfessionUpgraded.AddDynamic(Listener, &UEconomyTestUpgradeListener::OnUpgraded);
    Start(Home);
    auto* Delegation = NewObject<UDelegationBase>(GameInstance);
    auto* Caravan = NewObject<UCaravanBase>(GameInstance);
    Delegation->Caravan = Caravan;
    Caravan->SetResource(Wood, 3, 1.f, false, false);
    Caravan->SetResource(Food, 4, 1.f, false, false);
    EXPECT_FALSE(Slot->CanBuildingBeBuiltInstantly(1, nullptr, Home)) << "the home cannot pay";
    // The three wood are taken and the shortfall does not stop the building, although the check
    // above refuses the home as payer.
    ASSERT_TRUE(Slot->BuildBuildingInstantly(1, Delegation, Home));
    EXPECT_TRUE(Slot->HasBuildingBeenBuilt(1));
    EXPECT_EQ(Caravan->GetResource(Wood), 0);
    EXPECT_EQ(Caravan->GetResource(Food), 4);
    EXPECT_FALSE(Slot->IsUpdating);
    // Unlike a construction finished by daily work, an instant build neither activates the
    // building nor tells the listeners.
    EXPECT_FALSE(Slot->ActiveBuildings.Contains(1)) << "no production is selected";
    EXPECT_EQ(Listener->Upgrades, 0);
    EXPECT_FALSE(Slot->BuildBuildingInstantly(1, nullptr, nullptr)) << "it stands";
}

TEST_F(Construction, AnInstantBuildChargesThePayer)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    Stock(Wood, 250);
    ASSERT_TRUE(Slot->BuildBuildingInstantly(1, nullptr, Home));
    // The payer follows the same whole-unit rule: 250 less one unit leaves 150.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), 150);
    EXPECT_TRUE(Home->BuiltBuildingIDs.Contains("Farm"));
}

TEST_F(Construction, ACompletionUnlocksTheExactClassAndMarksWhatBecameBuildable)
{
    AddRow("Keep", {}, {}, false);
    // The unlock names the market class. The lookalike slot is of its parent class and has the
    // same building, so only the class can tell the two apart.
    Row("Keep").UnlockProfessions = {TSoftClassPtr<UProfessionData>(UEconomyTestMarket::StaticClass())};
    Row("Keep").Upgrading.BuildingWorkTime.Value = 100;
    AddRow("Stall", {FResourceValue{Wealth, 100}}, {}, false);
    Row("Stall").Upgrading.BuildingRequirements = {FBuildingRequirement{"Keep"}};
    auto* Castle = AddSlot<UEconomyTestCastle>(Home, "Castle", {Handle("Hut"), Handle("Keep")}, 1);
    Castle->WorkEffortMultiplier = 0.f;
    auto* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 0);
    auto* Lookalike = AddSlot<UEconomyTestSlot>(Home, "Lookalike", {Handle("Stall")}, 0);
    // AddSlot unlocks every slot it makes, so both are locked again here, before the start.
    Market->HasBeenUnlocked = Lookalike->HasBeenUnlocked = false;
    Start(Home);
    EXPECT_FALSE(Market->CanBeUnlocked(0, false, false, false));
    ASSERT_TRUE(Castle->StartUpdating(1));
    NextDay();
    ASSERT_TRUE(Castle->HasBuildingBeenBuilt(1));
    EXPECT_TRUE(Market->HasBeenUnlocked);
    EXPECT_FALSE(Lookalike->HasBeenUnlocked) << "a parent class is not the class";
    EXPECT_TRUE(Market->IsNewBuilding(0));
    EXPECT_TRUE(Market->CanBeUnlocked(0, false, false, false));
    EXPECT_TRUE(Home->ShowNewInfoIndicator() == Market->HasNewBuildings());
}

TEST_F(Construction, ATraditionRequirementNeedsTheFamilyToHoldIt)
{
    auto* Tradition = NewObject<UTraditionData>(GameInstance);
    Row("Farm").Upgrading.TraditionRequirement = Tradition;
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    // The home has no wood, but the second argument is false and leaves the cost out, so the
    // tradition alone decides.
    EXPECT_FALSE(Slot->CanBeUnlocked(1, false, true, false));
    Player->Traditions.Add(Tradition);
    EXPECT_TRUE(Slot->CanBeUnlocked(1, false, true, false));
    EXPECT_FALSE(Slot->CanBeUnlocked(2, false, true, false)) << "the mill needs the farm";
}

TEST_F(Construction, BuildTimeResourcesCoverTheOwnProductsConsumptionWhileBuilding)
{
    // The bakery eats half of the food it makes, so the slot consumes its own product while it
    // builds.
    AddRow("Bakery", {FResourceValue{Food, 100}}, {FResourceValue{Food, 50}});
    auto* Slot = AddSlot<UEconomyTestFarmers>(Home, "Bakers", {Handle("Bakery"), Handle("Farm")}, 1);
    Slot->WorkEffortMultiplier = 0.f;
    Slot->DefaultMaxPopulation = 1;
    Start(Home);
    TArray<FResourceValue> Cost;
    ASSERT_TRUE(Slot->GetBuildingResourceRequirements(1, Cost));
    const int32 Eaten = Home->GetResourceConsumption(Food, false, true, true);
    // With no consumption the comparison below would hold as zero equals zero and prove nothing.
    ASSERT_GT(Eaten, 0);
    // The food is appended to the list already holding the farm's wood, which is why it is found
    // at position 1.
    ASSERT_TRUE(Slot->AddBuildTimeResources(1, Cost));
    ASSERT_EQ(Cost.Num(), 2);
    EXPECT_EQ(Cost[1].Resource, Food);
    EXPECT_EQ(Cost[1].Value, 3 * Eaten) << "300 work at 100 a day";
}

TEST_F(Construction, AWorkEffortTierWaitsForItsBuildingUnlessTheCheatMenuShows)
{
    UEconomyTestFarmers* Slot = Farmers(1);
    Slot->WorkEffortData = Efforts;
    // The requirements run parallel to the effort tiers: tier 0 needs the hut, which stands, and
    // tier 1 the farm, which does not.
    Slot->UnlockWorkEffort = {FBuildingRequirement{"Hut"}, FBuildingRequirement{"Farm"}};
    Start(Home);
    const int32 EfficiencyDate = Slot->WorkEfficiencyChangedDate;
    Slot->SetSelectedWorkEffort(1);
    EXPECT_EQ(Slot->SelectedWorkEffort, 0);
    Controller->ShowCheatMenu = true;
    Slot->SetSelectedWorkEffort(1);
    EXPECT_EQ(Slot->SelectedWorkEffort, 1);
    EXPECT_FLOAT_EQ(Slot->WorkEffortMultiplier, 0.5f);
    EXPECT_EQ(Slot->WorkEfficiencyChangedDate, EfficiencyDate) << "the efficiency bonus is kept";
    // One worker at a multiplier of 0.5 does 100 times 1.5.
    EXPECT_EQ(Slot->GetBuildingWorkPerDay(), 150);
}

TEST_F(Construction, TheRequirementCaravanLoadsWhatItLacksFromTheFiefdom)
{
    AFiefdom* Seat = SpawnLocation<AEconomyTestFiefdom>("Seat", Player);
    Player->Fiefdom = Seat;
    Start(Seat);
    Seat->SetResource(Wood, 900, 1.f, true);
    // Five wood are needed and two are aboard, so three leave the seat's nine and six remain.
    Row("Farm").Upgrading.ResourceRequirements = {FResourceValue{Wood, 500}, FResourceValue{Food, 300}};
    UEconomyTestFarmers* Slot = Farmers(1);
    Start(Home);
    auto* Caravan = NewObject<UCaravanBase>(GameInstance);
    Caravan->Family = Player;
    Caravan->SetResource(Wood, 2, 1.f, false, false);
    ASSERT_TRUE(Slot->TakeBuildingRequirementResources(1, Caravan));
    EXPECT_EQ(Caravan->GetResource(Wood), 5);
    EXPECT_EQ(Seat->GetResource(Wood), 6);
    EXPECT_EQ(Caravan->GetResource(Food), 0) << "the fiefdom has none";
    EXPECT_FALSE(Slot->TakeBuildingRequirementResources(1, Caravan)) << "nothing more is missing";
}

TEST_F(Construction, WorkTimesMakeAndBreak)
{
    EXPECT_EQ(UProfessionData::MakeWorkTime(3, false).Value, 300);
    // The flag says that the number is already in hundredths, so it is not multiplied by 100.
    EXPECT_EQ(UProfessionData::MakeWorkTime(3, true).Value, 3);
    int32 Value = 0;
    int32 Internal = 0;
    float AsFloat = 0.f;
    UProfessionData::BreakWorkTime(FWorkTime{-250}, Value, Internal, AsFloat);
    // Whole units are cut towards zero: -250 gives -2, not -3.
    EXPECT_EQ(Value, -2);
    EXPECT_EQ(Internal, -250);
    EXPECT_FLOAT_EQ(AsFloat, -2.5f);
}
} // namespace
