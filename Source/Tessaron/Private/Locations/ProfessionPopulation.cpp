/*
 * Keeps the number of workers in a profession slot within its limits, moves people between slots,
 * and chooses and assigns the overseer. Population changes normally pass through
 * LimitedPopulation, which bounds the number, and StorePopulation, which records it; SetPopulation
 * then notifies the location. A negative limit means unlimited throughout. The overseer link has
 * two sides, the slot's Character and the character's assigned building, and AddCharacter and
 * RemoveCharacter update them together. FindBestOverseer tries out candidates through the
 * happiness and trade calculations without assigning them.
 */
#include "AI/AIPlan.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Locations/WorkEffortData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "World.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Guards moves between slots, so people are not sent to or taken from a slot that is being torn
// down.
bool IsLiveSlot(const UProfessionData* Slot)
{
    return IsLive(Slot) && !Slot->IsBeingDestroyed();
}

// An adult at home and free of delegations. A caravan still holding someone who stands idle at
// home is a left-over from an ended journey: it goes, so that it no longer counts as travelling.
bool CanOversee(UCharacterBase* Candidate)
{
    if (!IsLive(Candidate) || Candidate->IsCharacterDead())
    {
        return false;
    }
    if (UCaravanBase* Caravan = Candidate->Caravan.Get(); IsLive(Caravan))
    {
        const UFamilyBase* Family = Candidate->GetFamily();
        const ALocationBase* Home = Family ? Family->GetHome() : nullptr;
        const bool AtHome = Home && Candidate->CurrentNode.Get() == Home;
        // One failed condition keeps the caravan and rejects the candidate. Armies are left alone
        // even when they stand at home.
        if (!AtHome || Caravan->IsTravelling() || Candidate->GetIsInADelegation() || Caravan->CaravanType == ECaravanType::Army)
        {
            return false;
        }
        // This makes the check more than a question: asking about a candidate can remove their
        // caravan, so don't call it just to display something.
        Caravan->Destroy();
    }
    // Delegations are checked again here for candidates without a caravan, who skipped the block
    // above.
    return Candidate->IsAdultOrOlder() && !Candidate->GetIsInADelegation();
}

// A family plan of the class that holds another of the family's characters in reserve.
bool IsPromisedElsewhere(const UCharacterBase* Candidate, TSubclassOf<UObject> PlanClass)
{
    // While such a plan holds a living character, the rest of that family is turned down and only
    // the reserved one passes. Without a plan, or once its character is dead, nobody is held back.
    const UFamilyBase* Family = Candidate->GetFamily();
    const UAIPlan* Plan = Family ? Family->FindPlan(PlanClass) : nullptr;
    const UCharacterBase* Reserved = Plan ? Plan->TargetCharacter.Get() : nullptr;
    return IsLive(Reserved) && !Reserved->IsCharacterDead() && Reserved != Candidate;
}
} // namespace

float UProfessionData::OverseerTradeValue(UCharacterBase* Candidate) const
{
    // At the prices of the candidate's family.
    TArray<FResourceValue> Production, Requirements;
    // Production and requirements are both worked out as if Candidate were already in charge, at
    // the current population. Output worth 120 with inputs worth 50 gives 70; a slot that costs
    // more than it makes gives a negative value.
    GetCurrentProductionResources(Production, Requirements, Population, Candidate);
    UFamilyBase* Family = Candidate->GetFamily();
    return UDelegationBase::CalculateResourcesPrice(Family, Production) - UDelegationBase::CalculateResourcesPrice(Family, Requirements);
}

// A slot being upgraded still counts as working, so its workers and its limit stay in place during
// the upgrade.
bool UProfessionData::IsWorking() const
{
    return HasBeenBuilt() || IsUpdating;
}

bool UProfessionData::AllowPopulation() const
{
    return HasBeenUnlocked && IsWorking();
}

// A negative amount takes people away. The return value is the change that really happened, which
// the limits can make smaller than asked.
int32 UProfessionData::AddPopulation(int32 InPopulation, bool UpdateLocation, bool UpdateValuesChanged)
{
    return SetPopulation(Population + InPopulation, UpdateLocation, UpdateValuesChanged);
}

