/*
 * Works out what the active buildings of a profession make and use up in a day. DayStep refreshes
 * modifiers and building work, then UpdateProduction sends each active building through
 * ProduceInBuilding, which probes the inputs, takes them, computes the output and stores or ships
 * it. The same path with OnlyCache set fills the output cache without moving goods. Bonuses from
 * buildings, overseer, modifiers and a worker efficiency that grows by the day feed both the
 * output and the need for inputs. Amounts are mostly integers in hundredths of a unit, converted
 * to whole units on request.
 */
#include "Locations/ProfessionData.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Math/MathUtility.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>
#include <cmath>

namespace
{
// Entries for the same resource add up, and a resource without an entry gives 0, which leaves the
// additive bonus sums of the callers unchanged.
float SumMultipliers(const TArray<FResourceMultiplier>& Entries, const UResourceData* Resource)
{
    float Sum = 0.f;
    for (const FResourceMultiplier& Entry : Entries)
    {
        Sum += Entry.Resource == Resource ? Entry.Multiplier : 0.f;
    }
    return Sum;
}

// Without a game state the day counts as 0, so date differences can still be computed.
int32 Today(const ATessaron_GameState* State)
{
    return State ? State->GetTotalDays() : 0;
}

// The entry of Resource in the slot's output cache: found, else the first free one, else new.
FResourceValue& CachedEntry(TArray<FResourceValue>& Cache, UResourceData* Resource)
{
    if (FResourceValue* Found = Cache.FindByPredicate([Resource](const FResourceValue& Entry) { return Entry.Resource == Resource; }))
    {
        return *Found;
    }
    // A free entry keeps its old Value when it is taken over, so callers must assign Value
    // themselves, as ProduceInBuilding does.
    if (FResourceValue* Free = Cache.FindByPredicate([](const FResourceValue& Entry) { return Entry.Resource == nullptr; }))
    {
        Free->Resource = Resource;
        return *Free;
    }
    // Adding can move the array's storage, so a reference returned earlier must not be held across
    // another call.
    Cache.Add(FResourceValue{Resource, 0});
    return Cache.Last();
}
} // namespace

// What an overseer adds to production.
float UProfessionData::OverseerProductionMultiplier(const UCharacterBase* Overseer)
{
    // The bonus is a summand, not a factor, so a missing overseer contributes 0 rather than 1.
    return Overseer ? Overseer->GetProductionMultiplier() : 0.f;
}

// The assigned character counts as overseer only while the location and its game instance are both
// still alive; otherwise production runs as if the post were empty.
UCharacterBase* UProfessionData::ResolvedOverseer() const
{
    UCharacterBase* Overseer = Character.Get();
    return Overseer && CachedLocation.IsValid() && CachedLocation->GameInstance.IsValid() ? Overseer : nullptr;
}

// Buildings that are not the player's skip the daily growth of efficiency and get the capped bonus
// at once, except on Easy. Without a game state the answer is false, so the growth formula
// applies.
bool UProfessionData::IsAIWithFullEfficiency() const
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    return !IsPlayerBuilding() && State && State->Difficulty != ETessaronDifficulty::Easy;
}

// Modifiers and building work are advanced before production, so the day's output is computed with
// their new state.
bool UProfessionData::DayStep(ALocationBase* Location)
{
    if (Modifiers.UpdateModifiers())
    {
        NotifyProductionLocation();
    }
    AdvanceBuildingWork(UpdatingBuilding);
    return UpdateProduction(Location, false);
}

// Rebuilds the output cache and, unless OnlyCache is set, carries out the day's production. The
// result does not say whether goods were made: a location owned by the player returns false even
// after its buildings have produced.
bool UProfessionData::UpdateProduction(ALocationBase* Location, bool OnlyCache)
{
    ResetCachedResources();
    if (!OnlyCache)
    {
        // This snapshot is the baseline from which GetEfficiencyChangedDate measures a change of
        // workforce. It is taken before the checks below, so a day without production also
        // confirms the current population and date.
        Confirmed_WorkEfficiencyChangedDate = WorkEfficiencyChangedDate;
        Confirmed_Population = Population;
        Confirmed_WorkEfficiency = GetEfficiencyBonus(-1);
    }
    if (!IsValid(Location) || !HasBeenUnlocked || BuiltBuildings.IsEmpty() || IsRepairing || Population <= 0)
    {
        return false;
    }
    // The loop runs over a copy, so a change to ActiveBuildings during production cannot disturb
    // the iteration.
    for (const int32 Index : TArray<int32>(ActiveBuildings))
    {
        ProduceInBuilding(Location, Index, OnlyCache);
    }
    if (Location->IsOwnedByPlayer())
    {
        return false;
    }
    DidTriggerNoPopulationNotification = false;
    return true;
}

