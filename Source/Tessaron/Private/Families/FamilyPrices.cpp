/*
 * Works out what a resource is worth to one family and keeps the result in a cache indexed by the
 * resource's Index. UpdatePrice answers from that cache and runs GetValuationInfo when the entry
 * is dirty, absent or filled for another resource. GetValuationInfo starts from the base price and
 * multiplies in a factor per circumstance at the family's fiefdom, with the percentages taken from
 * the shared UTradeMeter settings. HasCourtMemberIn stands apart from pricing and searches the
 * members' delegations.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/TradeMeter.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"

#include <algorithm>

namespace
{
float Fraction(int32 Percent)
{
    return static_cast<float>(Percent) * 0.01f;
}

// The stockpile's price change in percent for a surplus of Units whole units.
float StockpilePercent(const UTradeMeter& Settings, int32 Units)
{
    const float Small = static_cast<float>(Settings.SmallStockpile);
    if (Units < Settings.SmallStockpile)
    {
        // Units is positive at the one call, so Small is above zero whenever this division runs.
        // With a mark of 50 and a price of -10, 25 units give 0.5 * -10 = -5 percent.
        return std::clamp(static_cast<float>(Units) / Small, 0.f, 1.f) * static_cast<float>(Settings.SmallStockpilePrice);
    }
    // Equal marks leave no range to interpolate over, and the division below would be by zero.
    if (Settings.HugeStockpile == Settings.SmallStockpile)
    {
        return static_cast<float>(Settings.HugeStockpilePrice);
    }
    // Between the marks the change runs linearly: from -10 at 50 units to -30 at 150, 100 units
    // give a share of 0.5 and -20 percent. The clamp holds the huge price beyond the upper mark.
    const float Share = (static_cast<float>(Units) - Small) / static_cast<float>(Settings.HugeStockpile - Settings.SmallStockpile);
    return static_cast<float>(Settings.SmallStockpilePrice) +
           static_cast<float>(Settings.HugeStockpilePrice - Settings.SmallStockpilePrice) * std::clamp(Share, 0.f, 1.f);
}

// The price change for a stock that runs out within the horizon: the sooner, the dearer.
float ShortagePercent(const UTradeMeter& Settings, int32 Stock, int32 Future)
{
    const double Horizon = static_cast<double>(Settings.ShortageMaxDays);
    // A stock of 100 heading for -100 in 20 days loses 10 a day and lasts 10 days, so Share is 0.5
    // and the change lies midway between the two prices. Subtracting as double avoids int32
    // overflow.
    const double DailyLoss = Horizon > 0.0 ? (static_cast<double>(Stock) - Future) / Horizon : 0.0;
    // A horizon of no days (an ini value) counts the shortage as already here.
    const double DaysLeft = DailyLoss > 0.0 ? std::trunc(static_cast<double>(Stock) / DailyLoss) : 0.0;
    const float Share = Horizon > 0.0 ? static_cast<float>(std::clamp(DaysLeft / Horizon, 0.0, 1.0)) : 0.f;
    return static_cast<float>(Settings.ShortageMaxPrice) * (1.f - Share) + static_cast<float>(Settings.ShortageMinPrice) * Share;
}
} // namespace

// A delegation without TriggeredDayLimitReached does not count, even if its kind and target family
// match.
bool UFamilyBase::HasCourtMemberIn(const UFamilyBase* OtherFamily) const
{
    if (!CourtMemberDelegation || !OtherFamily)
    {
        return false;
    }
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        const UCharacterBase* Member = Entry.Get();
        const UDelegationBase* Delegation = Member ? Member->Delegation.Get() : nullptr;
        if (IsValid(Delegation) && Delegation->TriggeredDayLimitReached && Delegation->OtherFamilyBase.Get() == OtherFamily &&
            Delegation->DelegationData == CourtMemberDelegation)
        {
            return true;
        }
    }
    return false;
}

float UFamilyBase::UpdatePrice(UResourceData* Data)
{
    if (!IsValid(Data))
    {
        return 0.f;
    }
    if (!DirtyPrices.IsValidIndex(Data->Index) || DirtyPrices[Data->Index] || !ResourcePrices.IsValidIndex(Data->Index) ||
        ResourcePrices[Data->Index].Resource != Data)
    {
        TArray<FValuationInfo> Unused;
        GetValuationInfo(Data, Unused);
    }
    return ResourcePrices[Data->Index].Value;
}

bool UFamilyBase::GetValuationInfo(UResourceData* Resource, TArray<FValuationInfo>& Info)
{
    Info.Reset();
    if (!IsValid(Resource) || Resource->Index < 0)
    {
        return false;
    }
    // Resources loaded after the family was made get their entry on first use.
    if (ResourcePrices.Num() <= Resource->Index)
    {
        ResourcePrices.SetNum(Resource->Index + 1);
    }
    if (DirtyPrices.Num() <= Resource->Index)
    {
        DirtyPrices.SetNum(Resource->Index + 1);
    }
    // Cleared before the early return below, so a plain base price stored there also counts as up
    // to date.
    DirtyPrices[Resource->Index] = false;
    FResourcePrice& Entry = ResourcePrices[Resource->Index];
    Entry.Resource = Resource;

    const UTradeMeter* Settings = UTradeMeter::GetCachedInstance();
    ALocationBase* Home = Fiefdom.Get();
    // The false returned here means no factors were applied, not that there is no price.
    if (Resource->UseFixedPrice || !IsValid(Home) || !Settings)
    {
        Entry.Value = Resource->BasePrice;
        return false;
    }
    float Price = Resource->BasePrice;
    // Factors compound instead of adding up: 100 with +0.2 and then -0.1 goes to 120 and then 108.
    // Info receives the fraction, not the percentage.
    auto Apply = [&Price, &Info](EValuationInfoType Type, float Multiplier) {
        Price *= 1.f + Multiplier;
        Info.Add(FValuationInfo{Type, Multiplier});
    };

    const int32 Stock = Home->GetResourceAsInternalValue(Resource);
    const int32 Future = Home->GetResourceInFuture(Resource, Settings->ShortageMaxDays, true, false);
    // Shortage and stockpile exclude each other. The surplus is divided by 100 into whole units,
    // so 250 counts as 2 and anything under 100 changes nothing.
    if (Future < 0)
    {
        Apply(EValuationInfoType::Shortage, ShortagePercent(*Settings, Stock, Future) * 0.01f);
    }
    else if (const int32 Units = Home->GetResourceSurplus(Resource, true) / 100; Units > 0)
    {
        Apply(EValuationInfoType::Stockpile, StockpilePercent(*Settings, Units) * 0.01f);
    }
    const bool Planned = HasPlanForResource(Resource);
    if (Planned)
    {
        Apply(EValuationInfoType::HasPlan, Fraction(Settings->HasPlanPrice));
    }
    if (!Home->IsAbleToProduce(Resource))
    {
        Apply(EValuationInfoType::CantProduce, Fraction(Settings->NoOwnProductionPossiblePrice));
    }
    else
    {
        // A plan counts as a use, so a planned resource gets the HasPlan factor and never this one
        // as well.
        if (Stock != 0 && Home->GetResourceConsumption(Resource, false, true, true) == 0 && !Planned)
        {
            Apply(EValuationInfoType::NoUse, Fraction(Settings->NoUsePrice));
        }
        if (Home->GetResourceProduction(Resource, false, true, -1, nullptr) <= 0)
        {
            Apply(EValuationInfoType::IsNotPruducing, Fraction(Settings->NoOwnProductionPrice));
        }
    }
    Entry.Value = Price;
    return !Info.IsEmpty();
}
