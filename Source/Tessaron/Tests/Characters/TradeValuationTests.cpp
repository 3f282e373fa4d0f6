/*
 * Checks how a trade is valued, from single prices up to the verdict on a whole deal. A fiefdom's
 * stock, flows and surplus set a family's price for a resource, those prices value each side of a
 * deal, and the trade meter turns the difference, the other side's needs and the relations between
 * the families into points. Most meter tests call FillBoth first, so that both seats are well
 * stocked and only what the test then changes should count. Prices are stored per family and read
 * again until marked dirty.
 */
#include "TradeTestFixture.h"

#include "Characters/DelegationBase.h"

#include <vector>

namespace
{
using FTypes = std::vector<EValuationInfoType>;

// Keeps the order of the entries, so the tests also fix the order in which the reasons are
// reported.
FTypes TypesOf(const TArray<FValuationInfo>& Info)
{
    FTypes Out;
    for (const FValuationInfo& Entry : Info)
    {
        Out.push_back(Entry.Type);
    }
    return Out;
}
} // namespace

// --- Prices ------------------------------------------------------------------------------------

TEST_F(FTradeTest, PriceFollowsTheFiefdomsStateOfTheResource)
{
    // The multipliers of separate reasons are multiplied: out of stock and unable to produce gives
    // 1.25 x 1.25 = 1.5625, or 3.125 at the base price of 2. A stock of 6000 losing 100 a day
    // lasts 60 of 120 days; half of the 0.25 would be 0.125, and the expected multiplier is 1.13.
    // Some reasons shut out others: a plan replaces the mark for an unused resource.
    struct FCase
    {
        const char* Name;
        int32 Stock, Produced, Consumed, Surplus;
        bool Planned, CanProduce;
        float Multiplier;
        FTypes Types;
    };
    using E = EValuationInfoType;
    const FCase Cases[] = {
        {"steady", 10000, 100, 100, 0, false, true, 1.f, {}},
        {"run out now, cannot produce", 0, 0, 100, 0, false, false, 1.25f * 1.25f, {E::Shortage, E::CantProduce}},
        {"run out now", 0, 100, 200, 0, false, true, 1.25f, {E::Shortage}},
        {"runs out in 60 of 120 days", 6000, 100, 200, 0, false, true, 1.13f, {E::Shortage}},
        {"surplus of 50 units", 10000, 100, 100, 5000, false, true, 0.95f, {E::Stockpile}},
        {"surplus of 200 units", 10000, 100, 100, 20000, false, true, 0.85f, {E::Stockpile}},
        {"surplus of 900 units", 10000, 100, 100, 90000, false, true, 0.8f, {E::Stockpile}},
        {"planned", 10000, 100, 100, 0, true, true, 1.15f, {E::HasPlan}},
        {"stocked, unused", 500, 100, 0, 0, false, true, 0.9f, {E::NoUse}},
        {"stocked, unused but planned", 500, 100, 0, 0, true, true, 1.15f, {E::HasPlan}},
        {"not produced", 100000, 0, 10, 0, false, true, 1.15f, {E::IsNotPruducing}},
        {"cannot produce skips use and production", 500, 0, 0, 0, false, false, 1.25f, {E::CantProduce}},
    };
    // The fixture fixes all prices, and a fixed price ignores the fiefdom's state, so wood is
    // freed first.
    Wood->UseFixedPrice = false;
    // A base price other than 1 shows that the multiplier is applied to it.
    Wood->BasePrice = 2.f;
    for (const FCase& Case : Cases)
    {
        // All cases share one seat and family, so every input is written anew for each case and
        // nothing carries over from the one before.
        SetEconomy(HomeSeat, Wood, Case.Stock, Case.Produced, Case.Consumed);
        HomeSeat->Surplus.Add(Wood, Case.Surplus);
        Home->PlannedResources = Case.Planned ? TArray<UResourceData*>{Wood} : TArray<UResourceData*>{};
        HomeSeat->Unproducible = Case.CanProduce ? TArray<UResourceData*>{} : TArray<UResourceData*>{Wood};
        TArray<FValuationInfo> Info;
        // The result tells whether any reason was found. The call also updates the stored price,
        // which is read directly below without UpdatePrice.
        EXPECT_EQ(Home->GetValuationInfo(Wood, Info), !Case.Types.empty()) << Case.Name;
        EXPECT_EQ(TypesOf(Info), Case.Types) << Case.Name;
        EXPECT_NEAR(Home->ResourcePrices[Wood->Index].Value, 2.f * Case.Multiplier, 1e-4f) << Case.Name;
    }
}

