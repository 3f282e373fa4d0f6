/*
 * Turns events and conditions of a conflict into morale modifiers, tracks which units need a panic
 * check and looks up the level that a morale value stands for. LoadMoraleModifiers has to run
 * first, because the notifications ask the default objects it stores. An answer is tied to its
 * class by index alone, so LoadedMoraleModifiers must stay in step with the list from
 * GetMoraleModifierClasses. Events only add modifiers, while playground conditions can also take
 * them away.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "DataTable.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "MaterialInterface.h"

namespace
{
// Both values must be above zero, whichever one the unit fights with. Health 40 with SocialStamina
// 0 is not standing.
bool IsStanding(const UUnitBase* Unit)
{
    return ::IsValid(Unit) && Unit->Health > 0.f && Unit->SocialStamina > 0.f;
}
} // namespace

// The list depends on the conflict type, so a change of type calls for LoadMoraleModifiers again;
// otherwise the stored indexes would point into the other list.
const TArray<TSoftClassPtr<UPlaygroundMoraleModifier>>& AConflictResolutionState::GetMoraleModifierClasses() const
{
    return IsMilitaryConflict() ? MoraleModifiers : SocialMoraleModifiers;
}

void AConflictResolutionState::LoadMoraleModifiers()
{
    LoadedMoraleModifiers.Reset();
    for (const TSoftClassPtr<UPlaygroundMoraleModifier>& Kind : GetMoraleModifierClasses())
    {
        UClass* Class = Kind.IsNull() ? nullptr : Kind.LoadSynchronous();
        // A class that is unset, fails to load or has the wrong base leaves a null in its place.
        // Classes A, missing, C load as A, null, C, so index 2 still means C in both lists.
        LoadedMoraleModifiers.Add(Class && Class->IsChildOf(UPlaygroundMoraleModifier::StaticClass())
                                      ? Class->GetDefaultObject<UPlaygroundMoraleModifier>()
                                      : nullptr);
    }
}

// Adds the modifier on a true result. A false one removes it only if the modifier is infinite, the
// call is about a condition and the class implements the question; a finite modifier is left
// alone.
void AConflictResolutionState::ApplyMoraleModifierResult(bool Event, int32 InIndex, UUnitBase* InUnit, bool Result, bool Implements)
{
    const UPlaygroundMoraleModifier* Defaults = LoadedMoraleModifiers.IsValidIndex(InIndex) ? LoadedMoraleModifiers[InIndex] : nullptr;
    const TArray<TSoftClassPtr<UPlaygroundMoraleModifier>>& Classes = GetMoraleModifierClasses();
    // The index is checked against both lists, since the settings come from one and the class to
    // add or remove from the other.
    if (!Defaults || !Classes.IsValidIndex(InIndex) || !::IsValid(InUnit))
    {
        return;
    }
    if (Result)
    {
        InUnit->AddPlaygroundMoraleModifier(this, Classes[InIndex], Event);
    }
    else if (Defaults->IsInfinite() && !Event && Implements)
    {
        // A condition that no longer holds takes its modifier away, but only a condition the
        // class answers: silence is no answer.
        InUnit->RemovePlaygroundMoraleModifier(Classes[InIndex]);
    }
}

// Asks about the changing unit alone; other participants are not consulted. Only a true answer is
// passed on, so a health change never removes a modifier here.
void AConflictResolutionState::NotifyUnitHealthIsChanging(UUnitBase* InUnit, UUnitBase* InAttacker, float Damage, float OldHealth, float NewHealth,
                                                          bool Ranged)
{
    for (int32 Index = 0; Index < LoadedMoraleModifiers.Num(); ++Index)
    {
        const UPlaygroundMoraleModifier* Defaults = LoadedMoraleModifiers[Index];
        if (Defaults && Defaults->OnUnitHealthIsChanging(this, InUnit, InAttacker, Damage, OldHealth, NewHealth, Ranged))
        {
            ApplyMoraleModifierResult(true, Index, InUnit, true, Defaults->ImplementsOnUnitHealthIsChanging);
        }
    }
}

// Shared loop of the four unit events: Ask is put to each loaded modifier for each participant
// that holds a standing slot and passes the two optional filters. A true answer adds the modifier
// as an event, and a false one does nothing.
template <typename FAsk>
void AConflictResolutionState::NotifyStandingParticipants(UUnitBase* InConcerned, bool RequireAlive, bool SkipPanicking, FAsk Ask)
{
    for (int32 Index = 0; Index < LoadedMoraleModifiers.Num(); ++Index)
    {
        const UPlaygroundMoraleModifier* Defaults = LoadedMoraleModifiers[Index];
        if (!Defaults)
        {
            continue;
        }
        // The copy keeps the loop steady if an answer or a new modifier changes Participants. It
        // is taken anew for each modifier, so later ones see such a change.
        for (UUnitBase* Participant : TArray<UUnitBase*>(Participants))
        {
            if (!::IsValid(Participant) || !GetStandingSlot(Participant) || (RequireAlive && !IsStanding(Participant)) ||
                (SkipPanicking && IsInPanic(Participant)))
            {
                continue;
            }
            if (Ask(Defaults, Participant))
            {
                ApplyMoraleModifierResult(true, Index, Participant, true, true);
            }
        }
    }
}

// The one event that asks only units with health and social stamina left, so a fallen unit is not
// asked about its own death once its health is zero.
void AConflictResolutionState::NotifyUnitDead(UUnitBase* InDeadUnit)
{
    NotifyStandingParticipants(InDeadUnit, true, false, [this, InDeadUnit](const UPlaygroundMoraleModifier* Defaults, UUnitBase* Participant)
                               { return Defaults->OnUnitDead(this, Participant, InDeadUnit); });
}

// No standing check is made, so the humiliated unit can itself be asked while it still has a
// standing slot.
void AConflictResolutionState::NotifyUnitHumiliated(UUnitBase* InUnit)
{
    NotifyStandingParticipants(InUnit, false, false, [this, InUnit](const UPlaygroundMoraleModifier* Defaults, UUnitBase* Participant)
                               { return Defaults->OnUnitHumiliated(this, Participant, InUnit); });
}

// Units already in panic are skipped, so they take no further modifier from somebody else's panic.
void AConflictResolutionState::NotifyUnitPanicked(UUnitBase* InUnit)
{
    NotifyStandingParticipants(InUnit, false, true, [this, InUnit](const UPlaygroundMoraleModifier* Defaults, UUnitBase* Participant)
                               { return Defaults->OnUnitPanicked(this, Participant, InUnit); });
}

// Social stamina is not required here; otherwise the depleted unit could not respond to its own
// loss.
void AConflictResolutionState::NotifyUnitSocialStaminaDepleted(UUnitBase* InUnit)
{
    NotifyStandingParticipants(InUnit, false, false, [this, InUnit](const UPlaygroundMoraleModifier* Defaults, UUnitBase* Participant)
                               { return Defaults->OnUnitSocialStaminaDepleted(this, Participant, InUnit); });
}

// Puts one question to all standing units of a playground: UnitsChanged selects the line-up
// question, otherwise it is the one about total health.
void AConflictResolutionState::NotifyPlaygroundCondition(UPlaygroundBase* InPlayground, bool UnitsChanged)
{
    if (!IsInConflictState() || !::IsValid(InPlayground))
    {
        return;
    }
    // The line-up is collected before anyone is asked, so each unit is judged against the same set
    // even if a passive action moves somebody during the loop.
    TArray<UUnitBase*> Units;
    for (UUnitBase* Participant : Participants)
    {
        const UPlaygroundSlot* Standing = IsStanding(Participant) ? GetStandingSlot(Participant) : nullptr;
        if (Standing && Standing->GetPlaygroundBase() == InPlayground)
        {
            Units.Add(Participant);
        }
    }
    for (UUnitBase* Unit : Units)
    {
        // The unit is counted among its own teammates, and any other family counts as enemies.
        // With two units of one family and one of another, a unit of the first sees 2 teammates
        // and 1 enemy.
        TArray<UUnitBase*> Teammates;
        TArray<UUnitBase*> Enemies;
        for (UUnitBase* Other : Units)
        {
            (Other->GetFamily() == Unit->GetFamily() ? Teammates : Enemies).Add(Other);
        }
        for (int32 Index = 0; Index < LoadedMoraleModifiers.Num(); ++Index)
        {
            const UPlaygroundMoraleModifier* Defaults = LoadedMoraleModifiers[Index];
            if (!Defaults)
            {
                continue;
            }
            const bool Result = UnitsChanged ? Defaults->OnPlaygroundUnitsChanged(this, InPlayground, Unit, Teammates, Enemies)
                                             : Defaults->OnTotalUnitsHealthChanged(this, InPlayground, Unit, Teammates, Enemies);
            // Passing false for Event is what allows removal when the condition ends. The
            // Implements flag must belong to the question just asked, or an unanswered one would
            // be taken for a no.
            ApplyMoraleModifierResult(false, Index, Unit, Result,
                                      UnitsChanged ? Defaults->ImplementsOnPlaygroundUnitsChanged : Defaults->ImplementsOnTotalUnitsHealthChanged);
        }
        // Passive actions are tried once all modifiers have been settled for this unit, and only
        // after a change of line-up, not of health.
        if (UnitsChanged)
        {
            TryPassiveAction(Unit);
        }
    }
}

void AConflictResolutionState::NotifyPlaygroundUnitsChanged(UPlaygroundBase* InPlayground)
{
    NotifyPlaygroundCondition(InPlayground, true);
}

void AConflictResolutionState::NotifyTotalUnitsHealthChanged(UPlaygroundBase* InPlayground)
{
    NotifyPlaygroundCondition(InPlayground, false);
}

// Lets standing participants on the playground of the action's new slot react to it. Without a new
// slot there is no playground to look at, so nothing happens.
void AConflictResolutionState::ApplyActionMoraleModifiers(UUnitBase* InPerformingUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot,
                                                          UPlaygroundActionBase* InAction)
{
    if (!IsInConflictState() || !InNewSlot)
    {
        return;
    }
    const UPlaygroundBase* Playground = InNewSlot->GetPlaygroundBase();
    for (int32 Index = 0; Index < LoadedMoraleModifiers.Num(); ++Index)
    {
        const UPlaygroundMoraleModifier* Defaults = LoadedMoraleModifiers[Index];
        if (!Defaults)
        {
            continue;
        }
        for (UUnitBase* Participant : TArray<UUnitBase*>(Participants))
        {
            const UPlaygroundSlot* Standing = IsStanding(Participant) ? GetStandingSlot(Participant) : nullptr;
            if (Standing && Standing->GetPlaygroundBase() == Playground &&
                Defaults->OnActionDone(this, Participant, InPerformingUnit, InOldSlot, InNewSlot, InAction))
            {
                // The index is used without a bounds check and relies on both lists having the
                // same length.
                Participant->AddPlaygroundMoraleModifier(this, GetMoraleModifierClasses()[Index], true);
            }
        }
    }
}

bool AConflictResolutionState::IsInPanic(const UUnitBase* InUnit) const
{
    // Units using social stamina count as panicking from morale 0 down, others from -25. At -10 a
    // panicked unit of the first kind is in panic, while one of the second kind is only if its
    // state already says so.
    const int32 Threshold = InUnit->UseSocialStamina ? 0 : -25;
    return InUnit->IsPanicked() && (InUnit->Morale <= Threshold || InUnit->UnitState == EUnitState::Panicking);
}

void AConflictResolutionState::AddUnitToCheckPanic(UUnitBase* InUnit)
{
    if (!::IsValid(InUnit))
    {
        return;
    }
    CheckPanic.Add(InUnit);
    // From now on each morale change queues the unit again through OnUnitMoraleChanged. The unique
    // form keeps a second call for the same unit from binding the handler twice.
    InUnit->PlaygroundMoraleChanged.AddUniqueDynamic(this, &AConflictResolutionState::OnUnitMoraleChanged);
}

void AConflictResolutionState::OnUnitMoraleChanged(UUnitBase* InUnit)
{
    if (IsInConflictState())
    {
        // Several changes before the next check leave a single entry.
        CheckPanic.AddUnique(InUnit);
    }
}

void AConflictResolutionState::ForcePanicked(UUnitBase* InUnit)
{
    if (!::IsValid(InUnit))
    {
        return;
    }
    // Queued before the change, so if OnUnitMoraleChanged is called for it, the unit is already
    // listed and not added twice. The value -100 lies below both thresholds of IsInPanic.
    CheckPanic.Add(InUnit);
    InUnit->SetPlaygroundMorale(-100);
}

// Offers only free panic slots of the unit's own side; false means that none is left.
bool AConflictResolutionState::GetPanicSlotForUnit(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    const EPlaygroundSlotType Team = GetPlaygroundSlotType(InUnit);
    for (UPlaygroundSlot* Slot : PanicSlots)
    {
        if (Slot && Slot->Type == Team && !Slot->Unit.IsValid())
        {
            OutSlots.Add(Slot);
        }
    }
    return !OutSlots.IsEmpty();
}

// Returns the first row of this conflict type whose threshold the morale reaches, so rows must run
// from highest to lowest. With 50, 0 and -50, morale 20 gives the row for 0, and -80 reaches none
// and falls back to the last row, -50.
const FMoraleLevel* AConflictResolutionState::GetMoraleLevelRow(const UUnitBase* InUnit) const
{
    if (!MoraLevels || !InUnit)
    {
        return nullptr;
    }
    const FMoraleLevel* Last = nullptr;
    for (const auto& [Name, Data] : MoraLevels->GetRowMap())
    {
        // The row map holds raw memory, so the table must use FMoraleLevel as its row type; the
        // cast does not check it.
        const auto* Row = reinterpret_cast<const FMoraleLevel*>(Data);
        if (Row->ConflictType != Type)
        {
            continue;
        }
        if (Row->Tresshold <= InUnit->Morale)
        {
            return Row;
        }
        Last = Row;
    }
    return Last;
}

// Gives an empty text when there is no table, no unit or no row for this conflict type.
FText AConflictResolutionState::GetMoraLevelTitle(UUnitBase* InUnit) const
{
    const FMoraleLevel* Row = GetMoraleLevelRow(InUnit);
    return Row ? Row->Title.Text : FText();
}

UMaterialInterface* AConflictResolutionState::GetMoraLevelIcon(UUnitBase* InUnit, bool Surface) const
{
    const FMoraleLevel* Row = GetMoraleLevelRow(InUnit);
    if (!Row)
    {
        return nullptr;
    }
    return UTessaron_AssetManager::GetMaterial(Surface ? Row->SurfaceIcon : Row->UserInterfaceIcon, true);
}