// Copies the selected tier's multipliers from the table again. If the index no longer fits the
// table, the present multipliers stay.
void UProfessionData::ReapplyWorkEffortTier()
{
    if (WorkEffortData && WorkEffortData->WorkEffortDatas.IsValidIndex(SelectedWorkEffort))
    {
        WorkEffortMultiplier = WorkEffortData->WorkEffortDatas[SelectedWorkEffort].WorkMultiplier;
        HappinessMultiplierFromWorkEffort = WorkEffortData->WorkEffortDatas[SelectedWorkEffort].HappinessMultiplier;
    }
}

// --- Limits ------------------------------------------------------------------------------------

int32 UProfessionData::GetUnlockedMaxPopulation() const
{
    // Starts from the default and adds the increase of each finished building: 10 with increases
    // of 5 and 3 gives 18. Buildings without settings add nothing. A negative result means no
    // limit, so callers must test for it before using it in a minimum.
    int32 Limit = DefaultMaxPopulation;
    for (const int32 Built : BuiltBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Built);
        Limit += Row ? Row->Upgrading.MaxPopulationIncrease : 0;
    }
    return Limit;
}

// Zero means the slot is not working, while a negative number means it takes any number of people.
int32 UProfessionData::GetMaxPopulation() const
{
    return IsWorking() ? GetUnlockedMaxPopulation() : 0;
}

// A slot that is not working counts as limited, because its maximum is then 0.
bool UProfessionData::HasMaxPopulation() const
{
    return !IsWorking() || GetUnlockedMaxPopulation() >= 0;
}

// With a limit of 18, a request for 25 becomes 18 and one for -3 becomes 0. With a negative limit
// 25 stays 25.
int32 UProfessionData::LimitedPopulation(int32 InPopulation) const
{
    const int32 Target = std::max(InPopulation, 0);
    if (!IsWorking())
    {
        return 0;
    }
    const int32 Limit = GetUnlockedMaxPopulation();
    return Limit >= 0 ? std::min(Target, Limit) : Target;
}

// Records the number without checking limits or telling anyone, so callers pass it through
// LimitedPopulation first and send notifications themselves.
int32 UProfessionData::StorePopulation(int32 Target)
{
    const int32 Old = Population;
    // Measured against the confirmed population, not the previous value, so moving people out and
    // back again ends with a difference of 0.
    WorkEfficiencyChangedDate = GetEfficiencyChangedDate(Target - Confirmed_Population);
    Population = Target;
    ResetCachedResources();
    return Target - Old;
}

// Returns the real change: from 15 workers with a limit of 18, asking for 25 gives 3.
// UpdateLocation also triggers a recalculation of the whole location, so batches of changes can
// leave it off until the last one.
int32 UProfessionData::SetPopulation(int32 InPopulation, bool UpdateLocation, bool UpdateValuesChanged)
{
    const int32 Change = StorePopulation(LimitedPopulation(InPopulation));
    if (UpdateValuesChanged)
    {
        OnValuesChanged(UpdateLocation);
    }
    if (ALocationBase* Location = CachedLocation.Get(); UpdateLocation && Location)
    {
        Location->RecalculateLocationHappiness();
    }
    return Change;
}

int32 UProfessionData::MovePopulation(UProfessionData* From, UProfessionData* To, int32 Amount)
{
    if (Amount < 0)
    {
        // A negative amount means the opposite direction, so one signed number, such as one within
        // the range of CalculateMaxMovePopulation, covers both.
        std::swap(From, To);
        Amount = -Amount;
    }
    if (!IsLiveSlot(From) || !IsLiveSlot(To) || From == To)
    {
        return 0;
    }
    const int32 Taken = std::min(From->Population, Amount);
    if (Taken == 0)
    {
        return 0;
    }
    // The target is filled first and the source then loses just what was accepted, so nobody
    // vanishes when the target is nearly full. With 10 people in From, 16 in To, a limit of 18 and
    // an amount of 5, To grows to 18, Moved is 2 and From keeps 8.
    const int32 Moved = To->StorePopulation(To->LimitedPopulation(To->Population + Taken));
    if (Moved <= 0)
    {
        return 0;
    }
    From->SetPopulation(From->Population - Moved, true, true);
    // Both slots are scored once both populations are final, because they draw on the same stock
    // and the number of mouths in one affects the supply of the other.
    To->Happiness = To->Population == 0 ? 0 : To->CalculateNewHappiness(To->Population, To->GetOverseerCallable(), true, nullptr);
    From->RecalculateHappiness();
    return Moved;
}

