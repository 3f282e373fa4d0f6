/*
 * Works out how happy the workers of a profession slot are and what that means for growth, food
 * and wages. ConsumeDailyNeeds eats from a location's stock and reports which share of food and
 * wages was covered. HappinessValues turns those two shares, together with the wage tier, work
 * effort, traditions, overseer and modifiers, into whole points, and the level methods turn points
 * into an index of the growth list. CalculateNewHappiness runs this chain on a temporary stock and
 * can store the shares, which UpdateProfessionHappiness and CalculateHappinessValues later reuse
 * without touching the stock. The previews at the end change the slot, recalculate the location,
 * and then put both back.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/PopulationGrowth.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Locations/WorkEffortData.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
// Accepts null, so the result of a weak pointer's Get() can be passed straight in.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// What an overseer adds to happiness and saves on wages.
float OverseerHappinessMultiplier(const UCharacterBase* Overseer)
{
    // No overseer adds 0, which leaves sums unchanged.
    return Overseer ? Overseer->GetHappinessMultiplier() : 0.f;
}

float OverseerAusterityMultiplier(const UCharacterBase* Overseer)
{
    return Overseer ? Overseer->GetAusterityMultiplier() : 0.f;
}

// A family's own total of a type: its modifiers, traditions and rank.
float FamilyTotal(const UFamilyBase* Family, EModifierEffectType Type)
{
    // A null family totals 0, so the result of GetLiveFamily can be passed in unchecked.
    return Family ? Family->Modifiers.GetMultiplier(Type) + Family->GetModifierFromTraditions(Type) : 0.f;
}

int32 HappinessRange()
{
    return UPopulationGrowth::GetPopulationGrowth(nullptr)->PopulationGrowthHappinessRange;
}

const TArray<int32>& GrowthPerLevel()
{
    return UPopulationGrowth::GetPopulationGrowth(nullptr)->PopulationGrowthPerHappinessLevel;
}

// The slots of a location in the order they eat and are paid: highest priority first.
TArray<UProfessionData*> InHappinessOrder(const TArray<UProfessionData*>& Buildings)
{
    TArray<UProfessionData*> Sorted = Buildings;
    // The sort is stable, so slots of equal priority keep their order in Buildings. That order
    // decides who goes short when stock runs low, so it must not vary from one calculation to the
    // next.
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const UProfessionData* A, const UProfessionData* B) { return A && B && A->HappinessPriority > B->HappinessPriority; });
    return Sorted;
}
} // namespace

// A family that is being destroyed comes back as null, so callers need no more than a null check
// before reading its traditions.
UFamilyBase* UProfessionData::GetLiveFamily() const
{
    UFamilyBase* Family = GetFamily();
    return IsLive(Family) ? Family : nullptr;
}

// Sums the values of the family's tradition entries that have the asked type, name exactly this
// object's class and, if tied to months, list the current one. Entries of 0.5 and -0.25 that both
// match give 0.25. Without a live family the result is 0, meaning no change.
float UProfessionData::GetTraditionProfessionModifier(EModifierEffectType InType) const
{
    const UFamilyBase* Family = GetLiveFamily();
    if (!Family)
    {
        return 0.f;
    }
    // Without a game state the month is -1, so an entry tied to ordinary month numbers does not
    // match.
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const int32 Month = State ? State->Months : -1;
    // The class path is made only once an entry could count: most traditions name no profession.
    std::optional<FSoftObjectPath> Own;
    float Total = 0.f;
    for (const UTraditionData* Tradition : Family->Traditions)
    {
        if (!Tradition)
        {
            continue;
        }
        for (const FTraditionProfessionModifier& Entry : Tradition->ProfessionModifiers)
        {
            if (Entry.Type != InType || (Entry.UseMonths && !Entry.Months.Contains(Month)))
            {
                continue;
            }
            if (!Own)
            {
                Own.emplace(GetClass());
            }
            // Comparing paths avoids loading the profession class that an entry refers to.
            if (Entry.ProfessionData.ToSoftObjectPath() == *Own)
            {
                Total += Entry.Value;
            }
        }
    }
    return Total;
}

// --- The happiness formula ---------------------------------------------------------------------

int32 UProfessionData::HappinessValues(UCharacterBase* Overseer, float FoodShare, float WageShare, FHappinessBreakdown& Out) const
{
    // Each part is cut to whole points before the sum, so the parts in Out add up exactly to the
    // returned number. The shares come in as arguments, which lets the same formula serve both
    // stored and simulated supply. Nothing on the slot is changed here.
    Out = FHappinessBreakdown();
    // Without a location the family is ignored too, so no tradition counts.
    const UFamilyBase* Family = CachedLocation.IsValid() ? GetLiveFamily() : nullptr;
    const TArray<UTraditionData*> Traditions = Family ? Family->Traditions : TArray<UTraditionData*>();
    if (IsUpdating)
    {
        for (UTraditionData* Tradition : Traditions)
        {
            if (Tradition && Tradition->SetHappinessToMaxDuringUpgrade)
            {
                // The first such tradition settles the result while the slot is updating: food,
                // wages and effort are not looked at. Range times 10 is the point value that
                // HappinessShare maps to 1, so a range of 10 gives 100 points.
                const int32 Top = HappinessRange() * 10;
                Out.FromTraditionsTotal = Top;
                Out.FromTraditions.Add(Tradition, Top);
                return Top;
            }
        }
    }
    Out.FromHappinessBonus = IsPlayerBuilding() ? 0 : FMath::TruncToInt(HappinessBonus * 100.f);
    const int32 Tier = SelectedHappinessTier;
    // A slot without its wage tier is paid nothing and gets no happiness from it.
    if (HappinessResources.IsValidIndex(Tier))
    {
        const float TierHappiness = HappinessResources[Tier].Happiness;
        // Double wages double the tier's points but not the shortage penalty below.
        Out.FromWage = FMath::TruncToInt(TierHappiness * 100.f) * (DoubleWageScaleEnabled ? 2 : 1);
        // The penalty grows with the tier, so failing to pay a good wage hurts more than failing
        // to pay a poor one. A tier of 0.5 gives 50 points; at half the wage paid the shortage is
        // 1.5 * -50 = -75, which leaves -25. At full pay the shortage is 0.
        Out.FromResourceShortage = FMath::TruncToInt((TierHappiness + 1.f) * ((WageShare - 1.f) * 100.f));
    }
    // The sign flips here: a positive multiplier is a penalty, so 0.5 becomes -50 points.
    Out.FromWorkEffort = FMath::TruncToInt(HappinessMultiplierFromWorkEffort * -100.f);
    float Relief = 0.f;
    for (UTraditionData* Tradition : Traditions)
    {
        // The reduction is a percentage of the penalty: 50 percent against -50 points gives 25
        // back. If the effort setting adds happiness instead, a positive reduction comes out
        // negative and is skipped below, so it can't eat into that bonus.
        const int32 Reduced = Tradition ? FMath::TruncToInt(static_cast<float>(Tradition->WorkingEffortPenaltyReduction) * 0.01f *
                                                            static_cast<float>(-Out.FromWorkEffort))
                                        : 0;
        if (Reduced > 0)
        {
            Out.FromTraditions.FindOrAdd(Tradition) += Reduced;
            // Relief is kept as a fraction, like WageBonus, because both are multiplied by 100
            // together at the end.
            Relief += static_cast<float>(Reduced) * 0.01f;
        }
    }
    // Full supply costs nothing, a share of 0.75 costs 25 points and no food at all costs 100.
    Out.FromFood = FMath::TruncToInt((1.f - FoodShare) * -100.f);

    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const int32 Month = State ? State->Months : -1;
    std::optional<FSoftObjectPath> Own;
    float WageBonus = 0.f;
    for (UTraditionData* Tradition : Traditions)
    {
        if (!Tradition)
        {
            continue;
        }
        for (const FTraditionProfessionBonus& Entry : Tradition->WagesHappinessBonus)
        {
            if (!Own)
            {
                Own.emplace(GetClass());
            }
            // Bonus is indexed by the same tier number as HappinessResources. A list too short for
            // the selected tier adds nothing.
            if (Entry.ProfessionData.ToSoftObjectPath() == *Own && Entry.Bonus.IsValidIndex(Tier) && (!Entry.UseMonths || Entry.Months.Contains(Month)))
            {
                WageBonus += Entry.Bonus[Tier];
                Out.FromTraditions.Add(Tradition, FMath::TruncToInt(Entry.Bonus[Tier] * 100.f));
            }
        }
        if (Tradition->HappinessBonus != 0)
        {
            // This bonus is stored in whole points, unlike the fractional wage bonuses, so it is
            // scaled down before joining them.
            WageBonus += static_cast<float>(Tradition->HappinessBonus) * 0.01f;
            Out.FromTraditions.FindOrAdd(Tradition) += Tradition->HappinessBonus;
        }
    }
    // The fractions are summed first and cut once, so this total can exceed the sum of the entries
    // per tradition. Two traditions with a bonus of 0.125 show 12 points each but total 25.
    Out.FromTraditionsTotal = FMath::TruncToInt((WageBonus + Relief) * 100.f);
    Out.FromOverseer = IsLive(Overseer) ? FMath::TruncToInt(OverseerHappinessMultiplier(Overseer) * 100.f) : 0;
    Out.FromModifiers = FMath::TruncToInt(GetTotalModifier(EModifierEffectType::HappinessMultiplier, Overseer) * 100.f);

    // The split by invoker only explains the modifiers; the returned sum uses FromModifiers. A new
    // source of modifiers therefore has to reach both places to count and to be shown.
    TMap<EModifierInvokerType, float> PerInvoker;
    auto AddHappinessModifiers = [&PerInvoker](const FModifiers& Container) {
        for (const FModifier& Modifier : Container.Modifiers)
        {
            if (Modifier.ModifierEffectType == EModifierEffectType::HappinessMultiplier)
            {
                PerInvoker.FindOrAdd(Modifier.InvokerType) += Modifier.Value;
            }
        }
    };
    AddHappinessModifiers(Modifiers);
    // Family and map modifiers are listed only while the slot has both a location and a live
    // family; the slot's own are listed regardless.
    if (const ALocationBase* Location = CachedLocation.Get(); Location && Family)
    {
        AddHappinessModifiers(Location->Modifiers);
        AddHappinessModifiers(Family->Modifiers);
        if (const AMapManager* Map = Location->MapManager.Get())
        {
            AddHappinessModifiers(Map->Modifiers);
        }
    }
    for (const auto& [Invoker, Sum] : PerInvoker)
    {
        Out.FromModifiersBreakdown.Add(Invoker, FMath::TruncToInt(Sum * 100.f));
    }
    return Out.FromModifiers + Out.FromResourceShortage + Out.FromFood + Out.FromWage + Out.FromOverseer + Out.FromWorkEffort +
           Out.FromHappinessBonus + Out.FromTraditionsTotal;
}

// Explains the happiness for the stored shares of food and wages, with the current overseer. It
// runs no consumption, so the answer reflects the supply found when those shares were last saved.
int32 UProfessionData::CalculateHappinessValues(int32& FromWage, int32& FromWorkEffort, int32& FromOverseer, int32& FromFood,
                                                int32& FromResourceShortage, TMap<EModifierInvokerType, int32>& FromModifiersBreakdown,
                                                int32& FromModifiers, TMap<UTraditionData*, int32>& FromTraditions, int32& FromTraditionsTotal,
                                                int32& FromHappinessBonus) const
{
    FHappinessBreakdown Out;
    const int32 Result = HappinessValues(GetOverseerCallable(), HadFoodResourcesMultiplier, HadHappinessResourcesMultiplier, Out);
    FromWage = Out.FromWage;
    FromWorkEffort = Out.FromWorkEffort;
    FromOverseer = Out.FromOverseer;
    FromFood = Out.FromFood;
    FromResourceShortage = Out.FromResourceShortage;
    FromModifiersBreakdown = Out.FromModifiersBreakdown;
    FromModifiers = Out.FromModifiers;
    FromTraditions = Out.FromTraditions;
    FromTraditionsTotal = Out.FromTraditionsTotal;
    FromHappinessBonus = Out.FromHappinessBonus;
    return Result;
}

// --- Levels and growth -------------------------------------------------------------------------

namespace
{
// Maps points from -10 * Range to 10 * Range onto 0 to 1, without clamping. With a range of 10,
// -100 points give 0, 0 points give 0.5 and 50 points give 0.75. A range of 0 would divide by
// zero, so it becomes a plain step at 0 points.
float HappinessShare(int32 InHappiness, int32 Range)
{
    if (Range == 0)
    {
        return InHappiness >= 0 ? 1.f : 0.f;
    }
    return (static_cast<float>(InHappiness) * 0.1f + static_cast<float>(Range)) / (2.f * static_cast<float>(Range));
}
} // namespace

// Scales the clamped share to an index into the growth list and then applies the caps. With five
// levels and a range of 10, 50 points give 4 * 0.75 = level 3. Since the fraction is dropped, the
// top level needs the full 100 points.
int32 UProfessionData::GetHappinessLevel_Internal(int32 InHappiness) const
{
    const int32 Levels = GrowthPerLevel().Num();
    const int32 Level = FMath::TruncToInt(static_cast<float>(Levels - 1) * std::clamp(HappinessShare(InHappiness, HappinessRange()), 0.f, 1.f));
    int32 Cap = Levels - 1;
    if (const UFamilyBase* Family = GetLiveFamily())
    {
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            // The strictest tradition wins, whatever the order of the list.
            Cap = Tradition ? std::min(Cap, Tradition->MaxHappinessLevel) : Cap;
        }
        if (Family->GetWarWearinessLevel() > 0)
        {
            // Taken off after the traditions have set the cap, so the two add up: a tradition cap
            // of 2 with war weariness leaves 1. The degree of weariness makes no difference, just
            // that it is above 0.
            --Cap;
        }
    }
    // Never outside the growth list, whatever the traditions and weariness do to the cap.
    return Level < 0 ? 0 : std::clamp(std::min(Level, Cap), 0, std::max(Levels - 1, 0));
}

// Keeps the fraction and ignores both the caps and the ends of the list. With five levels and a
// range of 10, 150 points give 5, past the last index 4, so the result must not be used as an
// index.
float UProfessionData::GetHappinessLevelSimple(int32 InHappiness) const
{
    return static_cast<float>(GrowthPerLevel().Num() - 1) * HappinessShare(InHappiness, HappinessRange());
}

// The last index of the growth list, before tradition or weariness caps. An empty list gives -1.
int32 UProfessionData::GetMaxHappinessLevel() const
{
    return GrowthPerLevel().Num() - 1;
}

// Splits the growth of a level among the unlocked slots by population times HappinessMultiplier.
// Take a growth of 2, this slot with 10 people and multiplier 2, and another with 30 people and
// multiplier 1. The weights are 2000 + 3000 = 5000, so this slot gets 2 * 2 * 10 * 4000 / 5000 =
// 32 and the other 48. Together that is 80, or 2 for each of the 40 people.
float UProfessionData::GetHappinessLevelGrowthReduction(int32 Level) const
{
    const TArray<int32>& PerLevel = GrowthPerLevel();
    ALocationBase* Location = CachedLocation.Get();
    if (!PerLevel.IsValidIndex(Level) || !Location)
    {
        return 0.f;
    }
    TArray<UProfessionData*> Unlocked;
    Location->GetProfessionsCallable(Unlocked, true, false, false);
    int32 People = 0;
    int32 Weights = 0;
    for (const UProfessionData* Other : Unlocked)
    {
        People += Other->Population;
        const int32 Weight = FMath::TruncToInt(static_cast<float>(Other->Population) * Other->HappinessMultiplier * 100.f);
        // A negative multiplier counts as no weight, so it can't shrink the divisor for the other
        // slots.
        Weights += Weight > 0 ? Weight : 0;
    }
    // With nobody in the slots, or no positive weight, there is nothing to divide by.
    if (Weights <= 0)
    {
        return 0.f;
    }
    const float Share = static_cast<float>(PerLevel[Level]) * HappinessMultiplier * (static_cast<float>(Population) * static_cast<float>(People * 100));
    return static_cast<float>(FMath::TruncToInt(Share)) / static_cast<float>(Weights);
}

// The separate flag is needed because 0 and negative numbers are valid happiness, so
// OverrideHappiness has no spare value to mean unset.
int32 UProfessionData::GetProfessionGrowthPerPopulation(int32 OverrideHappiness, bool Override) const
{
    const TArray<int32>& PerLevel = GrowthPerLevel();
    const int32 Level = GetHappinessLevel_Internal(Override ? OverrideHappiness : Happiness);
    return PerLevel.IsValidIndex(Level) ? PerLevel[Level] : 0;
}

// Stores the growth of the whole slot, not per person: a level worth 3 with 20 people gives 60.
// Null settings or a level outside their list reset the stored growth to 0 rather than leaving the
// old figure.
int32 UProfessionData::UpdateProfessionGrowth(const UPopulationGrowth* pSettings)
{
    const int32 Level = GetHappinessLevel();
    PopulationGrowth = pSettings && pSettings->PopulationGrowthPerHappinessLevel.IsValidIndex(Level)
                           ? pSettings->PopulationGrowthPerHappinessLevel[Level] * Population
                           : 0;
    return PopulationGrowth;
}

// --- Consumption -------------------------------------------------------------------------------

void UProfessionData::ConsumeDailyNeeds(ALocationBase* Stock, int32 InPopulation, float& FoodShare, float& WageShare, bool IsForReal)
{
    // Nobody to feed or no stock reports both needs as unmet. Callers that want an empty slot to
    // have neutral happiness must check the population themselves, as RecalculateHappiness does.
    if (InPopulation == 0 || !Stock)
    {
        FoodShare = WageShare = 0.f;
        return;
    }
    // A need that does not exist counts as met, so a slot without a food list or wage tier suffers
    // no shortage.
    FoodShare = WageShare = 1.f;
    if (!FoodResources.IsEmpty())
    {
        const float Diet = 1.f + GetTraditionProfessionModifier(EModifierEffectType::FoodResourceConsumptionMultiplier);
        // Held at 0 or above so that strong reductions mean eating nothing instead of a negative
        // need.
        const float Appetite = std::max(GetTotalModifier(EModifierEffectType::HappinessConsumptionMultiplier, Character.Get()) + 1.f, 0.f);
        float Needed = 0.f;
        float Got = 0.f;
        for (const FResourceValue& Food : FoodResources)
        {
            // Food values are hundredths of a unit per person: a value of 50 with 20 people and no
            // modifiers needs 10 units, which goes to the stock as 1000.
            const float Need = static_cast<float>(Food.Value) * 0.01f * static_cast<float>(InPopulation) * Diet * Appetite;
            const float Available = static_cast<float>(Stock->TryUseResource(Food.Resource, FMath::TruncToInt(Need * 100.f), false, true, false)) * 0.01f;
            // Capping at the need stops plenty of one food from making up for the lack of another.
            // With two foods needed equally and one missing, the share is 0.5.
            const float Taken = std::min(Available, Need);
            Stock->TryUseResource(Food.Resource, FMath::TruncToInt(Taken * 100.f), true, true, IsForReal);
            Needed += Need;
            Got += Taken;
        }
        // If modifiers bring the need down to 0, the share stays 1 and the division is avoided.
        if (Needed > 0.f)
        {
            FoodShare = Got / Needed;
        }
    }
    if (HappinessResources.IsValidIndex(SelectedHappinessTier))
    {
        UResourceData* Wage = HappinessResources[SelectedHappinessTier].ResourceValue.Resource;
        // Asked for as an internal value, so Need is in hundredths and already includes the tier,
        // overseer and double wage adjustments.
        const int32 Need = GetDailyHappinessResourceConsumptionFor(Wage, true, SelectedHappinessTier, InPopulation, nullptr);
        const int32 Available = Stock->TryUseResource(Wage, Need, false, false, false);
        const float Taken = std::min(static_cast<float>(Available) * 0.01f, static_cast<float>(Need) * 0.01f);
        Stock->TryUseResource(Wage, FMath::TruncToInt(Taken * 100.f), true, false, IsForReal);
        // A wage reduced to nothing counts as fully paid.
        if (Need > 0)
        {
            WageShare = Taken / (static_cast<float>(Need) * 0.01f);
        }
    }
}

float UProfessionData::WageTierTerm(int32 Tier) const
{
    const UFamilyBase* Family = GetLiveFamily();
    if (Tier == 1)
    {
        return -FamilyTotal(Family, EModifierEffectType::SecondHappinessResourceEffective);
    }
    if (Tier == 2)
    {
        return -FamilyTotal(Family, EModifierEffectType::ThirdHappinessResourceEffective);
    }
    return 0.f;
}

int32 UProfessionData::GetDailyHappinessResourceConsumptionFor(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex,
                                                               int32 InPopulation, UCharacterBase* OverrideOverseer) const
{
    // A resource other than the one this tier pays costs nothing, so callers can ask about any
    // resource without checking the tier first.
    if (InPopulation == 0 || !HappinessResources.IsValidIndex(HappinessIndex) || HappinessResources[HappinessIndex].ResourceValue.Resource != InResource)
    {
        return 0;
    }
    // A live override replaces the assigned overseer; otherwise the assigned one counts, which is
    // why callers pass null for the normal case.
    UCharacterBase* Overseer = IsLive(OverrideOverseer) ? OverrideOverseer : Character.Get();
    const float Austerity = IsLive(Overseer) ? OverseerAusterityMultiplier(Overseer) : 0.f;
    const float Effect = WageTierTerm(HappinessIndex) + GetTotalModifier(EModifierEffectType::HappinessConsumptionMultiplier, Overseer) +
                         GetTraditionProfessionModifier(EModifierEffectType::HappinessConsumptionMultiplier);
    const float Wage = static_cast<float>(InPopulation) * static_cast<float>(HappinessResources[HappinessIndex].ResourceValue.Value) *
                       (Austerity + 1.f + Effect);
    // The fraction is dropped before doubling. For 20 people at a value of 50 and a factor of 0.75
    // this is 750, or 1500 at double wages. As whole units, 750 becomes 7.
    const int32 Value = FMath::TruncToInt(Wage) * (DoubleWageScaleEnabled ? 2 : 1);
    return AsInternalValue ? Value : Value / 100;
}

// A negative OverridePopulation means the current population. Zero is taken literally and costs
// nothing.
int32 UProfessionData::GetDailyHappinessResourceConsumption(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex,
                                                            int32 OverridePopulation, UCharacterBase* OverrideOverseer) const
{
    return GetDailyHappinessResourceConsumptionFor(InResource, AsInternalValue, HappinessIndex, OverridePopulation >= 0 ? OverridePopulation : Population,
                                                   OverrideOverseer);
}

// The relative change to the wage without the base of 1 or the overseer's part: -0.25 means a
// quarter less. If several tiers pay the same resource, the first one decides which tier term
// applies.
float UProfessionData::GetHappinessConsumptionModifiersValue(UResourceData* InResource) const
{
    const int32 Tier = HappinessResources.IndexOfByPredicate([InResource](const FHappinessValue& Entry) { return Entry.ResourceValue.Resource == InResource; });
    if (Tier == INDEX_NONE)
    {
        return 0.f;
    }
    return WageTierTerm(Tier) + Modifiers.GetMultiplier(EModifierEffectType::HappinessConsumptionMultiplier) +
           FamilyTotal(GetLiveFamily(), EModifierEffectType::HappinessConsumptionMultiplier) +
           GetTraditionProfessionModifier(EModifierEffectType::HappinessConsumptionMultiplier);
}

int32 UProfessionData::GetDailyHappinessResourceConsumptionPerPopulation(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex,
                                                                         int32 OverridePopulation, UCharacterBase* OverrideOverseer) const
{
    const int32 Workers = OverridePopulation >= 0 ? OverridePopulation : Population;
    if (Workers == 0 || !HappinessResources.IsValidIndex(HappinessIndex) || HappinessResources[HappinessIndex].ResourceValue.Resource != InResource)
    {
        return 0;
    }
    UCharacterBase* Overseer = IsLive(OverrideOverseer) ? OverrideOverseer : Character.Get();
    const float Austerity = IsLive(Overseer) ? OverseerAusterityMultiplier(Overseer) : 0.f;
    const float Effect = WageTierTerm(HappinessIndex) + Modifiers.GetMultiplier(EModifierEffectType::HappinessConsumptionMultiplier) +
                         FamilyTotal(GetLiveFamily(), EModifierEffectType::HappinessConsumptionMultiplier) +
                         GetTraditionProfessionModifier(EModifierEffectType::HappinessConsumptionMultiplier);
    // Cut per worker, so multiplying the result by the workforce can fall short of the slot's
    // total. A value of 5 at a factor of 0.75 gives 3 per worker, or 30 for ten, while ten workers
    // counted together need 37.
    const int32 Value = FMath::TruncToInt(static_cast<float>(HappinessResources[HappinessIndex].ResourceValue.Value) * (Austerity + 1.f + Effect)) *
                        (DoubleWageScaleEnabled ? 2 : 1);
    return AsInternalValue ? Value : Value / 100;
}

// A food listed more than once is added up. The result is rounded down once for the whole slot,
// after the tradition modifier, so small amounts per person are not lost.
int32 UProfessionData::GetDailyFoodConsumption(UResourceData* InResource, bool AsInternalValue) const
{
    if (Population < 1)
    {
        return 0;
    }
    float Daily = 0.f;
    for (const FResourceValue& Food : FoodResources)
    {
        Daily += Food.Resource == InResource ? static_cast<float>(Population * Food.Value) : 0.f;
    }
    const int32 Value = FMath::FloorToInt(Daily * (1.f + GetTraditionProfessionModifier(EModifierEffectType::FoodResourceConsumptionMultiplier)));
    return AsInternalValue ? Value : Value / 100;
}

// The amount per person as set up, before modifiers. The first tier paying the resource is used; a
// resource no tier pays gives 0.
int32 UProfessionData::GetBaseHappinessConsumption(UResourceData* InResource) const
{
    const FHappinessValue* Tier = HappinessResources.FindByPredicate([InResource](const FHappinessValue& Entry) { return Entry.ResourceValue.Resource == InResource; });
    return Tier ? Tier->ResourceValue.Value : 0;
}

// Searches from the last tier down, so a resource paid by two tiers reports the happiness of the
// higher one.
float UProfessionData::GetHappinessResourceEffect(UResourceData* InResource) const
{
    for (int32 Index = HappinessResources.Num() - 1; Index >= 0; --Index)
    {
        if (HappinessResources[Index].ResourceValue.Resource == InResource)
        {
            return HappinessResources[Index].Happiness;
        }
    }
    return 0.f;
}

UResourceData* UProfessionData::GetCurrentHappinessResource() const
{
    return HappinessResources.IsValidIndex(SelectedHappinessTier) ? HappinessResources[SelectedHappinessTier].ResourceValue.Resource : nullptr;
}

// --- Simulated and daily happiness ---------------------------------------------------------------

int32 UProfessionData::CalculateNewHappiness(int32 NewPopulation, UCharacterBase* OverrideOverseer, bool SaveMultipliers, UProfessionData* OtherBuilding)
{
    // Replays consumption for the location slot by slot until this one has had its turn, then
    // scores it with the shares it got. The result therefore depends on the appetite and priority
    // of the slots ahead. Slots after it can't affect it and are not visited.
    ALocationBase* Location = CachedLocation.Get();
    if (!IsLive(Location))
    {
        return 0;
    }
    int32 Workers = std::max(NewPopulation, 0);
    // A maximum of 0 or below is not applied as a limit here.
    if (IsWorking() && GetUnlockedMaxPopulation() > 0)
    {
        Workers = std::min(Workers, GetUnlockedMaxPopulation());
    }
    // A copy of the stock with today's output in it, eaten from by the slots before this one.
    struct FStockCopy
    {
        ALocationBase& Location;
        TArray<FResourceValue> Kept;
        // Restoring in the destructor covers both the return inside the loop and the one after it.
        // Kept is filled before today's output is added, so neither that output nor the simulated
        // eating stays in the location's stock.
        ~FStockCopy() { Location.Resources = std::move(Kept); }
    } Copy{*Location, Location->Resources};
    for (FResourceValue& Entry : Location->Resources)
    {
        if (Entry.Resource)
        {
            Entry.Value += Location->GetResourceProduction(Entry.Resource, false, true, -1, nullptr);
        }
    }
    for (UProfessionData* Slot : InHappinessOrder(Location->Buildings))
    {
        if (!IsLive(Slot))
        {
            continue;
        }
        int32 Eating = Slot->Population;
        if (Slot == this)
        {
            Eating = Workers;
        }
        else if (Slot == OtherBuilding && Workers != Population)
        {
            // People who join this slot leave the other one and the reverse, which keeps their sum
            // the same unless a bound below applies. If this slot goes from 10 to 14 and the other
            // holds 6, the other eats for 6 + 10 - 14 = 2.
            Eating = std::max(0, Slot->Population + Population - Workers);
            const int32 Limit = Slot->GetMaxPopulation();
            Eating = Limit > 0 ? std::min(Eating, Limit) : Eating;
        }
        float FoodShare = 0.f, WageShare = 0.f;
        Slot->ConsumeDailyNeeds(Location, Eating, FoodShare, WageShare, false);
        if (Slot == this)
        {
            // Trials such as comparing overseers pass false, since saving would make later
            // happiness updates use the supply of a situation that never happened.
            if (SaveMultipliers)
            {
                HadFoodResourcesMultiplier = FoodShare;
                HadHappinessResourcesMultiplier = WageShare;
            }
            FHappinessBreakdown Out;
            return HappinessValues(OverrideOverseer, FoodShare, WageShare, Out);
        }
    }
    // Reached when this slot is not in the location's list of buildings.
    return 0;
}

// The full calculation: simulates the stock again and saves the new shares. Use it when the
// population, wage tier or supply has changed.
void UProfessionData::RecalculateHappiness()
{
    Happiness = Population == 0 ? 0 : CalculateNewHappiness(Population, GetOverseerCallable(), true, nullptr);
}

// The light version: scores the slot again with the saved shares. It picks up changes in
// modifiers, traditions or overseer but not in the stock.
void UProfessionData::UpdateProfessionHappiness()
{
    FHappinessBreakdown Out;
    Happiness = Population == 0 ? 0 : HappinessValues(GetOverseerCallable(), HadFoodResourcesMultiplier, HadHappinessResourcesMultiplier, Out);
}

// --- Wage tiers --------------------------------------------------------------------------------

bool UProfessionData::CanSelectHappinessTier(int32 Tier) const
{
    // A tier without an entry in the unlock list has no requirement. Numbers outside the list pass
    // too, and SetSelectedHappinessTier clamps them afterwards.
    if (Tier == 0 || !UnlockHappinessTier.IsValidIndex(Tier))
    {
        return true;
    }
    return HasBuildingBeenBuiltByName(UnlockHappinessTier[Tier].BuildingRequirement);
}

bool UProfessionData::IsCheatMenuShown() const
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const AStrategyPlayerController* Controller = State ? State->StrategyPlayerController.Get() : nullptr;
    return Controller && Controller->ShowCheatMenu;
}

// With three tiers, 7 becomes 2 and -1 becomes 0. Without tiers the result is 0, which is no valid
// index, so readers of HappinessResources still check it.
int32 UProfessionData::ClampHappinessTier(int32 Tier) const
{
    return Tier < 0 ? 0 : std::max(std::min(Tier, HappinessResources.Num() - 1), 0);
}

// A locked tier is refused without notice unless the cheat menu is shown. Cached values are reset
// before happiness is worked out, because the wage depends on the new tier, and the change is
// announced last so that listeners see the final numbers.
void UProfessionData::SetSelectedHappinessTier(int32 NewTier)
{
    if (!CanSelectHappinessTier(NewTier) && !IsCheatMenuShown())
    {
        return;
    }
    SelectedHappinessTier = ClampHappinessTier(NewTier);
    ResetCachedValues();
    RecalculateHappiness();
    OnValuesChanged(true);
}

// The tier that this building unlocks, or INDEX_NONE if it unlocks none.
int32 UProfessionData::GetHappinessTierUnlockLevel(int32 BuildingID) const
{
    const FName ID = GetBuildingID(BuildingID);
    return UnlockHappinessTier.IndexOfByPredicate([ID](const FBuildingRequirement& Entry) { return Entry.BuildingRequirement == ID; });
}

UMaterialInterface* UProfessionData::GetUnlockHappinessTierIcon(int32 InLevel) const
{
    // Loads the icon on the spot if it is not in memory yet, which can stall the calling thread.
    return UnlockHappinessTierIcons.IsValidIndex(InLevel) ? UnlockHappinessTierIcons[InLevel].LoadSynchronous() : nullptr;
}

void UProfessionData::EnableDoubleWageScale(bool InEnable)
{
    // Setting the same value again would cost a full recalculation and a notification for nothing.
    if (InEnable == DoubleWageScaleEnabled)
    {
        return;
    }
    DoubleWageScaleEnabled = InEnable;
    ResetCachedValues();
    RecalculateHappiness();
    OnValuesChanged(true);
}

// --- Previews of the location's happiness -------------------------------------------------------

bool UProfessionData::PreviewLocationHappiness(const std::function<void()>& Change, const std::function<void()>& Restore, int32& OldHappiness, int32& NewHappiness)
{
    // Old happiness is measured last, after Restore, so the final recalculation also leaves the
    // location with its real numbers. Restore has to undo exactly what Change did. If the location
    // is not a population center, both outputs keep what the caller put in them.
    auto* Center = Cast<APopulationCenter>(CachedLocation.Get());
    if (!Center)
    {
        return false;
    }
    Change();
    Center->RecalculateLocationHappiness();
    NewHappiness = Center->Happiness;
    Restore();
    Center->RecalculateLocationHappiness();
    OldHappiness = Center->Happiness;
    return OldHappiness != NewHappiness;
}

bool UProfessionData::CalculateFiefdomHappinessFromHappinessTier(int32 NewTier, int32& OldHappiness, int32& NewHappiness)
{
    if (NewTier == SelectedHappinessTier)
    {
        return false;
    }
    const int32 Kept = SelectedHappinessTier;
    // Unlocking is not checked, so a player can see what a locked tier would bring.
    return PreviewLocationHappiness([&] { SelectedHappinessTier = ClampHappinessTier(NewTier); }, [&] { SelectedHappinessTier = Kept; },
                                    OldHappiness, NewHappiness);
}

bool UProfessionData::CalculateFiefdomHappinessFromWorkEffort(int32 WorkEffortIndex, int32& OldHappiness, int32& NewHappiness)
{
    // An empty list has no index to clamp to, so it must be ruled out before the change below.
    if (!WorkEffortData || WorkEffortData->WorkEffortDatas.IsEmpty())
    {
        return false;
    }
    // The multipliers are kept along with the index and put back as they were, rather than read
    // again from the table.
    const int32 KeptTier = SelectedWorkEffort;
    const float KeptWork = WorkEffortMultiplier;
    const float KeptHappiness = HappinessMultiplierFromWorkEffort;
    return PreviewLocationHappiness(
        [&] {
            SelectedWorkEffort = std::clamp(WorkEffortIndex, 0, WorkEffortData->WorkEffortDatas.Num() - 1);
            WorkEffortMultiplier = WorkEffortData->WorkEffortDatas[SelectedWorkEffort].WorkMultiplier;
            HappinessMultiplierFromWorkEffort = WorkEffortData->WorkEffortDatas[SelectedWorkEffort].HappinessMultiplier;
        },
        [&] {
            SelectedWorkEffort = KeptTier;
            WorkEffortMultiplier = KeptWork;
            HappinessMultiplierFromWorkEffort = KeptHappiness;
        },
        OldHappiness, NewHappiness);
}

bool UProfessionData::CalculateFiefdomHappinessFromPopulationMove(UProfessionData* InSource, int32& OldHappiness, int32& NewHappiness)
{
    if (!IsLive(InSource) || InSource == this)
    {
        return false;
    }
    return PreviewLocationHappiness(
        [&] {
            // The counters are changed directly because SetPopulation would also move the
            // efficiency date and send notifications for a move that is just being tried out.
            ++Population;
            --InSource->Population;
        },
        [&] {
            --Population;
            ++InSource->Population;
        },
        OldHappiness, NewHappiness);
}