TEST_F(FTradeTest, FixedPricesAndFamiliesWithoutSeatKeepTheBasePrice)
{
    // With a free price this state would give 3 x 1.25 x 1.25 = 4.6875; the fixed price stays at 3
    // and no reason is listed.
    SetEconomy(HomeSeat, Grain, 0, 0, 100);
    HomeSeat->Unproducible = {Grain};
    Grain->BasePrice = 3.f;
    TArray<FValuationInfo> Info;
    EXPECT_FALSE(Home->GetValuationInfo(Grain, Info));
    EXPECT_TRUE(Info.IsEmpty());
    EXPECT_FLOAT_EQ(Home->UpdatePrice(Grain), 3.f);

    Grain->UseFixedPrice = false;
    // Without a seat there is no stock or flow to judge, so even a free price falls back to the
    // base price.
    Home->Fiefdom = nullptr;
    EXPECT_FALSE(Home->GetValuationInfo(Grain, Info));
    EXPECT_FLOAT_EQ(Home->UpdatePrice(Grain), 3.f);
    EXPECT_FLOAT_EQ(Home->UpdatePrice(nullptr), 0.f);
}

// A change to the fiefdom does not reach the price by itself. Whoever changes the state must mark
// the resource dirty, and the next UpdatePrice works out the price and clears the mark.
TEST_F(FTradeTest, StoredPriceIsReadUntilMarkedDirty)
{
    Wood->UseFixedPrice = false;
    SetEconomy(HomeSeat, Wood, 10000, 100, 100);
    EXPECT_FLOAT_EQ(Home->UpdatePrice(Wood), 1.f);
    HomeSeat->Unproducible = {Wood};
    EXPECT_FLOAT_EQ(Home->UpdatePrice(Wood), 1.f) << "not marked: the stored price";
    // 200 hundredths are 2 units, so the total still uses the stored price of 1.
    EXPECT_FLOAT_EQ(UDelegationBase::CalculateResourcesPrice(Home, {{Wood, 200}}), 2.f);
    Home->DirtyPrices[Wood->Index] = true;
    EXPECT_FLOAT_EQ(Home->UpdatePrice(Wood), 1.25f);
    EXPECT_FALSE(Home->DirtyPrices[Wood->Index]);
    // 2 units at the new price of 1.25 give 2.5; the zero amount and the entry without a resource
    // add nothing.
    EXPECT_FLOAT_EQ(UDelegationBase::CalculateResourcesPrice(Home, {{Wood, 200}, {Grain, 0}, {nullptr, 100}}), 2.5f);
    EXPECT_FLOAT_EQ(UDelegationBase::CalculateResourcesPrice(nullptr, {{Wood, 200}}), 0.f);
    EXPECT_FLOAT_EQ(UDelegationBase::CalculateResourcesPrice(Home, {}), 0.f);
}

// --- Sizes -------------------------------------------------------------------------------------

TEST_F(FTradeTest, CaravanSizesAndTrips)
{
    // The total is a whole number of units: 150 hundredths round up to 2, while 149 give 1.
    EXPECT_FLOAT_EQ(UTradeMeter::CalculateCaravanSize({{Grain, 50}, {Salt, 100}}), 2.f);
    EXPECT_FLOAT_EQ(UTradeMeter::CalculateCaravanSize({{Grain, 149}}), 1.f);
    EXPECT_FLOAT_EQ(UTradeMeter::CalculateCaravanSize({}), 0.f);
    EXPECT_EQ(UTradeMeter::GetMinimumCapacityPerTrip(Home), 5);
    EXPECT_EQ(UTradeMeter::GetMinimumCapacityPerTrip(nullptr), 0);

    // The larger side sets the number of trips, because the caravan carries one load out and
    // another back: 100 units sold and 50 bought still fit one trip of 100. At 10099 the part of a
    // unit over 100 is ignored, 10100 needs a second trip, and 250 units need three.
    struct FCase
    {
        int32 CaravanSize, Sell, Buy, Trips;
    };
    const FCase Cases[] = {{100, 0, 0, 1}, {100, 10000, 5000, 1}, {100, 10099, 0, 1}, {100, 10100, 0, 2}, {100, 5000, 25000, 3},
                           // No caravan size: one trip rather than a division by nothing.
                           {0, 5000, 5000, 1}};
    for (const FCase& Case : Cases)
    {
        Home->DefaultCaravanSize = Case.CaravanSize;
        EXPECT_EQ(UDelegationBase::CalculateMinTradeDurationMultiplier(Home, {{Grain, Case.Sell}}, {{Salt, Case.Buy}}), Case.Trips)
            << Case.CaravanSize << " " << Case.Sell << " " << Case.Buy;
    }
}

