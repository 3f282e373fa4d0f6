/*
 * Tests the running costs and day-to-day state of a family: army upkeep and the traditions that
 * lower it, traits, war weariness, bandits and incidents. A shared fixture builds one headed
 * family and two resources on day 100, and its helpers hang units, traditions and traits on that
 * family. The upkeep tests read one cost back through several calls that must agree. The tests of
 * dates move the calendar with SetToday, so their checks depend on the order of the lines. Several
 * checks reuse an output array from an earlier call, which also proves that the call replaces the
 * old content.
 */
#include "WarFixture.h"

#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Families/IncidentBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"

#include <string>

class FFamilyUpkeepTest : public FWarTest
{
protected:
    UFamilyBase* Family = nullptr;
    UResourceData* Food = nullptr;
    UResourceData* Gold = nullptr;

    // The base SetUp has to run first, because the family and the resources are built on the game
    // instance and world it provides. Day 100 is the base of the dates below, for example 100 + 30
    // = 130 for the bandit mark.
    void SetUp() override
    {
        FWarTest::SetUp();
        Family = MakeHeadedFamily("Family");
        Food = NewObject<UResourceData>(GameInstance, "Food");
        Gold = NewObject<UResourceData>(GameInstance, "Gold");
        Gold->Index = 1;
        SetToday(100);
    }

    // Each call makes new unit data, so no two units share an upkeep list and changing one cannot
    // alter another's cost. The unit counts for the owner only through its MilitaryUnits entry.
    UMilitaryUnitBase* AddUnit(UFamilyBase* Owner, std::initializer_list<FResourceValue> Upkeep)
    {
        auto* Data = NewObject<UMilitaryUnitData>(GameInstance);
        Data->UpkeepCost = Upkeep;
        auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
        Unit->MilitaryUnitData = Data;
        Owner->MilitaryUnits.Add(Unit);
        return Unit;
    }

    UTraditionData* Reduction(int32 Percent)
    {
        // The counter is static and outlives the single test, so no two reductions get the same
        // name. The case {10, 10} needs this, as it holds two separate traditions of equal
        // strength.
        static int32 Made = 0;
        UTraditionData* Tradition = MakeTradition(("Reduction" + std::to_string(++Made)).c_str());
        Tradition->ArmyUpkeepReduction = Percent;
        return Tradition;
    }

    UFamilyTraitData* MakeTrait(const char* Name, int32 Duration)
    {
        auto* Trait = NewObject<UFamilyTraitData>(GameInstance, Name);
        Trait->Duration = Duration;
        // The gameplay class is the plain UTraitBase, the type Held walks over in Family->Traits.
        Trait->GameplayClass = UTraitBase::StaticClass();
        return Trait;
    }

    // Counts entries by their data object. HasFamilyTrait only tells whether a trait is present,
    // while this tells a renewed trait (1) from one that was added a second time (2).
    int32 Held(const UTraitDataBase* Trait) const
    {
        int32 Count = 0;
        for (const UTraitBase* Entry : Family->Traits)
        {
            // The && binds tighter than the ?:, so the whole condition picks 1 or 0, and a null
            // entry counts as 0 without being read.
            Count += Entry && Entry->TraitData == Trait ? 1 : 0;
        }
        return Count;
    }
};