// Runs in two passes over the inputs: the first only finds the scarcest one, the second takes them
// all at that reduced share. This way a shortage of one input does not waste the others. Returns
// true only if an output was recorded in the cache.
bool UProfessionData::ProduceInBuilding(ALocationBase* Location, int32 BuildingIndex, bool OnlyCache)
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    if (!Row || Row->Production.Production.IsEmpty() || ActiveBuildings.IsEmpty())
    {
        return false;
    }
    // The population is split evenly between the active buildings: 10 workers on 2 buildings with
    // a WorkEffortMultiplier of 0.2 give 1.2 * 10 / 2 = 6. The division relies on the check for an
    // empty list above.
    const float Work = (1.f + WorkEffortMultiplier) * static_cast<float>(Population) / static_cast<float>(ActiveBuildings.Num());
    const float Upgrade = IsUpdating ? UpgradeProductionMultiplier : 1.f;

    // The share of the inputs in stock, probed without taking anything.
    float Supply = 1.f;
    for (const FResourceValue& Requirement : Row->Production.Requirements)
    {
        const float Need = static_cast<float>(Requirement.Value) * Work * RequirementMultiplier(Requirement.Resource) * 0.01f * Upgrade;
        const float Available = static_cast<float>(
            Location->TryUseResource(Requirement.Resource, FMath::TruncToInt(Need * 100.f), false, false, false));
        // The flag limits this to one notification per shortage. It is cleared further down as
        // soon as a building gets past the supply check, so a later shortage is announced again.
        // Cache-only runs never notify.
        if (!OnlyCache && Available <= 0.f && !DidTriggerOutOfResourcesNotification && Location->IsOwnedByPlayer() && Need != 0.f)
        {
            const ATessaron_GameState* State = Tessaron_GameState.Get();
            if (State && State->NotificationsSystem)
            {
                State->NotificationsSystem->AddNotificationWithTwoNames(State->NotificationsSystem->NoResourcesForProductionNotification.Text,
                                                                        Row->Upgrading.UpgradeName.Text, Requirement.Resource->GetTitle(),
                                                                        std::max(Requirement.Value / 100, 1));
            }
            DidTriggerOutOfResourcesNotification = true;
        }
        // The grant is in hundredths, the need in whole units.
        Supply = FMath::Min(Supply, FMath::Min(Available / (Need * 100.f), 1.f));
    }
    // A building without requirements keeps a Supply of 1 and passes. Written as a negation, the
    // test also stops when Supply is not a number, which a plain comparison with <= would let
    // through.
    if (!Row->Production.Requirements.IsEmpty() && !(Supply > 0.f))
    {
        return false;
    }

    // Read once before the inputs are taken, so the whole batch of products is treated alike. A
    // halted building records 0 for its products and delivers nothing.
    const bool Halted = IsHaltedBySiege();
    DidTriggerOutOfResourcesNotification = false;
    if (!OnlyCache)
    {
        // Taken even under a siege halt: the workers used them.
        for (const FResourceValue& Requirement : Row->Production.Requirements)
        {
            // The same factors as in the probe, scaled by Supply, but without the 0.01, because
            // the amount taken is in hundredths.
            const float Used = static_cast<float>(Requirement.Value) * Supply * RequirementMultiplier(Requirement.Resource) * Upgrade * Work;
            Location->TryUseResource(Requirement.Resource, FMath::TruncToInt(Used), true, false, true);
        }
    }
    const UFamilyBase* Family = Location->OwnerFamilyBase.Get();
    // Without a valid owner family the goods are booked at a tax level of 0.
    const float TaxLevel = IsValid(Family) ? Family->GetAuthorityTaxingLevel() : 0.f;
    AProductionLocation* Target = ResolveProductionLocation();

    bool Recorded = false;
    for (const FResourceValue& Product : Row->Production.Production)
    {
        if (Halted)
        {
            CachedEntry(CachedResources, Product.Resource).Value = 0;
            continue;
        }
        int32 Base = 0;
        float Effort = 0.f, Other = 0.f, Total = 0.f, Efficiency = 0.f, Bonus = 0.f;
        int32 Output = 0;
        GetProductionValuesFromBuilding(BuildingIndex, Product.Resource, false, Base, Effort, Other, Total, Efficiency, Bonus, Output, -1, nullptr, true);
        if (!OnlyCache)
        {
            // Only the delivered amount is reduced by Supply; the cache below keeps the output at
            // full supply. An Output of 1250 with a Supply of 0.5 delivers 625 and caches 1250.
            const int32 Amount = FMath::TruncToInt(static_cast<float>(Output) * Supply);
            // Goods go to the production location only if the building's row asks for it and such
            // a location resolves; in the remaining cases they go straight into the home stock.
            if (Row->Upgrading.ProductionInProductionLocation && Target)
            {
                DeliverToProductionLocation(Target, Location, Product.Resource, Amount, TaxLevel);
            }
            else
            {
                Location->AddTaxResource(Product.Resource, Amount, 1.f, TaxLevel, true);
                Location->AddResource(Product.Resource, Amount, 1.f, TaxLevel, true);
                Location->OnValuesChanged();
            }
        }
        CachedEntry(CachedResources, Product.Resource).Value = Output;
        Recorded = true;
    }
    return Recorded;
}

