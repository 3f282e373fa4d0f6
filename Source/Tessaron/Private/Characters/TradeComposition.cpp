/*
 * Composes barter deals between a family and other fiefdoms and picks one for an AI family.
 * CalculateTradeForAI finds what the family lacks and can spare, has GetResourcesToTrade draw up a
 * deal for each nearby fiefdom, and rates it from both sides. A deal opens with one wanted and one
 * offered resource, which fix its length, and is then grown, filled up, trimmed and rounded.
 * Amounts are in hundredths of a unit while prices are per whole unit, hence the factors of 100.
 * In a composed deal each side is valued at the prices of the family that supplies it.
 */
#include "BasicSettings_Utils.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/TradeMeter.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "TradeRoutes.h"

#include <algorithm>
#include <cmath>

using TradeRoutes::IsLive;
using TradeRoutes::TruncToInt32;

namespace
{
// The AI weighs deals with this many of the nearest fiefdoms at most.
constexpr int32 MaxTradePartners = 20;
// Below this meter neither side of an AI deal is taken.
constexpr int32 LowestAcceptableMeter = -75;

// Null means that no live building is recorded for the resource there. The location itself must
// not be null.
UProfessionData* ProducerOf(const ALocationBase* Location, UResourceData* Resource)
{
    const TWeakObjectPtr<UProfessionData>* Found = Location->ResourceToBuilding.Find(Resource);
    UProfessionData* Building = Found ? Found->Get() : nullptr;
    return IsLive(Building) ? Building : nullptr;
}

bool IsAllowedBuilding(const UProfessionData* Building, const TArray<TSubclassOf<UProfessionData>>& Allowed)
{
    // An empty list means no restriction. Otherwise the class must match exactly; a subclass of a
    // listed class is refused.
    if (Allowed.IsEmpty())
    {
        return true;
    }
    for (const TSubclassOf<UProfessionData>& Class : Allowed)
    {
        if (Class.Get() == Building->GetClass())
        {
            return true;
        }
    }
    return false;
}

// Amount x price in hundredths; 0 for a price that values nothing.
float ValueOf(int64 Amount, float Price)
{
    // 250 hundredths at a price of 4 are worth 10, and AmountFor turns that 10 back into 250.
    return static_cast<float>(Amount) * Price / 100.f;
}

// The hundredths worth Value at Price, truncated; 0 for a price that values nothing.
int32 AmountFor(double Value, float Price)
{
    return Price > 0.f ? TruncToInt32(Value / Price * 100.0) : 0;
}

// One side of a deal being composed: its list, its value to the receiving family, the family
// whose prices value it and the fiefdom its goods come from.
struct FDealSide
{
    // Refers to the caller's output list, so growing or filling a side changes the result
    // directly. The fields are initialised by position, so their order matters to the code that
    // builds the two sides.
    TArray<FResourceValue>& List;
    float Value = 0.f;
    UFamilyBase* PricingFamily = nullptr;
    ALocationBase* Source = nullptr;
    TArray<UResourceData*> Candidates;

    // What the source fiefdom is expected to hold after the given days, used as the ceiling for
    // what a side may promise.
    int32 Projected(UResourceData* Resource, int32 Days) const { return Source->GetResourceInFuture(Resource, Days, true, false); }

    // Grows the first entry towards the least a deal should carry and be worth.
    void GrowToMinimum(const UTradeMeter& Settings, int32 MinCapacity, int32 Trips, int32 DealDays)
    {
        // The list must already hold its opening entry. Nothing is done once both minimums are
        // met, the load per trip and the value.
        FResourceValue& First = List[0];
        const float Price = PricingFamily->UpdatePrice(First.Resource);
        if (!(UTradeMeter::CalculateCaravanSize(List) / static_cast<float>(std::max(Trips, 1)) < static_cast<float>(MinCapacity)) &&
            !(Value < static_cast<float>(Settings.MinValuation)))
        {
            return;
        }
        // Computed in 64 bits so that a large stock or minimum cannot overflow. No room left means
        // the side stays below the minimum.
        const int64 Room = static_cast<int64>(Projected(First.Resource, DealDays)) - First.Value;
        if (Room <= 0)
        {
            return;
        }
        const int32 ByValue = Price > 0.f ? TruncToInt32(static_cast<double>(Settings.MinValuation) / Price) : 0;
        // With a minimum load of 10, a minimum value of 100 and a price of 4, the value asks for
        // 25 units. An entry of 600 then wants 1900 more; with room for 1000 it grows to 1600 and
        // the side's value rises by 40.
        const int64 Want = static_cast<int64>(std::max(MinCapacity, ByValue)) * 100 - First.Value;
        if (Want > 0)
        {
            const int64 Added = std::min(Room, Want);
            First.Value = static_cast<int32>(std::min<int64>(First.Value + Added, std::numeric_limits<int32>::max()));
            Value += ValueOf(Added, Price);
        }
    }