// Costs of the same resource are merged across units: food 600 + 400 = 1000, while gold stays at
// 100. Reductions then apply one after the other to what is left, not as one summed percentage.
TEST_F(FFamilyUpkeepTest, UpkeepSumsThenEachReductionCutsInTurn)
{
    AddUnit(Family, {{Food, 600}, {Gold, 100}});
    AddUnit(Family, {{Food, 400}});
    TArray<FResourceValue> Upkeep;
    ASSERT_TRUE(Family->GetArmyUpkeepCost(Upkeep));
    ASSERT_EQ(Upkeep.Num(), 2);
    EXPECT_EQ(Upkeep[0].Resource, Food) << "first appearance keeps the order";
    EXPECT_EQ(Upkeep[0].Value, 1000);
    EXPECT_EQ(Upkeep[1].Value, 100);

    struct FCase
    {
        std::initializer_list<int32> Reductions;
        int32 Food;
    };
    // {10, 10} goes 1000, 900, 810, where a summed 20 percent would give 800. {25, 50} goes 1000,
    // 750, 375. Anything from 100 upwards ends at 0 and never below, and a negative percentage
    // such as -20 is ignored instead of raising the cost to 1200.
    for (const FCase& Case : {FCase{{10, 10}, 810}, FCase{{100}, 0}, FCase{{150}, 0}, FCase{{0}, 1000}, FCase{{-20}, 1000}, FCase{{25, 50}, 375}})
    {
        SCOPED_TRACE(Case.Food);
        // Only the traditions are cleared between cases. The two units stay, so each case starts
        // again from 1000 food.
        Family->Traditions.Reset();
        for (int32 Percent : Case.Reductions)
        {
            Family->Traditions.Add(Reduction(Percent));
        }
        // Upkeep still holds the result of the previous call. Index 0 can only show the new figure
        // if the call rebuilds the list instead of appending to it.
        Family->GetArmyUpkeepCost(Upkeep);
        EXPECT_EQ(Upkeep[0].Value, Case.Food);
        EXPECT_EQ(Family->GetArmyUpkeepCostResource(Food), Case.Food);
        // The price passed in equals the unreduced food sum, so this call must land on the same
        // figure as the two above it.
        EXPECT_EQ(Family->GetReducedUpkeepPrice(1000), Case.Food);
    }
}

// The limit applies to the sum: each unit's 400 is below it, but together they make 800 and come
// back as 500. A Max of 5 corresponds to a value of 500, so values are held in hundredths of the
// unit that Max uses.
TEST_F(FFamilyUpkeepTest, TheSumIsClampedByTheResource)
{
    Food->ClampMax = true;
    Food->Max = 5;
    AddUnit(Family, {{Food, 400}});
    AddUnit(Family, {{Food, 400}});
    TArray<FResourceValue> Upkeep;
    Family->GetArmyUpkeepCost(Upkeep);
    EXPECT_EQ(Upkeep[0].Value, 500);
}

TEST_F(FFamilyUpkeepTest, BanditsAndTheEmperor)
{
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    AddUnit(Bandits, {{Food, 300}});
    AddUnit(Emperor, {{Food, 300}});
    TArray<FResourceValue> Upkeep;
    // The two calls differ for bandits: the cost of a single resource is 0, while the full list
    // below still shows 300.
    EXPECT_EQ(Bandits->GetArmyUpkeepCostResource(Food), 0);
    EXPECT_TRUE(Bandits->GetArmyUpkeepCost(Upkeep)) << "the bandits still get the full list";
    EXPECT_EQ(Upkeep[0].Value, 300);
    EXPECT_EQ(Emperor->GetArmyUpkeepCostResource(Food), 0);
    // For the emperor both calls agree that there is nothing to pay. The array still held the
    // bandits' 300, so this also shows that a false result leaves it empty.
    EXPECT_FALSE(Emperor->GetArmyUpkeepCost(Upkeep));
    EXPECT_TRUE(Upkeep.IsEmpty());
}

TEST_F(FFamilyUpkeepTest, AGoneUnitOrAMissingTraditionIsSkippedAndReportedOnce)
{
    AddUnit(Family, {{Food, 300}});
    // An empty weak pointer stands for a unit that no longer exists. The null tradition is placed
    // before the real reduction, so the 50 percent only takes effect if the loop carries on past
    // the gap.
    Family->MilitaryUnits.Add(TWeakObjectPtr<UMilitaryUnitBase>());
    Family->Traditions.Add(nullptr);
    Family->Traditions.Add(Reduction(50));
    // Taken before the first upkeep call, so the comparison at the end covers all three calls.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    TArray<FResourceValue> Upkeep;
    ASSERT_TRUE(Family->GetArmyUpkeepCost(Upkeep));
    EXPECT_EQ(Upkeep[0].Value, 150);
    EXPECT_EQ(Family->GetArmyUpkeepCostResource(Food), 150);
    Family->GetArmyUpkeepCost(Upkeep);
    // Three calls met the same two gaps, yet the counter rose by one in total. Upkeep can be asked
    // for again and again without raising the error count each time.
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
}