// The central output formula, used by the daily run and by GetCurrentProductionResources. Bonuses
// are added up first, then multiplied by the workers per active building and by work effort. With
// a base of 200, 10 workers, 2 active buildings, bonuses of 0.25 and no extra effort, BonusTotal
// is 5 * 1.25 = 6.25 and OutTotal is 1250.
void UProfessionData::GetProductionValuesFromBuilding(int32 BuildingIndex, UResourceData* Resource, bool UseMaxEfficiency, int32& OutBase,
                                                      float& OutWorkEffort, float& OutBonusOther, float& BonusTotal,
                                                      float& OutWorkerEfficiencyBonus, float& OutProductionBonusTotal, int32& OutTotal,
                                                      int32 InOverridePopulation, UCharacterBase* InOverrideOverseer, bool WithOverseer) const
{
    // Cleared before the first check, so each early return leaves zeros instead of the caller's
    // old values.
    OutBase = OutTotal = 0;
    OutWorkEffort = OutBonusOther = BonusTotal = OutWorkerEfficiencyBonus = OutProductionBonusTotal = 0.f;
    // A negative override means the current population, while 0 is a real override and yields no
    // output.
    const int32 Workers = InOverridePopulation >= 0 ? InOverridePopulation : Population;
    // WithOverseer takes precedence: when it is false, a passed override is ignored too.
    UCharacterBase* Overseer = !WithOverseer ? nullptr : InOverrideOverseer ? InOverrideOverseer : ResolvedOverseer();
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    // Without a producing building there is nothing to share the workers between.
    if (Workers == 0 || !Row || ActiveBuildings.IsEmpty())
    {
        return;
    }
    const FResourceValue* Product = Row->Production.Production.FindByPredicate([Resource](const FResourceValue& Entry) { return Entry.Resource == Resource; });
    if (!Product || Product->Value == 0)
    {
        return;
    }
    OutBase = Product->Value;
    // Bonuses come from the built buildings, whether or not they are active, so a building that
    // produces nothing itself can still raise the output of others.
    for (const int32 Built : BuiltBuildings)
    {
        if (const FBuildingSettings* BuiltRow = GetSettings(Built))
        {
            OutProductionBonusTotal += SumMultipliers(BuiltRow->Upgrading.ResourceProductionMultipliers, Resource);
        }
    }
    OutProductionBonusTotal += GetTotalResourceModifier(Resource);
    if (Overseer)
    {
        OutProductionBonusTotal += OverseerProductionMultiplier(Overseer);
    }
    OutBonusOther = GetTotalModifier(EModifierEffectType::ProductionMultiplier, Character.Get());
    OutProductionBonusTotal += OutBonusOther;
    OutWorkEffort = WorkEffortMultiplier;
    OutWorkerEfficiencyBonus = UseMaxEfficiency ? GetMaxEfficiencyBonus(Workers) : GetEfficiencyBonus(Workers);
    OutProductionBonusTotal += OutWorkerEfficiencyBonus;
    // Penalties can push the bonus sum below -1; the lower bound of 0 keeps the output from
    // turning negative.
    BonusTotal = std::max(0.f, static_cast<float>(Workers) / static_cast<float>(ActiveBuildings.Num()) * (1.f + OutProductionBonusTotal) *
                                   (1.f + OutWorkEffort));
    OutTotal = FMath::TruncToInt(static_cast<float>(OutBase) * BonusTotal);
    // The upgrade factor is applied to the already truncated total, so fractions are dropped twice
    // while an upgrade runs.
    if (IsUpdating)
    {
        OutTotal = FMath::TruncToInt(static_cast<float>(OutTotal) * UpgradeProductionMultiplier);
    }
}