    // Adds candidates, first first (the last moving into its place), until the side is worth the
    // target or holds three resources.
    void FillTowards(float Target, int32 DealDays)
    {
        // The factor of 1.1 accepts a side that is nearly there: worth 100 against a target of
        // 105, it is left alone. Each pass uses up a candidate even if it adds nothing, so the
        // loop must end.
        while (Target > 1.1f * Value && List.Num() < 3 && !Candidates.IsEmpty())
        {
            UResourceData* Resource = Candidates[0];
            Candidates.RemoveAtSwap(0);
            const float Price = PricingFamily->UpdatePrice(Resource);
            // The missing value sets the amount and the projected stock caps it. A resource with
            // no price or no stock comes out below 1 and is skipped.
            const int32 Amount = std::min(AmountFor(Target - Value, Price), Projected(Resource, DealDays));
            if (Amount >= 1)
            {
                List.Add(FResourceValue{Resource, Amount});
                Value += ValueOf(Amount, Price);
            }
        }
    }
};

void RoundToWholeUnits(TArray<FResourceValue>& List)
{
    for (FResourceValue& Entry : List)
    {
        // Halves go up and nothing falls below one unit: 250 becomes 300, 249 becomes 200 and 20
        // becomes 100.
        Entry.Value = std::max(100, TruncToInt32(std::floor(Entry.Value / 100.0 + 0.5) * 100.0));
    }
}

// Height is ignored, so only the position on the map counts.
float PlaneDistance(const AActor* A, const AActor* B)
{
    const FVector Offset = A->GetActorLocation() - B->GetActorLocation();
    return static_cast<float>(std::sqrt(static_cast<double>(Offset.X) * Offset.X + static_cast<double>(Offset.Y) * Offset.Y));
}
} // namespace

// Changes the amount of one resource in the target list to bring the two sides' values together.
// True means the list was changed, not that the sides are now equal.
bool UDelegationBase::BalanceResourceValues(UResourceData* InResource, TArray<FResourceValue>& InTargetResources, UFamilyBase* InTargetFamily,
                                            const TArray<FResourceValue>& InSourceResources, UFamilyBase* InSourceFamily)
{
    if (!IsLive(InResource) || !IsLive(InTargetFamily) || !IsLive(InSourceFamily) || InTargetFamily == InSourceFamily)
    {
        return false;
    }
    // The prices are crossed: each family values the list that goes under the other's name. The
    // chosen resource lies in the target list, so it takes the source family's price, as F does.
    const float E = CalculateResourcesPrice(InTargetFamily, InSourceResources);
    const float F = CalculateResourcesPrice(InSourceFamily, InTargetResources);
    const float Price = InSourceFamily->UpdatePrice(InResource);
    // A resource worth nothing cannot make up any difference.
    if (std::abs(E - F) < 0.00000001f || !(Price > 0.f))
    {
        return false;
    }
    const int32 Index = InTargetResources.IndexOfByPredicate([InResource](const FResourceValue& Entry) { return Entry.Resource == InResource; });
    if (E < F)
    {
        if (Index == INDEX_NONE)
        {
            return false;
        }
        FResourceValue& Entry = InTargetResources[Index];
        // An entry worth no more than the gap is removed whole, and the rest of the gap remains
        // for another resource.
        if (ValueOf(Entry.Value, Price) <= F - E)
        {
            InTargetResources.RemoveAt(Index);
            return true;
        }
        // The reduction is rounded to whole units: a gap of 10 at a price of 4 is 2.5 units, so 3
        // are taken and an entry of 600 becomes 300.
        Entry.Value = TruncToInt32(static_cast<double>(Entry.Value) - std::trunc((F - E) / Price + 0.5) * 100.0);
        if (Entry.Value <= 0)
        {
            InTargetResources.RemoveAt(Index);
        }
        return true;
    }
    // The target list is worth too little. For the same gap of 2.5 units a new entry starts at
    // 300, rounded to whole units, while an existing one grows by exactly 250.
    const double Units = (E - F) / Price;
    if (Index == INDEX_NONE)
    {
        InTargetResources.Add(FResourceValue{InResource, TruncToInt32(std::trunc(Units + 0.5) * 100.0)});
    }
    else
    {
        InTargetResources[Index].Value = TruncToInt32(InTargetResources[Index].Value + Units * 100.0);
    }
    return true;
}

