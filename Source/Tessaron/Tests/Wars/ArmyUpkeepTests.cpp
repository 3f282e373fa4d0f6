/*
 * Tests what a family pays and suffers for its armies: upkeep taken from the seat's stock, war
 * weariness, health lost under siege, the right to raise an army, the resource balance and the
 * daily war score. The fixture gives Family a seat and leaves Enemy without one, and the two are
 * at peace until a test calls MakeWar or Besiege. Tests then set up stock, units, date or armies,
 * call one method of the family and compare the numbers it leaves behind.
 */
#include "WarFixture.h"
#include "WarTestTypes.h"

#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"

// A family seated at a test fiefdom with a stock slot per resource, and an enemy at war with it.
class FArmyUpkeepTest : public FWarTest
{
protected:
    UFamilyBase* Family = nullptr;
    UFamilyBase* Enemy = nullptr;
    AWarTestFiefdom* Seat = nullptr;
    UResourceData* Food = nullptr;
    UResourceData* Gold = nullptr;

    void SetUp() override
    {
        FWarTest::SetUp();
        Family = MakeHeadedFamily("Family");
        Enemy = MakeHeadedFamily("Enemy");
        Food = NewObject<UResourceData>(GameInstance, "Food");
        // Index matches the resource's place in Seat->Resources, which is why the tests read the
        // food stock as Resources[0].
        Food->Index = 0;
        Food->ClampMin = true;
        Gold = NewObject<UResourceData>(GameInstance, "Gold");
        Gold->Index = 1;
        Seat = World->SpawnActor<AWarTestFiefdom>();
        Seat->OwnerFamilyBase = Family;
        Seat->Resources = {{Food, 0}, {Gold, 0}};
        // The link is set in both directions. Tests that take the seat away clear only this
        // pointer, and the seat still names its owner.
        Family->Fiefdom = Seat;
        SetToday(100);
    }

    UMilitaryUnitBase* AddUnit(std::initializer_list<FResourceValue> Upkeep, int32 Tier = 0)
    {
        auto* Data = NewObject<UMilitaryUnitData>(GameInstance);
        Data->UpkeepCost = Upkeep;
        Data->Tier = Tier;
        // The starting health, which bounds Health in the siege tests: the ceiling is 200 and the
        // default floor is 0.1 * 200 = 20.
        Data->PlaygroundHealth = 200;
        auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
        Unit->MilitaryUnitData = Data;
        // The family is charged for the unit from here on, but it belongs to no army until a test
        // puts it in a caravan's Units.
        Family->MilitaryUnits.Add(Unit);
        return Unit;
    }

    // The army is entered in both the owner's list and the node's. Its Path stays empty, so it
    // counts as standing at the node.
    UCaravanBase* MakeArmy(UFamilyBase* Owner, ANodeBase* At)
    {
        auto* Army = NewObject<UCaravanBase>(GameInstance);
        Army->Family = Owner;
        Army->CaravanType = ECaravanType::Army;
        Army->CurrentNode = At;
        Owner->Caravans.Add(Army);
        At->Caravans.Add(Army);
        return Army;
    }

    // Enemy armies stand at the seat while the two are at war.
    void Besiege(std::initializer_list<int32> SiegeDays)
    {
        // The enemy is the first team and the family the second. Each entry then adds one army, so
        // {0, 7} places two at the seat.
        MakeWar({Enemy}, {Family});
        for (int32 Days : SiegeDays)
        {
            MakeArmy(Enemy, Seat)->SiegeDuration = Days;
        }
    }
};

TEST_F(FArmyUpkeepTest, UpkeepIsChargedWhateverTheStockHolds)
{
    struct FCase
    {
        int32 Stock, Upkeep, StockAfter, Weariness;
    };
    // The food stock stops at its own floor of 0; an unpaid day adds 2 weariness.
    for (const FCase& Case : {FCase{100, 250, 0, 2}, FCase{300, 250, 50, 0}, FCase{250, 250, 0, 0}})
    {
        SCOPED_TRACE(Case.Stock);
        Family->MilitaryUnits.Reset();
        AddUnit({{Food, Case.Upkeep}});
        Seat->Resources[0].Value = Case.Stock;
        Family->WarWeariness = 0;
        // 100 - 250 would leave -150, so the stock is held at 0 and the day counts as unpaid. 250
        // - 250 also ends at 0 but is paid in full, so weariness follows from the shortfall and
        // not from an empty stock.
        Family->PayArmyUpkeep();
        EXPECT_EQ(Seat->Resources[0].Value, Case.StockAfter);
        EXPECT_EQ(Family->WarWeariness, Case.Weariness);
    }
    Family->Fiefdom = nullptr;
    Seat->Resources[0].Value = 100;
    Family->PayArmyUpkeep();
    EXPECT_EQ(Seat->Resources[0].Value, 100) << "no seat, nothing paid";
}