TEST_F(FFamilyUpkeepTest, TraitsRenewUpgradeAndCancel)
{
    UFamilyTraitData* Rich = MakeTrait("Rich", 30);
    UFamilyTraitData* VeryRich = MakeTrait("VeryRich", 60);
    Rich->DoubleTrait = VeryRich;
    UFamilyTraitData* Poor = MakeTrait("Poor", 30);
    UFamilyTraitData* Plain = MakeTrait("Plain", 10);

    ASSERT_TRUE(Family->GiveTrait(Plain, false));
    SetToday(110);
    // Giving a held trait that has no double form moves its start date from 100 to 110 and keeps
    // the single entry.
    ASSERT_TRUE(Family->GiveTrait(Plain, false));
    EXPECT_EQ(Held(Plain), 1) << "renewed, not added again";
    EXPECT_EQ(Family->Traits.Last()->StartDate, 110);

    ASSERT_TRUE(Family->GiveTrait(Rich, false));
    EXPECT_TRUE(Family->HasFamilyTrait(Rich));
    // Rich has a DoubleTrait, so the second gift replaces Rich with VeryRich instead of renewing
    // it.
    ASSERT_TRUE(Family->GiveTrait(Rich, false));
    EXPECT_FALSE(Family->HasFamilyTrait(Rich)) << "held once, given again: the double form";
    EXPECT_EQ(Held(VeryRich), 1);
    SetToday(120);
    // Rich itself is no longer held here, but its double form is. The gift goes to VeryRich, whose
    // date moves to 120, and Rich does not come back beside it.
    ASSERT_TRUE(Family->GiveTrait(Rich, false));
    EXPECT_EQ(Held(VeryRich), 1);
    EXPECT_EQ(Family->Traits.Last()->StartDate, 120) << "the double form is renewed";

    // Poor names Plain among its opposites, Proud names Poor: both go; VeryRich is named by
    // neither and stays.
    UFamilyTraitData* Proud = MakeTrait("Proud", 0);
    Proud->OppositeTraits.Add(Poor);
    ASSERT_TRUE(Family->GiveTrait(Proud, false));
    // Set only after Proud was given. Poor now meets an opposite from each direction: it names
    // Plain itself, and Proud names it. Both directions have to be searched for the two to be
    // removed.
    Poor->OppositeTraits = {Plain};
    // The call returns true although Poor is not added, so true means that the gift took effect,
    // not that the trait is now held.
    ASSERT_TRUE(Family->GiveTrait(Poor, false));
    EXPECT_FALSE(Family->HasFamilyTrait(Poor)) << "an opposite cancels and is not added";
    EXPECT_FALSE(Family->HasFamilyTrait(Plain));
    EXPECT_FALSE(Family->HasFamilyTrait(Proud));
    EXPECT_TRUE(Family->HasFamilyTrait(VeryRich));
    // The opposites were used up by the previous gift, so nothing is left to cancel and Poor is
    // added normally.
    ASSERT_TRUE(Family->GiveTrait(Poor, false));
    EXPECT_TRUE(Family->HasFamilyTrait(Poor)) << "the second time it is added";
    EXPECT_FALSE(Family->GiveTrait(nullptr, false));
}

// With a fiefdom and no enemies nearby the weariness drops from 2 to 0. Without a fiefdom the
// update changes nothing, in either direction.
TEST_F(FFamilyUpkeepTest, APeacefulFamilyForgetsItsWeariness)
{
    Family->Fiefdom = World->SpawnActor<AFiefdom>();
    Family->WarWeariness = 2;
    Family->UpdateWarWeariness();
    EXPECT_EQ(Family->WarWeariness, 0);
    UFamilyBase* Homeless = MakeHeadedFamily("Homeless");
    Homeless->WarWeariness = 2;
    Homeless->UpdateWarWeariness();
    EXPECT_EQ(Homeless->WarWeariness, 2) << "no fiefdom, no change";
}

