/*
 * Runs whole days of production on small locations and checks stocks, taxes, deliveries, the work
 * efficiency bonus, unlocks and what survives saving and restoring. SetUp creates the building
 * rows; a test then adds slots that refer to them by name, adjusts fields, calls Start on the
 * location and usually advances with NextDay before reading the stock. Most expected amounts go
 * back to one figure: ten workers on one building make 3100 hundredths a day. Fields that Start
 * acts on, such as a preset selection or work effort, have to be set before it.
 */
#include "EconomyFixture.h"
#include "SaveUtils.h"
#include "SplineComponent.h"

#include <gtest/gtest.h>

namespace
{
class Production : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    AEconomyTestCenter* Home = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Player = MakeFamily("Player", true);
        Home = SpawnLocation("Home", Player);
        AddRow("Farm", {FResourceValue{Food, 100}});
        AddRow("Orchard", {FResourceValue{Food, 100}});
        // The only row with an input: it uses up Wood to make Wealth, so the supply tests are
        // built on it.
        AddRow("Stall", {FResourceValue{Wealth, 100}}, {FResourceValue{Wood, 100}});
        AddRow("Pit", {FResourceValue{Food, 100}});
        // Output of this row is stored at the slot's ProductionLocation and has to be carried
        // home, while the other rows deliver straight into the slot's own location.
        Row("Pit").Upgrading.ProductionInProductionLocation = true;
    }

    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }

    // Returns -1 when the slot has recorded nothing for the resource, which keeps that case apart
    // from a recorded 0. If several buildings recorded the same resource, only the first entry is
    // returned.
    int32 Cached(const UProfessionData* Slot, const UResourceData* Resource) const
    {
        const FResourceValue* Entry = Slot->CachedResources.FindByPredicate([Resource](const FResourceValue& Value) { return Value.Resource == Resource; });
        return Entry ? Entry->Value : -1;
    }

    // A road between two locations: the first holds the spline, the other borrows it.
    void Link(ANodeBase* Creator, ANodeBase* Other)
    {
        auto* Spline = NewObject<USplineComponent>(Creator);
        Creator->AddOwnedComponent(Spline);
        Spline->AttachToComponent(Creator->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        Spline->RegisterComponent();
        // A straight line in the creator's local space, 100 long.
        Spline->SetSplinePoints({FVector::ZeroVector, FVector(100.f, 0.f, 0.f)}, ESplineCoordinateSpace::Local, true);
        // Each end needs its own entry, or the road would be known from one side only. The
        // creator's entry carries the set flag and the spline; the other has neither.
        Creator->Links.Add({TSoftObjectPtr<ANodeBase>(Other), false, true, 0.f, Spline});
        Other->Links.Add({TSoftObjectPtr<ANodeBase>(Creator), false, false, 0.f, nullptr});
    }
};
} // namespace

// Ten workers, one building making 1 unit a worker, work effort 1, the full bonus 0.55:
// 10 x 1.55 x 2 = 31 units.
TEST_F(Production, TenWorkersMakeThirtyOneUnitsAndTaxesTakeTheirShareUnderAnOverlord)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Start(Home);
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 3100);
    EXPECT_EQ(Cached(Farmers, Food), 3100);
    EXPECT_EQ(Farmers->GetResourceProduction(Food, false), 31);

    UFamilyBase* Lord = MakeFamily("Lord");
    UFamilyBase* Vassal = MakeFamily("Vassal", false, Lord, 0.2f);
    AEconomyTestCenter* Town = SpawnLocation("Town", Vassal);
    AddSlot<UEconomyTestFarmers>(Town, "Farmers", {Handle("Farm")}, 10);
    Start(Town);
    NextDay();
    // At a rate of 0.2 the town keeps 3100 - 620 = 2480. The recorded tax is 619, so the two
    // figures are one hundredth short of 3100 and must not be expected to add up to it.
    EXPECT_EQ(Town->GetResourceAsInternalValue(Food), 2480);
    EXPECT_EQ(Town->TaxResources[Food->Index].Value, 619);
    // Without an overlord the next day again adds 2480, giving 4960, while the recorded tax stays
    // at 619.
    Vassal->Overlord = nullptr;
    NextDay();
    EXPECT_EQ(Town->GetResourceAsInternalValue(Food), 4960) << "the stock still loses the tax share";
    EXPECT_EQ(Town->TaxResources[Food->Index].Value, 619);
}

