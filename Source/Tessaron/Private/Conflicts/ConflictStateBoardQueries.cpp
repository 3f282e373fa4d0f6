/*
 * Answers who stands where on the playgrounds: which slots a unit may take, which units fight or
 * wait in reserve, and who holds ground unopposed. Occupancy is read from the slots of each
 * playground's template, and fitness to act from the unit's own state and timers. The queries that
 * return a bool clear their output first and return whether it was filled, so false comes with an
 * empty list. The actor getters follow a different rule and may hand out null entries.
 */
#include "Characters/ObjectiveUnit.h"
#include "Characters/UnitBase.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"

namespace
{
// Picks the measure that counts for this unit. With UseSocialStamina set, Health 80 and
// SocialStamina 0 give 0, and the queries below then treat the unit as out.
float CurrentValue(const UUnitBase* InUnit)
{
    return InUnit->UseSocialStamina ? InUnit->SocialStamina : InUnit->Health;
}

// A unit of the player's holds the slot unopposed: settled into the fight with no one to strike.
bool IsPlayerSecuring(const UPlaygroundSlot* InSlot)
{
    // A null slot gives false, so this can serve as a predicate over a template's raw slot list.
    const UUnitBase* Unit = InSlot ? InSlot->Unit.Get() : nullptr;
    return IsValid(Unit) && Unit->IsPlayerCharacter() && Unit->UnitState == EUnitState::Attacking && !Unit->Enemy.IsValid();
}
} // namespace

