/*
 * Checks how UDelegationBase builds a trade between Home and Away. The step tests run on the plain
 * FTradeTest: balancing two sides by value, filtering resources, picking what to buy and what to
 * spare, and sizing a need in trips. The tests on FTradeCompositionTest then run whole deals
 * through GetResourcesToTrade and the AI's partner search. Its SetUp lays out one deal that works,
 * and the refusals come from changing that state or the arguments. Resource amounts are in
 * hundredths of a unit, so 24000 is 240 units.
 */
#include "TradeTestFixture.h"

#include "Characters/DelegationBase.h"
#include "Strategy/StrategyPlayerController.h"

#include <utility>
#include <vector>

namespace
{
using FPairs = std::vector<std::pair<const UResourceData*, int32>>;

// Turns a list into pairs that compare by resource and amount in list order, so a test also fails
// when the right entries come in the wrong order.
FPairs Pairs(const TArray<FResourceValue>& List)
{
    FPairs Out;
    for (const FResourceValue& Entry : List)
    {
        Out.emplace_back(Entry.Resource, Entry.Value);
    }
    return Out;
}

// Home lacks grain (it eats a unit a day) and can spare salt and wood; Away's mill makes grain it
// has in store, and Away is short of salt.
class FTradeCompositionTest : public FTradeTest
{
protected:
    UTradeTestMill* Mill = nullptr;

    void SetUp() override
    {
        // The base SetUp must run first, because it creates the seats and resources used here.
        // FillBoth comes next, since it writes the economy of all three resources on both seats
        // and would undo the special cases below.
        FTradeTest::SetUp();
        FillBoth();
        SetEconomy(HomeSeat, Grain, 0, 0, 100);
        // 24000 is 240 days at the use of 100 a day set above. The shortage amount and ShortList
        // are separate inputs, so both are set.
        HomeSeat->Shortage.Add(Grain, 24000);
        HomeSeat->ShortList = {Grain};
        HomeSeat->SurplusList = {Salt, Wood};
        SetEconomy(AwaySeat, Salt, 1000000, 0, 50);
        AwaySeat->Shortage.Add(Salt, 100);
        // The deals below buy 24000 of grain against this surplus of 500, so its size does not cap
        // the purchase. With no surplus at all the deal is refused.
        AwaySeat->Surplus.Add(Grain, 500);
        Mill = NewObject<UTradeTestMill>(AwaySeat, "Mill");
        // This entry is how the mill is found as the building behind the grain; Compose expects it
        // back from a deal that succeeds.
        AwaySeat->ResourceToBuilding.Add(Grain, Mill);
    }
    // Home asks for grain and offers salt and wood. An empty Allowed list puts no limit on the
    // building that makes the grain.
    bool Compose(ETradeSetting Setting, TArray<FResourceValue>& Sell, TArray<FResourceValue>& Buy, int32& Trips,
                 const TArray<TSubclassOf<UProfessionData>>& Allowed = {})
    {
        UProfessionData* Building = nullptr;
        const bool Composed = UDelegationBase::GetResourcesToTrade(Home, HomeHead, Setting, AwaySeat, {Grain}, {Salt, Wood}, Allowed, Sell, Buy, Building,
                                                                   Trips, nullptr);
        // After a refusal Building is compared with itself, so its value is only checked when a
        // deal was composed.
        EXPECT_EQ(Building, Composed ? Mill : Building);
        return Composed;
    }
};
} // namespace

// The amount of grain in Target is adjusted until Target is worth as much as Source. For example,
// 100 units of grain against 300 of salt grow to 300. With 100 grain and 400 wood the excess is
// 200, more than the grain is worth, so the grain entry is removed and the wood stays at 400,
// still above the source. The result tells whether the list changed, not whether the sides ended
// equal.
TEST_F(FTradeTest, BalancingOneResourceMatchesTheValues)
{
    struct FCase
    {
        const char* Name;
        TArray<FResourceValue> Target;
        bool Changed;
        FPairs After;
    };
    // Away values Home's 300 units of salt at 300.
    const TArray<FResourceValue> Source = {{Salt, 30000}};
    const FCase Cases[] = {
        {"already equal", {{Grain, 30000}}, false, {{Grain, 30000}}},
        {"missing entry appended", {}, true, {{Grain, 30000}}},
        {"entry grows", {{Grain, 10000}}, true, {{Grain, 30000}}},
        {"entry shrinks", {{Grain, 50000}}, true, {{Grain, 30000}}},
        {"entry worth less than the excess goes", {{Grain, 10000}, {Wood, 40000}}, true, {{Wood, 40000}}},
        {"too much, none of the resource", {{Wood, 50000}}, false, {{Wood, 50000}}},
    };
    for (const FCase& Case : Cases)
    {
        // The function edits the list in place, so each case works on a copy.
        TArray<FResourceValue> Target = Case.Target;
        EXPECT_EQ(UDelegationBase::BalanceResourceValues(Grain, Target, Away, Source, Home), Case.Changed) << Case.Name;
        EXPECT_EQ(Pairs(Target), Case.After) << Case.Name;
    }
    TArray<FResourceValue> Target;
    EXPECT_FALSE(UDelegationBase::BalanceResourceValues(Grain, Target, Home, Source, Home)) << "one family";
    EXPECT_FALSE(UDelegationBase::BalanceResourceValues(nullptr, Target, Away, Source, Home));
    Grain->BasePrice = 0.f;
    // Each family stores its prices, so the changed base price is marked dirty to keep an older
    // stored price from being read.
    Home->DirtyPrices[Grain->Index] = true;
    EXPECT_FALSE(UDelegationBase::BalanceResourceValues(Grain, Target, Away, Source, Home)) << "a resource worth nothing";
    // None of the refused calls may leave an entry behind in the list.
    EXPECT_TRUE(Target.IsEmpty());
}