// --- The meter -----------------------------------------------------------------------------------

TEST_F(FTradeTest, ValueDifferenceGivesTheTradeValuation)
{
    FillBoth();
    // Points follow the difference as a share of the 200 units bought. 230 units are 15 percent
    // more and give 15 points, a difference of 5 percent either way gives none, and beyond 25
    // percent the points stay at 25. At 138 units, 31 percent less, the deal counts as
    // preposterous and has no valuation entry.
    struct FCase
    {
        int32 SellUnits;
        bool Valued;
        int32 Points;
        int32 Meter;
    };
    // Home buys 200 units; Away's gain is the sell side.
    const FCase Cases[] = {
        {230, true, 15, 15}, {210, false, 0, 0}, {209, false, 0, 0}, {250, true, 25, 25}, {300, true, 25, 25}, {170, true, -15, -15},
        {190, false, 0, 0},  {150, true, -25, -25}, {140, true, -25, -25}, {138, false, 0, -100},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FTradeMeterInfo> Info;
        EXPECT_EQ(Meter({{Salt, Case.SellUnits * 100}}, {{Grain, 20000}}, 1, &Info), Case.Meter) << Case.SellUnits;
        const FTradeMeterInfo* Valuation = FindInfo(Info, ETradeMeterInfoType::TradeValuation);
        // An assertion stops the test here, so the pointer is only read when its presence matches
        // the case.
        ASSERT_EQ(Valuation != nullptr, Case.Valued) << Case.SellUnits;
        if (Valuation)
        {
            EXPECT_EQ(Valuation->Value, Case.Points) << Case.SellUnits;
        }
        ASSERT_FALSE(Info.IsEmpty());
        EXPECT_EQ(Info[0].Type, ETradeMeterInfoType::PriceDifference);
        // The price difference comes first in the list and is in hundredths: 230 against 200 units
        // gives 3000.
        EXPECT_EQ(Info[0].Value, (Case.SellUnits - 200) * 100);
    }
    TArray<FTradeMeterInfo> Info;
    Meter({{Salt, 13800}}, {{Grain, 20000}}, 1, &Info);
    ASSERT_NE(FindInfo(Info, ETradeMeterInfoType::Preposterous), nullptr);
    // The entry carries -1000 although the meter for the same deal is -100: the sum of the points
    // is held at -100.
    EXPECT_EQ(FindInfo(Info, ETradeMeterInfoType::Preposterous)->Value, -1000);

    // Equal differences: the positive side gives the most, the negative the least.
    Settings->MaxValueDifference = Settings->MinValueDifference;
    // Without a range between the two limits there is nothing to scale by, so 15 percent more
    // gives the full 25 and 15 percent less gives -5.
    EXPECT_EQ(Meter({{Salt, 23000}}, {{Grain, 20000}}, 1), 25);
    EXPECT_EQ(Meter({{Salt, 17000}}, {{Grain, 20000}}, 1), -5);
}

