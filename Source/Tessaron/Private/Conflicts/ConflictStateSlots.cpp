/*
 * Holds the rules for slots: where a unit stands, where it may go and how a slot changes sides.
 * CanUnitUseSlot is the central test, and the lists of adjacent slots and the slot searches for
 * units on the field are built on it. Reserve slots belong directly to the conflict while field
 * slots hang on a playground, so the two find their conflict in different ways and reserve slots
 * skip most of the checks. Changes of side go through ChangeSlotToType, which builds up progress
 * over several calls.
 */
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Misc/FatalError.h"

namespace
{
bool IsTravelling(EUnitState State)
{
    return State == EUnitState::Disengaging || State == EUnitState::Moving || State == EUnitState::BeingPursued || State == EUnitState::Panicking;
}

// Morale at or below this value breaks a unit that is able to panic: 0 in a social conflict, -25
// otherwise. UpdatePanickingUnits uses the same numbers.
int32 PanicThreshold(const UUnitBase* Unit)
{
    return Unit->UseSocialStamina ? 0 : -25;
}

// An objective on a neighbouring slot does not fight, so it engages no one.
bool HasUnitOfOtherFamily(const TArray<UPlaygroundSlot*>& Slots, const UFamilyBase* Family)
{
    return Slots.ContainsByPredicate([Family](const UPlaygroundSlot* Slot)
                                     { return Slot->Unit.IsValid() && Slot->Unit->GetFamily() != Family && !Slot->Unit->IsA<UObjectiveBase>(); });
}
} // namespace

// Tells whether the unit is open to panic at all, not whether it is panicking now; callers combine
// it with the morale limit. Units fighting with social stamina always are, others unless a
// tradition of their family prevents it, and a unit without a family has no such protection.
bool UUnitBase::IsPanicked() const
{
    if (UseSocialStamina)
    {
        return true;
    }
    const UFamilyBase* Family = GetFamily();
    return !Family || !Family->Traditions.ContainsByPredicate([](const UTraditionData* Tradition)
                                                              { return Tradition && Tradition->PreventMilitaryUnitsPanicking; });
}

// A unit on the way still counts as standing on the slot it left, in every other state on its new
// one. The result is null when that slot is gone or was never set.
UPlaygroundSlot* AConflictResolutionState::GetStandingSlot(const UUnitBase* InUnit)
{
    if (!InUnit)
    {
        return nullptr;
    }
    return (IsTravelling(InUnit->UnitState) ? InUnit->OldSlot : InUnit->NewSlot).Get();
}

// Fields are searched before the reserve. A reserve slot returns true with OutPlayground null, so
// callers must check the playground separately; panic slots are not searched, and a unit there
// yields false.
bool AConflictResolutionState::GetUnitSlot(const UUnitBase* InUnit, UPlaygroundBase*& OutPlayground, UPlaygroundSlot*& OutSlot) const
{
    OutPlayground = nullptr;
    OutSlot = nullptr;
    if (!InUnit)
    {
        return false;
    }
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (UPlaygroundSlot* Slot = IsValid(Playground) && Playground->Playground ? Playground->Playground->GetUnitSlot(InUnit) : nullptr)
        {
            OutPlayground = Playground;
            OutSlot = Slot;
            return true;
        }
    }
    for (UPlaygroundSlot* Slot : ReserveSlots)
    {
        if (Slot && Slot->Unit.Get() == InUnit)
        {
            OutSlot = Slot;
            return true;
        }
    }
    return false;
}

bool AConflictResolutionState::IsCorrectSlotType(const UPlaygroundSlot* InSlot, ESelectSlotType InSlotType)
{
    if (InSlotType == ESelectSlotType::Any)
    {
        return true;
    }
    // Any type other than FrontRowOnly asks for a slot outside the front row. A null slot fails
    // here but passes above for Any.
    return InSlot && (InSlotType == ESelectSlotType::FrontRowOnly) == InSlot->IsFrontRow();
}