// An empty allowed list keeps everything. The result is false once nothing is left, and the kept
// entries follow the list's own order, not that of the allowed list: allowing Wood, Grain still
// gives Grain, Wood.
TEST_F(FTradeTest, FilteringKeepsTheAllowedAndMovesTheLastIntoGaps)
{
    TArray<UResourceData*> List = {Grain, Salt, Wood};
    EXPECT_TRUE(UDelegationBase::FilterResources(List, {}));
    EXPECT_EQ(List, (TArray<UResourceData*>{Grain, Salt, Wood}));
    EXPECT_TRUE(UDelegationBase::FilterResources(List, {Wood, Grain}));
    EXPECT_EQ(List, (TArray<UResourceData*>{Grain, Wood}));
    EXPECT_FALSE(UDelegationBase::FilterResources(List, {Salt}));
    EXPECT_TRUE(List.IsEmpty());
}

TEST_F(FTradeTest, ShortageAndSurplusForTrade)
{
    // Of these three only grain may be bought: wood is not among the resources asked for below,
    // and salt fails the family's plan filter. Salt still counts as something to spare.
    HomeSeat->ShortList = {Grain, Salt, Wood};
    HomeSeat->SurplusList = {Salt};
    Home->FilteredOut = {Salt};
    TArray<UResourceData*> Short, Spare;
    EXPECT_TRUE(UDelegationBase::CalculateShortageAndSurplusForTrade(Home, nullptr, {Grain, Salt}, Short, Spare));
    EXPECT_EQ(Short, (TArray<UResourceData*>{Grain}));
    EXPECT_EQ(Spare, (TArray<UResourceData*>{Salt}));
    EXPECT_FALSE(UDelegationBase::CalculateShortageAndSurplusForTrade(Home, nullptr, {Salt}, Short, Spare)) << "nothing left to buy";
    // A deal needs both sides, so having nothing to spare fails just as having nothing to buy
    // does.
    HomeSeat->SurplusList.Reset();
    EXPECT_FALSE(UDelegationBase::CalculateShortageAndSurplusForTrade(Home, nullptr, {}, Short, Spare));
    Home->Fiefdom = nullptr;
    EXPECT_FALSE(UDelegationBase::CalculateShortageAndSurplusForTrade(Home, nullptr, {}, Short, Spare));
}

// The need is the daily loss times the days covered. Grain loses 100 a day, so 24 trips of 10 days
// need 240 x 100 = 24000, while a single trip of 300 days already needs 30000. Salt is made as
// fast as it is used, so nothing is needed.
TEST_F(FTradeTest, NeededAmountCoversTheTrips)
{
    SetEconomy(HomeSeat, Grain, 0, 0, 100);
    SetEconomy(HomeSeat, Salt, 1000, 100, 100);
    struct FCase
    {
        UResourceData* Resource;
        float TripDays;
        int32 Amount, Trips;
    };
    const FCase Cases[] = {
        {Grain, 10.f, 24000, 24}, {Grain, 300.f, 30000, 1}, {Salt, 10.f, 0, 1},
        // Trips that take no time, or forever, plan nothing.
        {Grain, 0.f, 0, 1}, {Grain, std::numeric_limits<float>::infinity(), 0, 1},
    };
    for (const FCase& Case : Cases)
    {
        // When nothing is planned the count is expected to be 1, the value it starts with here.
        int32 Trips = 1;
        EXPECT_EQ(UDelegationBase::CalculateNeededAmount(HomeSeat, Case.Resource, Case.TripDays, Trips), Case.Amount) << Case.TripDays;
        EXPECT_EQ(Trips, Case.Trips) << Case.TripDays;
    }
}

