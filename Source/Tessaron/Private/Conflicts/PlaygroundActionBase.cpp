/*
 * Decides who may use a conflict action, fires it at once or after a delay, and tracks its uses,
 * cooldowns and visual effects. CheckCanDoAction is the gate; DoActivateAction does not repeat its
 * checks, so the two belong together in that order. Uses are booked per unit in Users, which the
 * limit and cooldown queries read back through FindUserIndex. UpdateDelayedActions counts waiting
 * orders down by frame time, while UpdateCooldowns compares stored end times with the conflict
 * clock. The _Implementation bodies near the end are defaults for overridable events: they permit
 * the action, target the user itself and otherwise have no effect.
 */
#include "Conflicts/PlaygroundActionBase.h"

#include "Characters/TraitData.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "FXSystemComponent.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

void DestroyEffect(UFXSystemComponent* Effect)
{
    // Callers pass stored pointers without checking them; null components and those already being
    // destroyed are skipped here.
    if (IsValid(Effect))
    {
        Effect->DestroyComponent();
    }
}
} // namespace

// This is the clock for all cooldowns in this class. Without a conflict it reads 0, which is why
// the cooldown checks also ask whether ConflictResolutionState is valid.
float UPlaygroundActionBase::GetPlaygroundTime() const
{
    const AConflictResolutionState* Conflict = ConflictResolutionState.Get();
    return Conflict ? Conflict->CurrentPlaygroundTime : 0.f;
}

bool UPlaygroundActionBase::IsAllowedInConflict(EPlaygroundActionConflict InAllowed, bool Social)
{
    return InAllowed == EPlaygroundActionConflict::Both || (InAllowed == EPlaygroundActionConflict::SocialOnly && Social) ||
           (InAllowed == EPlaygroundActionConflict::MilitaryOnly && !Social);
}

// With no RequiredTrait everyone passes, even a null unit, so callers that need a real unit must
// check that themselves.
bool UPlaygroundActionBase::PassesTrait(const UUnitBase* InUnit) const
{
    return !RequiredTrait || (InUnit && InUnit->HasTrait(RequiredTrait));
}

int32 UPlaygroundActionBase::FindUserIndex(const UUnitBase* InUnit) const
{
    return Users.IndexOfByPredicate([InUnit](const FActionUnitData& Entry) { return Entry.Unit.Get() == InUnit; });
}

// Every test must pass, and the overridable CanDoAction is asked last, so an override can rely on
// a live unit, a live slot and at least one affected unit.
bool UPlaygroundActionBase::CheckCanDoAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    if (!IsLive(InUnit) || !PassesTrait(InUnit) || !CanEverDoAction(InUnit) || !IsLive(InSlot) || IsDoingDelayedAction(InUnit))
    {
        return false;
    }
    const int32 User = FindUserIndex(InUnit);
    // A MaxUseCount of 0 means unlimited uses. A unit without an entry in Users has not used the
    // action yet, so neither the limit nor the cooldown can stop it.
    if (MaxUseCount != 0 && User != INDEX_NONE && Users[User].UseCount >= MaxUseCount)
    {
        return false;
    }
    // Entry.Cooldown holds the moment the cooldown ends, not the time left. With a Cooldown of 10
    // and a use at time 30 it holds 40, and the action is refused up to and including 40.
    if (Cooldown > 0.f && ConflictResolutionState.IsValid() && User != INDEX_NONE && GetPlaygroundTime() <= Users[User].Cooldown)
    {
        return false;
    }
    if (InUnit->HasTraitMultiplierInvokedBy(this))
    {
        return false;
    }
    // The list itself is thrown away; only whether GetUnits leaves anyone in it matters here.
    TArray<UUnitBase*> Affected;
    if (!GetUnits(InUnit, InSlot, Affected))
    {
        return false;
    }
    return CanDoAction(InUnit, InSlot);
}

