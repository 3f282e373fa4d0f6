/*
 * Answers who stands on which side of a conflict, as families, characters or units. The first
 * entry in Teams is the defender and the rest attack, so the order of Teams carries meaning. The
 * queries start from Participants, reset the caller's array before filling it and return whether
 * anything was found; the unit queries for both sides share one filter and differ only in the side
 * they ask for.
 */
#include "Characters/CharacterBase.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"

namespace
{
// Both values must be above zero here whichever kind of conflict is running, while CurrentValue
// looks only at the one the unit fights with.
bool IsStanding(const UUnitBase* InUnit)
{
    return InUnit->Health > 0.f && InUnit->SocialStamina > 0.f;
}

float CurrentValue(const UUnitBase* InUnit)
{
    return InUnit->UseSocialStamina ? InUnit->SocialStamina : InUnit->Health;
}

// The first team's family, which defends; none without teams.
UFamilyBase* DefendingFamily(const TArray<FConflictResolutionTeam>& InTeams)
{
    return InTeams.IsEmpty() ? nullptr : InTeams[0].Family.Get();
}

// The participants on the defending side (the first team's family and, when allies count, its
// allies) or on the other.
bool CollectSide(const AConflictResolutionState& InConflict, bool Defenders, bool AliveOnly, bool UnassignedOnly, TArray<UUnitBase*>& OutUnits)
{
    OutUnits.Reset();
    if (InConflict.Teams.IsEmpty())
    {
        return false;
    }
    UFamilyBase* Defending = DefendingFamily(InConflict.Teams);
    for (UUnitBase* Unit : InConflict.Participants)
    {
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        if (!IsValid(Unit) || (AliveOnly && !IsStanding(Unit)) || (UnassignedOnly && InConflict.GetUnitSlot(Unit, Playground, Slot)))
        {
            continue;
        }
        UFamilyBase* Family = Unit->GetFamily();
        // A unit without a family, or any unit when the first team has lost its family, is not on
        // the defending side and so turns up among the attackers. Allies of the defender change
        // sides with UseAllies: set, they defend; clear, they attack.
        const bool OnDefendingSide = Defending && Family && (Family == Defending || (InConflict.UseAllies && Defending->IsAlly(Family)));
        if (OnDefendingSide == Defenders)
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}
} // namespace

bool AConflictResolutionState::GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies = ConflictParticipants::GetInvolvedFamilies(Participants);
    return !OutFamilies.IsEmpty();
}

// By family only the first team defends; its allies are not added here, unlike in GetAllDefenders.
// It must also take part with a unit, as the list is cut down from the involved families.
bool AConflictResolutionState::GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const
{
    const UFamilyBase* Defending = DefendingFamily(Teams);
    GetInvolvedFamilies(Defenders);
    Defenders.RemoveAll([Defending](const UFamilyBase* Family) { return !Defending || Family != Defending; });
    return !Defenders.IsEmpty();
}

// The complement of GetDefenderFamilies over the involved families: if the first team has no
// family, nobody is removed and all of them count as attackers.
bool AConflictResolutionState::GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const
{
    const UFamilyBase* Defending = DefendingFamily(Teams);
    GetInvolvedFamilies(Attackers);
    Attackers.RemoveAll([Defending](const UFamilyBase* Family) { return Defending && Family == Defending; });
    return !Attackers.IsEmpty();
}

bool AConflictResolutionState::GetDefenderCharacters(TArray<UCharacterBase*>& DefenderCharacters) const
{
    DefenderCharacters.Reset();
    const UFamilyBase* Defending = DefendingFamily(Teams);
    for (UUnitBase* Unit : Participants)
    {
        UCharacterBase* Character = Cast<UCharacterBase>(Unit);
        if (IsValid(Character) && Defending && Character->GetFamily() == Defending)
        {
            DefenderCharacters.Add(Character);
        }
    }
    return !DefenderCharacters.IsEmpty();
}

// Wounded or fallen characters are included, as health is not checked. Without a defending family
// every valid character among the participants is an attacker.
bool AConflictResolutionState::GetAttackerCharacters(TArray<UCharacterBase*>& AttackerCharacters) const
{
    AttackerCharacters.Reset();
    const UFamilyBase* Defending = DefendingFamily(Teams);
    for (UUnitBase* Unit : Participants)
    {
        UCharacterBase* Character = Cast<UCharacterBase>(Unit);
        if (IsValid(Character) && (!Defending || Character->GetFamily() != Defending))
        {
            AttackerCharacters.Add(Character);
        }
    }
    return !AttackerCharacters.IsEmpty();
}

// Leaves out only the player's own family, so families allied to the player are still in the list.
bool AConflictResolutionState::GetEnemyFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    GetInvolvedFamilies(OutFamilies);
    OutFamilies.RemoveAll([](const UFamilyBase* Family) { return Family->IsPlayer(); });
    return !OutFamilies.IsEmpty();
}