TEST_F(FArmyUpkeepTest, SiegeAttritionByShortResourcesAndSiegeDays)
{
    Seat->Short = {Food};
    // A tier 2 unit is kept at 0.5 * 200 = 100 or more; tiers without an entry use the default
    // floor.
    Family->SiegeTierMinHealth.Add(2, 0.5f);
    Besiege({0, 7});
    struct FCase
    {
        std::initializer_list<FResourceValue> Upkeep;
        int32 Tier;
        // The loss is d times the count for short resources: 150 - 5 * 2 = 140 and 150 - 5 * 1 =
        // 145. 22 - 5 = 17 is raised to the floor of 20. The two gold rows lose nothing, yet both
        // bounds still apply to them.
        float Health, After;
    };
    // d = min(5, 1 + 7) = 5; 250 short counts 2 and 50 counts 1; gold is not short.
    const FCase Cases[] = {
        {{{Food, 250}, {Gold, 900}}, 0, 150.f, 140.f},
        {{{Food, 50}}, 0, 150.f, 145.f},
        {{{Food, 50}}, 0, 22.f, 20.f},  // the default floor of 0.1
        {{{Gold, 100}}, 2, 90.f, 100.f},  // below the tier's floor, raised to it
        {{{Gold, 100}}, 0, 250.f, 200.f}, // above the starting health, lowered to it
    };
    UCaravanBase* Defenders = MakeArmy(Family, Seat);
    UCaravanBase* Travelling = MakeArmy(Family, Seat);
    // A path entry is enough to make the army a travelling one, even though its CurrentNode is
    // still the seat.
    Travelling->Path.Add(Seat);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Health);
        Family->MilitaryUnits.Reset();
        UMilitaryUnitBase* Unit = AddUnit(Case.Upkeep, Case.Tier);
        // A twin with the same upkeep, tier and health, so a different outcome can only come from
        // the army it is in.
        UMilitaryUnitBase* OnTheRoad = AddUnit(Case.Upkeep, Case.Tier);
        Defenders->Units = {Unit};
        Travelling->Units = {OnTheRoad};
        Unit->Health = Case.Health;
        OnTheRoad->Health = Case.Health;
        Family->PayArmyUpkeep();
        EXPECT_FLOAT_EQ(Unit->Health, Case.After);
        EXPECT_FLOAT_EQ(OnTheRoad->Health, Case.Health) << "an army on the road is no defender";
    }
}

TEST_F(FArmyUpkeepTest, NoAttritionWithoutASiege)
{
    Seat->Short = {Food};
    UMilitaryUnitBase* Unit = AddUnit({{Food, 250}});
    MakeArmy(Family, Seat)->Units = {Unit};
    // Above the starting health of 200 on purpose: if attrition ran at all, even with no loss, the
    // value would be lowered to 200.
    Unit->Health = 250.f;
    MakeArmy(Enemy, Seat);
    Family->PayArmyUpkeep();
    EXPECT_FLOAT_EQ(Unit->Health, 250.f) << "an enemy's army that is not at war besieges nothing";
}

TEST_F(FArmyUpkeepTest, WhoMayRaiseAnArmy)
{
    EXPECT_TRUE(Family->CanCreateArmy());
    EXPECT_TRUE(MakeHeadedFamily("Bandits", EFamilyType::Bandits)->CanCreateArmy()) << "without a seat too";
    Besiege({0});
    EXPECT_FALSE(Family->CanCreateArmy()) << "under siege";
    // The permission stays set for the rest of the test, so the refusals below show that conquest
    // and a missing seat outweigh it.
    Seat->CanCreateSiegeDefenderArmy = true;
    EXPECT_TRUE(Family->CanCreateArmy()) << "the siege defender may be raised";
    Family->FiefdomConqueredBy.Add(Enemy);
    EXPECT_FALSE(Family->CanCreateArmy()) << "conquered";
    Family->FiefdomConqueredBy.Reset();
    Family->Fiefdom = nullptr;
    EXPECT_FALSE(Family->CanCreateArmy()) << "no seat";
}

