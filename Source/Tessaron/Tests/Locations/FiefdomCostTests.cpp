/*
 * Checks the sums a fiefdom does over costs: raising and keeping units, discounts from traditions,
 * exempt family types, and whether the stock covers a cost now or over several days. Two more
 * tests cover the order in which fields are enabled and the start population read from a template
 * row. SetUp gives each test an owner, a seat and one kind of unit, but does not start the seat,
 * so a test can still change it first. Cost lists are read through Value.
 */
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "EconomyFixture.h"
#include "Families/TraditionData.h"
#include "Map/Province.h"

#include <gtest/gtest.h>

namespace
{
class FiefdomCosts : public FEconomyTest
{
protected:
    UFamilyBase* Owner = nullptr;
    AEconomyTestFiefdom* Seat = nullptr;
    UMilitaryUnitData* Spearmen = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Owner = MakeFamily("Owner");
        Seat = SpawnLocation<AEconomyTestFiefdom>("Seat", Owner);
        Spearmen = NewObject<UMilitaryUnitData>(GameInstance, "Spearmen");
        Spearmen->RaiseCost = {FResourceValue{Wealth, 300}};
        Spearmen->UpkeepCost = {FResourceValue{Food, 10}, FResourceValue{Wealth, 20}};
        // Three units raised at full cost make 3 x 300 = 900 wealth; with two of them free, 300
        // remains.
        Spearmen->FreeDuringSiege = 2;
    }

    UTraditionData* AddTradition(int32 UpkeepReduction)
    {
        auto* Tradition = NewObject<UTraditionData>(GameInstance);
        Tradition->ArmyUpkeepReduction = UpkeepReduction;
        Owner->Traditions.Add(Tradition);
        return Tradition;
    }

    // Builds the siege from its conditions, a war and an enemy army at the seat, and sets no siege
    // flag itself.
    void Besiege()
    {
        UFamilyBase* Enemy = MakeFamily("Enemy");
        MakeWar(Enemy, Owner);
        MakeArmy(Enemy, Seat);
    }

    // Reads the first entry for the resource, so a list naming one resource twice would be read
    // only in part. A resource that is not listed counts as 0.
    static int32 Value(const TArray<FResourceValue>& Cost, const UResourceData* Resource)
    {
        const FResourceValue* Entry = Cost.FindByPredicate([Resource](const FResourceValue& Each) { return Each.Resource == Resource; });
        return Entry ? Entry->Value : 0;
    }
};

TEST_F(FiefdomCosts, TheFirstUnitsOfAKindAreRaisedFreeInASiegeThatAllowsADefenderArmy)
{
    struct FCase
    {
        bool Siege;
        bool DefenderAllowed;
        bool UpKeep;
        int32 Food;
        int32 Wealth;
    };
    const FCase Cases[] = {
        {true, true, false, 0, 300},  // only the third is paid for
        {true, true, true, 30, 60},   // upkeep is never free
        {true, false, false, 0, 900}, // no defender army: all are raised at cost
        {false, true, false, 0, 900},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Siege << Case.DefenderAllowed << Case.UpKeep);
        // The fixture is rebuilt for each case, so no war or army is carried over from the one
        // before. The framework has already run SetUp once, which is why TearDown comes first; its
        // own TearDown closes the last round.
        TearDown();
        SetUp();
        Start(Seat);
        if (Case.Siege)
        {
            Besiege();
        }
        // Set after starting and besieging, so neither can overwrite the value the case asks for.
        Seat->CanCreateSiegeDefenderArmy = Case.DefenderAllowed;
        TArray<FResourceValue> Cost;
        EXPECT_TRUE(Seat->CalculateArmyTotalCost({Spearmen, Spearmen, Spearmen}, nullptr, Case.UpKeep, Cost));
        EXPECT_EQ(Value(Cost, Food), Case.Food);
        EXPECT_EQ(Value(Cost, Wealth), Case.Wealth);
        if (Case.UpKeep)
        {
            // Asserted because the next line indexes the array. Three units with two upkeep
            // entries each still give two entries, as equal resources are added together.
            ASSERT_EQ(Cost.Num(), 2);
            EXPECT_EQ(Cost[0].Resource, Food) << "entries keep their first order";
        }
    }
}