bool AConflictResolutionState::GetAllDefenders(TArray<UUnitBase*>& Defenders, bool AliveOnly, bool UnassignedOnly) const
{
    return CollectSide(*this, true, AliveOnly, UnassignedOnly, Defenders);
}

bool AConflictResolutionState::GetAllAttackers(TArray<UUnitBase*>& Attackers, bool AliveOnly, bool UnassignedOnly) const
{
    return CollectSide(*this, false, AliveOnly, UnassignedOnly, Attackers);
}

// Skips the unit itself, the dead and the humiliated. With OwnUnitsOnly the family must be the
// same; otherwise anyone who is not an enemy counts, which can bring in units of other families.
bool AConflictResolutionState::GetAllies(UUnitBase* Unit, TArray<UUnitBase*>& Allies, bool OwnUnitsOnly) const
{
    Allies.Reset();
    if (!IsValid(Unit))
    {
        return false;
    }
    for (UUnitBase* Candidate : Participants)
    {
        if (!IsValid(Candidate) || Candidate == Unit || Candidate->Health <= 0.f || HumiliatedParticipants.Contains(Candidate))
        {
            continue;
        }
        if (OwnUnitsOnly ? Candidate->GetFamily() == Unit->GetFamily() : !AreEnemies(Unit, Candidate))
        {
            Allies.Add(Candidate);
        }
    }
    return !Allies.IsEmpty();
}

bool AConflictResolutionState::GetAlliesInPlayground(UUnitBase* InUnit, ESelectSlotType SlotType, TArray<UUnitBase*>& OutAllies) const
{
    OutAllies.Reset();
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* UnitSlot = nullptr;
    // A unit in a reserve slot is found but has no playground, so it gets an empty list here.
    if (!GetUnitSlot(InUnit, Playground, UnitSlot) || !Playground)
    {
        return false;
    }
    for (const UPlaygroundSlot* Slot : Playground->Playground->Slots)
    {
        UUnitBase* Occupant = Slot ? Slot->Unit.Get() : nullptr;
        // Sides are compared by the type of the slots, not by family. The unit's own slot passes
        // as well, so the unit is part of the result when its row fits SlotType.
        if (IsValid(Occupant) && Slot->Type == UnitSlot->Type && IsCorrectSlotType(Slot, SlotType))
        {
            OutAllies.Add(Occupant);
        }
    }
    return !OutAllies.IsEmpty();
}

// Prefers the first character of the family in participant order and falls back to its first unit
// of another kind. Health is not considered, so the leader may already have fallen.
UUnitBase* AConflictResolutionState::GetLeaderForTeam(UFamilyBase* InFamily) const
{
    UUnitBase* First = nullptr;
    for (UUnitBase* Unit : Participants)
    {
        if (!IsValid(Unit) || !InFamily || Unit->GetFamily() != InFamily)
        {
            continue;
        }
        if (Unit->IsA<UCharacterBase>())
        {
            return Unit;
        }
        First = First ? First : Unit;
    }
    return First;
}

// Any accepts the unit without asking about its attack. RangedOnly wants a unit that can attack at
// range, and the remaining type wants one that cannot.
bool AConflictResolutionState::IsUnitOfType(UUnitBase* InUnit, EPlaygroundUnitType InType) const
{
    return InType == EPlaygroundUnitType::Any || CanRangeAttack(InUnit, nullptr, false) == (InType == EPlaygroundUnitType::RangedOnly);
}

bool AConflictResolutionState::GetAliveUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits, EPlaygroundUnitType UnitType,
                                                      bool RequireCanDoActions, bool CheckNextActionTimer, bool DisallowUnitsSavingPlaygrounds,
                                                      bool OnlyUnitsInReserve) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        if (!IsValid(Unit) || Unit->GetFamily() != InFamily || CurrentValue(Unit) <= 0.f || !IsUnitOfType(Unit, UnitType))
        {
            continue;
        }
        // Only a unit in the Attacking state is free to take an action. The timer is a point on
        // the playground clock: with NextActionTime at 12 a unit is skipped at 11.9 and accepted
        // at 12.
        if ((RequireCanDoActions && Unit->UnitState != EUnitState::Attacking) || (CheckNextActionTimer && CurrentPlaygroundTime < Unit->NextActionTime))
        {
            continue;
        }
        const UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        // A unit with no standing slot fails the reserve test too, so OnlyUnitsInReserve never
        // returns an unplaced unit.
        if ((OnlyUnitsInReserve && !(Standing && Standing->IsReserve)) || (DisallowUnitsSavingPlaygrounds && IsUnitSavingAPlayground(Unit, true)))
        {
            continue;
        }
        OutUnits.Add(Unit);
    }
    return !OutUnits.IsEmpty();
}
