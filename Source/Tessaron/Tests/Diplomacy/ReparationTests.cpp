/*
 * Checks how a family pays off reparations in daily parts and how the goods leave by caravan.
 * AddReparations stores an entry at the payer and lists the payer at the receiver.
 * UpdateReparations then takes stock from the payer's fiefdom, ships the goods once the end date
 * has passed and removes the entry after the caravan is emptied. The day must be set before each
 * update, since the daily part depends on the days left. Stock and debts are in hundredths.
 */
#include "DiplomacyFixture.h"

#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"

// Payer P with a stocked fiefdom, receiver R with its own.
class FReparationTest : public FDiplomacyTest
{
protected:
    UFamilyBase* P = nullptr;
    UFamilyBase* R = nullptr;
    UResourceData* Grain = nullptr;
    UResourceData* Wood = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        // The resources come first because MakeSeat builds its stock from both. Each Index equals
        // the resource's position in that list, and Stock relies on grain being at position 0.
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        Grain->Index = 0;
        Wood = NewObject<UResourceData>(GameInstance, "Wood");
        Wood->Index = 1;
        P = MakeHeadedFamily("Payer");
        R = MakeHeadedFamily("Receiver");
        P->Fiefdom = MakeSeat(P, 50000);
        R->Fiefdom = MakeSeat(R, 0);
        P->LoadedCaravanClass = UCaravanBase::StaticClass();
        SetToday(100);
    }

    AFiefdom* MakeSeat(UFamilyBase* Owner, int32 GrainStock)
    {
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Owner;
        Seat->StrategyController = Controller;
        Seat->Resources = {{Grain, GrainStock}, {Wood, 0}};
        return Seat;
    }

    int32 Stock() const { return P->Fiefdom->Resources[0].Value; }
};

TEST_F(FReparationTest, TheWorkedExampleOfTenDays)
{
    ASSERT_TRUE(P->AddReparations(R, {{Grain, 1000}}, 10, FText::FromString("Peace of the river")));
    ASSERT_EQ(P->Reparations.Num(), 1);
    EXPECT_EQ(P->Reparations[0].EndDate.DateInDays, 110);
    EXPECT_EQ(P->Reparations[0].NextSendReparations, 110);
    EXPECT_TRUE(P->IsPayingReparations(R));
    ASSERT_EQ(R->FamiliesThatPayReparationsToMe.Num(), 1);

    struct FDay
    {
        int32 Day;
        int32 Taken;
        bool Shipped;
        bool Present;
    };
    // What is still owed is divided by the days left until day 110, rounded down: day 101 takes
    // 1000 / 9 = 111, day 102 takes 889 / 8 = 111, and so on until day 109 takes the last 112 / 1.
    // Eight times 111 plus 112 is 1000. Day 110 finds nothing left to take, the caravan leaves on
    // 111 and the entry goes on 112.
    int32 Before = Stock();
    for (const FDay& Day : {FDay{101, 111, false, true}, FDay{102, 111, false, true}, FDay{103, 111, false, true}, FDay{104, 111, false, true},
                            FDay{105, 111, false, true}, FDay{106, 111, false, true}, FDay{107, 111, false, true}, FDay{108, 111, false, true},
                            FDay{109, 112, false, true}, FDay{110, 0, false, true}, FDay{111, 0, true, true}, FDay{112, 0, false, false}})
    {
        SetToday(Day.Day);
        const int32 CaravansBefore = GameInstance->Caravans.Num();
        P->UpdateReparations();
        EXPECT_EQ(Before - Stock(), Day.Taken) << Day.Day;
        Before = Stock();
        // The day after the caravan was unloaded it is disposed of.
        EXPECT_EQ(GameInstance->Caravans.Num() - CaravansBefore, Day.Shipped ? 1 : Day.Day == 112 ? -1 : 0) << Day.Day;
        EXPECT_EQ(P->Reparations.Num(), Day.Present ? 1 : 0) << Day.Day;
        if (Day.Shipped)
        {
            // The whole 1000 travels in one load. It is emptied below so that the update of day
            // 112 can end the entry.
            UCaravanBase* Caravan = P->Reparations[0].CurrentCaravan.Get();
            ASSERT_NE(Caravan, nullptr);
            ASSERT_EQ(Caravan->Resources.Num(), 1);
            EXPECT_EQ(Caravan->Resources[0].Value, 1000);
            EXPECT_EQ(Caravan->Title.ToString(), "Peace of the river");
            // Arrival unloads the caravan; travel is not built here.
            Caravan->Resources.Reset();
        }
    }
    EXPECT_TRUE(R->FamiliesThatPayReparationsToMe.IsEmpty());
}