TEST_F(FArmyUpkeepTest, TheCompleteBalance)
{
    Seat->Production = 1000;
    Seat->Consumption = 200;
    Seat->TaxesReceived = 50;
    AddUnit({{Food, 30}});
    Family->CrownAuthority = ECrownAuthority::LimitedAuthority;
    Family->AuthorityTaxing.Add(ECrownAuthority::LimitedAuthority, 0.1f);
    Family->TaxExemptDuration = 100;
    // Checks the figures that stay the same throughout and returns the total, leaving the taxes to
    // the caller because they are what the test varies.
    auto Balance = [this](int32& OutTaxes)
    {
        int32 Out = 0, Production = 0, Consumption = 0, Received = 0, Trades = 0, Upkeep = 0, Paid = 0, Got = 0;
        Family->CalculateCompleteBalance(Food, Out, Production, Consumption, OutTaxes, Received, Trades, Upkeep, Paid, Got);
        EXPECT_EQ(Production, 1000);
        EXPECT_EQ(Consumption, 200);
        EXPECT_EQ(Received, 50);
        EXPECT_EQ(Upkeep, 30);
        return Out;
    };
    // Starts at -1 so that the 0 expected below proves the value was written. The total is 1000 -
    // 200 + 50 - 30 = 820.
    int32 Taxes = -1;
    EXPECT_EQ(Balance(Taxes), 820);
    EXPECT_EQ(Taxes, 0) << "exempt through its last day";
    // The exemption covers day 100, so day 101 is the first taxed one: 0.1 of the production of
    // 1000 is 100, and 820 falls to 720.
    SetToday(101);
    EXPECT_EQ(Balance(Taxes), 720);
    EXPECT_EQ(Taxes, 100);

    Family->IsRefusingToPayTaxes = true;
    Balance(Taxes);
    EXPECT_EQ(Taxes, 0) << "refusing";
    // Each ground for paying nothing is undone before the next is tried, so every 0 has a single
    // cause.
    Family->IsRefusingToPayTaxes = false;
    UTraditionData* Free = MakeTradition("Free");
    Free->StopPayingTaxes = true;
    Family->Traditions = {Free};
    Balance(Taxes);
    EXPECT_EQ(Taxes, 0) << "a tradition that stops the taxes";
    Family->Traditions.Reset();
    Family->CrownAuthority = ECrownAuthority::HighAuthority;
    Balance(Taxes);
    EXPECT_EQ(Taxes, 0) << "no share for that authority";

    Family->Fiefdom = nullptr;
    int32 Untouched = 7, Unused = 0;
    Family->CalculateCompleteBalance(Food, Untouched, Unused, Unused, Unused, Unused, Unused, Unused, Unused, Unused);
    EXPECT_EQ(Untouched, 7) << "nothing is written without a seat";
}

TEST_F(FArmyUpkeepTest, AShrinkingPopulationAddsWeariness)
{
    MakeWar({Enemy}, {Family});
    struct FCase
    {
        // Growth / Population is rounded and subtracted from the weariness of 10: -0.5 rounds up
        // to 0 and leaves 10, -0.6 rounds to -1 and gives 11, and 1.5 rounds to 2 and gives 8. A
        // population of 0 leaves it unchanged.
        int32 Population, Growth, Weariness;
    };
    // Halves round upwards; a seat without people adds nothing.
    for (const FCase& Case : {FCase{1000, -400, 10}, FCase{1000, -500, 10}, FCase{1000, -600, 11}, FCase{1000, 1500, 8}, FCase{0, -600, 10}})
    {
        SCOPED_TRACE(Case.Growth);
        Seat->Population = Case.Population;
        Seat->LatestPopulationGrowth = Case.Growth;
        Family->WarWeariness = 10;
        Family->UpdateWarWeariness();
        EXPECT_EQ(Family->WarWeariness, Case.Weariness);
    }
}

TEST_F(FArmyUpkeepTest, BesiegingPaysMonthlyAndABesiegedSeatIsNotFree)
{
    FWarScore Row;
    // Large enough to stand out: a free castle would bring 300 / 30 = 10 a day, which neither
    // side's expected score contains.
    Row.CastleStillFreePerMonth = 300;
    Row.CastleSiegedPerMonth = 30;
    Row.ProductionLocationBlockedPerMonth = 60;
    AddWarType("Siege", Row);
    // Called directly instead of through Besiege, because the test needs the war itself to set its
    // type and read both teams' scores.
    UWarBase* War = MakeWar({Enemy}, {Family});
    War->WarType = Handle("Siege");
    MakeArmy(Enemy, Seat);
    Enemy->GiveDailyWarScore();
    // 30 / 30 + 60 / 30 a day for the besieger, who has no seat of its own.
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput, 3.f);
    Family->GiveDailyWarScore();
    EXPECT_FLOAT_EQ(War->Team2[0].WarScoreInput, 0.f) << "a besieged seat earns no free-castle score";
}
