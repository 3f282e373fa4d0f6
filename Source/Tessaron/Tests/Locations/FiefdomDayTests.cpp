/*
 * Plays days on a fiefdom and checks what they do to its safety, incident progress, tax counter
 * and monthly sums. SetUp builds a liege and a player family with a seat each, and holds growth at
 * zero so that the six people stay six and the expected figures keep their meaning. A test sets
 * its data and starting values, calls StartSeats where it needs running seats, and moves time with
 * NextDay. SetUp creates the safety data and the incident table without giving them to the seat,
 * so each test attaches the ones it wants.
 */
#include "Characters/CharacterBase.h"
#include "EconomyFixture.h"
#include "Families/IncidentBase.h"
#include "Locations/PopulationGrowth.h"
#include "Locations/SafetyData.h"
#include "SaveUtils.h"

#include <gtest/gtest.h>

namespace
{
// A fiefdom of six watchmen whose people neither grow nor shrink; safety tiers {0, 10, 20} with
// a buffer of 5, and an incident table of one row.
class FiefdomDay : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    UFamilyBase* Liege = nullptr;
    AEconomyTestFiefdom* Seat = nullptr;
    AEconomyTestFiefdom* LiegeSeat = nullptr;
    UEconomyTestSlot* Watch = nullptr;
    USafetyData* Safety = nullptr;
    UDataTable* Incidents = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        // The growth data is a cached object shared beyond this fixture. TearDown clears the
        // cache, or the zeros would carry over into later tests.
        UPopulationGrowth* Growth = UPopulationGrowth::CreateCachedPopulationGrowth(GameInstance);
        Growth->PopulationGrowthPerHappinessLevel = {0, 0, 0, 0, 0, 0, 0};
        Liege = MakeFamily("Liege");
        // The 0.5 is the share owed to the liege, which the test of the monthly sums relies on.
        Player = MakeFamily("Player", true, Liege, 0.5f);
        LiegeSeat = SpawnLocation<AEconomyTestFiefdom>("LiegeSeat", Liege);
        Liege->Fiefdom = LiegeSeat;
        Seat = SpawnLocation<AEconomyTestFiefdom>("Seat", Player);
        Player->Fiefdom = Seat;
        AddRow("Watchtower", {FResourceValue{Food, 100}});
        Row("Watchtower").Upgrading.SafetyProductionPerPopulation = 0.5f;
        Watch = AddSlot(Seat, "Watch", {FDataTableRowHandle{Table, "Watchtower"}}, 6);
        Safety = NewObject<USafetyData>(GameInstance);
        Safety->SafetyTiers = {FSafetyTier{0.f, 0.f}, FSafetyTier{10.f, 0.1f}, FSafetyTier{20.f, 0.2f}};
        // The buffer lies on top of the last tier, so the level can rise to 20 + 5 = 25.
        Safety->LastTierSafetyBuffer = 5.f;
        Incidents = NewObject<UDataTable>(GameInstance, "Incidents");
        Incidents->SetRowStruct(FIncidentProgress::StaticStruct());
        SetIncidentRate(5.f);
    }

    void TearDown() override
    {
        UPopulationGrowth::ClearCachedPopulationGrowth();
        FEconomyTest::TearDown();
    }

    // Tests that change the rate empty the table first, so there is one row at a time. Its size of
    // 6 matches the seat's six people.
    void SetIncidentRate(float Rate)
    {
        FIncidentProgress Row;
        Row.FiefdomSize = 6;
        Row.IncidentProgress = Rate;
        Incidents->AddRow("Six", Row);
    }

    void StartSeats()
    {
        Start(LiegeSeat);
        Start(Seat);
    }

    int32 TaxCaravans() const
    {
        int32 Count = 0;
        for (const UCaravanBase* Caravan : GameInstance->Caravans)
        {
            // The list holds caravans of other types too, and a null entry counts as none.
            Count += Caravan && Caravan->CaravanType == ECaravanType::Taxes ? 1 : 0;
        }
        return Count;
    }
};
} // namespace