// The ceiling that efficiency can grow to: it rises with the number of workers until
// MaxWorkerEfficiency limits it.
float UProfessionData::GetMaxEfficiencyBonus(int32 OverridePopulation) const
{
    const int32 Workers = OverridePopulation >= 0 ? OverridePopulation : Population;
    return std::min(static_cast<float>(Workers) * UnitMaxBonus, MaxWorkerEfficiency);
}

// The bonus grows linearly with the days since the start date and the number of workers, up to
// both caps. With 10 workers, a daily rate of 0.001 and 20 days it is 0.2, provided the caps are
// not lower.
float UProfessionData::GetEfficiencyBonus(int32 OverridePopulation) const
{
    int32 Workers = Population;
    int32 Since = WorkEfficiencyChangedDate;
    if (OverridePopulation >= 0 && OverridePopulation != Population)
    {
        Workers = OverridePopulation;
        // For a different workforce the start date is recalculated from the confirmed population,
        // not from the current one, so trying out several numbers in a row does not add up their
        // effects.
        Since = GetEfficiencyChangedDate(Workers - Confirmed_Population);
    }
    const float Cap = static_cast<float>(Workers) * UnitMaxBonus;
    if (IsAIWithFullEfficiency())
    {
        return std::min(MaxWorkerEfficiency, Cap);
    }
    const float Grown = static_cast<float>(Workers) * DailyIncreaseBonusPerPopulation * static_cast<float>(Today(Tessaron_GameState.Get()) - Since);
    // A start date after today gives negative growth, which counts as no bonus.
    const float Bonus = Grown >= 0.f ? std::min(Cap, Grown) : 0.f;
    return std::min(MaxWorkerEfficiency, Bonus);
}

// Expresses a change of workforce as a shifted start date, so that linear growth from that date
// gives the reduced bonus today. Going from 10 to 15 workers with a bonus of 0.20 and a drop of
// 0.01 each keeps 0.15; at a daily rate of 0.001 per worker that is 0.15 / 0.015 = 10 days, so on
// day 100 the result is 90.
int32 UProfessionData::GetEfficiencyChangedDate(int32 Delta) const
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    if (!State)
    {
        return 0;
    }
    if (Delta == 0)
    {
        return Confirmed_WorkEfficiencyChangedDate;
    }
    const float Kept = std::max(Confirmed_WorkEfficiency - static_cast<float>(Delta) * BonusDropPerPopulation, 0.f);
    const float Rate = static_cast<float>(Delta + Confirmed_Population) * DailyIncreaseBonusPerPopulation;
    // No workforce left (or no growth at all): the bonus starts again from today.
    if (!(Rate > 0.f))
    {
        return State->GetTotalDays();
    }
    return FMath::TruncToInt(static_cast<float>(State->GetTotalDays()) - Kept / Rate);
}

// Moves the start date 360 days back, so the bonus is that of 360 days of growth, within the caps.
// The dates must be set first, since GetEfficiencyBonus reads WorkEfficiencyChangedDate for the
// confirmed value.
void UProfessionData::ResetWorkEfficiency()
{
    WorkEfficiencyChangedDate = Confirmed_WorkEfficiencyChangedDate = Today(Tessaron_GameState.Get()) - 360;
    Confirmed_Population = Population;
    Confirmed_WorkEfficiency = GetEfficiencyBonus(-1);
}

// The factor for one product without worker efficiency or work effort, starting at 1 and never
// below 0. The overseer enters twice: with the own bonus and as the character whose modifiers are
// looked up.
float UProfessionData::ProductionMultiplierFor(UResourceData* Product, UCharacterBase* Overseer) const
{
    float Sum = 0.f;
    for (const int32 Built : BuiltBuildings)
    {
        if (const FBuildingSettings* Row = GetSettings(Built))
        {
            Sum += SumMultipliers(Row->Upgrading.ResourceProductionMultipliers, Product);
        }
    }
    return std::max(0.f, 1.f + Sum + GetTotalResourceModifier(Product) + OverseerProductionMultiplier(Overseer) +
                             GetTotalModifier(EModifierEffectType::ProductionMultiplier, Overseer));
}