TEST_F(FTradeTest, SmallValuesAndLightTrips)
{
    FillBoth();
    TArray<FTradeMeterInfo> Info;
    // Away values the sell side at 40: (40 - 100) x 2.
    Meter({{Salt, 4000}}, {{Grain, 4000}}, 1, &Info);
    // Each side is worth 40 here, and two entries are expected, so the matches are collected
    // instead of taking only the first one FindInfo would return.
    std::vector<std::pair<ETradeMeterInfoType, int32>> Small;
    for (const FTradeMeterInfo& Entry : Info)
    {
        if (Entry.Type == ETradeMeterInfoType::TooSmallValue)
        {
            Small.emplace_back(Entry.Type, Entry.Value);
            EXPECT_EQ(Entry.TooltipValue, 40);
        }
    }
    EXPECT_EQ(Small.size(), 2u);
    EXPECT_EQ(Small[0].second, -120);

    // 200 units over 100 trips is 2 a trip against the 5 a trip of a caravan of 100: (2 - 5) x 10 each.
    Meter({{Salt, 20000}}, {{Grain, 20000}}, 100, &Info);
    const FTradeMeterInfo* Light = FindInfo(Info, ETradeMeterInfoType::TooFewResourcesPerTrip);
    ASSERT_NE(Light, nullptr);
    EXPECT_EQ(Light->Value, -30);
    // The tooltip shows the required load per trip, the same 5 that GetMinimumCapacityPerTrip
    // gives for a caravan of 100.
    EXPECT_EQ(Light->TooltipValue, 5);
}

TEST_F(FTradeTest, DealsThatCannotBeValuedOrTravelled)
{
    FillBoth();
    const TArray<FResourceValue> Sell = {{Salt, 20000}}, Buy = {{Grain, 20000}};
    TArray<FTradeMeterInfo> Info;
    // A missing head or family gives a neutral 0, unlike the refusals below.
    EXPECT_EQ(UDelegationBase::CalculateTradeMeterWithInfo(Home, nullptr, Sell, Away, AwayHead, Buy, 1, Info), 0);
    EXPECT_EQ(UDelegationBase::CalculateTradeMeterWithInfo(Home, HomeHead, Sell, nullptr, AwayHead, Buy, 1, Info), 0);
    // This refusal returns -1000 without listing a reason, and an amount of zero is treated like
    // an empty side.
    EXPECT_EQ(Meter({}, Buy, 1, &Info), -1000) << "a side worth nothing";
    EXPECT_TRUE(Info.IsEmpty());
    EXPECT_EQ(Meter(Sell, {{Grain, 0}}, 1), -1000);
    EXPECT_EQ(Meter(Sell, Buy, 0), -100) << "no trips";

    // No road, or no seat: refused, not ended.
    HomeSeat->Links.Reset();
    AwaySeat->Links.Reset();
    // Cached paths must go as well, or the road used by the earlier calls could still be found.
    HomeSeat->ClearCachedPaths();
    EXPECT_EQ(Meter(Sell, Buy, 1, &Info), -1000);
    ASSERT_EQ(Info.Num(), 1);
    EXPECT_EQ(Info[0].Type, ETradeMeterInfoType::CantHonourDealAtAll);
    Link(HomeSeat, AwaySeat, 5.f * DayLength);
    Away->Fiefdom = nullptr;
    EXPECT_EQ(Meter(Sell, Buy, 1), -1000);
}

// Away must be able to hand over the grain for the whole deal. A stock of 500 losing 100 a day is
// gone after 5 of a trip's 10 days, which ends the deal. A stock of 10000 gaining 100 a day
// reaches 12000 after two trips, short of the 20000 promised, so Away asks for more time.
TEST_F(FTradeTest, WhatTheOtherGivesSetsTheDurationMarks)
{
    FillBoth();
    struct FCase
    {
        const char* Name;
        int32 Stock, Daily;
        int32 Trips;
        bool Planned;
        ETradeMeterInfoType Expected;
        int32 Points;
    };
    using T = ETradeMeterInfoType;
    // Home buys 200 units of grain over the trips of 10 days each.
    const FCase Cases[] = {
        {"short within a trip", 500, -100, 1, false, T::CantHonourDealAtAll, -1000},
        {"short within a trip, planned", 500, -100, 1, true, T::HasPlanForResource, -1000},
        {"too little by the deal's end", 10000, 100, 2, false, T::WouldLikeLongerTradeDeal, -15},
        {"too little ten trips later", 21000, -100, 2, false, T::WouldLikeALotLongerTradeDeal, -30},
    };
    for (const FCase& Case : Cases)
    {
        // The net flow is passed through consumption alone with its sign turned: a gain of 100 a
        // day becomes a use of -100.
        SetEconomy(AwaySeat, Grain, Case.Stock, 0, -Case.Daily);
        Away->PlannedResources = Case.Planned ? TArray<UResourceData*>{Grain} : TArray<UResourceData*>{};
        TArray<FTradeMeterInfo> Info;
        Meter({{Salt, 20000}}, {{Grain, 20000}}, Case.Trips, &Info);
        // Only the entry of the expected type is checked; the same deal may carry other marks too.
        const FTradeMeterInfo* Found = FindInfo(Info, Case.Expected);
        ASSERT_NE(Found, nullptr) << Case.Name;
        EXPECT_EQ(Found->Value, Case.Points) << Case.Name;
    }
}