// Accepts slots of the unit's side that are empty or already hold this unit. A slot with an owner
// is open to that owner alone.
bool AConflictResolutionState::GetReserveSlotForUnit(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    const EPlaygroundSlotType Team = GetPlaygroundSlotType(InUnit);
    for (UPlaygroundSlot* Slot : ReserveSlots)
    {
        if (!Slot || Slot->Type != Team || (Slot->OwnerUnit.IsValid() && Slot->OwnerUnit.Get() != InUnit))
        {
            continue;
        }
        const UUnitBase* Occupant = Slot->Unit.Get();
        if (Occupant && Occupant != InUnit)
        {
            // A valid owner can only be InUnit at this point, so a different occupant breaks the
            // rule that owned slots are kept for their owner, and the game stops. An occupied slot
            // without an owner is just skipped.
            if (Slot->OwnerUnit.IsValid())
            {
                LowLevelFatalError("Someone else in MY reserve slot!!!!!!!");
            }
            continue;
        }
        OutSlots.Add(Slot);
    }
    return !OutSlots.IsEmpty();
}

UPlaygroundSlot* AConflictResolutionState::GetFirstReserveSlotForUnit(UUnitBase* InUnit) const
{
    TArray<UPlaygroundSlot*> Slots;
    return GetReserveSlotForUnit(InUnit, Slots) ? Slots[0] : nullptr;
}