TEST_F(FFamilyUpkeepTest, DefeatedBanditsAndTheirArmyTable)
{
    Family->MarkHasDefeatedBandints(30);
    // The mark was set on day 100 for 30 days. It covers day 129 and has ended on day 130, so the
    // end date itself is excluded.
    SetToday(129);
    EXPECT_TRUE(Family->HasDefeatedBandints());
    SetToday(130);
    EXPECT_FALSE(Family->HasDefeatedBandints());

    auto* Table = NewObject<UDataTable>(GameInstance, "Bandits");
    Table->RowStruct = FBanditContainer::StaticStruct();
    auto* Archer = NewObject<UMilitaryUnitData>(GameInstance, "Archer");
    auto* Spear = NewObject<UMilitaryUnitData>(GameInstance, "Spear");
    FBanditContainer Row;
    Row.InSize = EBanditsSize::Big;
    Row.Units = {Archer};
    Table->AddRow("First", Row);
    // Row is reused for the second entry. The lookup below still finds Archer under "First", so
    // the table holds its own copy of each row.
    Row.Units = {Spear};
    Table->AddRow("Second", Row);
    TArray<UMilitaryUnitData*> Units;
    UMaterialInterface* Icon = nullptr;
    ASSERT_TRUE(UFamilyBase::GetBanditArmyComposition(Table, EBanditsSize::Big, EBanditsType::Default, Units, Icon));
    EXPECT_EQ(Units, TArray<UMilitaryUnitData*>({Archer})) << "the first matching row";
    // Archer is still in the array from the successful lookup. It is cleared so that the emptiness
    // check shows that a failed lookup adds nothing.
    Units.Reset();
    EXPECT_FALSE(UFamilyBase::GetBanditArmyComposition(Table, EBanditsSize::Small, EBanditsType::Default, Units, Icon));
    EXPECT_TRUE(Units.IsEmpty());
    EXPECT_FALSE(UFamilyBase::GetBanditArmyComposition(WarTypes, EBanditsSize::Big, EBanditsType::Default, Units, Icon)) << "another row struct";
}

// --- Incidents -----------------------------------------------------------------------------------