// Ties the need for inputs to the output bonuses, so better production also consumes more. The sum
// starts at 0; the base of 1 comes in through ProductionMultiplierFor. With a product factor of
// 1.2, a consumption multiplier of -0.1 and an efficiency of 0.2 the result is 1.3, before family
// traditions.
float UProfessionData::RequirementMultiplier(UResourceData* Requirement) const
{
    float Multiplier = 0.f;
    for (const int32 Built : BuiltBuildings)
    {
        if (const FBuildingSettings* Row = GetSettings(Built))
        {
            Multiplier += SumMultipliers(Row->Upgrading.ProductionConsumptionMultipliers, Requirement);
        }
    }
    UCharacterBase* Overseer = ResolvedOverseer();
    if (const FBuildingSettings* First = GetSettings(0))
    {
        for (const FResourceValue& Product : First->Production.Production)
        {
            Multiplier += ProductionMultiplierFor(Product.Resource, Overseer);
        }
    }
    // Follows the same growth and caps as GetEfficiencyBonus for the current population, so inputs
    // rise in step with the workers' efficiency.
    const float Cap = static_cast<float>(Population) * UnitMaxBonus;
    float Efficiency = Cap;
    if (!IsAIWithFullEfficiency())
    {
        const float Grown = static_cast<float>(Today(Tessaron_GameState.Get()) - WorkEfficiencyChangedDate) * static_cast<float>(Population) *
                            DailyIncreaseBonusPerPopulation;
        Efficiency = Grown >= 0.f ? std::min(Cap, Grown) : 0.f;
    }
    Efficiency = std::min(Efficiency, MaxWorkerEfficiency);
    const ALocationBase* Location = CachedLocation.Get();
    const UFamilyBase* Family = Location ? Location->OwnerFamilyBase.Get() : nullptr;
    return Multiplier + Efficiency + (Family ? Family->GetModifierFromTraditions(EModifierEffectType::ProductionConsumptionMultiplier) : 0.f);
}

// The work share of one building as a factor, with the overseer's bonus added to work effort. A
// missing row or an empty active list gives 0, which also avoids dividing by zero.
float UProfessionData::GetProductionMultiplierFromPopulation(int32 BuildingIndex, int32 OverridePopulation, UCharacterBase* OverrideOverseer,
                                                             bool WithOverseer) const
{
    if (!GetSettings(BuildingIndex) || ActiveBuildings.IsEmpty())
    {
        return 0.f;
    }
    const int32 Workers = OverridePopulation >= 0 ? OverridePopulation : Population;
    const UCharacterBase* Overseer = !WithOverseer ? nullptr : OverrideOverseer ? OverrideOverseer : ResolvedOverseer();
    return (1.f + WorkEffortMultiplier + OverseerProductionMultiplier(Overseer)) * static_cast<float>(Workers) /
           static_cast<float>(ActiveBuildings.Num());
}

float UProfessionData::GetRequirementMultiplierFromPopulation(int32 OverridePopulation, UCharacterBase* OverrideOverseer, bool WithOverseer) const
{
    if (ActiveBuildings.IsEmpty())
    {
        return 0.f;
    }
    const int32 Workers = OverridePopulation >= 0 ? OverridePopulation : Population;
    return (1.f + WorkEffortMultiplier) * static_cast<float>(Workers) / static_cast<float>(ActiveBuildings.Num());
}

// Fills the cache on first demand with a cache-only run, so asking for a value takes no inputs and
// delivers nothing. If that run records no entry, for example for lack of workers or inputs, the
// answer is 0.
int32 UProfessionData::GetResourceProduction(UResourceData* InResource, bool AsInternalValue)
{
    auto Find = [this, InResource]() {
        return CachedResources.FindByPredicate([InResource](const FResourceValue& Entry) { return Entry.Resource == InResource; });
    };
    if (!Find() && CanProduce(InResource))
    {
        UpdateProduction(CachedLocation.Get(), true);
    }
    const FResourceValue* Entry = Find();
    const int32 Value = Entry ? Entry->Value : 0;
    if (Value <= 0)
    {
        return 0;
    }
    // Positive output never shows as 0 in whole units: 50 hundredths become 1, and 250 become 2.
    return AsInternalValue ? Value : std::max(Value / 100, 1);
}