TEST_F(Production, HalfTheInputHalvesTheOutputButNotWhatTheSlotShows)
{
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 10);
    Start(Home);
    // Need: 1 unit a worker x 20 work x (1 + 0.55) = 31 units of wood.
    Home->SetResource(Wood, 1550, 1.f, true);
    // 1550 of the 3100 needed is a supply of one half, so all the wood goes and half the wealth is
    // made.
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 1550);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), 0);
    // The slot records the output at full supply, not the 1550 that reached the stock.
    EXPECT_EQ(Cached(Market, Wealth), 3100);

    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 1550) << "no wood, no wealth";
    EXPECT_EQ(Cached(Market, Wealth), -1) << "a building without supply records nothing";
    // One notification in total over both days.
    EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), 1) << "the player hears of it";
}

TEST_F(Production, TwoBuildingsShareTheWorkersAndTheSelectionToggles)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm"), Handle("Orchard")}, 10);
    Start(Home);
    EXPECT_EQ(Farmers->ActiveBuildings, (TArray<int32>{0, 1}));
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 3100) << "1550 from each";
    // The ten workers are split over two buildings, and the recorded entries are per building, so
    // the first one shows half of the day's 3100.
    EXPECT_EQ(Cached(Farmers, Food), 1550);

    // Selecting a building that is already active switches it off, and selecting it again switches
    // it back on. Both calls succeed.
    EXPECT_TRUE(Farmers->SelectProduction(1));
    EXPECT_EQ(Farmers->ActiveBuildings, (TArray<int32>{0}));
    EXPECT_TRUE(Farmers->SelectProduction(1));
    EXPECT_EQ(Farmers->ActiveBuildings, (TArray<int32>{0, 1}));
    // There are only the indices 0 and 1, so 2 is refused. Deselecting works once per active
    // building: the second call finds it already off and reports false.
    EXPECT_FALSE(Farmers->SelectProduction(2));
    EXPECT_TRUE(Farmers->DeselectProduction(0));
    EXPECT_FALSE(Farmers->DeselectProduction(0));
}

TEST_F(Production, ASiegeHaltsTheProductsOfASlotWithAProductionLocationButTakesItsInputs)
{
    UFamilyBase* Enemy = MakeFamily("Enemy");
    // The war is declared before the army is placed, so that the army at Home counts as a siege.
    MakeWar(Enemy, Player);
    AEconomyTestMine* Mine = SpawnLocation<AEconomyTestMine>("Mine");
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 10);
    Market->ProductionLocation = Mine;
    Start(Home);
    Start(Mine);
    // The last argument is false here, so this is 100 whole units, or 10000 hundredths: enough for
    // both days at 3100 each.
    Home->SetResource(Wood, 100, 1.f, false);
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 3100) << "no siege, no halt";

    MakeArmy(Enemy, Home);
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 3100);
    // The besieged day still uses its 3100 of wood, leaving 3800, although no wealth is added.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), 10000 - 2 * 3100);
    // A recorded 0, not the -1 of a slot without supply: the building ran its day but its product
    // was withheld.
    EXPECT_EQ(Cached(Market, Wealth), 0);

    // The enemy army is still at Home, so the missing production location alone makes the
    // difference.
    Market->ProductionLocation = nullptr;
    EXPECT_FALSE(Market->IsHaltedBySiege()) << "a slot without a production location is never halted";
}