bool UProfessionData::CalculateMaxMovePopulation(UProfessionData* From, UProfessionData* To, int32& Min, int32& Max)
{
    Min = Max = 0;
    if (!IsLiveSlot(From) || !IsLiveSlot(To) || From == To)
    {
        return false;
    }
    // Room would come out negative for an unlimited slot, so that case is tested separately before
    // it is used.
    const auto Room = [](const UProfessionData* Slot) { return (Slot->IsWorking() ? Slot->GetUnlockedMaxPopulation() : 0) - Slot->Population; };
    const auto Unlimited = [](const UProfessionData* Slot) { return Slot->IsWorking() && Slot->GetUnlockedMaxPopulation() < 0; };
    // Max is how many can go from From to To, and Min is the reverse direction as a negative
    // number. With 10 of 12 in From and 16 of 18 in To, the range is -2 to 2. The result is false
    // when nobody can move either way.
    Max = Unlimited(To) ? From->Population : std::min(From->Population, Room(To));
    Min = Unlimited(From) ? -To->Population : -std::min(To->Population, Room(From));
    return Min < Max;
}

void UProfessionData::ApplyMaxPopulation()
{
    int32 Limit = 0;
    // Unlike IsWorking, this asks only whether the slot has been built; otherwise the limit is 0
    // and its people have to leave.
    if (HasBeenBuilt())
    {
        Limit = GetUnlockedMaxPopulation();
        if (Limit < 0)
        {
            return;
        }
    }
    if (Population <= Limit)
    {
        return;
    }
    const int32 Excess = Population - Limit;
    // Lowered before the location looks for space, so the people being rehoused are no longer
    // counted here.
    Population = Limit;
    ALocationBase* Location = CachedLocation.Get();
    // Before the location has begun play, the excess is taken off without a search for other
    // places.
    if (Location && Location->HasActorBegunPlay())
    {
        Location->FindBuildingWithSpaceForPopulation(Excess);
    }
}

// --- What the buildings add to the location ----------------------------------------------------

int32 UProfessionData::GetFiefdomMaxPopulationIncreaseFromProfession() const
{
    // Raises the limit of the whole location, not of this slot, which has its own
    // MaxPopulationIncrease.
    int32 Increase = 0;
    for (const int32 Built : BuiltBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Built);
        Increase += Row ? Row->Upgrading.MaxFiefdomPopulationIncrease : 0;
    }
    return Increase;
}

float UProfessionData::GetSafetyProduction(int32 OverridePopulation) const
{
    const float Workers = static_cast<float>(OverridePopulation >= 0 ? OverridePopulation : Population);
    // Modifiers can bring safety down to nothing but not below 0. With 20 workers, 0.5 per worker
    // and a modifier of 0.25, a building yields 20 * 0.5 * 1.25 = 12.5.
    const float Bonus = std::max(Modifiers.GetMultiplier(EModifierEffectType::FiefdomSafety) + 1.f, 0.f);
    float Safety = 0.f;
    for (const int32 Built : BuiltBuildings)
    {
        const FBuildingSettings* Row = GetSettings(Built);
        const float PerWorker = Row ? Row->Upgrading.SafetyProductionPerPopulation : 0.f;
        Safety += PerWorker > 0.f ? Workers * PerWorker * Bonus : 0.f;
    }
    return Safety;
}

int32 UProfessionData::GetSiegeRequiredDurationIncrease() const
{
    int32 Increase = 0;
    for (const int32 Built : BuiltBuildings)
    {
        Increase += GetBuildingSiegeRequiredDurationIncrease(Built);
    }
    return Increase;
}

// --- The overseer ------------------------------------------------------------------------------

bool UProfessionData::AddCharacter(UCharacterBase* InCharacter)
{
    UFamilyBase* Family = IsLive(InCharacter) ? InCharacter->GetFamily() : nullptr;
    const auto* Center = Cast<APopulationCenter>(GetOwner());
    // The overseer must belong to the family that owns the center, and assigning the present one
    // again is refused. Failing a check leaves both the slot and the character as they were.
    if (!IsLive(Family) || !Center || Center->OwnerFamilyBase.Get() != Family || Character.Get() == InCharacter)
    {
        return false;
    }
    const ALocationBase* Location = CachedLocation.Get();
    if (!Location || !Location->GameInstance.IsValid() || !HasBeenUnlocked)
    {
        return false;
    }
    // The previous overseer is told only if they still point to this slot; one who has already
    // moved on must not lose the new post.
    if (UCharacterBase* Previous = Character.Get(); IsLive(Previous) && Previous->GetAssignedBuilding() == this)
    {
        Previous->OnProfessionChanged();
    }
    // Leaving the old slot comes before taking the new one, so nobody oversees two slots at once.
    if (UProfessionData* Other = InCharacter->GetAssignedBuilding(); IsLiveSlot(Other) && Other != this)
    {
        Other->RemoveCharacter();
    }
    Character = InCharacter;
    InCharacter->MoveToProfession(this);
    ResetCachedResources();
    OnValuesChanged(true);
    return true;
}