bool UProfessionData::CanSelectProduction(int32 Index) const
{
    return HasBuildingBeenBuilt(Index) && HasProduction(Index);
}

// Works as a toggle: selecting a building that is already active switches it off. Since the
// workers are shared between active buildings, this changes the output of the others too, hence
// the reset of cached values.
bool UProfessionData::SelectProduction(int32 BuildingIndex)
{
    if (!CanSelectProduction(BuildingIndex))
    {
        return false;
    }
    ResetCachedValues();
    if (ActiveBuildings.Contains(BuildingIndex))
    {
        ActiveBuildings.Remove(BuildingIndex);
    }
    else
    {
        ActiveBuildings.Add(BuildingIndex);
    }
    OnValuesChanged(true);
    return true;
}

// Only edits the list and reports whether the building was in it; unlike SelectProduction it
// neither resets cached values nor calls OnValuesChanged.
bool UProfessionData::DeselectProduction(int32 BuildingIndex)
{
    return ActiveBuildings.Remove(BuildingIndex) > 0;
}

// Active buildings without a row are passed over here, whereas CanProduce ends its search with
// false at the first one.
bool UProfessionData::IsProducing(UResourceData* InResource) const
{
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (Row && UResourceData::DoesContainResource(Row->Production.Production, InResource))
        {
            return true;
        }
    }
    return false;
}

bool UProfessionData::CanProduce(UResourceData* InResource) const
{
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (!Row)
        {
            return false;
        }
        if (UResourceData::DoesContainResource(Row->Production.Production, InResource))
        {
            return true;
        }
    }
    return false;
}

// Takes the first product of the first active building that has any. OutResource is left untouched
// when the result is false.
bool UProfessionData::GetProducedResource(UResourceData*& OutResource) const
{
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (Row && !Row->Production.Production.IsEmpty())
        {
            OutResource = Row->Production.Production[0].Resource;
            return true;
        }
    }
    return false;
}

bool UProfessionData::GetAllProducedResources(TArray<UResourceData*>& OutResources) const
{
    OutResources.Reset();
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        // A missing row turns into an empty temporary array, which the range-based loop keeps
        // alive until it ends.
        for (const FResourceValue& Product : Row ? Row->Production.Production : TArray<FResourceValue>())
        {
            OutResources.AddUnique(Product.Resource);
        }
    }
    return !OutResources.IsEmpty();
}

// A siege of either end stops production, but only if a production location resolves; without one,
// a siege of the home location does not halt it.
bool UProfessionData::IsHaltedBySiege() const
{
    const AProductionLocation* Target = ResolveProductionLocation();
    if (!Target)
    {
        return false;
    }
    const ALocationBase* Home = CachedLocation.Get();
    return Target->IsUnderSiege() || (Home && Home->IsUnderSiege());
}

void UProfessionData::UnlockProductionLocation(AProductionLocation* InProductionlocation)
{
    ProductionLocation = InProductionlocation;
}

void UProfessionData::DeliverToProductionLocation(AProductionLocation* Target, ALocationBase* Home, UResourceData* Resource, int32 Amount,
                                                  float TaxLevel)
{
    if (!IsValid(Target) || !IsValid(Home))
    {
        return;
    }
    // Booked at a tax level of 0 here; the tax level is applied when the goods are booked at home.
    Target->AddResource(Resource, Amount, 1.f, 0.f, true);
    Target->OnValuesChanged();
    // The counter advances per delivered product, not per day. With an interval of 3, two
    // deliveries stay in the production location and the third triggers a shipment.
    if (++ProductionLocationCaravanIntervalCounter < ProductionLocationCaravanInterval)
    {
        return;
    }
    // Reset before the path search, so a blocked route means waiting a full interval before the
    // next try. The goods stay in stock until then.
    ProductionLocationCaravanIntervalCounter = 0;
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    if (!Target->FindPathTo(Home, Path, Length, false))
    {
        return;
    }
    // The stock must be read before it is set to 0. The shipment covers the whole stock of this
    // resource, including earlier deliveries, but no other resource.
    const int32 Stocked = Target->GetResourceAsInternalValue(Resource);
    Target->DeliveriesHome += Stocked > 0 ? 1 : 0;
    Target->SetResource(Resource, 0, 1.f, true);
    Home->AddTaxResource(Resource, Stocked, 1.f, TaxLevel, true);
    Home->AddResource(Resource, Stocked, 1.f, TaxLevel, true);
    Home->OnValuesChanged();
}