TEST_F(FTradeTest, WhatTheOtherReceivesIsWeighedAgainstItsNeeds)
{
    FillBoth();
    // GetValuationInfo reports nothing for a fixed price, so salt is freed for a test about Away's
    // need of it.
    Salt->UseFixedPrice = false;
    struct FCase
    {
        const char* Name;
        // Stock divided by daily use gives the days left: 2000 at 100 a day lasts 20 days and
        // earns 40 points, while 10000 lasts 100 days and earns 10. In the last case Away uses 100
        // units a day, 1000 over the trip, against 200 offered.
        int32 Stock, Produced, Consumed, Shortage;
        ETradeMeterInfoType Expected;
        int32 Points;
    };
    using T = ETradeMeterInfoType;
    const FCase Cases[] = {
        {"runs out in 20 days", 2000, 0, 100, 1, T::WeHaveEmergencyShortageOfResource, 40},
        {"runs out in 50 days", 5000, 0, 100, 1, T::WeHaveHugeShortageOfResource, 20},
        {"runs out in 100 days", 10000, 0, 100, 1, T::WeHaveShortageOfResource, 10},
        {"more than enough", 1000000, 100, 100, 0, T::WeHaveMoreThanEnough, -1000},
        {"wants more than offered", 0, 0, 10000, 0, T::WantsMoreOf, -10},
    };
    for (const FCase& Case : Cases)
    {
        SetEconomy(AwaySeat, Salt, Case.Stock, Case.Produced, Case.Consumed);
        AwaySeat->Shortage.Add(Salt, Case.Shortage);
        TArray<FTradeMeterInfo> Info;
        Meter({{Salt, 20000}}, {{Grain, 20000}}, 1, &Info);
        const FTradeMeterInfo* Found = FindInfo(Info, Case.Expected);
        ASSERT_NE(Found, nullptr) << Case.Name;
        EXPECT_EQ(Found->Value, Case.Points) << Case.Name;
        EXPECT_EQ(Found->RelatedResource, Salt) << Case.Name;
    }

    // Unused and more than a twentieth of what Away gets.
    AwaySeat->Shortage.Reset();
    // The cache is indexed by resource, so it needs three slots for the fixture's indices 0 to 2
    // before a value is stored for salt.
    AwaySeat->CachedBaseProduction.Cache.Init(0, 3);
    AwaySeat->CachedBaseProduction.Store(Salt->Index, 1000000);
    SetEconomy(AwaySeat, Salt, 10000, 100, 0);
    TArray<FTradeMeterInfo> Info;
    // Salt makes up 200 of the 210 units Away receives, well over a twentieth.
    Meter({{Salt, 20000}, {Wood, 1000}}, {{Grain, 20000}}, 1, &Info);
    ASSERT_NE(FindInfo(Info, T::WeHaveNoUseFor), nullptr);
    EXPECT_EQ(FindInfo(Info, T::WeHaveNoUseFor)->Value, -5);
    // The mark for having no use takes the place of the one for having more than enough, which
    // would have counted -1000.
    EXPECT_EQ(FindInfo(Info, T::WeHaveMoreThanEnough), nullptr);

    // Running short before a shorter deal would end.
    SetEconomy(AwaySeat, Salt, 15000, 0, 100);
    // Thirty trips take 300 days. At 100 a day a stock of 15000 lasts 150 days and one of 20000
    // lasts 200, so both run out before the end, and the earlier shortfall gives the stronger wish
    // for a shorter deal.
    Meter({{Salt, 20000}}, {{Grain, 20000}}, 30, &Info);
    ASSERT_NE(FindInfo(Info, T::WouldLikeALotShorterTradeDeal), nullptr);
    SetEconomy(AwaySeat, Salt, 20000, 0, 100);
    Meter({{Salt, 20000}}, {{Grain, 20000}}, 30, &Info);
    ASSERT_NE(FindInfo(Info, T::WouldLikeShorterTradeDeal), nullptr);
    EXPECT_EQ(FindInfo(Info, T::WouldLikeShorterTradeDeal)->Value, -15);
}