bool AConflictResolutionState::GetAttackSlots(UUnitBase* Attacker, UUnitBase* Victim, TArray<UPlaygroundSlot*>& OutSlots, bool FreeSlotsOnly,
                                              bool AllowCurrentSlot, ESelectSlotType SlotType, bool IgnoreDistance) const
{
    OutSlots.Reset();
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* VictimSlot = nullptr;
    // GetUnitSlot fills Playground and VictimSlot. Both are needed: one supplies the slots to
    // search, the other the connections to test.
    if (!IsValid(Attacker) || !IsValid(Victim) || !GetUnitSlot(Victim, Playground, VictimSlot) || !Playground)
    {
        return false;
    }
    // Worked out once because it depends on the two units and not on the slot. When true, the
    // connection test below is skipped.
    const bool FreeReach = IgnoreDistance || CanRangeAttack(Attacker, Victim, false);
    // Null entries of a broken template are left out, so callers may use every slot listed.
    for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
    {
        if (!Slot || !IsCorrectSlotType(Slot, SlotType))
        {
            continue;
        }
        // The attacker's own slot bypasses CanUnitUseSlot when allowed, but it must still match
        // the slot type and be within reach.
        const bool Current = AllowCurrentSlot && Slot->Unit.Get() == Attacker;
        if (!Current && !Slot->CanUnitUseSlot(Attacker, FreeSlotsOnly, false))
        {
            continue;
        }
        // Reach is measured from the victim's slot. If it connects to slots 2 and 3, a unit
        // without range attack is offered those two at most, while one with it may also get slot
        // 5.
        if (FreeReach || VictimSlot->IsConnectedToSlot(Slot))
        {
            OutSlots.Add(Slot);
        }
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetAllOwnPlaygroundSlots(UUnitBase* InUnit, UPlaygroundBase* InPlayground, TArray<UPlaygroundSlot*>& OutSlots,
                                                        bool FreeSlotsOnly, bool AllowCurrentSlot, ESelectSlotType SlotType) const
{
    OutSlots.Reset();
    if (!IsValid(InUnit) || !IsValid(InPlayground) || !InPlayground->Playground)
    {
        return false;
    }
    for (UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
    {
        // No reach is tested here, in contrast to GetAttackSlots; the slot type and CanUnitUseSlot
        // decide alone.
        if (Slot && IsCorrectSlotType(Slot, SlotType) && Slot->CanUnitUseSlot(InUnit, FreeSlotsOnly, true))
        {
            OutSlots.Add(Slot);
        }
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetUnitsInPlayground(UPlaygroundBase* InPlayground, UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits,
                                                    ESelectSlotType SlotType, EPlaygroundUnitType UnitType, bool RequireCanDoActions,
                                                    bool CheckNextActionTimer) const
{
    OutUnits.Reset();
    if (!IsValid(InPlayground) || !InPlayground->Playground)
    {
        return false;
    }
    // A unit is on the playground when it occupies one of its slots, as GetUnitSlot finds it.
    for (const UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
    {
        UUnitBase* Unit = Slot ? Slot->Unit.Get() : nullptr;
        // The family is compared by pointer, and a unit whose current value is zero or less is
        // passed over even though it still fills the slot.
        if (!IsValid(Unit) || Unit->GetFamily() != InFamily || CurrentValue(Unit) <= 0.f || !IsUnitOfType(Unit, UnitType))
        {
            continue;
        }
        // With the timer check on, a unit may act from the very moment of NextActionTime: at time
        // 12 a unit due at 12 passes and one due at 15 does not.
        if ((RequireCanDoActions && Unit->UnitState != EUnitState::Attacking) || (CheckNextActionTimer && CurrentPlaygroundTime < Unit->NextActionTime))
        {
            continue;
        }
        if (SlotType != ESelectSlotType::Any)
        {
            // The type is judged on the slot GetStandingSlot reports, not on the one being walked.
            // A unit without a standing slot passes only when any type will do.
            const UPlaygroundSlot* Standing = GetStandingSlot(Unit);
            if (!IsValid(Standing) || !IsCorrectSlotType(Standing, SlotType))
            {
                continue;
            }
        }
        OutUnits.Add(Unit);
    }
    return !OutUnits.IsEmpty();
}

// The reserve is found by elimination: living participants of the family that GetUnitSlot places
// on no playground.
bool AConflictResolutionState::GetUnitsInReserveForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits, EPlaygroundUnitType UnitType,
                                                          float RequiredHealthFraction, bool RequireCanDoActions, bool CheckNextActionTimer) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        // A humiliated unit sits in a panic slot, which the slot search does not see: it is out of
        // the conflict, not waiting in the reserve.
        if (!IsValid(Unit) || HumiliatedParticipants.Contains(Unit) || Unit->GetFamily() != InFamily || CurrentValue(Unit) <= 0.f ||
            Unit->GetHealthFraction() < RequiredHealthFraction || !IsUnitOfType(Unit, UnitType))
        {
            continue;
        }
        if ((RequireCanDoActions && Unit->UnitState != EUnitState::Attacking) || (CheckNextActionTimer && CurrentPlaygroundTime < Unit->NextActionTime))
        {
            continue;
        }
        // Both must start as null, because the result of GetUnitSlot is ignored and a Playground
        // still null afterwards is what marks a reserve unit.
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        GetUnitSlot(Unit, Playground, Slot);
        if (!Playground)
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

// Finds enemies on the unit's playground that are free to take ground. With IgnoreUnit it answers
// as if InUnit were not there to hold them up.
bool AConflictResolutionState::GetCapturingEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies, bool IgnoreUnit) const
{
    OutEnemies.Reset();
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* UnitSlot = nullptr;
    if (!IsValid(InUnit) || !GetUnitSlot(InUnit, Playground, UnitSlot) || !Playground)
    {
        return false;
    }
    for (const UPlaygroundSlot* Slot : Playground->Playground->Slots)
    {
        UUnitBase* Occupant = Slot ? Slot->Unit.Get() : nullptr;
        // Objectives take no ground and allies take none from the unit's side.
        if (!IsValid(Occupant) || Slot->Type == UnitSlot->Type || Occupant->UnitState != EUnitState::Attacking ||
            Occupant->IsA<UObjectiveBase>() || !AreEnemies(InUnit, Occupant))
        {
            continue;
        }
        // An attacking occupant with no current enemy is unopposed and counts straight away.
        bool Capturing = !Occupant->Enemy.IsValid();
        if (!Capturing && IgnoreUnit && Occupant->Enemy.Get() == InUnit)
        {
            TArray<UUnitBase*> Enemies;
            GetValidEnemies(Occupant, Enemies);
            // An occupant fighting InUnit counts only if nobody else opposes it. With InUnit as
            // its sole enemy it is capturing; with a second valid enemy it stays tied down.
            Capturing = !Enemies.ContainsByPredicate([InUnit](const UUnitBase* Enemy) { return Enemy != InUnit; });
        }
        if (Capturing)
        {
            OutEnemies.Add(Occupant);
        }
    }
    return !OutEnemies.IsEmpty();
}

bool AConflictResolutionState::GetPlayerSecuringSlots(TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    for (const UPlaygroundBase* Playground : Playgrounds)
    {
        // A playground that cannot be used yields an empty array, so the inner loop does nothing.
        // The conditional's result is a temporary, which the range-for keeps alive until the loop
        // ends.
        for (UPlaygroundSlot* Slot : IsValid(Playground) && Playground->Playground ? Playground->Playground->Slots : TArray<UPlaygroundSlot*>())
        {
            if (IsPlayerSecuring(Slot))
            {
                OutSlots.Add(Slot);
            }
        }
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetPlayerSecuringPlaygrounds(TArray<UPlaygroundBase*>& OutPlaygrounds) const
{
    OutPlaygrounds.Reset();
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        // One secured slot is enough for the whole playground to be listed.
        if (IsValid(Playground) && Playground->Playground && Playground->Playground->Slots.ContainsByPredicate(IsPlayerSecuring))
        {
            OutPlaygrounds.AddUnique(Playground);
        }
    }
    return !OutPlaygrounds.IsEmpty();
}

// An actor that no longer exists becomes a null entry instead of being skipped, so positions match
// UnitActors and callers must test each one.
TArray<APlaygroundUnit*> AConflictResolutionState::GetPlaygroundUnits() const
{
    TArray<APlaygroundUnit*> Actors;
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : UnitActors)
    {
        Actors.Add(Actor.Get());
    }
    return Actors;
}

// Keeps null entries for vanished actors in the same way as GetPlaygroundUnits.
TArray<APlaygroundSlotActor*> AConflictResolutionState::GetSlotActors() const
{
    TArray<APlaygroundSlotActor*> Actors;
    for (const TWeakObjectPtr<APlaygroundSlotActor>& Actor : SlotActors)
    {
        Actors.Add(Actor.Get());
    }
    return Actors;
}

void AConflictResolutionState::SetCanvasPositioning(UCanvasPanelSlot* InSlot, const FReserveSlotPositioning& InPositioning)
{
    if (!InSlot)
    {
        return;
    }
    // Equal minimum and maximum anchors make a point anchor, so the widget does not stretch with
    // the canvas and its position is an offset from that point. An alignment of (0.5, 0.5) anchors
    // it to the centre.
    InSlot->SetMinimum(InPositioning.Alignment);
    InSlot->SetMaximum(InPositioning.Alignment);
    // With a point anchor the size would otherwise come from the slot's offsets; auto size takes
    // it from the content.
    InSlot->SetAutoSize(true);
    InSlot->SetPosition(InPositioning.WidgetPosition);
}