// Returns false only when a delayed order could not be queued. AllowTimer is false when the delay
// has already run out, which keeps a finished order from being queued a second time.
bool UPlaygroundActionBase::DoActivateAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot, bool AllowTimer)
{
    if (AllowTimer && ActionType == EPlaygroundActionType::ShowInActionList && ActionDelay > 0.f)
    {
        return AddDelayedAction(InUnit, InSlot);
    }
    ActivateAction(InUnit, InSlot);
    // The use is booked after the activation, so code run by ActivateAction still sees the old use
    // count and cooldown. A delayed action is likewise booked when it fires, not when it is
    // ordered.
    OnUsedBy(InUnit);
    return true;
}

bool UPlaygroundActionBase::AddDelayedAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    // A unit can have one waiting order per action object; a second one is refused and leaves the
    // first countdown untouched.
    if (IsDoingDelayedAction(InUnit))
    {
        return false;
    }
    FDelayedPlaygroundAction& Entry = DelayedActions.AddDefaulted_GetRef();
    Entry.Unit = InUnit;
    Entry.Slot = InSlot;
    Entry.TimeLeft = ActionDelay;
    // The entry is complete before this event runs, so an override already finds the unit reported
    // by IsDoingDelayedAction.
    DelayStarted(InUnit, InSlot);
    if (AConflictResolutionState* Conflict = ConflictResolutionState.Get(); Conflict && InUnit && InUnit->IsPlayerCharacter())
    {
        // The order is given: the card that gave it closes.
        Conflict->SetSelectedUnitCard(nullptr);
    }
    return true;
}

void UPlaygroundActionBase::OnUsedBy(UUnitBase* InUnit)
{
    int32 User = FindUserIndex(InUnit);
    if (User == INDEX_NONE)
    {
        User = Users.AddDefaulted();
        Users[User].Unit = InUnit;
    }
    FActionUnitData& Entry = Users[User];
    ++Entry.UseCount;
    // The end time is moved on at each use. With a Cooldown of 0 it equals the current time, and
    // the next UpdateCooldowns at a later time clears the flag.
    Entry.Cooldown = GetPlaygroundTime() + Cooldown;
    // WasInCooldown makes the start notice go out once per cooldown. A further use before
    // UpdateCooldowns has cleared the flag extends the end time without a second notice.
    if (!Entry.WasInCooldown)
    {
        Entry.WasInCooldown = true;
        if (APlaygroundUnit* Actor = IsLive(InUnit) ? InUnit->PlaygroundActor.Get() : nullptr; IsValid(Actor))
        {
            Actor->OnCooldownEnded(this, true);
        }
    }
}

// Gives the share of the cooldown still to run: with a Cooldown of 10 ending at 40, time 30 gives
// 1 and time 35 gives 0.5. The value is not clamped and turns negative once the end has passed.
float UPlaygroundActionBase::GetCooldownFor(UUnitBase* InUnit) const
{
    const int32 User = FindUserIndex(InUnit);
    if (Cooldown <= 0.f || User == INDEX_NONE)
    {
        return 0.f;
    }
    return (Users[User].Cooldown - GetPlaygroundTime()) / Cooldown;
}

bool UPlaygroundActionBase::IsInCooldownFor(UUnitBase* InUnit) const
{
    const int32 User = FindUserIndex(InUnit);
    if (Cooldown <= 0.f || !ConflictResolutionState.IsValid() || User == INDEX_NONE)
    {
        return false;
    }
    return GetPlaygroundTime() <= Users[User].Cooldown;
}

int32 UPlaygroundActionBase::GetCountUsedBy(UUnitBase* InUnit) const
{
    const int32 User = FindUserIndex(InUnit);
    return User == INDEX_NONE ? 0 : Users[User].UseCount;
}

bool UPlaygroundActionBase::HasUsesLeft(UUnitBase* InUnit) const
{
    const int32 User = FindUserIndex(InUnit);
    return MaxUseCount == 0 || User == INDEX_NONE || Users[User].UseCount < MaxUseCount;
}

bool UPlaygroundActionBase::IsDoingDelayedAction(UUnitBase* InUnit) const
{
    // The null test matters: an entry whose unit is gone also yields null from Get, and would
    // otherwise match a null InUnit.
    return InUnit && DelayedActions.ContainsByPredicate([InUnit](const FDelayedPlaygroundAction& Entry) { return Entry.Unit.Get() == InUnit; });
}