TEST_F(FiefdomCosts, AnAdditionalUnitCountsTheListedOnesOfItsKind)
{
    Start(Seat);
    Besiege();
    Seat->CanCreateSiegeDefenderArmy = true;
    TArray<FResourceValue> Cost;
    // The answer tells whether anything is left to pay. One listed unit and the additional one
    // make two, both within FreeDuringSiege, so it is false. With two listed, the additional one
    // is the third and costs 300.
    EXPECT_FALSE(Seat->CalculateArmyTotalCost({Spearmen}, Spearmen, false, Cost)) << "the second is still free";
    EXPECT_TRUE(Seat->CalculateArmyTotalCost({Spearmen, Spearmen}, Spearmen, false, Cost));
    EXPECT_EQ(Value(Cost, Wealth), 300);
}

TEST_F(FiefdomCosts, EachUpkeepTraditionTruncatesTheUpkeep)
{
    Start(Seat);
    auto* Army = MakeArmy(Owner, Seat);
    auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
    Unit->MilitaryUnitData = Spearmen;
    Army->Units.Add(Unit);
    // Belongs to another family; the expected figures are those of the owner's single unit alone.
    UCaravanBase* Stranger = MakeArmy(MakeFamily("Other"), Seat);
    // Each tradition takes 25 percent off what the one before left, and the fraction is dropped
    // each time: 10, then 7.5 becomes 7, then 5.25 becomes 5. The tradition is added at the end of
    // a round, so the first round has none.
    const int32 Expected[] = {10, 7, 5};
    for (int32 Traditions = 0; Traditions < 3; ++Traditions)
    {
        SCOPED_TRACE(Traditions);
        TArray<FResourceValue> Cost;
        ASSERT_TRUE(Seat->CalculateArmiesCost({Army, Stranger}, Cost));
        EXPECT_EQ(Value(Cost, Food), Expected[Traditions]);
        AddTradition(25);
    }
}

TEST_F(FiefdomCosts, TheEmperorAndBanditsPayNothingForArmies)
{
    for (const EFamilyType Type : {EFamilyType::Emperor, EFamilyType::Bandits})
    {
        Owner->FamilyData->FamilyType = Type;
        TArray<FResourceValue> Cost;
        EXPECT_FALSE(Seat->CalculateArmyTotalCost({Spearmen}, nullptr, true, Cost));
        EXPECT_FALSE(Seat->CalculateArmyTotalCost({Spearmen}, nullptr, false, Cost));
        EXPECT_TRUE(Cost.IsEmpty());
    }
}

TEST_F(FiefdomCosts, AffordingNowScalesTheStock)
{
    Start(Seat);
    Seat->SetResource(Wealth, 100, 1.f, true);
    EXPECT_TRUE(Seat->CanAffordResources({}, false, 0.f));
    // The factor applies to the stock and not to the cost: 100 x 0.5 = 50 covers 50 exactly, but
    // not 51. Scaling the cost instead would let 51 through.
    EXPECT_TRUE(Seat->CanAffordResources({FResourceValue{Wealth, 50}}, false, 0.5f));
    EXPECT_FALSE(Seat->CanAffordResources({FResourceValue{Wealth, 51}}, false, 0.5f));
    EXPECT_FALSE(Seat->CanAffordResources({FResourceValue{Wealth, 50}, FResourceValue{Wood, 1}}, false, 1.f)) << "no wood is 0";
}