TEST_F(Production, DeliveriesWaitAtTheProductionLocationUntilAPathLeadsHome)
{
    AEconomyTestMine* Mine = SpawnLocation<AEconomyTestMine>("Mine");
    AEconomyTestMine* Island = SpawnLocation<AEconomyTestMine>("Island");
    // Only the mine gets a road; the island stays cut off, which is the one difference between the
    // two slots that matters here.
    Link(Home, Mine);
    UEconomyTestFarmers* Miners = AddSlot<UEconomyTestFarmers>(Home, "Miners", {Handle("Pit")}, 10);
    // The products come from the building row, not from the slot's class, so these woodcutters
    // make Food as well.
    UEconomyTestWoodcutters* Stranded = AddSlot<UEconomyTestWoodcutters>(Home, "Stranded", {Handle("Pit")}, 10);
    Miners->ProductionLocation = Mine;
    // A caravan leaves every second day, so the first day's output has to wait at the mine.
    Miners->ProductionLocationCaravanInterval = 2;
    Stranded->ProductionLocation = Island;
    Stranded->ProductionLocationCaravanInterval = 2;
    // The element type is spelled out because the pointers are of different classes and the list
    // needs their common base.
    for (ALocationBase* Location : std::initializer_list<ALocationBase*>{Home, Mine, Island})
    {
        Start(Location);
    }
    NextDay();
    EXPECT_EQ(Mine->GetResourceAsInternalValue(Food), 3100);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 0);
    EXPECT_EQ(Mine->DeliveriesHome, 0);
    NextDay();
    EXPECT_EQ(Mine->GetResourceAsInternalValue(Food), 0);
    EXPECT_EQ(Island->GetResourceAsInternalValue(Food), 6200) << "no road home";
    // Two days of 3100 arrive together in one delivery.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 6200);
    // Only a load that reached home counts as a delivery.
    EXPECT_EQ(Mine->DeliveriesHome, 1);
    EXPECT_EQ(Island->DeliveriesHome, 0);
}

TEST_F(Production, AddedWorkersLowerTheConfirmedBonusAndRegrowItFromAnEarlierDate)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Start(Home);
    EXPECT_FLOAT_EQ(Farmers->Confirmed_WorkEfficiency, 0.55f);
    const int32 Today = State->GetTotalDays();
    // The argument is a change in the number of workers: five more make 15.
    EXPECT_EQ(Farmers->GetEfficiencyChangedDate(5), Today - 60);
    // This argument is a head count, not a change. It agrees with the date above: 15 workers x
    // 0.0005 a day x 60 days = 0.45, down from 0.55.
    EXPECT_NEAR(Farmers->GetEfficiencyBonus(15), 0.45f, 1e-6f);
    // With no change the date lies 360 days back, long enough for the full bonus: 10 x 0.0005 x
    // 360 = 1.8, which is capped at 0.55.
    EXPECT_EQ(Farmers->GetEfficiencyChangedDate(0), Today - 360);
    // Every worker gone: the bonus starts again today.
    EXPECT_EQ(Farmers->GetEfficiencyChangedDate(-10), Today);
    // At a growth rate of 0 no earlier date could stand for any bonus, so the answer is today.
    Farmers->DailyIncreaseBonusPerPopulation = 0.f;
    EXPECT_EQ(Farmers->GetEfficiencyChangedDate(5), Today);
}