TEST_F(FTradeTest, RelationsCourtsAndTraitsAddTheirPoints)
{
    FillBoth();
    const TArray<FResourceValue> Sell = {{Salt, 20000}}, Buy = {{Grain, 20000}};
    // Equal sides and full stocks give 0, so the points that follow come from what the test adds.
    EXPECT_EQ(Meter(Sell, Buy, 1), 0);

    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    Relate(Friend, AwayHead, HomeHead, 0, 100);
    TArray<FTradeMeterInfo> Info;
    EXPECT_EQ(Meter(Sell, Buy, 1, &Info), 30) << "capped at RelationsMax";
    ASSERT_NE(FindInfo(Info, ETradeMeterInfoType::RelationsValue), nullptr);

    UCharacterTraitData* Haggler = MakeTrait("Haggler");
    Haggler->OtherTradeMeterValue = -7;
    Haggler->PlayerTradeMeterValue = 3;
    AwayHead->GiveTrait(Haggler, false);
    HomeHead->GiveTrait(Haggler, false);
    // The same trait counts differently for each side: Away's head brings -7 and Home's head 3, so
    // 30 becomes 26.
    EXPECT_EQ(Meter(Sell, Buy, 1, &Info), 26);
    const FTradeMeterInfo* Other = FindInfo(Info, ETradeMeterInfoType::OtherHasTrait);
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->Trait, Haggler);
    ASSERT_NE(FindInfo(Info, ETradeMeterInfoType::PlayerHasTrait), nullptr);

    // A Home member who stayed his days at Away's court.
    auto* Court = NewObject<UDelegationData>(GameInstance, "Court");
    // HasCourtMemberIn needs a member of the family on a delegation of this kind, sent to the
    // other family, that has passed its day limit.
    Home->CourtMemberDelegation = Court;
    auto* Stay = NewObject<UDelegationBase>(GameInstance);
    Stay->DelegationData = Court;
    Stay->OtherFamilyBase = Away;
    HomeHead->Delegation = Stay;
    EXPECT_FALSE(Home->HasCourtMemberIn(Away)) << "not yet past the day limit";
    Stay->TriggeredDayLimitReached = true;
    EXPECT_TRUE(Home->HasCourtMemberIn(Away));
    // The court member takes 5 points off the 26.
    EXPECT_EQ(Meter(Sell, Buy, 1, &Info), 21);
    EXPECT_NE(FindInfo(Info, ETradeMeterInfoType::TheirCourtMemberInOurCourt), nullptr);
}

TEST_F(FTradeTest, DelegationMeterAndTradeValues)
{
    FillBoth();
    auto* Deal = NewObject<UDelegationBase>(GameInstance);
    Deal->FamilyBase = Home;
    Deal->OtherFamilyBase = Away;
    Deal->CharacterBase = HomeHead;
    Deal->OtherCharacter = AwayHead;
    // MyResources is what Home gives and WantedResources what it gets, so these are the 230 and
    // 200 units that gave 15 points in the value test.
    Deal->MyResources = {{Salt, 23000}};
    Deal->WantedResources = {{Grain, 20000}};
    Deal->Duration = 1;
    EXPECT_EQ(Deal->CalculateTradeMeterFromResources(), 15);
    float Value = 0.f;
    Deal->GetCurrentTradeMeter(Value);
    EXPECT_FLOAT_EQ(Value, 15.f);
    Deal->GetSellerTradeValue(Value);
    EXPECT_FLOAT_EQ(Value, 230.f);
    Deal->GetBuyerTradeValue(Value);
    EXPECT_FLOAT_EQ(Value, 200.f);
    // The saved meter is kept apart from the current one: GetTradeMeter returns the stored -40,
    // although the resources would still give 15.
    Deal->SaveTradeMeter(-40);
    Deal->GetTradeMeter(Value);
    EXPECT_FLOAT_EQ(Value, -40.f);

    Away->MarkPendingKill();
    Deal->GetCurrentTradeMeter(Value);
    // Value still held -40 before the call, so the 0 shows that the result is written and not just
    // left alone.
    EXPECT_FLOAT_EQ(Value, 0.f) << "the other family is gone";
}