TEST_F(FFamilyUpkeepTest, AccusationsHoldUntilTheirDateExclusive)
{
    UFamilyBase* Spy = MakeHeadedFamily("Spy");
    auto* Data = NewObject<UIncidentData>(GameInstance, "Sabotage");
    Data->Title.Text = FText::FromString("Sabotage");
    Data->DescriptionSuccess.Text = FText::FromString("It burned");
    Data->DescriptionFailure.Text = FText::FromString("It did not");
    UIncidentBase* Incident = Family->AddIncident(Data, nullptr, true);
    ASSERT_TRUE(Incident);
    EXPECT_EQ(Family->Incidents, TArray<UIncidentBase*>({Incident}));
    Incident->SetupIncident(Spy, Family->HeadOfFamily.Get(), nullptr, Data, true);
    // Makes Spy, the instigator, the family that can be accused. Asking about any other family, as
    // done below with Family itself, gives an empty list.
    Incident->SetAccusableFamilyToInstigator();
    Incident->SetAccusationValidDate(120);

    SetToday(119);
    EXPECT_EQ(Family->GetAccusableIncidents(Spy), TArray<UIncidentBase*>({Incident}));
    EXPECT_TRUE(Family->GetAccusableIncidents(Family).IsEmpty());
    // An accusation on its way hides the incident; another delegation does not.
    auto* Envoy = NewObject<UCaravanBase>(GameInstance);
    auto* Accusation = NewObject<UDelegationBase>(GameInstance);
    Envoy->Delegation = Accusation;
    Family->Caravans.Add(Envoy);
    EXPECT_EQ(Family->GetAccusableIncidents(Spy).Num(), 1);
    // The same delegation now points at the incident. The caravan was not touched, so the link is
    // followed from caravan to delegation to incident on each query.
    Accusation->Incident = Incident;
    EXPECT_TRUE(Family->GetAccusableIncidents(Spy).IsEmpty());
    // Removes the pending accusation, so that the empty result on day 120 can only come from the
    // date.
    Family->Caravans.Reset();
    SetToday(120);
    EXPECT_TRUE(Family->GetAccusableIncidents(Spy).IsEmpty());

    // Starts as true so that the false below proves that the call writes its output even when no
    // incident is given.
    bool bCorrect = true;
    Family->IsAccusingCorrectFamily(Spy, nullptr, bCorrect);
    EXPECT_FALSE(bCorrect);
    Family->IsAccusingCorrectFamily(Spy, Incident, bCorrect);
    EXPECT_TRUE(bCorrect);
    TArray<UIncidentBase*> ByFamily;
    EXPECT_TRUE(Family->GetAllIncidentsInstigatedByFamily(ByFamily, Spy->FamilyData));
    EXPECT_FALSE(Family->GetAllIncidentsInstigatedByFamily(ByFamily, Family->FamilyData));

    TMap<FName, FText> Titles;
    Incident->Execute_GetCustomTitles(Incident, Titles);
    EXPECT_EQ(Titles.FindRef("Title").ToString(), "Sabotage");
    EXPECT_EQ(Titles.FindRef("Description").ToString(), "It burned");
    EXPECT_EQ(Titles.FindRef("TargetTitle").ToString(), Family->HeadOfFamily->Title.ToString());
    EXPECT_EQ(Titles.FindRef("AccusableFamily1").ToString(), "Spy");
    // FindRef gives an empty text for a key that is absent, so this holds both for a missing entry
    // and for an empty one.
    EXPECT_TRUE(Titles.FindRef("AccusableFamily2").IsEmpty());

    EXPECT_EQ(Family->AddIncident(TSoftObjectPtr<UIncidentData>(), nullptr, true), nullptr) << "data that does not load";
    EXPECT_EQ(Family->Incidents.Num(), 1);
}