TEST_F(Production, AISlotsWorkAtTheFullBonusFromTheFirstDayExceptOnEasy)
{
    UFamilyBase* Rival = MakeFamily("Rival");
    AEconomyTestCenter* Away = SpawnLocation("Away", Rival);
    UEconomyTestFarmers* Theirs = AddSlot<UEconomyTestFarmers>(Away, "Farmers", {Handle("Farm")}, 10);
    UEconomyTestFarmers* Mine = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Start(Away);
    Start(Home);
    // Growth counted from today gives 0, so any bonus seen below comes from the difficulty rule
    // and not from elapsed days.
    Theirs->WorkEfficiencyChangedDate = Mine->WorkEfficiencyChangedDate = State->GetTotalDays();
    const struct
    {
        ETessaronDifficulty Difficulty;
        float AI;
    } Cases[] = {{ETessaronDifficulty::Easy, 0.f}, {ETessaronDifficulty::Normal, 0.55f}, {ETessaronDifficulty::Hard, 0.55f}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int32>(Case.Difficulty));
        State->Difficulty = Case.Difficulty;
        // An argument of -1 asks for the slot's current population.
        EXPECT_FLOAT_EQ(Theirs->GetEfficiencyBonus(-1), Case.AI);
        EXPECT_FLOAT_EQ(Mine->GetEfficiencyBonus(-1), 0.f);
    }
    // Moves only the date, without running the days in between. Ten workers x 0.0005 x 20 days is
    // 0.1.
    State->TotalDays = FTessaronDate(State->GetTotalDays() + 20);
    EXPECT_FLOAT_EQ(Mine->GetEfficiencyBonus(-1), 10 * 0.0005f * 20) << "the player's grow into it";
}

TEST_F(Production, WithoutAProducingBuildingThePreviewsAnswerNothing)
{
    // The row is left unbuilt by its last argument, so the slot has ten workers but no building to
    // work in.
    UEconomyTestFarmers* Idle = AddSlot<UEconomyTestFarmers>(Home, "Idle", {AddRow("Plot", {FResourceValue{Food, 100}}, {}, false)}, 10);
    Start(Home);
    EXPECT_TRUE(Idle->ActiveBuildings.IsEmpty());
    EXPECT_EQ(Idle->GetRequirementMultiplierFromPopulation(-1, nullptr, false), 0.f);
    EXPECT_EQ(Idle->GetProductionMultiplierFromPopulation(0, -1, nullptr, false), 0.f);
    // Starting at -1 shows that the call really writes its result and does not merely leave a 0 in
    // place.
    int32 Base = -1, Total = -1;
    float Effort, Other, Bonus, Efficiency, Sum;
    Idle->GetProductionValuesFromBuilding(0, Food, false, Base, Effort, Other, Bonus, Efficiency, Sum, Total, -1, nullptr, true);
    EXPECT_EQ(Total, 0);
    EXPECT_EQ(Idle->GetResourceProduction(Food, true), 0);
}

TEST_F(Production, AMissingRowKeepsTheLaterRowsAtTheirIndex)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Gone"), Handle("Farm")}, 10);
    Start(Home);
    // The missing row keeps index 0 as an empty place. If the list closed up instead, stored
    // indices would point at the wrong building.
    EXPECT_EQ(Farmers->GetSettings(0), nullptr);
    ASSERT_NE(Farmers->GetSettings(1), nullptr);
    EXPECT_EQ(Farmers->GetBuildingTitle(1).ToString(), "Farm");
    EXPECT_EQ(Farmers->BuiltBuildings, (TArray<int32>{1}));
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 1);
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("Building row Gone of Farmers in Home is missing from its table"));
    NextDay();
    // The missing row takes no share of the workers: Farm alone yields the full 3100.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 3100);
}