TEST_F(FiefdomDay, SafetyIsUsedUpByThePeopleAndEachOneCostsMoreThanTheOneBefore)
{
    struct FCase
    {
        int32 Population;
        float Base;
        float Increase;
        bool WithData;
        float Expected;
    };
    // With these figures the first person uses 0.5, the second 1 and the third 1.5, which gives
    // totals of 0.5, 1.5 and 3. Nobody, or no safety data, means no use at all.
    const FCase Cases[] = {
        {1, 1.f, 0.5f, true, 0.5f}, {3, 1.f, 0.5f, true, 3.f}, {2, 1.f, 0.5f, true, 1.5f}, {0, 1.f, 0.5f, true, 0.f}, {3, 1.f, 0.5f, false, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        Safety->SafetyConsumptionPerPopulationPerDay = Case.Base;
        Safety->SafetyConsumptionIncreasePerPopulation = Case.Increase;
        Seat->SafetyData = Case.WithData ? Safety : nullptr;
        Seat->Population = Case.Population;
        EXPECT_FLOAT_EQ(Seat->GetSafetyConsumptionPerDay(), Case.Expected) << Case.Population;
    }
}

TEST_F(FiefdomDay, TheTierNeedsMoreThanItsAmountOfScaledSafety)
{
    Seat->SafetyData = Safety;
    StartSeats();
    struct FCase
    {
        float Level;
        float FamilyModifier;
        float ExpectedLevel;
        int32 ExpectedTier;
        float ExpectedPenalty;
    };
    // The tier is picked by the level times (1 + modifier), while the penalty reads the unscaled
    // level. So 12 with a modifier of 1 scales to 24 and reaches tier 2, yet its penalty stays at
    // the 0.1 of tier 1.
    const FCase Cases[] = {
        {20.f, 0.f, 20.f, 1, 0.1f},    // 20 is not above 20
        {20.5f, 0.f, 20.5f, 2, 0.2f},  //
        {0.f, 0.f, 0.f, 0, 0.f},       //
        {40.f, 0.f, 25.f, 2, 0.2f},    // the last tier and its buffer cap the level
        {-3.f, 0.f, 0.f, 0, 0.f},      //
        {15.f, -2.f, 15.f, 0, 0.1f},   // a negative factor leaves the tier at 0, the penalty reads the level
        {12.f, -0.5f, 12.f, 0, 0.1f},  // 6 is above 0 only
        {12.f, 1.f, 12.f, 2, 0.1f},    // 24 is above 20
    };
    for (const FCase& Case : Cases)
    {
        // The modifiers are replaced for each case, otherwise the factors of earlier cases would
        // add up.
        Player->Modifiers = FModifiers();
        Player->Modifiers.AddModifier(EModifierEffectType::FiefdomSafety, Case.FamilyModifier, -1, Player, EModifierInvokerType::Permanent);
        // Written straight to the field, so that RecalculateSafety receives 40 and -3 and has to
        // bring them into the range 0 to 25 itself.
        Seat->SafetyLevel = Case.Level;
        Seat->RecalculateSafety();
        EXPECT_FLOAT_EQ(Seat->SafetyLevel, Case.ExpectedLevel) << Case.Level << " " << Case.FamilyModifier;
        EXPECT_EQ(Seat->SafetyTier, Case.ExpectedTier) << Case.Level << " " << Case.FamilyModifier;
        EXPECT_FLOAT_EQ(Seat->GetIntrigueActionChancePenaltyFromSafety(nullptr), Case.ExpectedPenalty) << Case.Level;
    }
    // The last case left the level at 12; taking 100 away stops at 0.
    Seat->IncreaseSafety(-100.f);
    EXPECT_FLOAT_EQ(Seat->SafetyLevel, 0.f);
}

TEST_F(FiefdomDay, TheDayUsesSafetyBeforeTheWatchmenAddTheirs)
{
    Safety->SafetyConsumptionPerPopulationPerDay = 0.5f;
    Seat->SafetyData = Safety;
    StartSeats();
    // Six people use 6 x 0.5 = 3 a day, six watchmen add 3.
    struct FCase
    {
        float Level;
        float Expected;
    };
    // Both limits show the order. From 1, using 3 stops at 0 and the watchmen bring it to 3;
    // adding first would end at 1. From 24 the level goes to 21 and back to 24; adding first would
    // cut 27 to 25 and end at 22.
    for (const FCase& Case : {FCase{10.f, 10.f}, FCase{1.f, 3.f}, FCase{24.f, 24.f}})
    {
        Seat->SafetyLevel = Case.Level;
        NextDay();
        EXPECT_FLOAT_EQ(Seat->SafetyLevel, Case.Expected) << Case.Level;
    }
    // Taken as it stands, a negative use would raise the level by more than the watchmen's 3. It
    // counts as no use, so 4 + 3 = 7.
    Safety->SafetyConsumptionPerPopulationPerDay = -1.f;
    Seat->SafetyLevel = 4.f;
    NextDay();
    EXPECT_FLOAT_EQ(Seat->SafetyLevel, 7.f) << "a negative use gives nothing";

    // Without data, or with data of no tiers, nothing changes.
    Safety->SafetyTiers.Empty();
    NextDay();
    EXPECT_FLOAT_EQ(Seat->SafetyLevel, 7.f);
    Seat->SafetyData = nullptr;
    // Set by hand to a value other than 0, so that an untouched tier can be told from one that was
    // reset.
    Seat->SafetyTier = 1;
    NextDay();
    EXPECT_FLOAT_EQ(Seat->SafetyLevel, 7.f);
    EXPECT_EQ(Seat->SafetyTier, 1);
    EXPECT_FLOAT_EQ(Seat->GetIntrigueActionChancePenaltyFromSafety(nullptr), 0.f);
}

TEST_F(FiefdomDay, AnIncidentAtAHundredResetsTheProgressAndPausesIt)
{
    Seat->IncidentProgressDataTable = Incidents;
    StartSeats();
    // One day at a rate of 5 takes 99 past 100. The surplus of 4 is dropped and the progress
    // starts again at 0.
    Seat->IncidentProgress = 99.f;
    NextDay();
    EXPECT_FLOAT_EQ(Seat->IncidentProgress, 0.f);
    EXPECT_TRUE(GEconomyTestLog.Contains("incident Seat"));
    EXPECT_EQ(Seat->NextIncidentSpawnTime, State->GetTotalDays() + 60);
    // From 0, 100 / 5 = 20 days of progress are needed, and they start only after the 60 days of
    // pause.
    EXPECT_EQ(Seat->EstimateDaysUntilIncidentSpawn(), 20 + 60);
    // The first 59 days lie before NextIncidentSpawnTime and add nothing; the 60th reaches it and
    // is the first to add 5.
    for (int32 Day = 0; Day < 59; ++Day)
    {
        NextDay();
    }
    EXPECT_FLOAT_EQ(Seat->IncidentProgress, 0.f) << "the pause adds nothing";
    NextDay();
    EXPECT_FLOAT_EQ(Seat->IncidentProgress, 5.f);

    // The estimate: 40 done at 2 a day after 10 days of pause.
    Incidents->EmptyTable();
    SetIncidentRate(2.f);
    // 60 are still missing, which takes 30 days at 2 a day, and the 10 days of pause make it 40.
    // That this equals the progress made so far is a coincidence.
    Seat->IncidentProgress = 40.f;
    Seat->NextIncidentSpawnTime = State->GetTotalDays() + 10;
    EXPECT_EQ(Seat->EstimateDaysUntilIncidentSpawn(), 40);

    Incidents->EmptyTable();
    SetIncidentRate(-3.f);
    // Ends the pause, as the day would otherwise leave the progress at 2. Now 2 - 3 stops at 0,
    // and since such a rate never reaches 100 the estimate is -1.
    Seat->NextIncidentSpawnTime = 0;
    Seat->IncidentProgress = 2.f;
    NextDay();
    EXPECT_FLOAT_EQ(Seat->IncidentProgress, 0.f) << "never below nothing";
    EXPECT_EQ(Seat->EstimateDaysUntilIncidentSpawn(), -1);
}

TEST_F(FiefdomDay, TaxesLeaveAtTheIntervalForTheOverlordsSeat)
{
    Seat->TaxPaymentInterval = 3;
    StartSeats();
    Seat->AddTaxResource(Wealth, 40, 1.f, 1.f, false);
    ASSERT_TRUE(Seat->HasTaxResources());
    // The counter reaches the interval, then the next day sends and counts from 1 again.
    for (const int32 Expected : {1, 2, 3})
    {
        NextDay();
        EXPECT_EQ(Seat->TaxPaymentCounter, Expected);
    }
    EXPECT_EQ(TaxCaravans(), 0);
    // A second 40 before the caravan leaves: taxes pile up between payments, so it carries 80.
    Seat->AddTaxResource(Wealth, 40, 1.f, 1.f, false);
    NextDay();
    EXPECT_EQ(Seat->TaxPaymentCounter, 1);
    ASSERT_EQ(TaxCaravans(), 1);
    EXPECT_FALSE(Seat->HasTaxResources());
    EXPECT_EQ(Seat->TaxCaravansSent, 1);
    const UCaravanBase* Caravan = GameInstance->Caravans.Last();
    EXPECT_EQ(Caravan->GetResource(Wealth), 80);

    // A family refusing to pay keeps its counter.
    Player->IsRefusingToPayTaxes = true;
    NextDay();
    EXPECT_EQ(Seat->TaxPaymentCounter, 1);
}

TEST_F(FiefdomDay, ACaravanLeavesOnlyWithTaxesAndAPlaceToTakeThemTo)
{
    StartSeats();
    // Placed in the map's cache as the destination for the viceroy, who has no overlord's seat to
    // send to.
    auto* King = World->SpawnActor<AKingNode>();
    Map->CachedKingNode = King;
    struct FCase
    {
        const char* Name;
        EFeudalLevel Level;
        bool WithOverlord;
        bool WithTaxes;
        bool Sent;
    };
    const FCase Cases[] = {
        {"to the overlord's seat", EFeudalLevel::Baron, true, true, true},
        {"a viceroy's to the emperor", EFeudalLevel::Viceroy, false, true, true},
        {"nobody to pay", EFeudalLevel::Baron, false, true, false},
        {"nothing to pay", EFeudalLevel::Baron, true, false, false},
    };
    for (const FCase& Case : Cases)
    {
        Player->FeudalLevel = Case.Level;
        Player->Overlord = Case.WithOverlord ? Liege : nullptr;
        // Clears what an unsent case left in the stock, so that each case sends only its own
        // taxes.
        Seat->ResetTaxResources();
        if (Case.WithTaxes)
        {
            // Written directly in the units the stock keeps: 500 stored is read as 5 by
            // GetTaxResource. The entry's position is the resource's index, so the seat must have
            // been started for the array to be laid out.
            Seat->TaxResources[Wealth->Index] = FResourceValue{Wealth, 500};
        }
        // Caravans of earlier cases stay in the list, so the change in the count is checked and
        // not the count itself.
        const int32 Before = TaxCaravans();
        EXPECT_EQ(Seat->SendTaxPaymentCaravan(), Case.Sent) << Case.Name;
        EXPECT_EQ(TaxCaravans() - Before, Case.Sent ? 1 : 0) << Case.Name;
        EXPECT_EQ(Seat->GetTaxResource(Wealth), Case.WithTaxes && !Case.Sent ? 5 : 0) << Case.Name << ": unsent taxes stay in the stock";
        if (Case.Sent)
        {
            EXPECT_EQ(GameInstance->Caravans.Last()->GetResource(Wealth), 5) << Case.Name;
        }
    }
    Seat->OwnerFamilyBase = nullptr;
    EXPECT_FALSE(Seat->SendTaxPaymentCaravan());
}

TEST_F(FiefdomDay, OnlyThePlayersFiefdomAddsUpItsMonth)
{
    // Six watchmen at 50 each eat at least 300 a day, hence the lower bound of 2 x 300 after two
    // days.
    Watch->FoodResources = {FResourceValue{Food, 50}};
    // Has the same building and number of workers as the seat but belongs to the liege, so its
    // monthly sums have to stay at 0.
    AEconomyTestFiefdom* Other = SpawnLocation<AEconomyTestFiefdom>("Other", Liege);
    AddSlot(Other, "Farm", {FDataTableRowHandle{Table, "Watchtower"}}, 6);
    StartSeats();
    Start(Other);
    // Emptied so that the day has to lay the sums out again by itself, which the assertion on the
    // length checks later.
    Seat->AvgProduction.Empty();
    // Each day adds what the day's flows answer; the overlord's half of it is the tax.
    int32 Produced = 0;
    int32 Taxed = 0;
    int32 Eaten = 0;
    for (int32 Day = 0; Day < 2; ++Day)
    {
        NextDay();
        const int32 Today = Seat->GetResourceProduction(Food, false, true, -1, nullptr);
        Produced += Today;
        // The fraction is dropped every day, so the tax has to be summed day by day: two days of 5
        // give 2 + 2 = 4, where half of the total of 10 would be 5.
        Taxed += FMath::TruncToInt(0.5f * static_cast<float>(Today));
        Eaten += Seat->GetResourceConsumption(Food, false, true, true);
    }
    ASSERT_GT(Seat->AvgProduction.Num(), Food->Index);
    EXPECT_EQ(Seat->AvgProduction[Food->Index].Resource, Food);
    EXPECT_GT(Produced, 0);
    EXPECT_EQ(Seat->AvgProduction[Food->Index].Value, Produced);
    EXPECT_EQ(Seat->AvgTax[Food->Index].Value, Taxed);
    EXPECT_GE(Eaten, 2 * 300);
    EXPECT_EQ(Seat->AvgConsumption[Food->Index].Value, Eaten);
    EXPECT_EQ(Other->AvgProduction[Food->Index].Value, 0);
}

TEST_F(FiefdomDay, WithoutAnOwnerOnlySafetyRuns)
{
    Seat->SafetyData = Safety;
    Seat->IncidentProgressDataTable = Incidents;
    Seat->OwnerFamilyBase = nullptr;
    Seat->OwnerFamily = nullptr;
    StartSeats();
    // Cleared again after the start, so the day runs without an owner whatever starting filled in.
    Seat->OwnerFamilyBase = nullptr;
    Seat->IncidentProgress = 10.f;
    NextDay();
    EXPECT_EQ(Seat->TaxPaymentCounter, 0);
    EXPECT_FLOAT_EQ(Seat->IncidentProgress, 10.f);
    EXPECT_FLOAT_EQ(Seat->SafetyLevel, 3.f);
    EXPECT_EQ(Seat->EstimateDaysUntilIncidentSpawn(), -1);
}

TEST_F(FiefdomDay, ASavedFiefdomKeepsItsSafetyIncidentsAndTaxCounter)
{
    Seat->SafetyData = Safety;
    StartSeats();
    // A level of 12.5 lies in tier 1, so the saved tier also agrees with one worked out afresh
    // after loading.
    Seat->SafetyLevel = 12.5f;
    Seat->SafetyTier = 1;
    Seat->IncidentProgress = 33.f;
    Seat->NextIncidentSpawnTime = 1234;
    Seat->TaxPaymentCounter = 17;
    // The same list goes to saving and to loading, so both find the owner at the same position.
    TArray<UObject*> Objects = {Player};
    FSaveData Record;
    USaveUtils::SaveData(Seat, Record, Objects, true, false);
    AEconomyTestFiefdom* Copy = SpawnLocation<AEconomyTestFiefdom>("Copy", Player);
    Copy->SafetyData = Safety;
    // Started before loading, so the loaded values have the last word over anything starting sets.
    Start(Copy);
    USaveUtils::LoadData(Copy, Record, Objects, false);
    Copy->OnRestored();
    EXPECT_FLOAT_EQ(Copy->SafetyLevel, 12.5f);
    EXPECT_EQ(Copy->SafetyTier, 1);
    EXPECT_FLOAT_EQ(Copy->IncidentProgress, 33.f);
    EXPECT_EQ(Copy->NextIncidentSpawnTime, 1234);
    EXPECT_EQ(Copy->TaxPaymentCounter, 17);
}