bool UPlaygroundActionBase::IsOfActionClass(TSoftClassPtr<UPlaygroundActionBase> InClass) const
{
    UClass* Class = InClass.IsNull() ? nullptr : InClass.LoadSynchronous();
    // Only the exact class counts; an action derived from InClass is not a match. An unset or
    // unloadable class gives false.
    return Class && Class->IsChildOf(UPlaygroundActionBase::StaticClass()) && Class == GetClass();
}

void UPlaygroundActionBase::GetSlots(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots)
{
    OutSlots.Reset();
    GetAffectedSlots(InUnit, InSlot, OutSlots);
}

int32 UPlaygroundActionBase::GetAffectedSlotsCount(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    TArray<UPlaygroundSlot*> Slots;
    GetSlots(InUnit, InSlot, Slots);
    return Slots.Num();
}

bool UPlaygroundActionBase::HasAffectedSlots(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    return GetAffectedSlotsCount(InUnit, InSlot) > 0;
}

// Collects the affected units and strikes out those the action cannot reach: dead references,
// units without an actor on the playground, units still carrying this action's multiplier, and
// units whose effect is reported active. Returns false when nobody is left.
bool UPlaygroundActionBase::GetUnits(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits)
{
    OutUnits.Reset();
    GetAffectedUnits(InUnit, InSlot, OutUnits);
    // Runs from the back so that RemoveAt shifts only entries that were already looked at.
    for (int32 Index = OutUnits.Num() - 1; Index >= 0; --Index)
    {
        UUnitBase* Unit = OutUnits[Index];
        if (!IsLive(Unit) || !Unit->PlaygroundActor.IsValid() || Unit->HasTraitMultiplierInvokedBy(this) || OverrideIsEffectActive(Unit))
        {
            OutUnits.RemoveAt(Index);
        }
    }
    return !OutUnits.IsEmpty();
}

bool UPlaygroundActionBase::HasAffectedUnits(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    TArray<UUnitBase*> Units;
    return GetUnits(InUnit, InSlot, Units);
}

void UPlaygroundActionBase::UpdateDelayedActions(float DeltaTime)
{
    for (int32 Index = DelayedActions.Num() - 1; Index >= 0; --Index)
    {
        // An activation run below may add or drop entries: check the index again.
        if (!DelayedActions.IsValidIndex(Index))
        {
            continue;
        }
        FDelayedPlaygroundAction& Entry = DelayedActions[Index];
        Entry.TimeLeft -= DeltaTime;
        if (Entry.TimeLeft > 0.f)
        {
            continue;
        }
        UUnitBase* Unit = Entry.Unit.Get();
        UPlaygroundSlot* Slot = Entry.Slot.Get();
        // Unit and slot are copied out first because RemoveAt invalidates Entry. Removing before
        // activating also means the unit no longer counts as waiting while its action runs.
        DelayedActions.RemoveAt(Index);
        // If the unit or slot vanished during the wait, the order lapses without being booked as a
        // use.
        if (IsLive(Unit) && IsLive(Slot))
        {
            DoActivateAction(Unit, Slot, false);
        }
    }
}

void UPlaygroundActionBase::UpdateCooldowns()
{
    const float Now = GetPlaygroundTime();
    // Content hears of each ended cooldown and may use the action again meanwhile.
    for (int32 Index = 0; Index < Users.Num(); ++Index)
    {
        FActionUnitData& Entry = Users[Index];
        // The strict comparison complements the <= in the checks: at exactly the end time the unit
        // is still in cooldown, and the notice comes only after it.
        if (Entry.WasInCooldown && Now > Entry.Cooldown)
        {
            // Cleared before the notice, so that a new use made during it can set the flag again.
            // Entry must not be touched after the call, since a new user may make the array
            // reallocate.
            Entry.WasInCooldown = false;
            UUnitBase* Unit = Entry.Unit.Get();
            if (APlaygroundUnit* Actor = IsLive(Unit) ? Unit->PlaygroundActor.Get() : nullptr; IsValid(Actor))
            {
                Actor->OnCooldownEnded(this, false);
            }
        }
    }
}