TEST_F(Production, StartUpUnlocksExactClassesAndKeepsARestoredSelection)
{
    FDataTableRowHandle Keep = AddRow("Keep", {});
    // The second entry is a base class of the farmers. Unlocking compares classes exactly, so it
    // must not unlock them.
    Row("Keep").UnlockProfessions = {TSoftClassPtr<UProfessionData>(UEconomyTestWoodcutters::StaticClass()),
                                     TSoftClassPtr<UProfessionData>(UEconomyTestSlot::StaticClass())};
    UEconomyTestCastle* Castle = AddSlot<UEconomyTestCastle>(Home, "Castle", {Keep}, 0);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Farm")}, 10);
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Woodcutters->HasBeenUnlocked = Farmers->HasBeenUnlocked = false;
    // Stands for a selection that was restored before Start. Selecting toggles, so choosing
    // building 0 again during start-up would switch it off.
    Farmers->ActiveBuildings = {0};
    Start(Home);
    EXPECT_TRUE(Woodcutters->HasBeenUnlocked);
    EXPECT_FALSE(Farmers->HasBeenUnlocked) << "a subclass of an unlocked class is another profession";
    EXPECT_EQ(Farmers->ActiveBuildings, (TArray<int32>{0})) << "not toggled off";
    // Farm is built in two slots but appears once.
    EXPECT_EQ(Home->BuiltBuildingIDs, (TArray<FName>{"Farm", "Keep"})) << "each once";
    EXPECT_EQ(Castle->GetTitle().ToString(), Castle->Title.Text.ToString()) << "no castle level built";
    // Once a castle level is listed, the title comes from that row instead of the slot's own text.
    Castle->Castles = {Keep};
    EXPECT_EQ(Castle->GetTitle().ToString(), "Keep");
    EXPECT_TRUE(Home->LocationFlags & ELocationFlags::RefreshGridBuildings);
    NextDay();
    // Both slots have ten workers and a Farm, so unlocked farmers would have doubled this to 6200.
    EXPECT_EQ(Home->GetResourceAsInternalValue(Food), 3100) << "the locked farmers make nothing";
}

TEST_F(Production, AStoredWorkEffortIsReappliedUnlessItsBuildingIsMissing)
{
    struct FCase
    {
        const char* Name;
        const char* Town;
        int32 Tier;
        bool Cheats;
        float Multiplier;
    };
    const FCase Cases[] = {
        {"tier 0", "First", 0, false, 0.f},
        {"a locked tier stays selected but unapplied", "Locked", 1, false, 1.f},
        {"the cheat menu applies it", "Cheat", 1, true, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AEconomyTestCenter* Town = SpawnLocation(Case.Town, Player);
        UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Town, "Farmers", {Handle("Farm")}, 10);
        Farmers->WorkEffortData = Efforts;
        // One requirement per tier: tier 0 needs the Farm, which stands, and tier 1 needs a Tower,
        // which no slot here has. Tier 1 is therefore locked unless the cheat menu is on, and the
        // multiplier then stays at 1.
        Farmers->UnlockWorkEffort = {FBuildingRequirement{"Farm"}, FBuildingRequirement{"Tower"}};
        Farmers->SelectedWorkEffort = Case.Tier;
        Controller->ShowCheatMenu = Case.Cheats;
        Start(Town);
        EXPECT_EQ(Farmers->SelectedWorkEffort, Case.Tier);
        EXPECT_FLOAT_EQ(Farmers->WorkEffortMultiplier, Case.Multiplier);
    }
    // Switched off again so that the remaining checks do not run with the last case's cheats.
    Controller->ShowCheatMenu = false;
    UEconomyTestFarmers* Any = AddSlot<UEconomyTestFarmers>(Home, "Any", {Handle("Farm")}, 1);
    Any->WorkEffortData = Efforts;
    Start(Home);
    // Out-of-range tiers are clamped, not refused: the effort data allows 0 to 1, so 7 becomes 1
    // and -2 becomes 0.
    Any->SetSelectedWorkEffort(7);
    EXPECT_EQ(Any->SelectedWorkEffort, 1);
    Any->SetSelectedWorkEffort(-2);
    EXPECT_EQ(Any->SelectedWorkEffort, 0);
    EXPECT_EQ(Any->GetMaxWorkEffort(), 1);
}