void UProfessionData::OnCaravanReachedHome(UCaravanBase* Caravan)
{
    UFamilyBase* Family = GetFamily();
    AFiefdom* Home = IsValid(Family) ? Family->Fiefdom.Get() : nullptr;
    // Home can only be set if the family is valid, so this check also covers the use of Family
    // below.
    if (!IsValid(Caravan) || !IsValid(Home))
    {
        // Nowhere to take the load: it stays with the caravan rather than vanish.
        if (ALocationBase* Location = CachedLocation.Get())
        {
            Location->ReportContentError(FString::Printf("%s: a production caravan came home to no family or fiefdom", *GetName()));
        }
        return;
    }
    const float TaxLevel = Family->GetAuthorityTaxingLevel();
    // The loop walks a copy because it calls AddResource on the same caravan, which may alter its
    // list.
    for (const FResourceValue& Carried : TArray<FResourceValue>(Caravan->Resources))
    {
        if (!Carried.Resource)
        {
            continue;
        }
        const int32 Whole = Carried.Value / 100;
        Caravan->AddResource(Carried.Resource, -Whole, TaxLevel, true, false);
        Home->AddTaxResource(Carried.Resource, Whole, TaxLevel, 1.f, false);
    }
    // What is still on board after the tax step goes into the fiefdom's stock in hundredths at a
    // tax level of 0. Entries are zeroed before the caravan is destroyed, so the load is not
    // counted twice.
    for (FResourceValue& Left : Caravan->Resources)
    {
        if (Left.Resource && Left.Value != 0)
        {
            Home->AddResource(Left.Resource, Left.Value, 1.f, 0.f, true);
            Left.Value = 0;
        }
    }
    if (UTessaron_GameInstance* Instance = Home->GameInstance.Get())
    {
        Instance->DestroyCaravan(Caravan);
    }
}

// --- Previews ----------------------------------------------------------------------------------

float UProfessionData::GetProductionResourceValue(UResourceData* InResource, int32 OverridePopulation, UCharacterBase* OverrideOverseer,
                                                  bool WithOverseer, bool UseMaxWorkerEffiency) const
{
    UCharacterBase* Overseer = !WithOverseer ? nullptr : OverrideOverseer ? OverrideOverseer : ResolvedOverseer();
    float Value = 0.f;
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (!Row)
        {
            return 0.f;
        }
        for (const FResourceValue& Product : Row->Production.Production)
        {
            if (Product.Resource != InResource)
            {
                continue;
            }
            float Work = GetProductionMultiplierFromPopulation(Index, OverridePopulation, OverrideOverseer, WithOverseer);
            if (UseMaxWorkerEffiency)
            {
                Work += GetMaxEfficiencyBonus(-1);
            }
            Value += static_cast<float>(Product.Value) * 0.01f * ProductionMultiplierFor(InResource, Overseer) * Work;
        }
    }
    return Value;
}

// Lists are filled building by building in hundredths and not merged, so a resource can appear
// more than once. If a row is missing the result is false, but the arrays keep what was added
// before.
bool UProfessionData::GetCurrentProductionResources(TArray<FResourceValue>& Production, TArray<FResourceValue>& Requirements,
                                                    int32 OverridePopulation, UCharacterBase* OverrideOverseer) const
{
    Production.Reset();
    Requirements.Reset();
    const int32 Workers = OverridePopulation >= 0 ? OverridePopulation : Population;
    const float Work = ActiveBuildings.IsEmpty() ? 0.f
                                                 : (1.f + WorkEffortMultiplier) * static_cast<float>(Workers) /
                                                       static_cast<float>(ActiveBuildings.Num());
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (!Row)
        {
            return false;
        }
        for (const FResourceValue& Requirement : Row->Production.Requirements)
        {
            const float Need = static_cast<float>(Requirement.Value) * RequirementMultiplier(Requirement.Resource) * Work;
            Requirements.Add(FResourceValue{Requirement.Resource, FMath::FloorToInt(Need)});
        }
        for (const FResourceValue& Product : Row->Production.Production)
        {
            int32 Base = 0, Total = 0;
            float Effort = 0.f, Other = 0.f, Bonus = 0.f, Efficiency = 0.f, BonusTotal = 0.f;
            GetProductionValuesFromBuilding(Index, Product.Resource, false, Base, Effort, Other, Bonus, Efficiency, BonusTotal, Total,
                                            OverridePopulation, OverrideOverseer, true);
            // Only Total is used from the values computed above; the others are there to satisfy
            // the signature.
            Production.Add(FResourceValue{Product.Resource, Total});
        }
    }
    return !Production.IsEmpty();
}