bool UPlaygroundActionBase::AddUnitEffect(UUnitBase* InUnit, UUnitBase* InAttacker)
{
    // One effect per unit: a repeated request returns false and keeps the running effect.
    if (UnitEffects.ContainsByPredicate([InUnit](const FActionEffectUnit& Entry) { return Entry.Unit.Get() == InUnit; }))
    {
        return false;
    }
    UFXSystemComponent* Effect = CreateEffectFor(InUnit, InAttacker, AConflictResolutionState::GetStandingSlot(InAttacker));
    // The default CreateEffectFor returns null, so an action without visuals records nothing and
    // reports false.
    if (!Effect)
    {
        return false;
    }
    UnitEffects.Add({InUnit, Effect});
    return true;
}

bool UPlaygroundActionBase::AddSlotEffect(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    if (SlotEffects.ContainsByPredicate([InSlot](const FActionEffectSlot& Entry) { return Entry.Slot.Get() == InSlot; }))
    {
        return false;
    }
    UFXSystemComponent* Effect = CreateEffectForSlot(InUnit, InSlot);
    if (!Effect)
    {
        return false;
    }
    SlotEffects.Add({InSlot, Effect});
    return true;
}

void UPlaygroundActionBase::RemoveUnitEffect(UUnitBase* InUnit)
{
    for (int32 Index = UnitEffects.Num() - 1; Index >= 0; --Index)
    {
        const FActionEffectUnit& Entry = UnitEffects[Index];
        // Entries whose unit no longer exists are swept out along the way, whichever unit was
        // asked for.
        if (Entry.Unit.Get() == InUnit || !Entry.Unit.IsValid())
        {
            DestroyEffect(Entry.Effect);
            UnitEffects.RemoveAt(Index);
        }
    }
}

void UPlaygroundActionBase::RemoveSlotEffect(UPlaygroundSlot* InSlot)
{
    for (int32 Index = SlotEffects.Num() - 1; Index >= 0; --Index)
    {
        const FActionEffectSlot& Entry = SlotEffects[Index];
        if (Entry.Slot.Get() == InSlot || !Entry.Slot.IsValid())
        {
            DestroyEffect(Entry.Effect);
            SlotEffects.RemoveAt(Index);
        }
    }
}

void UPlaygroundActionBase::CleanUp()
{
    // The event comes first, while the effect lists are still filled and their components not yet
    // destroyed here.
    OnCleanUp();
    for (const FActionEffectUnit& Entry : UnitEffects)
    {
        DestroyEffect(Entry.Effect);
    }
    for (const FActionEffectSlot& Entry : SlotEffects)
    {
        DestroyEffect(Entry.Effect);
    }
    UnitEffects.Empty();
    SlotEffects.Empty();
}

void UPlaygroundActionBase::ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) {}

float UPlaygroundActionBase::CalculateModifierWeight_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    return 0.01f;
}

bool UPlaygroundActionBase::CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    return true;
}

bool UPlaygroundActionBase::CanEverDoAction_Implementation(UUnitBase* InUnit)
{
    return true;
}

UFXSystemComponent* UPlaygroundActionBase::CreateEffectFor_Implementation(UUnitBase* InUnit, UUnitBase* InAttacker, UPlaygroundSlot* InAttackerSlot)
{
    return nullptr;
}

UFXSystemComponent* UPlaygroundActionBase::CreateEffectForSlot_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    return nullptr;
}

void UPlaygroundActionBase::DelayStarted_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) {}

void UPlaygroundActionBase::DelayCancelled_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) {}

bool UPlaygroundActionBase::DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit)
{
    return false;
}

void UPlaygroundActionBase::GetAffectedSlots_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots) {}

void UPlaygroundActionBase::GetAffectedUnits_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits)
{
    // By default an action affects its own user, which gives GetUnits a candidate without any
    // override.
    OutUnits.Add(InUnit);
}

void UPlaygroundActionBase::OnAttackMultiplierUsed_Implementation(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue, UUnitBase* InVictim) {}

void UPlaygroundActionBase::OnTraitMultiplierRemoved_Implementation(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue) {}

void UPlaygroundActionBase::OnCleanUp_Implementation() {}

bool UPlaygroundActionBase::OverrideIsEffectActive_Implementation(UUnitBase* InUnit)
{
    return false;
}