TEST_F(Production, ARestoreDropsIndicesBeyondTheRowsAndEndsAConstructionWhoseRowIsGone)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Start(Home);
    // The slot has a single row, so only index 0 is valid. The invalid indices sit at different
    // positions in the lists, and the valid entries must survive wherever they stand.
    Farmers->BuiltBuildings = {0, 3};
    Farmers->ActiveBuildings = {3, 0};
    Farmers->SortedBuildings = {0, 1};
    Farmers->NewBuildings = {2};
    Farmers->IsUpdating = true;
    // A construction on a row that does not exist could never finish properly, so restoring ends
    // it.
    Farmers->UpdatingBuilding = 4;
    Farmers->BuildingTimeLeft = 900;
    Farmers->OnRestored();
    EXPECT_EQ(Farmers->BuiltBuildings, (TArray<int32>{0}));
    EXPECT_EQ(Farmers->ActiveBuildings, (TArray<int32>{0}));
    EXPECT_EQ(Farmers->SortedBuildings, (TArray<int32>{0}));
    EXPECT_TRUE(Farmers->NewBuildings.IsEmpty());
    EXPECT_FALSE(Farmers->IsUpdating);

    // This time the row exists, so the construction goes on, but its remaining work is cut from
    // 90000 to the 5000 the row asks for.
    Farmers->IsUpdating = true;
    Farmers->UpdatingBuilding = 0;
    Farmers->BuildingTimeLeft = 90000;
    Farmers->OnRestored();
    EXPECT_EQ(Farmers->BuildingTimeLeft, 5000) << "no more work left than the row needs";
}

TEST_F(Production, ACaravanHomeWithoutAFiefdomKeepsItsLoad)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 10);
    Start(Home);
    auto* Caravan = NewObject<UCaravanBase>(GameInstance);
    Caravan->Resources = {FResourceValue{Food, 500}};
    // Listed with the game instance so that the test can tell whether the arrival removed the
    // caravan.
    GameInstance->Caravans.Add(Caravan);
    // Called directly, without a journey. With no fiefdom to receive the load, the arrival must
    // neither empty nor remove the caravan, and it is counted as a content error.
    Farmers->OnCaravanReachedHome(Caravan);
    EXPECT_EQ(Caravan->Resources[0].Value, 500);
    EXPECT_TRUE(GameInstance->Caravans.Contains(Caravan));
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 1);
}

TEST_F(Production, ASavedLocationKeepsItsStocksModifiersCheatsAndBuildings)
{
    UFamilyBase* Lord = MakeFamily("Lord");
    UFamilyBase* Vassal = MakeFamily("Vassal", false, Lord, 0.2f);
    const auto Build = [&](const char* Name) {
        AEconomyTestCenter* Town = SpawnLocation(Name, Vassal);
        UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Town, "Farmers", {Handle("Farm"), Handle("Orchard")}, 10);
        // Set after the slot is added but before Start, so only Farm is built when the town starts
        // and the first day yields the usual 3100 before tax.
        Row("Orchard").StartBuilt = false;
        return std::make_pair(Town, Farmers);
    };
    auto [Town, Farmers] = Build("Town");
    Start(Town);
    NextDay();
    Town->TryUseResource(Wood, 100, true, false, true);
    Town->UpdateResourceCheats();
    // Added after the day has run, so the doubled figures of a 0.5 bonus do not enter the stock;
    // only the modifier itself is under test, with Lord as its invoker.
    Town->AddModifier(EModifierEffectType::ProductionMultiplier, 0.5f, 9, Lord, EModifierInvokerType::Rank);
    Farmers->AddResourceModifier(Food, 0.25f, 0, nullptr);
    // Set by hand to differ from what Start gives the copy, so a match afterwards can only come
    // from the record.
    Farmers->BuiltBuildings = {0, 1};
    Farmers->ActiveBuildings = {1};

    // The same list serves saving and loading. References to these families, such as the owner and
    // the modifier's invoker, must come back as the same objects.
    TArray<UObject*> Objects = {Lord, Vassal};
    FSaveData TownRecord, SlotRecord;
    USaveUtils::SaveData(Town, TownRecord, Objects, true, false);
    USaveUtils::SaveData(Farmers, SlotRecord, Objects, true, false);

    auto [Copy, CopyFarmers] = Build("Copy");
    Start(Copy);
    // Both records are loaded before either OnRestored runs, the slot's first and then the town's.
    USaveUtils::LoadData(Copy, TownRecord, Objects, false);
    USaveUtils::LoadData(CopyFarmers, SlotRecord, Objects, false);
    CopyFarmers->OnRestored();
    Copy->OnRestored();

    // The copy was started but never ran a day, so its stock and tax must stem from the record.
    EXPECT_EQ(Copy->GetResourceAsInternalValue(Food), 2480);
    EXPECT_EQ(Copy->TaxResources[Food->Index].Value, 619);
    EXPECT_EQ(Copy->ResourcesCheatDurations.FindRef(Wood), 1);
    EXPECT_EQ(Copy->OwnerFamilyBase.Get(), Vassal);
    EXPECT_FLOAT_EQ(Copy->Modifiers.GetMultiplier(EModifierEffectType::ProductionMultiplier), 0.5f);
    EXPECT_EQ(Copy->Modifiers.Modifiers[0].Invoker.Get(), Lord);
    EXPECT_FLOAT_EQ(CopyFarmers->Modifiers.GetResourceMultiplier(Food), 0.25f);
    EXPECT_EQ(CopyFarmers->BuiltBuildings, (TArray<int32>{0, 1}));
    EXPECT_EQ(CopyFarmers->ActiveBuildings, (TArray<int32>{1}));
    EXPECT_EQ(CopyFarmers->Population, 10);
}

