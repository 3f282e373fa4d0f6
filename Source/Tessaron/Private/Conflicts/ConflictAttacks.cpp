/*
 * Resolves the blows units exchange on a playground, from choosing an opponent to clearing a
 * fallen unit off its slot. RunAttackClock admits a unit once the battle clock reaches its
 * NextAttackTime and hands it to PerformUnitAttack, which first lands the pending blow through
 * ResolveUnitHit and then picks an enemy and starts the next one. AttackStarted and Enemy carry
 * that pending blow between two turns, so the damage falls one turn after the attack is announced.
 * Attack and defence are built from traits and scaled by GetPlaygroundEffect, and RollDamage turns
 * their difference into damage. A unit that falls here is not taken off the board by the blow
 * itself; HandleUnitDefeated does that separately.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/CharacterBase.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Conflicts/SpecialAbility.h"
#include "Conflicts/WinningEffect.h"

#include <cfloat>
#include <cmath>

namespace
{
float CurrentValueOf(const UUnitBase* Unit)
{
    // The pool a unit fights with depends on its own flag, not on the kind of conflict, so reads
    // and writes of health here go through the same choice.
    return Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health;
}

// 0 at full value, 10 at none; a unit without a maximum carries no penalty.
float HealthPenalty(const UUnitBase* Unit)
{
    const float Maximum = Unit->GetMaxHealth();
    // With 150 left of 200 this gives 10 * 50 / 200 = 2.5. A unit above its maximum gets a
    // negative result, which raises its strength where callers subtract the penalty.
    return Maximum > 0.f ? 10.f * (Maximum - CurrentValueOf(Unit)) / Maximum : 0.f;
}

// Truncation toward zero that stays defined for the infinite hits a huge attack rolls.
int32 TruncatedToInt(float Value)
{
    // NaN fails every comparison, so the clamp below cannot be relied on to bring it into range,
    // and casting it to an integer is undefined.
    if (FMath::IsNaN(Value))
    {
        return 0;
    }
    // The upper bound is the largest float below 2^31. Writing 2147483647 as a float would round
    // up to 2^31 and overflow the cast.
    return static_cast<int32>(FMath::Clamp(Value, -2147483648.f, 2147483520.f));
}

float Luck()
{
    // Masking keeps 15 bits, 0 to 32767, whatever range the platform's generator has. The factor
    // then runs from 0.8 to about 1.2, with a draw of 16384 giving about 1.0.
    return 0.8f + static_cast<float>(FMath::Rand() & 0x7FFF) * 1.2207405e-5f;
}

bool Has(const UUnitBase* Unit, ETraitMultiplier Kind)
{
    // With 0 as the fallback, a trait whose value comes out at zero or below reads the same as one
    // the unit does not have.
    return Unit->GetTraitMultiplier(Kind, 0.f) > 0.f;
}

void GainPoints(UUnitBase* Unit, const TMap<USkillData*, int32>& Points)
{
    // Points go to characters alone. For another kind of unit, or for null, the cast yields null
    // and the points are dropped.
    if (UCharacterBase* Character = Cast<UCharacterBase>(Unit))
    {
        for (const TPair<USkillData*, int32>& Entry : Points)
        {
            Character->GainXP(Entry.Key, Entry.Value);
        }
    }
}

bool AreLinked(const UPlaygroundSlot* From, const UPlaygroundSlot* To)
{
    // A missing slot on either side counts as not linked, which lets callers pass the result of
    // GetStandingSlot without checking it. The question is put to From, so keep the argument
    // order.
    return From && To && From->IsConnectedToSlot(To);
}

void RaiseHealed(const UUnitBase* Unit)
{
    // The actor can be gone while the unit still fights, so a missing one skips the call without
    // affecting the healing itself.
    if (APlaygroundUnit* Actor = Unit->PlaygroundActor.Get(); IsValid(Actor))
    {
        Actor->OnHealed();
    }
}

void TellOfDeath(AConflictResolutionState* State, UUnitBase* Victim, UUnitBase* Killer)
{
    // The loop walks a copy because a death handler may change Participants, and an array must not
    // change under a range loop. Validity is tested at each entry, since an earlier handler may
    // have destroyed a later unit.
    for (UUnitBase* Participant : TArray<UUnitBase*>(State->Participants))
    {
        if (IsValid(Participant))
        {
            Participant->OnUnitDiedInPlayground(State, Victim, Killer);
        }
    }
}
} // namespace

ETraitMultiplier AConflictResolutionState::PickKind(ETraitMultiplier InSocial, ETraitMultiplier InMilitary) const
{
    // Each stat has a social and a military trait. A conflict that is not social takes the
    // military one.
    return IsSocialConflict() ? InSocial : InMilitary;
}

// Gives the attack strength before health penalties and luck. The hit itself, the retaliation
// against it and the sum stored for delayed damage rest on the same chain of traits.
float AConflictResolutionState::CalculatePlaygroundAttack(UUnitBase* Attacker, UUnitBase* EnemyToAttack, bool AgainstPlayground, bool Retaliation) const
{
    if (!IsValid(Attacker))
    {
        return 0.f;
    }
    // Read from the inside out: plain attack damage is the base for the attack trait, and that
    // result is the base for the multiplier trait. Swapping the two would change what the
    // multiplier works on.
    float Value = Attacker->GetTraitMultiplier(PickKind(ETraitMultiplier::SocialAttackMultiplier, ETraitMultiplier::MilitaryAttackMultiplier),
                                               Attacker->GetTraitMultiplier(PickKind(ETraitMultiplier::SocialAttack, ETraitMultiplier::MilitaryAttack),
                                                                            Attacker->GetPlaygroundAttackDamage()));
    if (Retaliation)
    {
        // This third trait is consulted just for a blow struck back, on top of the value the first
        // two have produced.
        Value = Attacker->GetTraitMultiplier(PickKind(ETraitMultiplier::SocialAttackNoRetaliation, ETraitMultiplier::MilitaryAttackNoRetaliation), Value);
    }
    // A base of 20 with an effect of 1.25 gives 25. The floor matters because negative effect
    // strengths can push the factor below zero.
    return FMath::Max(0.f, GetPlaygroundEffect(Attacker, EPlaygroundEffect::Damage, EnemyToAttack, AgainstPlayground) * Value);
}

float AConflictResolutionState::CalculatePlaygroundDefense(UUnitBase* Attacker, UUnitBase* EnemyToAttack) const
{
    if (!IsValid(EnemyToAttack))
    {
        // With no defender the defence is as large as a float allows, so the exponent in
        // RollDamage sinks far enough for the damage to come out as zero.
        return FLT_MAX;
    }
    const float Base = EnemyToAttack->GetTraitMultiplier(
        PickKind(ETraitMultiplier::SocialDefenseMultiplier, ETraitMultiplier::MilitaryDefenseMultiplier),
        EnemyToAttack->GetTraitMultiplier(PickKind(ETraitMultiplier::SocialDefense, ETraitMultiplier::MilitaryDefense), EnemyToAttack->GetPlaygroundDefense()));
    // The defender is the unit whose effects are read and the attacker is the opponent, the
    // reverse of the parameter order.
    return FMath::Max(0.f, GetPlaygroundEffect(EnemyToAttack, EPlaygroundEffect::Defense, Attacker, false) * Base);
}

// Returns a factor that starts at 1, or at the movement trait for speed, and to which each
// matching source adds its share. A board effect of 20, a winning effect of 10 and an ability
// fraction of 0.25 give 1 + 0.2 + 0.1 + 0.25 = 1.55. Shares add up and do not multiply each other.
// Negative strengths can bring the result to zero or below, which the attack, defence and attack
// speed callers guard against.
float AConflictResolutionState::GetPlaygroundEffect(UUnitBase* InUnit, EPlaygroundEffect InEffect, UUnitBase* InAgainst, bool AgainstPlayground) const
{
    if (!IsValid(InUnit))
    {
        return 1.f;
    }
    float Value = InEffect == EPlaygroundEffect::MovementSpeed ? InUnit->GetTraitMultiplier(ETraitMultiplier::MovementSpeed, 1.f) : 1.f;
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    if (!GetUnitSlot(InUnit, Playground, Slot) || !Slot)
    {
        // A unit that stands on no slot keeps its base value: board effects, winning effects and
        // abilities are all skipped.
        return Value;
    }
    // A slot may come without a playground. That skips the board's own effects, while winning
    // effects and abilities still count.
    if (Playground)
    {
        const FConflictResolutionTeam* Team = FindTeam(InUnit->GetFamily());
        // A unit whose family has no team is treated as not defending.
        const bool Defending = Team && Team->SlotType == EPlaygroundSlotType::A;
        for (const UFightingEffect* Effect : Playground->Effects)
        {
            // An effect for both roles passes at once. Otherwise the two sides of the comparison
            // must agree: a defender effect needs a defending unit, and any remaining role needs
            // one that is not defending.
            const bool RoleFits = Effect && (Effect->Role == EPlaygroundRole::Both || (Effect->Role == EPlaygroundRole::Defender) == Defending);
            if (RoleFits && Effect->Effect == InEffect && Effect->DoesPassTags(InUnit->PlaygroundTags))
            {
                // Strength is a percentage, so 15 adds 0.15.
                Value += Effect->Strength * 0.01f;
            }
        }
    }
    // Winning effects are gathered from every board, not just the one the unit stands on; being
    // listed among the winners is what counts.
    for (const UPlaygroundBase* Any : Playgrounds)
    {
        for (const UWinningEffect* Effect : Any ? Any->WinningEffects : TArray<UWinningEffect*>())
        {
            if (Effect && Effect->Effect == InEffect && Effect->Winners.Contains(InUnit))
            {
                Value += Effect->Strength * 0.01f;
            }
        }
    }
    const bool Live = IsValid(InAgainst);
    // Without a valid opponent there is no link to speak of, and the range test below takes its
    // other branch.
    const bool Linked = Live && AreLinked(Slot, GetStandingSlot(InAgainst));
    for (USpecialAbility* Ability : InUnit->PlaygroundSpecialAbilities)
    {
        if (!IsValid(Ability) || Ability->Effect != InEffect || !CanUseSpecialAbility(InUnit, Ability, InAgainst, AgainstPlayground))
        {
            continue;
        }
        // Against an opponent, a melee ability needs linked slots and a ranged one needs unlinked
        // slots. With no opponent, as in the totals and movement speed, melee abilities still
        // count and ranged ones are dropped.
        if (Live ? ((Ability->RangedAttack == EPlaygroundRanged::MeleeOnly && !Linked) || (Ability->RangedAttack == EPlaygroundRanged::RangedOnly && Linked))
                 : Ability->RangedAttack == EPlaygroundRanged::RangedOnly)
        {
            continue;
        }
        // An ability without such tags helps against everyone. One with tags must match the
        // playground's base tags, if the playground is the target, or the tags of a live opponent;
        // with neither present it adds nothing.
        if (!Ability->HasGoodAgainsTags() || (AgainstPlayground && Ability->IsGoodAgainst(PlaygroundBaseTags)) ||
            (Live && Ability->IsGoodAgainst(InAgainst->PlaygroundTags)))
        {
            Value += Ability->GetStrengthFraction();
        }
    }
    return Value;
}

// Finds the ally on a connected slot with the lowest current value. It does not ask whether that
// ally is hurt, so a full one can be returned.
UUnitBase* AConflictResolutionState::GetHealTarget(UUnitBase* Attacker) const
{
    const UPlaygroundSlot* Standing = IsValid(Attacker) ? GetStandingSlot(Attacker) : nullptr;
    if (!Standing)
    {
        return nullptr;
    }
    TArray<UPlaygroundSlot*> Around;
    Standing->GetConnectedSlots(Around);
    UUnitBase* Best = nullptr;
    int32 Lowest = MAX_int32;
    for (const UPlaygroundSlot* Slot : Around)
    {
        UUnitBase* Ally = Slot ? Slot->Unit.Get() : nullptr;
        // Values are compared in whole points and the test is strict, so of two allies at 40.9 and
        // 40.2 the one met first is kept.
        if (Ally && Ally->GetFamily() == Attacker->GetFamily() && TruncatedToInt(CurrentValueOf(Ally)) < Lowest)
        {
            Lowest = TruncatedToInt(CurrentValueOf(Ally));
            Best = Ally;
        }
    }
    return Best;
}

// Filters candidates down to those the unit can strike from where it stands, keeping their order.
// Both GetValidEnemies and PerformUnitAttack rely on it, so a change here alters which enemies are
// chosen and which are caught by an attack on all connected enemies.
void AConflictResolutionState::CollectTargets(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UUnitBase*>& OutTargets) const
{
    // Cleared before the early return, so a unit that cannot attack leaves an empty list and not
    // the caller's old one.
    OutTargets.Reset();
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    if (!GetUnitSlot(InUnit, Playground, Slot) || !Playground || Has(InUnit, ETraitMultiplier::DisallowAttacking))
    {
        return;
    }
    for (UUnitBase* Candidate : InCandidates)
    {
        const UPlaygroundSlot* Standing = IsValid(Candidate) ? GetStandingSlot(Candidate) : nullptr;
        // Both pools must be above zero whatever the kind of conflict, and the candidate must
        // stand still on the same board.
        if (Candidate == InUnit || !Standing || !AreEnemies(InUnit, Candidate) || Candidate->Health <= 0.f || Candidate->SocialStamina <= 0.f ||
            Standing->GetPlaygroundBase() != Playground || Candidate->UnitState == EUnitState::Moving || Has(Candidate, ETraitMultiplier::InvalidEnemy))
        {
            continue;
        }
        // A candidate out of reach of a ranged attack can still be struck over a direct connection
        // between the slots.
        if (CanRangeAttack(InUnit, Candidate, false) || AreLinked(Slot, Standing))
        {
            OutTargets.Add(Candidate);
        }
    }
}

bool AConflictResolutionState::GetValidEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies) const
{
    // Humiliated units are left out here, because GetLivingUnits drops them before the target
    // rules are applied.
    TArray<UUnitBase*> Living;
    GetLivingUnits(Living);
    CollectTargets(InUnit, Living, OutEnemies);
    return !OutEnemies.IsEmpty();
}

bool AConflictResolutionState::GetAliveEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies) const
{
    OutEnemies.Reset();
    TArray<UUnitBase*> Living;
    GetLivingUnits(Living);
    for (UUnitBase* Other : Living)
    {
        // Position plays no part, unlike in GetValidEnemies. Without UseAllies each other family
        // counts as hostile; with it, AreEnemies must agree too. An invalid unit ends up with an
        // empty list.
        if (IsValid(InUnit) && Other->GetFamily() != InUnit->GetFamily() && (!UseAllies || AreEnemies(InUnit, Other)))
        {
            OutEnemies.Add(Other);
        }
    }
    return !OutEnemies.IsEmpty();
}

float AConflictResolutionState::GetTotalAttack(const TArray<UUnitBase*>& InUnits) const
{
    float Total = 0.f;
    for (UUnitBase* Unit : InUnits)
    {
        if (IsValid(Unit))
        {
            const UUnitData* Data = Unit->GetUnitData();
            // Uses the base attack from the unit's data, not its traits, and names no opponent, so
            // abilities tied to tags or to range add nothing. A unit without data counts as zero.
            Total += GetPlaygroundEffect(Unit, EPlaygroundEffect::Damage, nullptr, false) * (Data ? Data->PlaygroundAttack : 0.f);
        }
    }
    return Total;
}

float AConflictResolutionState::GetTotalDefense(const TArray<UUnitBase*>& InUnits) const
{
    float Total = 0.f;
    for (UUnitBase* Unit : InUnits)
    {
        if (IsValid(Unit))
        {
            const UUnitData* Data = Unit->GetUnitData();
            // The counterpart of GetTotalAttack, with the same limits: base data and general
            // effects, no traits of the unit.
            Total += GetPlaygroundEffect(Unit, EPlaygroundEffect::Defense, nullptr, false) * (Data ? Data->PlaygroundDefense : 0.f);
        }
    }
    return Total;
}

// As a fraction, each unit adds between 0 and 1 and the sum is not divided: one full unit and one
// at half give 1.5. Otherwise the raw pools are summed.
float AConflictResolutionState::GetTotalHealth(const TArray<UUnitBase*>& InUnits, bool AsFraction) const
{
    float Total = 0.f;
    for (const UUnitBase* Unit : InUnits)
    {
        if (IsValid(Unit))
        {
            const float Maximum = Unit->GetMaxHealth();
            // A unit without a maximum adds 0 as a fraction, which avoids dividing by zero.
            Total += AsFraction ? (Maximum > 0.f ? FMath::Clamp(CurrentValueOf(Unit) / Maximum, 0.f, 1.f) : 0.f) : CurrentValueOf(Unit);
        }
    }
    return Total;
}

// Lets a unit act when its time has come. A ready unit takes a full turn and is given a new time;
// a unit in another state may only finish a blow it had already started.
void AConflictResolutionState::RunAttackClock(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UPlaygroundBase*>& AttackedPlaygrounds)
{
    if (CurrentPlaygroundTime < InUnit->NextAttackTime)
    {
        return;
    }
    if (InUnit->UnitState == EUnitState::None || InUnit->UnitState == EUnitState::Attacking)
    {
        PerformUnitAttack(InUnit, InCandidates, AttackedPlaygrounds);
        UUnitBase* Enemy = InUnit->Enemy.Get();
        // Read after the attack, because the turn may have chosen another enemy and abilities
        // depend on the opponent. At time 10, a delay of 2 and a speed of 1.25 set the next turn
        // at 11.6.
        const float Speed = GetPlaygroundEffect(InUnit, EPlaygroundEffect::DamageSpeed, Enemy, Enemy == nullptr);
        InUnit->NextAttackTime = CurrentPlaygroundTime + GetAttackDelayAtSpeed(InUnit, Speed);
    }
    else if (InUnit->AttackStarted)
    {
        // A unit that has begun to move still owes its blow. PerformUnitAttack lands it, clears
        // the flag and stops before choosing a new enemy, so no new time is set.
        // RunUnitStateTimers holds the move back until then.
        PerformUnitAttack(InUnit, InCandidates, AttackedPlaygrounds);
    }
}

// One turn of one unit: land the pending blow, narrow the targets, keep or change the enemy, then
// start the next blow. Each narrowing step applies only if it leaves somebody, so preferences
// never cost the unit its attack.
void AConflictResolutionState::PerformUnitAttack(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UPlaygroundBase*>& AttackedPlaygrounds)
{
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    if (!IsValid(InUnit) || !GetUnitSlot(InUnit, Playground, Slot) || !Slot)
    {
        return;
    }
    // The earlier blow must land before Enemy is chosen again, as ResolveUnitHit reads its victim
    // from there. The flag is cleared whatever the hit returns.
    if (InUnit->AttackStarted)
    {
        ResolveUnitHit(InUnit, AttackedPlaygrounds);
        InUnit->AttackStarted = false;
    }
    // Read after the hit, whose handlers and retaliation may have changed the state.
    const EUnitState Now = InUnit->UnitState;
    if (!Playground || (Now != EUnitState::None && Now != EUnitState::Attacking) || Playground->WasKilled)
    {
        return;
    }
    // A healer never goes on to choose an enemy. Its ally is stored as Enemy, and ResolveUnitHit
    // recognises the shared family and heals. With no ally nearby nothing is started.
    if (Has(InUnit, ETraitMultiplier::HealLowestHealthAlly))
    {
        if (UUnitBase* Ally = GetHealTarget(InUnit))
        {
            InUnit->SetEnemy(Ally);
            InUnit->AttackStarted = true;
        }
        return;
    }

    TArray<UUnitBase*> Targets;
    CollectTargets(InUnit, InCandidates, Targets);
    UUnitBase* Forced = InUnit->ForcedEnemy.Get();
    // A forced enemy replaces the whole list and skips the preferences below, but only while it
    // passes the ordinary target rules.
    if (IsValid(Forced) && Targets.Contains(Forced))
    {
        Targets = {Forced};
    }
    else
    {
        // One target with this trait is enough to drop the targets without it.
        if (Targets.ContainsByPredicate([](const UUnitBase* Target) { return Has(Target, ETraitMultiplier::ForcedTarget); }))
        {
            Targets.RemoveAll([](const UUnitBase* Target) { return !Has(Target, ETraitMultiplier::ForcedTarget); });
        }
        // Runs parallel to Targets, index for index, so the two must not be reordered separately.
        TArray<bool> LowPriority;
        for (UUnitBase* Target : Targets)
        {
            LowPriority.Add(Target->IsLowPriorityEnemy(InUnit));
        }
        // Low priority targets are dropped only if an ordinary one exists; a list made up of them
        // alone stays whole.
        if (LowPriority.Contains(false))
        {
            // Going backwards keeps the lower indices lined up with LowPriority while entries are
            // removed.
            for (int32 Index = Targets.Num() - 1; Index >= 0; --Index)
            {
                if (LowPriority[Index])
                {
                    Targets.RemoveAt(Index);
                }
            }
        }
        TArray<UUnitBase*> Preferred = Targets.FilterByPredicate(
            [Slot, Playground](const UUnitBase* Target)
            {
                const UPlaygroundSlot* Standing = GetStandingSlot(Target);
                const UPlaygroundTemplate* Template = Playground->Playground;
                // High priority connections are stored as indices into the template's slots, so
                // the target's slot is looked up there first.
                return Standing && Template && Standing->GetPlaygroundBase() == Playground &&
                       Slot->HighPriorityConnections.Contains(Template->Slots.Find(const_cast<UPlaygroundSlot*>(Standing)));
            });
        // Standing behind the front row and with no priority connection in use, the unit prefers
        // enemies in their front row. The slot needs no null check, since CollectTargets admitted
        // only units that stand on one.
        if (Preferred.IsEmpty() && !Slot->IsFrontRow())
        {
            Preferred = Targets.FilterByPredicate([](const UUnitBase* Target) { return GetStandingSlot(Target)->IsFrontRow(); });
        }
        if (!Preferred.IsEmpty())
        {
            Targets = Preferred;
        }
    }
    if (Targets.IsEmpty())
    {
        // Dropping the enemy also makes RunAttackClock compute the next delay as an attack against
        // the playground.
        InUnit->SetEnemy(nullptr);
        return;
    }

    UUnitBase* Enemy = InUnit->Enemy.Get();
    const UUnitData* Data = InUnit->GetUnitData();
    const int32 AttacksToTarget = Data ? Data->PlaygroundAttacksToTarget : 0;
    // The enemy is kept while it survives the filters, the counter is below the limit and
    // ShouldChangeEnemy has no objection. Without unit data the limit is 0, so a counter at zero
    // or more forces a new choice.
    const bool Keep = Enemy && Targets.Contains(Enemy) && InUnit->AttackCounter < AttacksToTarget && !InUnit->ShouldChangeEnemy(Enemy);
    if (!Keep)
    {
        // A lone target is taken without a draw, so the stream moves only when there is a choice.
        UUnitBase* Chosen = Targets[0];
        if (Targets.Num() > 1)
        {
            // The current enemy is taken out so that the draw brings a change; if it is not in the
            // list this does nothing.
            Targets.Remove(Enemy);
            const int32 Count = Targets.Num();
            const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) / 32767.f;
            // A draw of 32767 makes the fraction exactly 1, which would index one past the end
            // without the minimum. With three targets, 16384 picks index 1 and 32767 picks index
            // 2.
            Chosen = Targets[FMath::Min(Count - 1, static_cast<int32>(Fraction * static_cast<float>(Count)))];
        }
        InUnit->SetEnemy(Chosen);
        Enemy = InUnit->Enemy.Get();
    }

    const float Speed = GetPlaygroundEffect(InUnit, EPlaygroundEffect::DamageSpeed, Enemy, Enemy == nullptr);
    // An attack speed of zero or less leaves the enemy chosen but starts no blow.
    if (Speed <= 0.f)
    {
        return;
    }
    const float Delay = GetAttackDelayAtSpeed(InUnit, Speed);
    InUnit->AttackStarted = true;
    // Under this trait the strength is stored up as another trait and nothing is announced.
    // ResolveUnitHit strikes nobody while the trait lasts and adds the saved sum to the first blow
    // afterwards.
    if (Has(InUnit, ETraitMultiplier::DelayedDamage))
    {
        InUnit->AddTraitMultiplier(ETraitMultiplier::SavedDelayedDamage, CalculatePlaygroundAttack(InUnit, Enemy, false, false), 30.f,
                                   InUnit->GetTopModifierInvoker(ETraitMultiplier::DelayedDamage), true);
    }
    else
    {
        Playground->OnUnitAttackStarted.Broadcast(InUnit, Enemy, Delay);
        InUnit->OnStartedAttack.Broadcast();
        // The second argument tells whether the blow crosses slots that are not linked.
        InUnit->NotifyPlaygroundAttack(Enemy, !AreLinked(Slot, GetStandingSlot(Enemy)), Delay);
    }
    // Only announces the further blows. Who is really struck is worked out again when the blow
    // lands.
    if (Has(InUnit, ETraitMultiplier::AttackAllConnectedEnemies))
    {
        for (UUnitBase* Other : Targets)
        {
            if (Other != Enemy && AreLinked(Slot, GetStandingSlot(Other)))
            {
                InUnit->NotifyPlaygroundAttack(Other, false, Delay);
            }
        }
    }
}

// Lands the pending blow on the stored enemy and, with the right trait, on its connected fellows.
// Returns true if an ally was healed or somebody was struck, and adds the boards concerned to
// AttackedPlaygrounds for the caller to notify.
bool AConflictResolutionState::ResolveUnitHit(UUnitBase* InUnit, TArray<UPlaygroundBase*>& AttackedPlaygrounds)
{
    UUnitBase* Enemy = InUnit->Enemy.Get();
    // An enemy of the unit's own family can only be meant for healing.
    if (IsValid(Enemy) && Enemy->GetFamily() == InUnit->GetFamily())
    {
        const float Gift = InUnit->GetTraitMultiplier(ETraitMultiplier::HealLowestHealthAlly, 0.f);
        // The trait's own value is the amount healed; without one above zero, the attack strength
        // against that ally is used.
        const float Amount = Gift > 0.f ? Gift : CalculatePlaygroundAttack(InUnit, Enemy, false, false);
        if (Amount > 0.f)
        {
            Enemy->SetPlaygroundHealth(CurrentValueOf(Enemy) + Amount);
        }
        RaiseHealed(Enemy);
        return true;
    }
    if (Has(InUnit, ETraitMultiplier::DelayedDamage))
    {
        return false;
    }
    UPlaygroundSlot* Slot = GetStandingSlot(InUnit);
    UPlaygroundTemplate* Template = Slot ? Slot->GetPlayground() : nullptr;
    UPlaygroundBase* Playground = Slot ? Slot->GetPlaygroundBase() : nullptr;
    if (!Template || !Playground)
    {
        return false;
    }
    TArray<UUnitBase*> Victims;
    if (IsValid(Enemy))
    {
        Victims.Add(Enemy);
    }
    if (Has(InUnit, ETraitMultiplier::AttackAllConnectedEnemies))
    {
        TArray<UUnitBase*> Valid;
        // The stored enemy only has to be valid, while the others are looked up afresh and must
        // meet the target rules at this moment.
        GetValidEnemies(InUnit, Valid);
        for (UUnitBase* Other : Valid)
        {
            if (Other != Enemy && AreLinked(Slot, GetStandingSlot(Other)))
            {
                Victims.Add(Other);
            }
        }
    }
    const ETraitMultiplier AttackKind = PickKind(ETraitMultiplier::SocialAttack, ETraitMultiplier::MilitaryAttack);
    const ETraitMultiplier NoRetaliationKind = PickKind(ETraitMultiplier::SocialAttackNoRetaliation, ETraitMultiplier::MilitaryAttackNoRetaliation);
    const ETraitMultiplier MultiplierKind = PickKind(ETraitMultiplier::SocialAttackMultiplier, ETraitMultiplier::MilitaryAttackMultiplier);
    for (UUnitBase* Victim : Victims)
    {
        Playground->OnUnitAttacked.Broadcast(InUnit, Victim);
        ++HitsStruck;
        InUnit->AttackCounter = 0;
        const float Attack = FMath::Max(0.f, GetPlaygroundEffect(InUnit, EPlaygroundEffect::Damage, Victim, false) *
                                                 InUnit->GetTraitMultiplier(MultiplierKind, InUnit->GetTraitMultiplier(AttackKind, InUnit->GetPlaygroundAttackDamage())));
        const float Saved = InUnit->GetTraitMultiplier(ETraitMultiplier::SavedDelayedDamage, 0.f);
        // Removed as soon as it is read, so with several victims only the first takes the saved
        // damage.
        InUnit->RemoveTraitMultipliers(ETraitMultiplier::SavedDelayedDamage, nullptr);
        const float Defense = CalculatePlaygroundDefense(InUnit, Victim);
        // Each side's penalty lowers its own strength. Attack 30 with penalty 2 against defence 20
        // with penalty 5 gives 28 - 15 = 13.
        float Damage = RollDamage((Saved + Attack - HealthPenalty(InUnit)) - (Defense - HealthPenalty(Victim)));

        const UPlaygroundSlot* VictimSlot = GetStandingSlot(Victim);
        // Only a blow over linked slots is answered. Others skip the retaliation roll and so use
        // one random draw less.
        const bool Melee = VictimSlot && VictimSlot->GetPlaygroundBase() && AreLinked(Slot, VictimSlot);
        float Retaliation = 0.f;
        if (Melee)
        {
            // The roles are swapped: the victim attacks and the attacker defends. It is rolled
            // before any health changes, so the victim answers with the strength it had before the
            // blow.
            Retaliation = RollRetaliationDamage(CalculatePlaygroundAttack(Victim, InUnit, false, true), HealthPenalty(Victim),
                                                CalculatePlaygroundDefense(Victim, InUnit), HealthPenalty(InUnit));
        }
        // Reported after both rolls, so whatever this changes in the traits cannot alter the
        // numbers of the current exchange.
        InUnit->OnMultiplierUsed(AttackKind, Victim);
        InUnit->OnMultiplierUsed(NoRetaliationKind, Victim);
        InUnit->OnMultiplierUsed(MultiplierKind, Victim);
        // If either of the two has the trait, both amounts turn negative and the subtraction below
        // heals: 40 - (-12) = 52.
        if (Has(Victim, ETraitMultiplier::HealFromDamage) || Has(InUnit, ETraitMultiplier::HealFromDamage))
        {
            Damage = -FMath::Abs(Damage);
            Retaliation = -FMath::Abs(Retaliation);
        }

        const float Before = CurrentValueOf(Victim);
        // Such a unit can be hurt only by the one it is fighting itself.
        const bool Protected = Victim->Enemy.Get() != InUnit && Has(Victim, ETraitMultiplier::InvincibleTowardsEveryoneButOwnTarget);
        // Protection short-circuits the call, leaving the pool as it was. The returned value is
        // what marks the victim as fallen.
        const bool VictimFell = !Protected && Victim->SetPlaygroundHealth(Before - Damage);
        // Read back and not computed, because SetPlaygroundHealth decides what is actually stored.
        const float After = CurrentValueOf(Victim);
        bool Killed = false;
        if (VictimFell)
        {
            RegainFromKill(InUnit);
            if (IsSocialConflict())
            {
                NotifyUnitSocialStaminaDepleted(Victim);
                // Morale is read after the depletion notice, so a change made there decides which
                // table of points applies.
                GainPoints(InUnit, Victim->Morale <= 1 ? ExhaustEnemyHPInSocialConflict : VanquishEnemyInSocialConflict);
            }
            else
            {
                GainPoints(InUnit, KillAnUnit);
                Victim->OnKilledInPlayground(this, InUnit);
                TellOfDeath(this, Victim, InUnit);
                Playground->OnUnitKilled.Broadcast(InUnit, Victim);
                Killed = true;
            }
        }
        // A unit killed in a military conflict hears of nothing more; an exhausted one still does.
        if (!Killed)
        {
            // The first call reports the real change in the pool, the second the rolled damage in
            // whole points.
            NotifyUnitHealthIsChanging(Victim, InUnit, Before - After, Before, After, !Melee);
            InUnit->NotifyPlaygroundDamageDone(Victim, TruncatedToInt(Damage));
        }

        // A victim that has just fallen still strikes back. The attacker is spared if it has the
        // trait and this victim is not its own enemy.
        if (Melee && !(InUnit->Enemy.Get() != Victim && Has(InUnit, ETraitMultiplier::InvincibleTowardsEveryoneButOwnTarget)))
        {
            const float Old = CurrentValueOf(InUnit);
            if (InUnit->SetPlaygroundHealth(Old - Retaliation))
            {
                if (IsSocialConflict())
                {
                    NotifyUnitSocialStaminaDepleted(InUnit);
                    GainPoints(Victim, InUnit->Morale <= 1 ? ExhaustEnemyHPInSocialConflict : VanquishEnemyInSocialConflict);
                }
                else
                {
                    NotifyUnitHealthIsChanging(InUnit, Victim, Old - CurrentValueOf(InUnit), Old, CurrentValueOf(InUnit), false);
                    Playground->OnUnitKilled.Broadcast(Victim, InUnit);
                    InUnit->OnKilledInPlayground(this, Victim);
                    GainPoints(Victim, KillAnUnit);
                    TellOfDeath(this, InUnit, Victim);
                    // A victim that fell in the same exchange regains nothing, as the added share
                    // would lift it up again.
                    if (!VictimFell)
                    {
                        RegainFromKill(Victim);
                    }
                }
            }
        }
        // A board is listed once however many blows fell on it, so it is notified once.
        AttackedPlaygrounds.AddUnique(Playground);
        MarkShouldUpdateWidget();
    }
    return !Victims.IsEmpty();
}

float AConflictResolutionState::GetAttackDelayAtSpeed(const UUnitBase* InUnit, float InSpeed)
{
    const float Delay = InUnit->GetPlaygroundAttackDelay();
    // A delay of 3 at speed 1.5 becomes 2. A speed of zero or less returns the plain delay,
    // avoiding a division by zero and a time in the past.
    return InSpeed > 0.f ? Delay / InSpeed : Delay;
}

float AConflictResolutionState::RollDamage(float InDifference) const
{
    // Damage grows exponentially: each 25 points of advantage multiply it by e, about 2.718. With
    // a scaler of 10 and a difference of 25 the result lies between about 21.7 and 32.6. Equal
    // strength gives the scaler times luck, and a huge difference overflows to infinity.
    return FMath::Max(0.f, DamageScaler * std::exp(0.04f * InDifference) * Luck());
}

float AConflictResolutionState::RollRetaliationDamage(float InVictimAttack, float InVictimPenalty, float InAttackerDefense, float InAttackerPenalty) const
{
    // The coefficient scales the counter-attack but not the defence. At 0.5, attack 30 with
    // penalty 2 and defence 20 with penalty 5 give 14 - 15 = -1.
    return RollDamage(RetaliationDamageCoefficient * (InVictimAttack - InVictimPenalty) - (InAttackerDefense - InAttackerPenalty));
}

void AConflictResolutionState::RegainFromKill(UUnitBase* InKiller)
{
    // The share is taken from the starting pool, not from what is left: 200 at 0.1 restores 20
    // however hurt the killer is.
    const float Share = IsMilitaryConflict() ? InKiller->GetPlaygroundStartingHealth() * HealFromKill_Military
                                             : InKiller->GetPlaygroundStartingSocialStamina() * HealFromKill_Social;
    if (Share > 0.f)
    {
        InKiller->SetPlaygroundHealth(CurrentValueOf(InKiller) + Share);
    }
    RaiseHealed(InKiller);
}



// Takes a defeated unit out of the fight. In a military conflict its actor is destroyed and its
// slot emptied; otherwise the unit withdraws to the reserve. Only the military path fills
// OutPlaygrounds, and the caller must notify those boards.
void AConflictResolutionState::HandleUnitDefeated(UUnitBase* InUnit, TArray<UPlaygroundBase*>& OutPlaygrounds)
{
    if (!IsValid(InUnit))
    {
        return;
    }
    if (IsMilitaryConflict())
    {
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        // Looked up before the teardown, which may cut the unit's tie to its slot.
        GetUnitSlot(InUnit, Playground, Slot);
        InUnit->OnPlaygroundEnded();
        NotifyUnitDead(InUnit);
        // The actor is taken off the list while the unit still points to it; after the destruction
        // the lookup could no longer find the entry.
        UnitActors.Remove(InUnit->PlaygroundActor.Get());
        InUnit->DestroyPlaygroundActor();
        if (Slot)
        {
            RemoveDelayedAction(InUnit);
            Slot->SetUnit(nullptr, true);
            if (Playground)
            {
                OutPlaygrounds.AddUnique(Playground);
            }
            UpdateActionActorLayout();
        }
        return;
    }
    UPlaygroundSlot* Standing = GetStandingSlot(InUnit);
    // Only a unit settled in its attacking state on a slot outside the reserve withdraws. One
    // already in the reserve stays where it is.
    if (InUnit->UnitState != EUnitState::Attacking || !InUnit->NewSlot.IsValid() || !Standing || Standing->IsReserve)
    {
        return;
    }
    if (UPlaygroundSlot* Reserve = GetFirstReserveSlotForUnit(InUnit))
    {
        // Marks the abandoned slot with a time after which automatic moves concern it again. If no
        // reserve slot is free, neither slot nor unit changes.
        Standing->AutomoveDelay = CurrentPlaygroundTime + DeathAutomoveDelay;
        Reserve->SetUnit(InUnit, false);
        InUnit->NextActionTime = CurrentPlaygroundTime;
    }
}

bool AConflictResolutionState::GetEnemyUnassignedUnits(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        // A slot without a playground still counts as unassigned, so both results of GetUnitSlot
        // are tested. Both pools must be above zero.
        if (IsValid(Unit) && Unit->Health > 0.f && Unit->SocialStamina > 0.f && !IsPlayerUnit(Unit) && !(GetUnitSlot(Unit, Playground, Slot) && Playground))
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

void UUnitBase::DamageDuringPlayground(float Damage)
{
    // Zero and negative amounts are ignored, so this cannot be used to heal.
    if (Damage <= 0.f)
    {
        return;
    }
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    // The health is written first and in any case; only the handling of a defeat depends on a live
    // conflict.
    if (SetPlaygroundHealth((UseSocialStamina ? SocialStamina : Health) - Damage) && IsValid(Conflict))
    {
        TArray<UPlaygroundBase*> Concerned;
        Conflict->HandleUnitDefeated(this, Concerned);
        // Damage from content lands outside the frame, so the boards that lost the unit hear of it here.
        for (UPlaygroundBase* Playground : Concerned)
        {
            Conflict->NotifyPlaygroundUnitsChanged(Playground);
        }
        // Changes of units are announced for all boards before changes of health, the same order
        // Tick uses.
        for (UPlaygroundBase* Playground : Concerned)
        {
            Conflict->NotifyTotalUnitsHealthChanged(Playground);
        }
    }
}