// The planned daily use, regardless of what is in stock. With a requirement of 100, a multiplier
// of 1.3 and a work share of 5 it is 650; an upgrade factor of 0.5 lowers that to 325, or 3 in
// whole units.
int32 UProfessionData::GetResourceConsumption(UResourceData* InResource, bool AsInternalValue) const
{
    if (ActiveBuildings.IsEmpty())
    {
        return 0;
    }
    const float Work = GetRequirementMultiplierFromPopulation(-1, nullptr, false);
    int32 Value = 0;
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        for (const FResourceValue& Requirement : Row ? Row->Production.Requirements : TArray<FResourceValue>())
        {
            if (Requirement.Resource == InResource)
            {
                // The running sum is truncated at each step, so fractions from several buildings
                // do not combine into an extra hundredth.
                Value = FMath::TruncToInt(RequirementMultiplier(InResource) * Work * static_cast<float>(Requirement.Value) + static_cast<float>(Value));
            }
        }
    }
    if (IsUpdating)
    {
        Value = FMath::TruncToInt(static_cast<float>(Value) * UpgradeProductionMultiplier);
    }
    if (Value < 1)
    {
        return 0;
    }
    return AsInternalValue ? Value : std::max(Value / 100, 1);
}

// Looks only at the inputs of building 0, whichever buildings are active, and leaves out the
// upgrade factor. Value is in hundredths.
bool UProfessionData::GetResourceProductionConsumption(UResourceData* InResource, int32& Value) const
{
    Value = 0;
    const FBuildingSettings* First = GetSettings(0);
    if (!First || ActiveBuildings.IsEmpty())
    {
        return false;
    }
    const float Work = GetRequirementMultiplierFromPopulation(-1, nullptr, false);
    for (const FResourceValue& Requirement : First->Production.Requirements)
    {
        if (Requirement.Resource == InResource)
        {
            Value = FMath::TruncToInt(RequirementMultiplier(InResource) * Work * static_cast<float>(Requirement.Value) + static_cast<float>(Value));
        }
    }
    return Value > 0;
}

// Returns the bare table value in whole units, without workers or bonuses, from the first building
// that lists the resource, built or not.
float UProfessionData::GetBaseProduction(UResourceData* Resource) const
{
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        for (const FResourceValue& Product : Row ? Row->Production.Production : TArray<FResourceValue>())
        {
            if (Product.Resource == Resource)
            {
                return static_cast<float>(Product.Value) * 0.01f;
            }
        }
    }
    return 0.f;
}

bool UProfessionData::GetConsumedResources(TArray<UResourceData*>& OutResources) const
{
    OutResources.Reset();
    for (const int32 Index : ActiveBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        for (const FResourceValue& Requirement : Row ? Row->Production.Requirements : TArray<FResourceValue>())
        {
            OutResources.AddUnique(Requirement.Resource);
        }
    }
    return !OutResources.IsEmpty();
}

// Keeps the order supplied by the location, so Sort affects the result although only the produced
// resources are picked out.
bool UProfessionData::GetResources(TArray<UResourceData*>& Resources, bool Sort) const
{
    Resources.Reset();
    const ALocationBase* Location = CachedLocation.Get();
    if (!Location)
    {
        return false;
    }
    TArray<UResourceData*> All;
    Location->GetResources(All, Sort, true);
    for (UResourceData* Resource : All)
    {
        if (IsProducing(Resource))
        {
            Resources.Add(Resource);
        }
    }
    return !Resources.IsEmpty();
}

void UProfessionData::SetResourceValue(FName Name, float Value)
{
    ALocationBase* Location = CachedLocation.Get();
    if (!Location)
    {
        return;
    }
    for (const FResourceValue& Entry : Location->Resources)
    {
        if (Entry.Resource && Entry.Resource->GetFName() == Name && IsProducing(Entry.Resource))
        {
            // The amount is fixed at 1 and Value is passed as the argument after it. The method
            // returns right away because the call may change the list the loop is walking.
            Location->SetResource(Entry.Resource, 1, Value, false);
            return;
        }
    }
}