// Looking at a slot's production fills its cache; neither the look nor the cache reaches the save,
// and a restored slot answers the same figure from its own recomputation.
TEST_F(Production, ReadingProductionLeavesTheSaveAsItWasAndARestoredSlotRecomputesIt)
{
    const auto Build = [&](const char* Name) {
        AEconomyTestCenter* Town = SpawnLocation(Name, Player);
        UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Town, "Farmers", {Handle("Farm")}, 10);
        return std::make_pair(Town, Farmers);
    };
    auto [Town, Farmers] = Build("Town");
    Start(Town);
    NextDay();
    // The day has filled the slot's cache. Emptying it makes the first save the state before the
    // look, and the read below fills it again.
    Farmers->ResetCachedResources();

    TArray<UObject*> Objects = {Player};
    FSaveData Before, After;
    USaveUtils::SaveData(Farmers, Before, Objects, true, false);
    const int32 Produced = Farmers->GetResourceProduction(Food, true);
    EXPECT_GT(Produced, 0);
    EXPECT_EQ(Cached(Farmers, Food), Produced);
    USaveUtils::SaveData(Farmers, After, Objects, true, false);
    EXPECT_EQ(Before.Single.Num(), After.Single.Num());
    // Equal counts together with a match for each earlier entry mean that nothing was added,
    // dropped or changed.
    for (const auto& [Name, Text] : Before.Single)
    {
        EXPECT_EQ(After.Single.FindRef(Name), Text) << *Name.ToString();
    }
    EXPECT_EQ(Before.Array.Num(), After.Array.Num());
    for (const auto& [Name, List] : Before.Array)
    {
        const FArrayData* Other = After.Array.Find(Name);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(Other, nullptr) << *Name.ToString();
        EXPECT_EQ(Other->Data, List.Data) << *Name.ToString();
    }
    EXPECT_FALSE(After.Single.Contains("CachedResources") || After.Array.Contains("CachedResources"));

    auto [Copy, CopyFarmers] = Build("Copy");
    Start(Copy);
    // Loads the record taken while the cache was full, the one that could have carried it along.
    USaveUtils::LoadData(CopyFarmers, After, Objects, false);
    CopyFarmers->OnRestored();
    // The cache starts out empty, so the equal figure on the next line has been worked out anew
    // from the restored fields.
    EXPECT_EQ(Cached(CopyFarmers, Food), -1);
    EXPECT_EQ(CopyFarmers->GetResourceProduction(Food, true), Produced);
}