// With all prices at 1, the salt and wood add up to 240, 300 and 180 units for the three settings,
// against 240 units of grain bought. The setting changes only the sell side; the purchase and the
// 24 trips stay the same.
TEST_F(FTradeCompositionTest, ComposesADealSizedByNeedAndValue)
{
    struct FCase
    {
        ETradeSetting Setting;
        FPairs Sell;
    };
    // 24 trips of 10 days cover Home's 240 days of need; Away needs less salt than the value
    // matches, so three quarters of it go and wood makes up what the setting asks for.
    const FCase Cases[] = {
        {ETradeSetting::AttemptTradeFairForBoth, {{Salt, 18000}, {Wood, 6000}}},
        {ETradeSetting::AttemptTradeGoodForMe, {{Salt, 18000}, {Wood, 12000}}},
        {ETradeSetting::AttemptTradeGoodForOther, {{Salt, 18000}}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FResourceValue> Sell, Buy;
        int32 Trips = 0;
        ASSERT_TRUE(Compose(Case.Setting, Sell, Buy, Trips));
        EXPECT_EQ(Pairs(Buy), (FPairs{{Grain, 24000}}));
        EXPECT_EQ(Pairs(Sell), Case.Sell);
        EXPECT_EQ(Trips, 24);
    }
}

TEST_F(FTradeCompositionTest, RefusesWhatCannotBeTraded)
{
    TArray<FResourceValue> Sell, Buy;
    int32 Trips = 0;
    EXPECT_TRUE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips, {UTradeTestMill::StaticClass()}));
    // The mill derives from UProfessionData and is still refused, so an allowed class does not let
    // in the classes derived from it.
    EXPECT_FALSE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips, {UProfessionData::StaticClass()})) << "not an allowed building";

    Away->bIsPlayer = true;
    auto* Player = World->SpawnActor<AStrategyPlayerController>();
    Away->Controller = Player;
    Player->NotInterestedSelling = {Grain};
    EXPECT_FALSE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips)) << "the player keeps grain";
    // Clearing the list makes the deal possible again, which shows that the refusal came from the
    // player's choice and not from Away being a player.
    Player->NotInterestedSelling.Reset();
    EXPECT_TRUE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips));

    AwaySeat->Surplus.Reset();
    EXPECT_FALSE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips)) << "nothing to spare";
    // The surplus is put back so that the missing road is the only reason for the next refusal.
    AwaySeat->Surplus.Add(Grain, 500);

    // No road between the seats: refused, not ended.
    HomeSeat->Links.Reset();
    AwaySeat->Links.Reset();
    // The deals above already used the road, so cached paths are dropped; otherwise the old route
    // could still be found.
    HomeSeat->ClearCachedPaths();
    EXPECT_FALSE(Compose(ETradeSetting::AttemptTradeFairForBoth, Sell, Buy, Trips));
    // An earlier success filled both lists, so a refusal has to leave them empty and not with the
    // old deal.
    EXPECT_TRUE(Sell.IsEmpty() && Buy.IsEmpty());
}

TEST_F(FTradeCompositionTest, AISearchesTheTwentyNearestFiefdomsButItsOwn)
{
    TArray<ALocationBase*> Fiefdoms = {AwaySeat, HomeSeat};
    for (int32 Index = 0; Index < 19; ++Index)
    {
        // These seats have no owner and no road, and lie 100 to 118 from Home, nearer than Away at
        // 1000. They fill places in the search without being partners themselves.
        Fiefdoms.Add(MakeSeat(nullptr, 100.f + Index, 0.f));
    }
    ALocationBase* Partner = nullptr;
    UProfessionData* Building = nullptr;
    UResourceData* Resource = nullptr;
    UCharacterBase* Counterpart = nullptr;
    int32 Trips = 0;
    // Everything is captured by reference, so each call sees later changes to the fiefdom list and
    // writes to the same result variables.
    auto Search = [&] {
        return UDelegationBase::CalculateTradeForAI(nullptr, Home, HomeHead, ETradeSetting::AttemptTradeFairForBoth, Fiefdoms, nullptr, {}, {}, -80,
                                                    Partner, Building, Resource, Counterpart, Trips);
    };
    EXPECT_FALSE(Search()) << "Away is the 21st nearest, counting Home's own seat";
    EXPECT_EQ(Partner, nullptr);

    // With one seat fewer the order is Home's own seat, 18 others and then Away, which makes Away
    // the 20th and brings it into the search.
    Fiefdoms.Pop();
    ASSERT_TRUE(Search());
    EXPECT_EQ(Partner, AwaySeat);
    EXPECT_EQ(Building, Mill);
    EXPECT_EQ(Resource, Grain);
    EXPECT_EQ(Counterpart, AwayHead) << "the mill has no overseer: Away's head";
    EXPECT_EQ(Trips, 24);

    // A partner that would refuse the deal outright is not chosen.
    Away->Fiefdom = nullptr;
    EXPECT_FALSE(Search());
    // Away gets its seat back, so the next refusal depends only on the list holding nothing but
    // Home's seat.
    Away->Fiefdom = AwaySeat;
    EXPECT_FALSE(UDelegationBase::CalculateTradeForAI(nullptr, Home, HomeHead, ETradeSetting::AttemptTradeFairForBoth, {HomeSeat}, nullptr, {}, {}, 0,
                                                      Partner, Building, Resource, Counterpart, Trips))
        << "never with its own seat";
}