bool AConflictResolutionState::GetReserveSlotsForPlayer(TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    const EPlaygroundSlotType Player = GetPlayerSlotType();
    if (Player != EPlaygroundSlotType::Max)
    {
        OutSlots = ReserveSlots.FilterByPredicate([Player](const UPlaygroundSlot* Slot) { return Slot && Slot->Type == Player; });
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetReserveSlotsForEnemies(TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    const EPlaygroundSlotType Player = GetPlayerSlotType();
    // Max means there is no player side, and then nothing is returned, because otherwise every
    // reserve slot would count as an enemy's.
    if (Player != EPlaygroundSlotType::Max)
    {
        OutSlots = ReserveSlots.FilterByPredicate([Player](const UPlaygroundSlot* Slot) { return Slot && Slot->Type != Player; });
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetPlaygroundsNotLostYet(UFamilyBase* InFamily, TArray<UPlaygroundBase*>& OutPlaygrounds, bool EnemySecuringOnly,
                                                        int32 MaxAllyCount) const
{
    OutPlaygrounds.Reset();
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (!IsValid(Playground) || Playground->WasKilled)
        {
            continue;
        }
        // Keeps playgrounds with at least one fighter of another family and at most MaxAllyCount
        // of the family's own. With a limit of 1, two enemies against one own unit qualify,
        // against two they do not. Objectives are not counted on either side.
        if (EnemySecuringOnly)
        {
            int32 Enemies = 0;
            int32 Own = 0;
            for (const UPlaygroundSlot* Slot : Playground->Playground ? Playground->Playground->Slots : TArray<UPlaygroundSlot*>())
            {
                const UUnitBase* Unit = Slot ? Slot->Unit.Get() : nullptr;
                if (Unit && !Unit->IsA<UObjectiveBase>())
                {
                    ++(Unit->GetFamily() == InFamily ? Own : Enemies);
                }
            }
            if (Enemies < 1 || Own > MaxAllyCount)
            {
                continue;
            }
        }
        OutPlaygrounds.Add(Playground);
    }
    return !OutPlaygrounds.IsEmpty();
}

bool AConflictResolutionState::IsFocusedPlaygroundForFamily(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const
{
    const FConflictResolutionTeam* Team = FindTeam(InFamily);
    // An empty focus list means that every playground is in focus. A family without a team has
    // none.
    return Team && (Team->FocusedPlaygrounds.IsEmpty() || Team->FocusedPlaygrounds.Contains(InPlayground));
}

int32 AConflictResolutionState::GetConquerPercentage(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const
{
    const UPlaygroundTemplate* Template = IsValid(InPlayground) ? InPlayground->Playground : nullptr;
    if (!Template || Template->Slots.IsEmpty())
    {
        return 0;
    }
    const EPlaygroundSlotType Team = GetPlaygroundSlotTypeForFamily(InFamily);
    int32 Sum = 0;
    for (const UPlaygroundSlot* Slot : Template->Slots)
    {
        if (!Slot)
        {
            continue;
        }
        // A slot in progress counts only for the side it is turning to, by its share, and not for
        // its present owner. With 4 slots, two of them settled for the team and one half turned to
        // it, the sum is 250 of 400, and 62.5 is cut to 62.
        if (Slot->IsSlotProgressing())
        {
            if (Slot->CurrentChangeType == Team)
            {
                Sum = FMath::TruncToInt(static_cast<float>(Sum) + FMath::Clamp(Slot->ChangeProgress, 0.f, 1.f) * 100.f);
            }
        }
        else if (Slot->Type == Team)
        {
            Sum += 100;
        }
    }
    return FMath::TruncToInt(static_cast<float>(Sum) / (static_cast<float>(Template->Slots.Num()) * 100.f) * 100.f);
}

void AConflictResolutionState::ConquerFreeSlotsForLoneTeam(UPlaygroundBase* InPlayground, float DeltaTime)
{
    UPlaygroundTemplate* Template = IsValid(InPlayground) ? InPlayground->Playground : nullptr;
    if (!Template)
    {
        return;
    }
    TArray<EPlaygroundSlotType> Types;
    for (const UPlaygroundSlot* Slot : Template->Slots)
    {
        if (Slot && Slot->Type != EPlaygroundSlotType::N)
        {
            Types.AddUnique(Slot->Type);
        }
    }
    // With two sides holding slots, or none, nothing changes. A lone side takes over the empty
    // slots bit by bit, and an empty slot of its own that had begun to change is turned back.
    if (Types.Num() != 1)
    {
        return;
    }
    for (UPlaygroundSlot* Slot : Template->Slots)
    {
        if (Slot && !Slot->HasUnit())
        {
            Slot->ChangeSlotToType(Types[0], DeltaTime);
        }
    }
}

bool UPlaygroundSlot::CanUnitUseSlot(UUnitBase* InUnit, bool CheckFree, bool IgnoreCurrentlyConquering, bool Debug) const
{
    if (!IsValid(InUnit) || (OwnerUnit.IsValid() && OwnerUnit.Get() != InUnit))
    {
        return false;
    }
    AConflictResolutionState* Conflict = nullptr;
    // Field slots refuse units that are panicked or worn out, and closed playgrounds. Reserve
    // slots do without these checks, so that such units can still be withdrawn to them.
    if (!IsReserve)
    {
        const UUnitBase* Occupant = Unit.Get();
        // A slot whose unit is moving is closed to everyone, even when CheckFree is off.
        if (Occupant && Occupant->UnitState == EUnitState::Moving)
        {
            return false;
        }
        if (InUnit->IsPanicked() && (InUnit->Morale <= PanicThreshold(InUnit) || InUnit->UnitState == EUnitState::Panicking))
        {
            return false;
        }
        if (InUnit->Health <= 0.f || InUnit->SocialStamina <= 0.f)
        {
            return false;
        }
        const UPlaygroundTemplate* Template = GetPlayground();
        const UPlaygroundBase* Playground = GetPlaygroundBase();
        if (!IsValid(Template) || !IsValid(Playground) || Playground->WasKilled || !Template->ConflictResolution.IsValid() ||
            Playground->ConflictResolution.Get() != Template->ConflictResolution.Get())
        {
            return false;
        }
        Conflict = Template->ConflictResolution.Get();
    }
    else
    {
        // The outer is the only link from a reserve slot to its conflict, which is why
        // RestoreConflict moves those slots under itself.
        Conflict = Cast<AConflictResolutionState>(GetOuter());
    }
    if (!IsValid(Conflict) || Conflict->IsActorBeingDestroyed())
    {
        return false;
    }
    if (!IsReserve && Conflict->IsDoingDelayedAction(InUnit))
    {
        return false;
    }
    if (CheckFree && Unit.IsValid())
    {
        return false;
    }
    const bool InConflict = Conflict->IsInConflictState();
    if (Type == EPlaygroundSlotType::N && !InConflict)
    {
        return false;
    }
    const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(InUnit);
    if (!IsReserve && Standing)
    {
        const EPlaygroundSlotType Team = Conflict->GetPlaygroundSlotType(InUnit);
        // Entering from the reserve or another playground needs a start slot that belongs to the
        // unit's side or is turning to it. Before the fight the same rule covers moves between
        // start slots of one playground, so they need not be connected.
        if (Standing->IsReserve || Standing->GetPlayground() != GetPlayground() || (!InConflict && IsStartSlot()))
        {
            if ((Type != Team && CurrentChangeType != Team) || !IsStartSlot())
            {
                return false;
            }
        }
        else
        {
            // Moving on from a neutral slot is not allowed until it has been taken, unless the
            // caller ignores conquering.
            if (!IgnoreCurrentlyConquering && Standing->Type == EPlaygroundSlotType::N)
            {
                return false;
            }
            // A military unit next to a fighter of another family is engaged and cannot walk away,
            // unless its trait multiplier is above zero. The test looks at families alone, so an
            // allied neighbour holds it as well.
            if (!InUnit->UseSocialStamina && InUnit->GetTraitMultiplier(ETraitMultiplier::IgnoreEngangedInCombat, 0.f) <= 0.f)
            {
                TArray<UPlaygroundSlot*> Around;
                Standing->GetConnectedSlots(Around);
                if (HasUnitOfOtherFamily(Around, InUnit->GetFamily()))
                {
                    return false;
                }
            }
            if (!Standing->IsConnectedToSlot(this) || (!IgnoreCurrentlyConquering && !Standing->IsSettled()))
            {
                return false;
            }
        }
    }
    // The place alone is not enough: the move must also lead to an action that can be triggered
    // from the unit's new slot. A unit that has no such slot yet skips this step.
    if (InUnit->NewSlot.IsValid() &&
        !Conflict->GetActionToTrigger(InUnit, InUnit->NewSlot.Get(), const_cast<UPlaygroundSlot*>(this), Unit.Get(), false))
    {
        return false;
    }
    return true;
}

bool UPlaygroundSlot::GetAdjacentSlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, bool CheckFree) const
{
    OutSlots.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    GetConnectedSlots(OutSlots);
    // Being connected is only the start; each neighbour still has to pass the full test for this
    // unit, so an engaged military unit may get an empty list.
    OutSlots.RemoveAll([InUnit, CheckFree](const UPlaygroundSlot* Slot) { return !Slot->CanUnitUseSlot(InUnit, CheckFree, false); });
    return !OutSlots.IsEmpty();
}

// Moves the slot one step towards InType, with progress running from 0 to 1. A slot held by one
// side never passes straight to another: it turns neutral first and is then taken. Progress made
// in a different direction has to run down before the new one starts to build.
void UPlaygroundSlot::ChangeSlotToType(EPlaygroundSlotType InType, float DeltaTime)
{
    // The owner is winning back its own slot: progress shrinks to zero, and only then does the
    // change in the other direction end. A settled slot returns early and leaves its actor alone.
    if (InType == Type)
    {
        if (IsSettled())
        {
            return;
        }
        ChangeProgress = FMath::Max(ChangeProgress - DeltaTime, 0.f);
        if (ChangeProgress <= 0.f)
        {
            CurrentChangeType = Type;
        }
    }
    else
    {
        const bool Neutral = Type == EPlaygroundSlotType::N || InType == EPlaygroundSlotType::N;
        // For a settled slot of A and steps of 0.25 towards B, the first call aims at neutral, the
        // next four reach 1 and make it neutral, one more aims at B and another four hand it over,
        // ten in all.
        const EPlaygroundSlotType Target = Neutral ? InType : EPlaygroundSlotType::N;
        if (Target == CurrentChangeType)
        {
            ChangeProgress += DeltaTime;
            if (ChangeProgress >= 1.f)
            {
                ChangeProgress = 0.f;
                Type = CurrentChangeType;
            }
        }
        else
        {
            ChangeProgress -= DeltaTime;
            if (ChangeProgress <= 0.f)
            {
                ChangeProgress = 0.f;
                CurrentChangeType = Target;
            }
        }
    }
    if (APlaygroundSlotActor* Actor = SlotActor.Get())
    {
        // Runs after each step and not just when Type switches, so the actor also hears about
        // progress.
        Actor->OnTypeChanged();
    }
}
