/*
 * Covers three parts of a family's running state: its traits, what its army costs and its war
 * weariness. Giving a trait can renew it, turn it into its double, cancel it against opposites or
 * add it, and a change of the trait list is followed by a refresh of the members. Army upkeep is
 * summed from the unit data in hundredths of a unit and then lowered by each tradition in turn.
 * War weariness stays between 0 and 1000, falling in peace and moving with enemy caravans and
 * population change in war.
 */
#include "Characters/CharacterBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Characters/UnitData.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/Province.h"
#include "Strategy/Tessaron_GameState.h"

#include <cmath>

namespace
{
int32 ClampToResource(const UResourceData* Resource, int32 Value)
{
    // The resource's limits are whole units while the value is in hundredths, so a Max of 50 caps
    // the value at 5000. A null resource or a switched-off limit leaves the value as it is.
    if (Resource && Resource->ClampMin)
    {
        Value = FMath::Max(Value, Resource->Min * 100);
    }
    if (Resource && Resource->ClampMax)
    {
        Value = FMath::Min(Value, Resource->Max * 100);
    }
    return Value;
}

float ReductionFactor(int32 Percent)
{
    // 25 gives 0.75. Above 100 the factor stops at 0, so a cost can't turn negative, and a
    // negative percentage stops at 1, so it can't raise the cost.
    return FMath::Clamp(1.f - static_cast<float>(Percent) * 0.01f, 0.f, 1.f);
}

// The members' relations and modifiers read the family's traits.
void RefreshMembersAfterTraits(const TArray<TWeakObjectPtr<UCharacterBase>>& Members)
{
    for (const TWeakObjectPtr<UCharacterBase>& Member : Members)
    {
        if (UCharacterBase* Character = Member.Get())
        {
            // Cleared before OnValuesChanged, so anything that reads relations in response works
            // them out with the new traits.
            Character->ClearCachedRelations();
            Character->OnValuesChanged();
        }
    }
}

// Either trait names the other among its opposites.
bool AreOpposites(const UTraitDataBase* First, const UTraitDataBase* Second)
{
    auto Names = [](const UTraitDataBase* Owner, const UTraitDataBase* Other)
    {
        // Compared by asset path, so the opposite traits don't have to be loaded for the test.
        const FSoftObjectPath Path(Other);
        return Owner->OppositeTraits.ContainsByPredicate([&Path](const TSoftObjectPtr<UTraitDataBase>& Entry) { return Entry.ToSoftObjectPath() == Path; });
    };
    return Names(First, Second) || Names(Second, First);
}
} // namespace

// --- Traits --------------------------------------------------------------------------------------

bool UFamilyBase::HasFamilyTrait(UTraitDataBase* InTrait) const
{
    return InTrait && Traits.ContainsByPredicate([InTrait](const UTraitBase* Trait) { return IsValid(Trait) && Trait->TraitData == InTrait; });
}