// An empty allowed list leaves everything in. The return value only tells whether anything
// remains, so it is false for an empty input too.
bool UDelegationBase::FilterResources(TArray<UResourceData*>& InResources, const TArray<UResourceData*>& InAllowedResources)
{
    if (!InAllowedResources.IsEmpty())
    {
        for (int32 Index = 0; Index < InResources.Num();)
        {
            if (InAllowedResources.Contains(InResources[Index]))
            {
                ++Index;
            }
            else
            {
                // The last element moves into the gap, so the index stays put to test it next. The
                // order of the list is not kept.
                InResources.RemoveAtSwap(Index);
            }
        }
    }
    return !InResources.IsEmpty();
}

// True needs both something to buy and something to give. Only the shortage is narrowed by the
// allowed resources and the plan; the surplus may be offered in full. On false the lists may be
// partly filled.
bool UDelegationBase::CalculateShortageAndSurplusForTrade(UFamilyBase* InFamily, TSubclassOf<UObject> PlanClass, const TArray<UResourceData*>& InAllowedResources,
                                                          TArray<UResourceData*>& MyShortage, TArray<UResourceData*>& MySurplus)
{
    MyShortage.Reset();
    MySurplus.Reset();
    ALocationBase* Home = IsLive(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
    if (!IsLive(Home))
    {
        return false;
    }
    Home->GetResourcesShortage(MyShortage, false);
    if (!Home->GetResourcesSurplus(MySurplus, true))
    {
        return false;
    }
    FilterResources(MyShortage, InAllowedResources);
    // Runs backwards so that a removal does not shift entries still to be tested.
    for (int32 Index = MyShortage.Num() - 1; Index >= 0; --Index)
    {
        if (!InFamily->PassesPlanResourceFilter(PlanClass, MyShortage[Index], true))
        {
            MyShortage.RemoveAt(Index);
        }
    }
    return !MyShortage.IsEmpty() && !MySurplus.IsEmpty();
}

// Returns how much the place must bring in and sets how many trips to spread it over. When nothing
// is needed Trips may be left as it was, so callers set it to 1 first.
int32 UDelegationBase::CalculateNeededAmount(ALocationBase* Location, UResourceData* Resource, float TripDays, int32& Trips)
{
    const UTradeMeter* Settings = UTradeMeter::GetCachedInstance();
    // Without settings, a place, or trips that take time there is nothing to plan for.
    if (!Settings || !IsLive(Location) || !IsLive(Resource) || !(TripDays > 0.f) || !std::isfinite(TripDays))
    {
        Trips = 1;
        return 0;
    }
    const double Window = 2.0 * Settings->ShortageMaxDays;
    const int32 Balance = Location->GetDailyBalance(Resource, true);
    if (Balance < 0)
    {
        // A steady daily loss is covered for the whole planned time. With a window of 60 days and
        // trips of 12, that is 5 trips, and a loss of 200 a day needs 5 x 12 x 200 = 12000. A trip
        // longer than the window still counts as one.
        Trips = TruncToInt32(std::max(Window / TripDays, 1.0));
        return TruncToInt32(static_cast<double>(Trips) * TripDays * -static_cast<double>(Balance));
    }
    // The daily balance is not negative here, but the forecast can still end below zero; that
    // shortfall is the need.
    const int32 Future = Location->GetResourceInFuture(Resource, static_cast<int32>(Window), true, false);
    if (Future >= 0)
    {
        return 0;
    }
    const double Stock = Location->GetResourceAsInternalValue(Resource);
    // Assumes the stock falls in a straight line to find the day it runs out: 1000 now and -500
    // after 60 days give 40 days. Trips of 12 days then allow 3 before that day.
    const double DaysLeft = std::trunc(-Stock * Window / (static_cast<double>(Future) - Stock));
    Trips = TruncToInt32(std::max(DaysLeft / TripDays, 1.0));
    return -Future;
}

bool UDelegationBase::GetResourcesToTrade(UFamilyBase* InFamily, UCharacterBase* InOverseer, ETradeSetting TradeSetting, ALocationBase* OtherFiefdom,
                                          const TArray<UResourceData*>& MyShortage, const TArray<UResourceData*>& MySurplus,
                                          const TArray<TSubclassOf<UProfessionData>>& InAllowedBuildings, TArray<FResourceValue>& SellResources,
                                          TArray<FResourceValue>& BuyResources, UProfessionData*& OutBuilding, int32& OutDurationMultiplier,
                                          TSubclassOf<UObject> PlanClass)
{
    // Cleared up front, but filled in step by step: after a false return the outputs may hold part
    // of a deal and must not be used.
    SellResources.Reset();
    BuyResources.Reset();
    OutBuilding = nullptr;
    OutDurationMultiplier = 1;
    const UTradeMeter* Settings = UTradeMeter::GetCachedInstance();
    if (!Settings)
    {
        LowLevelFatalError("Trade meter settings not cached!");
        return false;
    }
    ALocationBase* OwnFiefdom = IsLive(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
    UFamilyBase* Owner = IsLive(OtherFiefdom) ? OtherFiefdom->OwnerFamilyBase.Get() : nullptr;
    if (!IsLive(OwnFiefdom) || !IsLive(Owner))
    {
        return false;
    }
    // A player's stated wishes are honoured only when the partner is the player; for other owners
    // this stays null and both wish lists are skipped.
    const AStrategyPlayerController* Player = Owner->IsPlayer() ? Owner->Controller.Get() : nullptr;

    FDealSide Buy{BuyResources, 0.f, Owner, OtherFiefdom};
    for (UResourceData* Resource : MyShortage)
    {
        const UProfessionData* Producer = IsLive(Resource) ? ProducerOf(OtherFiefdom, Resource) : nullptr;
        // A wanted resource must have a permitted producer there, must not be one the player
        // declines to sell, and must be in surplus. Candidates keep the order of MyShortage, and
        // the first becomes the wanted resource.
        if (Producer && IsAllowedBuilding(Producer, InAllowedBuildings) && !(Player && Player->NotInterestedSelling.Contains(Resource)) &&
            OtherFiefdom->GetResourceSurplus(Resource, false) >= 1)
        {
            Buy.Candidates.Add(Resource);
        }
    }
    if (Buy.Candidates.IsEmpty())
    {
        return false;
    }
    // The surplus is copied into the side, so using up candidates leaves the caller's list whole
    // for the next partner.
    FDealSide Sell{SellResources, 0.f, InFamily, OwnFiefdom, MySurplus};
    UResourceData* Offered = nullptr;
    int64 LargestNeed = 0;
    for (UResourceData* Resource : Sell.Candidates)
    {
        if (!IsLive(Resource))
        {
            continue;
        }
        const int64 Need = static_cast<int64>(OtherFiefdom->GetResourceShortage(Resource, true)) +
                           (Player && Player->InterestedBuying.Contains(Resource) ? Settings->FakeShortageIfInterestedInBuying : 0);
        // The first live resource is taken even if the partner lacks nothing, so a deal can still
        // be opened. A later one must exceed it, so ties keep the earlier.
        if (!Offered || Need > LargestNeed)
        {
            Offered = Resource;
            LargestNeed = Need;
        }
    }
    float RT = 0.f;
    if (!TradeRoutes::FindRoundTripDays(OwnFiefdom, OtherFiefdom, RT))
    {
        return false;
    }
    UResourceData* Wanted = Buy.Candidates[0];
    OutBuilding = ProducerOf(OtherFiefdom, Wanted);
    if (!OutBuilding)
    {
        if (Offered)
        {
            UBasicSettings_Utils::ShowPopUp(FText::FromString(FString::Printf("No building for resource %s", *Wanted->GetName())));
        }
        return false;
    }
    if (!Offered)
    {
        return false;
    }

    // This family's need sets the number of trips, so it has to be computed before the length of
    // the deal below. The amount is then capped by what the partner will have by the end.
    int32 Amount = CalculateNeededAmount(OwnFiefdom, Wanted, RT, OutDurationMultiplier);
    const int32 DealDays = TruncToInt32(static_cast<double>(OutDurationMultiplier) * RT);
    Amount = std::min(Amount, Buy.Projected(Wanted, DealDays));
    if (Amount < 1)
    {
        return false;
    }
    const float WantedPrice = Owner->UpdatePrice(Wanted);
    // The partner's own trip count is discarded; only its needed amount bends the offer.
    int32 Scratch = 1;
    const int32 PartnerNeed = CalculateNeededAmount(OtherFiefdom, Offered, RT, Scratch);
    const float OfferedPrice = InFamily->UpdatePrice(Offered);
    Buy.Value = ValueOf(Amount, WantedPrice);
    // The partner gets about as much value, bent towards what it needs.
    const int32 Matching = AmountFor(Buy.Value, OfferedPrice);
    // With a matching amount of 1000, a partner that needs nothing gets 1000. A need of 500 gives
    // 750, a need of 900 gives 900, and a need of 2000 is held at 1250.
    int32 Given = Matching;
    if (PartnerNeed >= 1)
    {
        Given = TruncToInt32(0.75 * Matching);
        if (PartnerNeed >= Given)
        {
            Given = std::min(PartnerNeed, TruncToInt32(1.25 * Matching));
        }
    }
    Given = std::min(Given, Sell.Projected(Offered, DealDays));
    if (Given < 1)
    {
        return false;
    }
    // The opening pair leaves the candidates so that FillTowards cannot list the same resource
    // twice.
    Buy.Candidates.RemoveAtSwap(0);
    Sell.Candidates.RemoveAtSwap(Sell.Candidates.IndexOfByPredicate([Offered](const UResourceData* Resource) { return Resource == Offered; }));
    BuyResources.Add(FResourceValue{Wanted, Amount});
    SellResources.Add(FResourceValue{Offered, Given});
    Sell.Value = ValueOf(Given, OfferedPrice);

    const float Favour = 0.25f * std::max(Sell.Value, Buy.Value);
    if (TradeSetting == ETradeSetting::AttemptTradeGoodForMe)
    {
        Buy.Value += Favour;
    }
    else if (TradeSetting == ETradeSetting::AttemptTradeGoodForOther)
    {
        Sell.Value += Favour;
    }

    const int32 MinCapacity = UTradeMeter::GetMinimumCapacityPerTrip(InFamily);
    // The opening entries are grown before others are added, so a deal gets a second or third
    // resource only when the first cannot carry the value.
    Buy.GrowToMinimum(*Settings, MinCapacity, OutDurationMultiplier, DealDays);
    Sell.GrowToMinimum(*Settings, MinCapacity, OutDurationMultiplier, DealDays);
    // The buying side is filled first against what is sold. The selling side then aims at the
    // buying side's value as it stands after that.
    Buy.FillTowards(std::max(static_cast<float>(Settings->MinValuation), Sell.Value), DealDays);
    Sell.FillTowards(std::max(static_cast<float>(Settings->MinValuation), Buy.Value), DealDays);

    // A deal far better for the partner is cut back on what this family gets.
    if (Buy.Value > 0.f && WantedPrice > 0.f && TruncToInt32((Sell.Value / Buy.Value - 1.0) * 100.0) < Settings->PreposterousLimit)
    {
        // The ratio compares what is given with what is received: giving 40 for 100 is -60. At a
        // price of 4 the excess of 60 is 1500 hundredths, so an entry of 2500 would drop to 1000,
        // but the clamp keeps at least half, 1250.
        FResourceValue& First = BuyResources[0];
        const int32 Cut = TruncToInt32(static_cast<double>(First.Value) - AmountFor(Buy.Value - Sell.Value, WantedPrice));
        First.Value = std::clamp(Cut, std::max(TruncToInt32(First.Value * 0.5), 1), First.Value);
    }
    RoundToWholeUnits(BuyResources);
    RoundToWholeUnits(SellResources);
    // Checked after rounding because the final amounts decide the load; the number of trips can
    // only rise here.
    OutDurationMultiplier = std::max(OutDurationMultiplier, CalculateMinTradeDurationMultiplier(InFamily, SellResources, BuyResources));
    return !BuyResources.IsEmpty() && !SellResources.IsEmpty();
}

bool UDelegationBase::CalculateTradeForAI(UDelegationData* InDelegation, UFamilyBase* InFamily, UCharacterBase* InOverseer, ETradeSetting TradeSetting,
                                          const TArray<ALocationBase*>& InFiefdoms, TSubclassOf<UObject> PlanClass,
                                          const TArray<TSubclassOf<UProfessionData>>& InAllowedBuildings, const TArray<UResourceData*>& InAllowedResources,
                                          int32 MyTradeMeterMin, ALocationBase*& OutFiefdom, UProfessionData*& OutBuilding, UResourceData*& OutResource,
                                          UCharacterBase*& OutOtherOverseer, int32& OutDurationMultiplier)
{
    // The outputs are reset so that no deal leaves null results and a multiplier of 0.
    OutFiefdom = nullptr;
    OutBuilding = nullptr;
    OutResource = nullptr;
    OutOtherOverseer = nullptr;
    OutDurationMultiplier = 0;
    TArray<UResourceData*> MyShortage, MySurplus;
    if (!CalculateShortageAndSurplusForTrade(InFamily, PlanClass, InAllowedResources, MyShortage, MySurplus))
    {
        return false;
    }
    // Needs no check of its own: the shortage and surplus step has already required a live family
    // and home.
    ALocationBase* Own = InFamily->Fiefdom.Get();
    TArray<ALocationBase*> Nearest;
    for (ALocationBase* Fiefdom : InFiefdoms)
    {
        if (IsLive(Fiefdom))
        {
            Nearest.Add(Fiefdom);
        }
    }
    // Dead fiefdoms are dropped before the cut, so they take no place among the nearest. Fiefdoms
    // at equal distance keep their given order.
    Nearest.StableSort([Own](const ALocationBase* A, const ALocationBase* B) { return PlaneDistance(A, Own) < PlaneDistance(B, Own); });
    if (Nearest.Num() > MaxTradePartners)
    {
        Nearest.SetNum(MaxTradePartners);
    }
    // The partner's bar cannot go below the floor of -75. A requested minimum of -20 is used as it
    // is, one of -90 becomes -75, and a deal meant to favour the other side uses the floor in any
    // case.
    const int32 Threshold =
        TradeSetting == ETradeSetting::AttemptTradeGoodForOther || MyTradeMeterMin <= LowestAcceptableMeter ? LowestAcceptableMeter : MyTradeMeterMin;
    // Starts at the floor, so a deal must beat -75 to be taken at all. Later deals must beat the
    // best so far, and a tie keeps the nearer fiefdom.
    int32 Best = LowestAcceptableMeter;
    for (ALocationBase* Candidate : Nearest)
    {
        if (Candidate == Own)
        {
            continue;
        }
        TArray<FResourceValue> Sell, Buy;
        UProfessionData* Building = nullptr;
        int32 Trips = 1;
        if (!GetResourcesToTrade(InFamily, InOverseer, TradeSetting, Candidate, MyShortage, MySurplus, InAllowedBuildings, Sell, Buy, Building, Trips,
                                 PlanClass) ||
            !IsLive(Building))
        {
            continue;
        }
        UFamilyBase* Owner = Candidate->OwnerFamilyBase.Get();
        UCharacterBase* Counterpart = nullptr;
        // The building's overseer is preferred, then the head of the family, then the regent. With
        // a delegation, this family's overseer must also be able to meet that person; without one,
        // the first live person will do.
        for (UCharacterBase* Someone : {Building->GetOverseerCallable(), Owner->HeadOfFamily.Get(), Owner->Regent.Get()})
        {
            if (IsLive(Someone) &&
                (!InDelegation ||
                 (IsLive(InOverseer) && InOverseer->GetCanSendToDelegationWithOther(InDelegation, Someone, false) == ECanSendToDelegation::CanSend)))
            {
                Counterpart = Someone;
                break;
            }
        }
        if (!Counterpart)
        {
            continue;
        }
        // The deal as this family would receive it, then as the partner would.
        int32 Acceptance = CalculateTradeMeter(Owner, Counterpart, Buy, InFamily, InOverseer, Sell, Trips);
        if (TradeSetting == ETradeSetting::AttemptTradeGoodForOther)
        {
            // Deals meant to favour the partner rate poorly for this family, so the bonus lets
            // them through: -100 becomes -60 and clears the floor.
            Acceptance += 40;
        }
        const int32 PartnerAcceptance = CalculateTradeMeter(InFamily, InOverseer, Sell, Owner, Counterpart, Buy, Trips);
        if (Acceptance > Best && PartnerAcceptance > Threshold)
        {
            Best = Acceptance;
            OutFiefdom = Candidate;
            OutBuilding = Building;
            // The first entry is still the resource the deal was opened for, because filling only
            // appends and a composed deal is not empty.
            OutResource = Buy[0].Resource;
            OutDurationMultiplier = Trips;
            OutOtherOverseer = Counterpart;
        }
    }
    return IsLive(OutFiefdom);
}
