/*
 * Scores an exchange of goods between two families as the other side would judge it, and lists the
 * reasons behind the score. Both loads are priced first; the gap between them, load sizes, future
 * stocks, relations, war, court members, duration and traits then add or subtract points. A tally
 * carries the total through these steps, and the last one clamps it to -100..100. Early exits
 * bypass that clamp, so a caller can receive -1000 or a settings value as it stands. Resource
 * amounts are in hundredths of a unit, while a family's caravan size is in whole units.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/TradeMeter.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "TradeRoutes.h"

#include <algorithm>
#include <cmath>

using TradeRoutes::IsLive;
using TradeRoutes::TruncToInt32;

namespace
{
// The meter's running total and, when asked for, its items in the order they were added.
struct FTradeMeterTally
{
    TArray<FTradeMeterInfo>* Info = nullptr;
    int32 Total = 0;

    void Add(ETradeMeterInfoType Type, int32 Points, int32 TooltipValue = 0, UResourceData* Resource = nullptr, UTraitDataBase* Trait = nullptr)
    {
        Total += Points;
        Note(Type, Points, TooltipValue, Resource, Trait);
    }
    // Lists an item without touching Total, for figures that are shown but must not score. Add
    // comes through here too, after counting its points.
    void Note(ETradeMeterInfoType Type, int32 Value, int32 TooltipValue = 0, UResourceData* Resource = nullptr, UTraitDataBase* Trait = nullptr) const
    {
        if (Info)
        {
            Info->Add(FTradeMeterInfo{Type, Value, TooltipValue, Resource, Trait});
        }
    }
};

// The points of a value difference of W percent, -MaxPrice..MaxPrice; 0 inside the neutral band.
float ValueDifferencePoints(const UTradeMeter& Settings, int32 W)
{
    const float MinDiff = static_cast<float>(Settings.MinValueDifference);
    const float MaxDiff = static_cast<float>(Settings.MaxValueDifference);
    const float MinPrice = static_cast<float>(Settings.MinValueDifferencePrice);
    const float MaxPrice = static_cast<float>(Settings.MaxValueDifferencePrice);
    const float Span = MaxDiff - MinDiff;
    if (W > Settings.MinValueDifference)
    {
        // Share places W between the two limits, and the clamp holds larger differences at
        // MaxPrice. With limits 10 and 50 and prices 5 and 25, W = 30 gives Share 0.5 and 15
        // points.
        const float Share = Span != 0.f ? std::clamp((static_cast<float>(W) - MinDiff) / Span, 0.f, 1.f) : 1.f;
        return MinPrice + (MaxPrice - MinPrice) * Share;
    }
    if (W < -Settings.MinValueDifference)
    {
        // With MaxDiff above MinDiff, both parts of the fraction are negative here, so Share is
        // positive again. Under the same settings W = -30 gives -20 / -40 = 0.5 and -15 points.
        const float Share = Span != 0.f ? std::clamp((static_cast<float>(W) + MinDiff) / (MinDiff - MaxDiff), 0.f, 1.f) : 0.f;
        return -MinPrice + (-MaxPrice + MinPrice) * Share;
    }
    return 0.f;
}

// The two overseers score through different fields of the trait data, so one trait can weigh
// differently on each side. A trait worth 0 points adds no item.
void AddTraitPoints(FTradeMeterTally& Tally, const UCharacterBase* Character, bool AsOther)
{
    for (const UTraitBase* Trait : Character->GetTraits())
    {
        UTraitDataBase* Data = IsValid(Trait) ? Trait->TraitData : nullptr;
        if (!Data)
        {
            continue;
        }
        const int32 Points = AsOther ? Data->OtherTradeMeterValue : Data->PlayerTradeMeterValue;
        if (Points != 0)
        {
            Tally.Add(AsOther ? ETradeMeterInfoType::OtherHasTrait : ETradeMeterInfoType::PlayerHasTrait, Points, 0, nullptr, Data);
        }
    }
}

// The value at P's prices of the last entry of Resource in the list.
float LastEntryValue(UFamilyBase* Family, const TArray<FResourceValue>& List, UResourceData* Resource)
{
    // Walking backwards makes the last duplicate win: 500 and then 200 of one resource is valued
    // as 200, not 700.
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        if (List[Index].Resource == Resource)
        {
            return UDelegationBase::CalculateResourcesPrice(Family, {List[Index]});
        }
    }
    return 0.f;
}
} // namespace

// Uses the prices of the given family, so the same goods can be worth different sums to each side.
// An amount of 250 at a price of 4 gives 1000 / 100 = 10. A family that is not live yields 0, as
// does an empty list.
float UDelegationBase::CalculateResourcesPrice(UFamilyBase* Family, const TArray<FResourceValue>& Resources)
{
    if (!IsLive(Family))
    {
        return 0.f;
    }
    float Total = 0.f;
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Value != 0 && IsValid(Entry.Resource))
        {
            // Dividing keeps whole-unit values exact.
            Total += static_cast<float>(Entry.Value) * Family->UpdatePrice(Entry.Resource) / 100.f;
        }
    }
    return Total;
}

// Offered goods are valued at the receiving family's prices, the same basis as F in the meter.
void UDelegationBase::GetSellerTradeValue(float& Value) const
{
    Value = CalculateResourcesPrice(OtherFamilyBase.Get(), MyResources);
}

// Wanted goods are valued at the proposing family's prices, the same basis as G in the meter.
void UDelegationBase::GetOtherTradeValue(float& Value) const
{
    Value = CalculateResourcesPrice(FamilyBase.Get(), WantedResources);
}

int32 UDelegationBase::CalculateMinTradeDurationMultiplier(UFamilyBase* PlayerFamily, const TArray<FResourceValue>& SellResources,
                                                            const TArray<FResourceValue>& BuyResources)
{
    auto Units = [](const TArray<FResourceValue>& List) {
        int64 Total = 0;
        for (const FResourceValue& Entry : List)
        {
            Total += Entry.Value;
        }
        // Hundredths are summed before dividing, so part units add up: 150 and 150 make 3 units,
        // not 2. The 64-bit total keeps large lists from overflowing.
        return Total / 100;
    };
    const int64 Size = IsValid(PlayerFamily) ? PlayerFamily->GetCaravanSize() : 0;
    // A family without a caravan size makes one trip.
    if (Size <= 0)
    {
        return 1;
    }
    const int64 Largest = std::max(Units(SellResources), Units(BuyResources));
    // Rounds up, because a part load still needs a trip: 25 units with a caravan of 10 give (25 +
    // 9) / 10 = 3. Only the larger load counts; the two are not added together.
    const int64 Trips = Largest > 0 ? (Largest + Size - 1) / Size : 0;
    return static_cast<int32>(std::clamp<int64>(Trips, 1, std::numeric_limits<int32>::max()));
}

int32 UDelegationBase::CalculateTradeMeter(UFamilyBase* PlayerFamily, UCharacterBase* PlayerOverseer, const TArray<FResourceValue>& SellResources,
                                           UFamilyBase* OtherFamily, UCharacterBase* OtherOverseer, const TArray<FResourceValue>& BuyResources,
                                           int32 DurationMultiplier)
{
    TArray<FTradeMeterInfo> Info;
    return CalculateTradeMeterWithInfo(PlayerFamily, PlayerOverseer, SellResources, OtherFamily, OtherOverseer, BuyResources, DurationMultiplier, Info);
}

int32 UDelegationBase::CalculateTradeMeterWithInfo(UFamilyBase* PlayerFamily, UCharacterBase* PlayerOverseer, const TArray<FResourceValue>& SellResources,
                                                   UFamilyBase* OtherFamily, UCharacterBase* OtherOverseer, const TArray<FResourceValue>& BuyResources,
                                                   int32 DurationMultiplier, TArray<FTradeMeterInfo>& Info)
{
    // Cleared before any exit, so items from an earlier call never mix with this result.
    Info.Reset();
    const UTradeMeter* Settings = UTradeMeter::GetCachedInstance();
    // The 0 returned here comes with an empty item list and means that nothing was judged, not
    // that the deal is balanced.
    if (!Settings || !IsLive(PlayerFamily) || !IsLive(OtherFamily) || !IsLive(PlayerOverseer) || !IsLive(OtherOverseer))
    {
        return 0;
    }
    FTradeMeterTally Tally{&Info};
    const int32 D = DurationMultiplier;

    // A deal that cannot travel is refused outright rather than valued.
    ALocationBase* OtherFiefdom = OtherFamily->Fiefdom.Get();
    float RT = 0.f;
    // Success also proves that both fiefdoms are live, which the later uses of OtherFiefdom rely
    // on. Without a live map manager the call still succeeds, and RT stays 0.
    if (!TradeRoutes::FindRoundTripDays(PlayerFamily->Fiefdom.Get(), OtherFiefdom, RT))
    {
        Tally.Note(ETradeMeterInfoType::CantHonourDealAtAll, Settings->CantHonourDealAtAll);
        return Settings->CantHonourDealAtAll;
    }
    const int32 MinD = CalculateMinTradeDurationMultiplier(PlayerFamily, SellResources, BuyResources);
    // Horizons for the stock projections, in whole days. With D = 5 and RT = 8.5 the deal ends on
    // day 42, and one ten trips longer on day 127.
    const int32 DealDays = TruncToInt32(static_cast<double>(D) * RT);
    const int32 LongDays = TruncToInt32((static_cast<double>(D) + 10.0) * RT);

    const float F = CalculateResourcesPrice(OtherFamily, SellResources);
    const float G = CalculateResourcesPrice(PlayerFamily, BuyResources);
    // Written as !(x > 0) so that NaN is refused along with zero and negative values. G must also
    // be positive for the division that gives W.
    if (!(F > 0.f) || !(G > 0.f))
    {
        return -1000;
    }
    // Shown in hundredths for information only; the points for the price gap come from W further
    // down.
    Tally.Note(ETradeMeterInfoType::PriceDifference, TruncToInt32((F - G) * 100.0));

    const float MinValuation = static_cast<float>(Settings->MinValuation);
    for (const float Side : {F, G})
    {
        if (Side < MinValuation)
        {
            // Each side is tested alone, so a deal with two small sides is charged twice. With a
            // minimum of 100 and a multiplier of 2, a side worth 60 adds -80.
            Tally.Add(ETradeMeterInfoType::TooSmallValue, TruncToInt32((Side - MinValuation) * Settings->MinValuationMultiplier), TruncToInt32(Side));
        }
    }

    // Per-trip loads are only weighed for a deal that has trips; one without is refused below.
    if (D > 0)
    {
        const int32 Capacity = UTradeMeter::GetMinimumCapacityPerTrip(PlayerFamily);
        for (const TArray<FResourceValue>* List : {&BuyResources, &SellResources})
        {
            // The rounded load is spread over the trips: 10 units over 4 trips make 2.5 per trip.
            // Against a Capacity of 4 and a multiplier of 10 that adds -15.
            const float PerTrip = UTradeMeter::CalculateCaravanSize(*List) / static_cast<float>(D);
            if (PerTrip < static_cast<float>(Capacity))
            {
                Tally.Add(ETradeMeterInfoType::TooFewResourcesPerTrip, TruncToInt32((PerTrip - Capacity) * Settings->MinCapacityMultiplier), Capacity);
            }
        }
    }

    // The percentage by which the player's goods outvalue the goods asked for, at the prices
    // above. F = 120 and G = 100 give 20; F = 80 gives -20.
    const int32 W = TruncToInt32(100.f / G * F - 100.f);
    if (W < Settings->PreposterousLimit)
    {
        // Large enough to swamp ordinary bonuses, so the final clamp normally leaves -100.
        Tally.Add(ETradeMeterInfoType::Preposterous, -1000);
    }
    else if (const int32 Points = TruncToInt32(ValueDifferencePoints(*Settings, W)); W > Settings->MinValueDifference || W < -Settings->MinValueDifference)
    {
        Tally.Add(ETradeMeterInfoType::TradeValuation, Points);
    }

    // The loops only set these flags and the points follow after both, so the deal gets at most
    // one duration item however many resources it holds.
    bool Longer = false, ALotLonger = false, Shorter = false, ALotShorter = false;
    const UFamilyBase* OtherOwner = OtherFiefdom->OwnerFamilyBase.Get();
    const int32 TripDays = TruncToInt32(RT);
    for (const FResourceValue& Entry : BuyResources)
    {
        UResourceData* Resource = Entry.Resource;
        if (OtherFiefdom->GetResourceInFuture(Resource, TripDays, true, false) < 0)
        {
            // A plan changes only the reason listed; the penalty is the same either way.
            const bool Planned = IsLive(OtherOwner) && OtherOwner->HasPlanForResource(Resource);
            Tally.Add(Planned ? ETradeMeterInfoType::HasPlanForResource : ETradeMeterInfoType::CantHonourDealAtAll, Settings->CantHonourDealAtAll, 0,
                      Resource);
        }
        else if (!ALotLonger && OtherFiefdom->GetResourceInFuture(Resource, DealDays, true, false) < Entry.Value)
        {
            // The stock projected for the end of the deal does not cover the amount asked for. If
            // ten more trips would not cover it either, the stronger flag is set, and later
            // entries skip this test.
            Longer = true;
            ALotLonger = OtherFiefdom->GetResourceInFuture(Resource, LongDays, true, false) < Entry.Value;
        }
    }

    // Priced for the player's family, unlike F, to match LastEntryValue in the share test below.
    const float SellValue = CalculateResourcesPrice(PlayerFamily, SellResources);
    for (const FResourceValue& Entry : SellResources)
    {
        UResourceData* Resource = Entry.Resource;
        const int32 Stock = OtherFiefdom->GetResourceAsInternalValue(Resource);
        const bool Short = OtherFiefdom->GetResourceShortage(Resource, true) > 0;
        if (Short)
        {
            if (const int32 Q = OtherFiefdom->GetResourceInFuture(Resource, 120, true, false); Q < 0)
            {
                // Draws a straight line from Stock today to Q on day 120 and finds where it
                // crosses zero. Stock 3000 and Q -9000 give just under 30, truncated to 29, which
                // counts as an emergency. The factor slightly below 120 puts such exact boundaries
                // in the more urgent class.
                const int32 DaysLeft = TruncToInt32(119.99999 / (static_cast<double>(Q) - Stock) * -static_cast<double>(Stock));
                if (DaysLeft < 30)
                {
                    Tally.Add(ETradeMeterInfoType::WeHaveEmergencyShortageOfResource, Settings->WeHaveEmergencyShortageOfResource, 0, Resource);
                }
                else if (DaysLeft < 60)
                {
                    Tally.Add(ETradeMeterInfoType::WeHaveHugeShortageOfResource, Settings->WeHaveHugeShortageOfResource, 0, Resource);
                }
                else
                {
                    Tally.Add(ETradeMeterInfoType::WeHaveShortageOfResource, Settings->WeHaveShortageOfResource, 0, Resource);
                }
            }
        }
        else if (!Resource->UseFixedPrice)
        {
            if (static_cast<double>(Stock) >= 40000.0 * OtherFiefdom->GetProductionBase(Resource))
            {
                Tally.Add(ETradeMeterInfoType::WeHaveMoreThanEnough, Settings->WeHaveMoreThanEnough, 0, Resource);
            }
            else if (OtherFiefdom->GetResourceConsumption(Resource, false, true, true) == 0 && SellValue > 0.f &&
                     TruncToInt32(LastEntryValue(PlayerFamily, SellResources, Resource) / SellValue * 100.f) > 5)
            {
                // Reached only when the resource makes up at least 6 percent of the sold value,
                // since the share is truncated before the test: 5.9 becomes 5 and passes without
                // penalty.
                Tally.Add(ETradeMeterInfoType::WeHaveNoUseFor, Settings->WeHaveNoUseFor, 0, Resource);
            }
        }
        // Tests whether the stock stays below zero at the end of the deal even with the delivery
        // added: 5000 against a projection of -8000 leaves -3000. The sum is 64-bit so it cannot
        // overflow.
        const bool WantsMore = static_cast<int64>(Entry.Value) + OtherFiefdom->GetResourceInFuture(Resource, DealDays, true, false) < 0;
        if (WantsMore)
        {
            Tally.Add(ETradeMeterInfoType::WantsMoreOf, Settings->WantsMoreOf, 0, Resource);
        }
        // Longer is final by now because the loop over the bought goods has finished, so a wish
        // for a longer deal rules out one for a shorter deal.
        if (D > MinD && !Longer && !ALotShorter && !WantsMore)
        {
            // Never goes below the trips needed to carry the goods. With D = 12 and MinD = 4 the
            // first test uses 7 trips and the second 4, not 2.
            const int32 Fewer = std::max(MinD, D - 5);
            if (OtherFiefdom->GetResourceInFuture(Resource, TruncToInt32(Fewer * static_cast<double>(RT)), true, false) < 0)
            {
                Shorter = true;
                const int32 FarFewer = std::max(MinD, D - 10);
                ALotShorter = Fewer > 1 && OtherFiefdom->GetResourceInFuture(Resource, TruncToInt32(FarFewer * static_cast<double>(RT)), true, false) < 0;
            }
        }
    }

    // RelationsMax must not be negative, as the clamp needs its lower bound at or below its upper
    // one.
    const int32 Relation = std::clamp(TruncToInt32(OtherOverseer->GetRelationTotalValue(PlayerOverseer, false) * Settings->RelationsMultiplier),
                                      -Settings->RelationsMax, Settings->RelationsMax);
    if (Relation != 0)
    {
        Tally.Add(ETradeMeterInfoType::RelationsValue, Relation);
    }

    // The primary case is tested first, so a war adds one item and not both.
    if (OtherFamily->IsInAWarWithAsPrimaryParticipant(PlayerFamily))
    {
        Tally.Add(ETradeMeterInfoType::PrimaryEnemyInWar, -1000);
    }
    else if (OtherFamily->IsInAWarWith(PlayerFamily))
    {
        Tally.Add(ETradeMeterInfoType::SecondaryEnemyInWar, -1000);
    }

    if (PlayerFamily->HasCourtMemberIn(OtherFamily))
    {
        Tally.Add(ETradeMeterInfoType::TheirCourtMemberInOurCourt, Settings->TheirCourtMemberInOurCourt);
    }
    if (OtherFamily->HasCourtMemberIn(PlayerFamily))
    {
        Tally.Add(ETradeMeterInfoType::CourtMemberInCout, Settings->CourtMemberInCout);
    }

    // A deal without trips is refused here, ahead of the flags, whatever the stock projections
    // said.
    if (D <= 0)
    {
        Tally.Add(ETradeMeterInfoType::WouldLikeALotLongerTradeDeal, -1000);
    }
    else if (ALotLonger)
    {
        Tally.Add(ETradeMeterInfoType::WouldLikeALotLongerTradeDeal, Settings->WouldLikeALotLongerTradeDeal);
    }
    else if (Longer)
    {
        Tally.Add(ETradeMeterInfoType::WouldLikeLongerTradeDeal, Settings->WouldLikeLongerTradeDeal);
    }
    else if (ALotShorter)
    {
        Tally.Add(ETradeMeterInfoType::WouldLikeALotShorterTradeDeal, Settings->WouldLikeALotShorterTradeDeal);
    }
    else if (Shorter)
    {
        Tally.Add(ETradeMeterInfoType::WouldLikeShorterTradeDeal, Settings->WouldLikeShorterTradeDeal);
    }

    AddTraitPoints(Tally, OtherOverseer, true);
    AddTraitPoints(Tally, PlayerOverseer, false);
    // Applied once at the end, so large penalties and bonuses offset each other in full before the
    // limit cuts in.
    return std::clamp(Tally.Total, -100, 100);
}

int32 UDelegationBase::CalculateTradeMeterFromResources() const
{
    UFamilyBase* Sender = FamilyBase.Get();
    UFamilyBase* Other = OtherFamilyBase.Get();
    if (!IsLive(Sender) || !IsLive(Other))
    {
        return 0;
    }
    // The overseers are passed on unchecked because the meter tests them itself and returns 0 if
    // either is not live.
    return CalculateTradeMeter(Sender, CharacterBase.Get(), MyResources, Other, OtherCharacter.Get(), WantedResources, Duration);
}