bool UFamilyBase::GiveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage)
{
    // Searches from the end, so if a trait is held more than once the most recently added one is
    // found.
    auto FindLastHeld = [this](const UTraitDataBase* Data) -> UTraitBase*
    {
        for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
        {
            if (IsValid(Traits[Index]) && Traits[Index]->TraitData == Data)
            {
                return Traits[Index];
            }
        }
        return nullptr;
    };
    // Giving a trait A with a double B runs through stages: the first time A is added, the second
    // time A is removed and B takes its place, and from then on giving A only restarts B's start
    // date. Each pass either settles the matter or moves on to the double.
    UTraitDataBase* Trait = InTrait;
    while (true)
    {
        if (!IsValid(Trait))
        {
            return false;
        }
        // A double that isn't a family trait fails the cast and is treated as no double at all.
        auto* Double = Cast<UFamilyTraitData>(Trait->DoubleTrait.LoadSynchronous());
        if (UTraitBase* HeldDouble = Double ? FindLastHeld(Double) : nullptr)
        {
            HeldDouble->ResetStartDate();
            return true;
        }
        UTraitBase* Held = FindLastHeld(Trait);
        if (!Held)
        {
            break;
        }
        if (!Double)
        {
            // With no double to move on to, a trait already held just starts its time again, so no
            // second copy is added.
            Held->ResetStartDate();
            return true;
        }
        // The held trait goes first and the loop then runs again for the double, which may itself
        // have a double that is already held.
        RemoveTrait(Trait, AddSystemLogMessage);
        Trait = Double;
    }

    // An opposite cancels the traits it opposes and is not added itself.
    if (Trait->OppositeTraits.Num() > 0)
    {
        // Gathered before anything is removed, because RemoveTrait would change Traits while it is
        // being walked. AddUnique keeps a trait held twice from being listed twice.
        TArray<UTraitDataBase*> Opposed;
        for (const UTraitBase* Held : Traits)
        {
            UTraitDataBase* Data = IsValid(Held) ? Held->TraitData : nullptr;
            if (Data && AreOpposites(Data, Trait))
            {
                Opposed.AddUnique(Data);
            }
        }
        if (Opposed.Num() > 0)
        {
            for (UTraitDataBase* Data : Opposed)
            {
                if (Data->IsA<UFamilyTraitData>())
                {
                    RemoveTrait(Data, AddSystemLogMessage);
                }
            }
            RefreshMembersAfterTraits(Members);
            return true;
        }
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Without a game instance nothing can be created and the result is false. The other outcomes
    // for a valid trait (renewed, cancelled or added) return true.
    UTraitBase* Created = Instance ? UTraitBase::CreateTrait(Instance, this, Trait) : nullptr;
    if (!Created)
    {
        return false;
    }
    // Listed before it is initialised, so the family already holds the trait while
    // InitializeForFamily runs.
    Traits.Add(Created);
    Created->InitializeForFamily(Instance, this, Trait);
    RefreshMembersAfterTraits(Members);
    return true;
}

// --- Army upkeep ---------------------------------------------------------------------------------

void UFamilyBase::ReportMissingUpkeepData(const TCHAR* What) const
{
    // A weak unit entry that is gone, or a tradition that no longer loads, counts as absent.
    if (bReportedMissingUpkeepData)
    {
        return;
    }
    // One flag serves units and traditions alike, so a family reports only the first gap it meets
    // instead of one each time the upkeep is calculated.
    bReportedMissingUpkeepData = true;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->ReportContentError(FString::Printf("%s: %s in the army upkeep", *GetName(), What));
    }
}

bool UFamilyBase::GetArmyUpkeepCost(TArray<FResourceValue>& UpkeepCost) const
{
    // Emptied first, so the emperor's caller gets an empty list along with false, and costs from
    // an earlier call can't leak in.
    UpkeepCost.Reset();
    if (IsEmperor())
    {
        return false;
    }
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Entry : MilitaryUnits)
    {
        const UMilitaryUnitBase* Unit = Entry.Get();
        const UUnitData* Data = IsValid(Unit) ? Unit->GetUnitData() : nullptr;
        if (!Data)
        {
            ReportMissingUpkeepData(TEXT("a military unit is gone"));
            continue;
        }
        for (const FResourceValue& Cost : Data->UpkeepCost)
        {
            // Costs of the same resource are merged into one line, and the running total is held
            // to the resource's limits at each merge.
            if (FResourceValue* Known = UpkeepCost.FindByPredicate([&Cost](const FResourceValue& Value) { return Value.Resource == Cost.Resource; }))
            {
                Known->Value = ClampToResource(Known->Resource, Known->Value + Cost.Value);
            }
            else
            {
                UpkeepCost.Add(Cost);
            }
        }
    }
    // Reductions come after all units are summed, and they multiply rather than add: a cost of
    // 1000 with reductions of 50 and 25 becomes 500 and then 375, not 250. Each step drops the
    // fraction.
    for (const UTraditionData* Tradition : Traditions)
    {
        if (!IsValid(Tradition))
        {
            ReportMissingUpkeepData(TEXT("a tradition no longer loads"));
            continue;
        }
        if (Tradition->ArmyUpkeepReduction > 0)
        {
            const float Factor = ReductionFactor(Tradition->ArmyUpkeepReduction);
            for (FResourceValue& Cost : UpkeepCost)
            {
                Cost.Value = static_cast<int32>(static_cast<float>(Cost.Value) * Factor);
            }
        }
    }
    return UpkeepCost.Num() > 0;
}