void UProfessionData::RemoveCharacter()
{
    UCharacterBase* Former = Character.Get();
    if (!Former)
    {
        return;
    }
    // Cleared before the character is told, so anything that reacts to the change already finds
    // the slot without an overseer.
    Character = nullptr;
    if (Former->GetAssignedBuilding() == this)
    {
        Former->OnProfessionChanged();
    }
    ResetCachedResources();
    OnValuesChanged(true);
}

bool UProfessionData::IsCharacterIn(UCharacterBase* InCharacter) const
{
    return IsLive(InCharacter) && Character.Get() == InCharacter;
}

bool UProfessionData::GetCharacterCallable(UCharacterBase*& OutCharacter) const
{
    OutCharacter = Character.Get();
    return OutCharacter != nullptr;
}

// Without a location or a valid game instance nobody counts as overseer, even if Character is
// still set.
UCharacterBase* UProfessionData::GetOverseerCallable() const
{
    const ALocationBase* Location = CachedLocation.Get();
    return Location && Location->GameInstance.IsValid() ? Character.Get() : nullptr;
}

void UProfessionData::GetOverseerSkill(FName InName, float& OutValue) const
{
    OutValue = 0.f;
    if (const UCharacterBase* Someone = GetOverseerOrHeadOfFamilyCallable())
    {
        Someone->GetSkillByName(InName, OutValue);
    }
}

bool UProfessionData::GetCharacterSkills(UCharacterBase* InCharacter, TMap<UResourceData*, float>& Production, TMap<UResourceData*, float>& Requirements) const
{
    Production.Reset();
    Requirements.Reset();
    return false;
}

UCharacterBase* UProfessionData::FindBestOverseer(const TArray<UCharacterBase*>& InCharacters, bool AllowAssigned, UCharacterBase* IgnoredCharacter,
                                                  TSubclassOf<UObject> PlanClass, bool FindBestBasedOnHappiness)
{
    const int32 Current = GetHappinessLevel();
    UCharacterBase* Best = nullptr;
    int32 BestLevel = Current;
    // Just above 0, so when choosing by trade alone a candidate must bring a real gain to be
    // picked.
    float BestValue = 1.1754944e-38f;
    for (UCharacterBase* Candidate : InCharacters)
    {
        if (!CanOversee(Candidate))
        {
            continue;
        }
        if (const UProfessionData* Assigned = Candidate->GetAssignedBuilding(); !AllowAssigned && IsLiveSlot(Assigned))
        {
            continue;
        }
        if (IsPromisedElsewhere(Candidate, PlanClass))
        {
            continue;
        }
        // Tries the candidate at the current population without saving the shares, so the slot's
        // stored supply is untouched by the search.
        const int32 Level = GetHappinessLevel_Internal(CalculateNewHappiness(Population, Candidate, false, nullptr));
        // When choosing by trade, a richer output may not be bought with a lower happiness level.
        if (!FindBestBasedOnHappiness && Level < Current)
        {
            continue;
        }
        const float Value = OverseerTradeValue(Candidate);
        if (!FindBestBasedOnHappiness)
        {
            if (Value > BestValue)
            {
                Best = Candidate;
                BestValue = Value;
            }
            continue;
        }
        // The best level that does not fall below the current one; ties go to the better trade.
        if (Level >= Current && (!Best || Level > BestLevel || (Level == BestLevel && Value > BestValue)))
        {
            // The first candidate who holds the level is taken even at a loss in trade; later ones
            // must beat it. At current level 2, candidates with level 2 and value 50, level 3 and
            // value 10, and level 3 and value 30 end with the last one.
            Best = Candidate;
            BestLevel = Level;
            BestValue = Value;
        }
    }
    // If the ignored character comes out best, the answer is null rather than the runner-up, so a
    // caller can't end up with someone weaker.
    return Best == IgnoredCharacter ? nullptr : Best;
}