TEST_F(FReparationTest, TwoDebtsOfOneResourceShareAShortStock)
{
    UFamilyBase* Other = MakeHeadedFamily("Other");
    Other->Fiefdom = MakeSeat(Other, 0);
    P->Fiefdom->Resources[0].Value = 400;
    P->AddReparations(R, {{Grain, 500}}, 1, FText());
    P->AddReparations(Other, {{Grain, 300}}, 1, FText());
    // The short stock is split evenly, 400 / 2 = 200 for each debt, and not in proportion to 500
    // and 300. Null asks for all receivers together.
    EXPECT_EQ(P->CalculateReparationsPerDay(R, Grain, true), 200);
    EXPECT_EQ(P->CalculateReparationsPerDay(nullptr, Grain, true), 400);
    EXPECT_EQ(P->CalculateReparationsPerDay(nullptr, Grain, false), 4) << "whole units";
    EXPECT_EQ(R->CalculateReparationsReceivedPerDay(nullptr, Grain, false), 200) << "always hundredths";
    SetToday(101);
    P->UpdateReparations();
    EXPECT_EQ(Stock(), 0);
    // Resources holds what is still owed: 500 - 200 here and 300 - 200 in the next entry.
    EXPECT_EQ(P->Reparations[0].Resources[0].Value, 300);
    EXPECT_EQ(P->Reparations[1].Resources[0].Value, 100);
}

TEST_F(FReparationTest, PastItsEndDateEverythingOwedIsTakenAtOnce)
{
    P->AddReparations(R, {{Grain, 900}}, 2, FText());
    // The entry ended on day 102, so no days are left over which the 900 could be spread.
    SetToday(130);
    P->UpdateReparations();
    EXPECT_EQ(Stock(), 50000 - 900);
    EXPECT_EQ(P->CalculateReparationsOwed(R, Grain, 30, true), 0);
}

TEST_F(FReparationTest, ForecastsLimitBeforeDividing)
{
    P->Fiefdom->Resources[0].Value = 100;
    P->AddReparations(R, {{Grain, 1000}}, 10, FText());
    // Dividing first would give 1000 / 10 = 100, the whole stock in one day. The limited 10 a day
    // carries into the longer forecasts: 3 * 10 = 30, and 30 days count as the 10 that remain.
    EXPECT_EQ(P->CalculateReparationsPerDay(R, Grain, true), 10) << "min(100, 1000) / 10";
    EXPECT_EQ(P->CalculateReparationsOwed(nullptr, Grain, 3, true), 30);
    EXPECT_EQ(P->CalculateReparationsOwed(nullptr, Grain, 30, true), 100) << "no more than the days left";
    EXPECT_EQ(R->CalculateReparationsIncome(nullptr, Grain, 3), 30);
    EXPECT_EQ(P->GetReparationAmountPaidPerDay(Grain, P->Reparations[0], false), 10);
    EXPECT_EQ(P->GetReparationsToFamily(R, Grain).Num(), 1);
    EXPECT_TRUE(P->GetReparationsToFamily(R, Wood).IsEmpty());
    EXPECT_EQ(R->GetReparationsPayedToMe(Grain).Num(), 1);
}

TEST_F(FReparationTest, AddingAndRemovingRefuseWhatCannotBePaid)
{
    UFamilyBase* Landless = MakeHeadedFamily("Landless");
    // Refused in turn are a receiver without fiefdom, the payer itself, an empty list and a
    // duration of zero.
    EXPECT_FALSE(P->AddReparations(Landless, {{Grain, 10}}, 5, FText()));
    EXPECT_FALSE(P->AddReparations(P, {{Grain, 10}}, 5, FText()));
    EXPECT_FALSE(P->AddReparations(R, {}, 5, FText()));
    EXPECT_FALSE(P->AddReparations(R, {{Grain, 10}}, 0, FText()));
    EXPECT_FALSE(P->RemoveReparations(R)) << "nothing is paid to it";
    P->AddReparations(R, {{Grain, 10}}, 5, FText());
    P->AddReparations(R, {{Wood, 10}}, 5, FText());
    // One call removes both entries for R and also takes P off R's list.
    EXPECT_TRUE(P->RemoveReparations(R));
    EXPECT_TRUE(P->Reparations.IsEmpty());
    EXPECT_TRUE(R->FamiliesThatPayReparationsToMe.IsEmpty());
}

TEST_F(FReparationTest, AReceiverThatLostItsFiefdomEndsTheEntryAndTheGoodsGoHome)
{
    P->AddReparations(R, {{Grain, 1000}}, 10, FText());
    SetToday(101);
    P->UpdateReparations();
    ASSERT_EQ(Stock(), 50000 - 111);
    // Day 101 put aside 1000 / 9 = 111. With no fiefdom to send to, the next update gives those
    // 111 back, drops the entry on both sides and counts one content error.
    R->Fiefdom = nullptr;
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    SetToday(102);
    P->UpdateReparations();
    EXPECT_TRUE(P->Reparations.IsEmpty());
    EXPECT_EQ(Stock(), 50000) << "what was put aside returns";
    EXPECT_TRUE(R->FamiliesThatPayReparationsToMe.IsEmpty());
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
}

TEST_F(FReparationTest, APayerWithoutFiefdomKeepsItsEntry)
{
    P->AddReparations(R, {{Grain, 1000}}, 10, FText());
    // With no fiefdom there is no stock to draw on; the update leaves the debt at its full 1000
    // instead of ending it.
    P->Fiefdom = nullptr;
    SetToday(101);
    P->UpdateReparations();
    ASSERT_EQ(P->Reparations.Num(), 1);
    EXPECT_EQ(P->Reparations[0].Resources[0].Value, 1000);
}