int32 UFamilyBase::GetArmyUpkeepCostResource(UResourceData* InResource) const
{
    if (IsBandits() || IsEmperor())
    {
        return 0;
    }
    int32 Sum = 0;
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Entry : MilitaryUnits)
    {
        const UMilitaryUnitBase* Unit = Entry.Get();
        const UUnitData* Data = IsValid(Unit) ? Unit->GetUnitData() : nullptr;
        if (!Data)
        {
            ReportMissingUpkeepData(TEXT("a military unit is gone"));
            continue;
        }
        for (const FResourceValue& Cost : Data->UpkeepCost)
        {
            Sum += Cost.Resource == InResource ? Cost.Value : 0;
        }
    }
    // The reduction is applied to the total and not per unit, which keeps the loss from dropped
    // fractions small.
    return GetReducedUpkeepPrice(Sum);
}

int32 UFamilyBase::GetReducedUpkeepPrice(int32 InInternalValue) const
{
    // Follows the same steps as the list version above, one tradition after another: 101 with a
    // reduction of 50 gives 50.5 and is cut to 50 before the next tradition applies.
    int32 Value = InInternalValue;
    for (const UTraditionData* Tradition : Traditions)
    {
        if (IsValid(Tradition) && Tradition->ArmyUpkeepReduction >= 1)
        {
            Value = static_cast<int32>(static_cast<float>(Value) * ReductionFactor(Tradition->ArmyUpkeepReduction));
        }
    }
    return Value;
}

// --- War weariness and the upkeep's day ----------------------------------------------------------

void UFamilyBase::UpdateWarWeariness()
{
    // Without a live fiefdom weariness is frozen; it doesn't even recover in peace.
    if (!IsValid(Fiefdom.Get()))
    {
        return;
    }
    if (!IsInAWar())
    {
        // Recovery and growth are exclusive: in peace the value only moves by the decrease, and
        // the war steps below are skipped.
        WarWeariness = FMath::Clamp(WarWeariness - WarWearinessDecrease, 0, 1000);
        return;
    }
    // Each enemy family with a caravan in the province adds at most 1 a day.
    if (const AProvince* Province = Fiefdom->Province.LoadSynchronous())
    {
        TArray<UFamilyBase*> Enemies;
        GetFamiliesInWarWith(false, Enemies);
        for (const UFamilyBase* Enemy : Enemies)
        {
            // One caravan is enough, so an enemy with three caravans here adds the same 1 as an
            // enemy with one. Two enemies present add 2.
            const bool bPresent = Enemy->Caravans.ContainsByPredicate(
                [Province](const TWeakObjectPtr<UCaravanBase>& Entry)
                {
                    const UCaravanBase* Caravan = Entry.Get();
                    return IsValid(Caravan) && Caravan->CurrentProvince.Get() == Province;
                });
            if (bPresent)
            {
                WarWeariness = FMath::Min(WarWeariness + 1, 1000);
            }
        }
    }
    // A shrinking population wears the family down; a fiefdom without people adds nothing.
    if (Fiefdom->Population != 0)
    {
        // Divided as doubles, since integer division would cut off the fraction before it could be
        // rounded.
        const double Growth = static_cast<double>(Fiefdom->LatestPopulationGrowth) / static_cast<double>(Fiefdom->Population);
        // Adding 0.5 and taking the floor rounds to the nearest whole number, halves upwards. A
        // loss of 60 in a population of 100 is -0.6, which becomes -1 and raises weariness by 1; a
        // loss of 5 is -0.05, which becomes 0 and changes nothing. Strong growth lowers weariness
        // in the same way.
        const int64 Change = static_cast<int64>(std::floor(Growth + 0.5));
        // Clamped in 64 bits before it is narrowed, so an extreme change can't overflow on the way
        // back to int32.
        WarWeariness = static_cast<int32>(FMath::Clamp<int64>(WarWeariness - Change, 0, 1000));
    }
}