TEST_F(FiefdomCosts, AffordingOverDaysChecksTheInitialCostOfEveryResource)
{
    Start(Seat);
    Seat->SetResource(Wealth, 100, 1.f, true);
    struct FCase
    {
        TArray<FResourceValue> Initial;
        TArray<FResourceValue> UpKeep;
        bool Enough;
    };
    // What is needed is the initial cost plus five days of upkeep, and having exactly that much is
    // enough: 50 + 5 x 10 = 100 passes. The wood case shows that a resource without upkeep is
    // checked as well, even when the wealth suffices.
    const FCase Cases[] = {
        {{}, {FResourceValue{Wealth, 10}}, true},                          // 5 days of 10 out of 100
        {{FResourceValue{Wealth, 60}}, {FResourceValue{Wealth, 10}}, false}, // 60 + 50 > 100
        {{FResourceValue{Wealth, 50}}, {FResourceValue{Wealth, 10}}, true},
        {{FResourceValue{Wood, 1}}, {FResourceValue{Wealth, 10}}, false},  // no wood at all
        {{FResourceValue{Wealth, 100}}, {}, true},
        {{FResourceValue{Wealth, 101}}, {}, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Seat->HasEnoughResoucesInFuture(Case.Initial, Case.UpKeep, 5), Case.Enough)
            << Case.Initial.Num() << " initial, " << Case.UpKeep.Num() << " upkeep";
    }
}

TEST_F(FiefdomCosts, TheNearestFieldsAreWorkedFirst)
{
    // Horizontal distances 50, 10, 40, 20, 30; height does not count.
    const FVector Places[] = {{50, 0, 0}, {0, 10, 900}, {-40, 0, 0}, {0, -20, 0}, {30, 0, -500}};
    TArray<AFarmField*> Spawned;
    for (const FVector& Place : Places)
    {
        AFarmField* Field = World->SpawnActor<AFarmField>(AFarmField::StaticClass(), Place, FRotator::ZeroRotator, FActorSpawnParameters());
        Spawned.Add(Field);
        Seat->Fields.Add(Field);
    }
    Seat->Fields.Add(TSoftObjectPtr<AFarmField>());
    // Enabled before the start, so that the count of 0 afterwards shows that starting switches the
    // fields off.
    Spawned[0]->IsEnabled = true;
    Start(Seat);
    ASSERT_EQ(Seat->GetNumFields(), 5) << "the empty entry is dropped";
    EXPECT_EQ(Seat->GetEnabledFields(), 0);
    // Half of 5 fields is 2.5, cut to 2: those at distances 10 and 20, indexes 1 and 3. Asking for
    // 3 then adds the one at 30, index 4. If height counted, index 1 would be about 900 away and
    // come last.
    Seat->SetEnableFieldsByPercentage(50);
    EXPECT_EQ(Seat->GetEnabledFields(), 2);
    EXPECT_TRUE(Spawned[1]->IsEnabled);
    EXPECT_TRUE(Spawned[3]->IsEnabled);
    Seat->SetEnabledFields(3);
    EXPECT_TRUE(Spawned[4]->IsEnabled);
    EXPECT_FALSE(Spawned[2]->IsEnabled);
}

TEST_F(FiefdomCosts, TheStartPopulationComesFromATemplateRowOfItsOwnKind)
{
    auto* Templates = NewObject<UDataTable>(GameInstance, "Templates");
    // The row struct has to be set before AddRow, which stores a row according to it.
    Templates->SetRowStruct(FFiefdomDataTemplate::StaticStruct());
    FFiefdomDataTemplate Village;
    Village.Population = 17;
    Templates->AddRow("Village", Village);
    EXPECT_EQ(Seat->GetStartPopulation(), 0) << "no template";
    Seat->Template = FDataTableRowHandle{Templates, "Village"};
    EXPECT_EQ(Seat->GetStartPopulation(), 17);
    Seat->Template.RowName = "Town";
    EXPECT_EQ(Seat->GetStartPopulation(), 0);
    Seat->Template = FDataTableRowHandle{Table, "Village"};
    EXPECT_EQ(Seat->GetStartPopulation(), 0) << "a table of building rows";

    const FFiefdomContainer Held = AFiefdom::CreateFiefdomContainer(Seat);
    EXPECT_EQ(AFiefdom::GetFiefdomFromContainer(Held), Seat);
    // Once the actor is destroyed, the container must give null and not hand out the old pointer.
    Seat->Destroy();
    EXPECT_EQ(AFiefdom::GetFiefdomFromContainer(Held), nullptr);
}
} // namespace