TEST_F(FFamilyUpkeepTest, DaysSinceAnIncidentOutliveItsInstigator)
{
    World->SetGameState(State);
    UFamilyBase* Spy = MakeHeadedFamily("Spy");
    auto* Incident = UIncidentBase::CreateIncident(GameInstance, NewObject<UIncidentData>(GameInstance, "Theft"));
    ASSERT_TRUE(Incident);
    // Setup stamps the incident with the current day, 100, from which the later 140 - 100 = 40 is
    // counted.
    Incident->SetupIncident(Spy, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(Incident->Timestamp, 100);
    SetToday(140);
    EXPECT_EQ(Incident->GetDaysSinceIncident(), 40);
    // Takes the instigator out of the family list and marks it as destroyed, so the day count can
    // no longer lean on it.
    GameInstance->Families.Remove(Spy);
    Spy->MarkPendingKill();
    EXPECT_EQ(Incident->GetDaysSinceIncident(), 40) << "today comes from the game state";
}

TEST_F(FFamilyUpkeepTest, TheNearestProgressRow)
{
    auto* Table = NewObject<UDataTable>(GameInstance, "Progress");
    Table->RowStruct = FIncidentProgress::StaticStruct();
    EXPECT_FLOAT_EQ(UFamilyBase::GetIncidentProgressFromDataTable(Table, 3, 0), 0.f) << "no rows";
    FIncidentProgress Row;
    Row.FiefdomSize = 3;
    Row.Safety = 0;
    Row.IncidentProgress = 1.f;
    Table->AddRow("Small", Row);
    Row.FiefdomSize = 5;
    Row.Safety = 2;
    Row.IncidentProgress = 2.f;
    Table->AddRow("Large", Row);
    // The same key as "Large" with another value. It must never win, because among equal rows the
    // first one counts.
    Row.FiefdomSize = 5;
    Row.Safety = 2;
    Row.IncidentProgress = 3.f;
    Table->AddRow("LargeAgain", Row);
    struct FCase
    {
        int32 Size, Safety;
        float Expected;
    };
    // The size decides first, then the safety, then the row order. {9, 0} is 6 sizes from Small
    // and 4 from Large, so Large wins although Small matches the safety exactly. {3, 9} takes
    // Small for its exact size. {4, 2} is one size from both, and the safety picks Large. {4, 1}
    // ties on both counts, so the earlier row, Small, wins.
    for (const FCase& Case : {FCase{4, 2, 2.f}, FCase{3, 9, 1.f}, FCase{5, 2, 2.f}, FCase{4, 1, 1.f}, FCase{9, 0, 2.f}})
    {
        SCOPED_TRACE(testing::Message() << Case.Size << ", " << Case.Safety);
        EXPECT_FLOAT_EQ(UFamilyBase::GetIncidentProgressFromDataTable(Table, Case.Size, Case.Safety), Case.Expected);
    }
    EXPECT_FLOAT_EQ(UFamilyBase::GetIncidentProgressFromDataTable(nullptr, 3, 0), 0.f);
}

TEST_F(FFamilyUpkeepTest, BanditsAndEnemiesInTheProvince)
{
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    auto* Province = World->SpawnActor<AProvince>();
    auto* Elsewhere = World->SpawnActor<AProvince>();
    auto MakeCaravan = [this](UFamilyBase* Owner, AProvince* In)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->Family = Owner;
        Caravan->CurrentProvince = In;
        Owner->Caravans.Add(Caravan);
        // A caravan is entered both in its owner's list and in the game-wide list, so a search
        // through either one finds it.
        GameInstance->Caravans.Add(Caravan);
        return Caravan;
    };
    UCaravanBase* Roaming = MakeCaravan(Bandits, nullptr);
    TArray<UCaravanBase*> Found;
    EXPECT_TRUE(Family->GetBanditsInProvince(Found)) << "without a fiefdom the caravans in no province match";
    EXPECT_EQ(Found, TArray<UCaravanBase*>({Roaming}));
    EXPECT_FALSE(Bandits->HasBanditsInProvince()) << "not for the bandits themselves";

    Family->Fiefdom = World->SpawnActor<AFiefdom>();
    Family->Fiefdom->Province = Province;
    // The fiefdom now has a province, so the roaming caravan, which is in none, stops matching.
    EXPECT_FALSE(Family->HasBanditsInProvince());
    MakeCaravan(Bandits, Elsewhere);
    UCaravanBase* Near = MakeCaravan(Bandits, Province);
    EXPECT_TRUE(Family->GetBanditsInProvince(Found));
    EXPECT_EQ(Found, TArray<UCaravanBase*>({Near}));
    EXPECT_TRUE(Family->HasBanditsInProvince());

    // Three enemy families in the province, one of them twice, the bandits among them.
    UFamilyBase* First = MakeHeadedFamily("First");
    UFamilyBase* Second = MakeHeadedFamily("Second");
    UFamilyBase* Away = MakeHeadedFamily("Away");
    MakeWar({First, Second, Away}, {Family});
    MakeCaravan(First, Province);
    MakeCaravan(First, Province);
    MakeCaravan(Second, Province);
    MakeCaravan(Away, Elsewhere);
    Family->WarWeariness = 10;
    Family->UpdateWarWeariness();
    // One point for each hostile family present: First (once, despite two caravans), Second and
    // the bandits, so 10 + 3 = 13. Away is at war too but has its caravan in another province.
    EXPECT_EQ(Family->WarWeariness, 13);
}

TEST_F(FFamilyUpkeepTest, OnlyTheBanditsSpawnIncidentArmies)
{
    // Has to exist before the call, as it is what lets the fatal error arrive as an exception the
    // test can expect.
    FScopedFatalErrorCatcher Catcher;
    EXPECT_THROW(Family->SpawnIncidentArmy(nullptr, {}, 20, 40, ETextGender::Masculine, nullptr), FFatalErrorException);
}
