/*
 * Fights small conflicts on hand-built boards and checks who is attacked, what a hit costs both
 * sides, who is healed, and where a defeated unit ends up. Most tests put units in slots, switch
 * the conflict to its Conflict state by hand and call an attack method directly, so time stands
 * still unless a test sets it. An attack takes two calls: the first picks an enemy and starts, the
 * next lands the hit. The battle test instead goes through Start and Tick until the conflict
 * leaves its fighting state. Rolls come from the shared random generator, so tests that roll seed
 * it first.
 */
#include "BoardFixture.h"

#include <string>

using E = EPlaygroundSlotType;

class FAttackTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        // The 100 is the full health that the tests subtract from when they measure a loss.
        Kind = MakeUnitKind("DA_Duelist", 100, 20.f, 20.f, 1.f);
    }

    // Strength 0 lets the ability give reach without changing damage. Abilities and ammunition are
    // two parallel arrays matched by index, so both must grow together; a test can then refill the
    // first ability through ammunition entry 0.
    USpecialAbility* GiveAbility(UUnitBase* Unit, EPlaygroundRanged Range, int32 Ammo, bool UsesAmmo)
    {
        auto* Ability = NewObject<USpecialAbility>(GameInstance);
        Ability->Effect = EPlaygroundEffect::Damage;
        Ability->RangedAttack = Range;
        Ability->Strength = 0;
        Ability->UsesAmmo = UsesAmmo;
        Unit->PlaygroundSpecialAbilities.Add(Ability);
        Unit->PlaygroundSpecialAbilitiesAmmo.Add(Ammo);
        return Ability;
    }

    // Starts the attack, then lands it.
    void AttackTwice(UUnitBase* Unit)
    {
        // The living units are gathered once, so both calls see the same candidates even if the
        // hit kills somebody.
        TArray<UUnitBase*> Living;
        Conflict->GetLivingUnits(Living);
        Conflict->PerformUnitAttack(Unit, Living, Hit);
        Conflict->PerformUnitAttack(Unit, Living, Hit);
    }

    // Receives the playgrounds touched by attacks. The fixture never empties it between calls, but
    // each test gets a fresh fixture and so begins with an empty list.
    TArray<UPlaygroundBase*> Hit;
};

TEST_F(FAttackTest, AnEvenDuelRollsTheScalersBandAndStrikesBack)
{
    FMath::RandInit(11);
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;

    // Twenty rolls sample the band rather than trusting one lucky number. A difference of 0 gives
    // 8 to 12; a difference of 5 multiplies both ends by e^0.2, about 1.221, giving roughly 9.77
    // to 14.66.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        const float Roll = Conflict->RollDamage(0.f);
        EXPECT_GE(Roll, 8.f);
        EXPECT_LE(Roll, 12.f);
        const float Penalised = Conflict->RollDamage(5.f);
        EXPECT_GE(Penalised, 8.f * std::exp(0.2f));
        EXPECT_LE(Penalised, 12.f * std::exp(0.2f));
    }

    AttackTwice(Attacker);
    EXPECT_EQ(Attacker->Enemy.Get(), Victim);
    EXPECT_TRUE(Attacker->AttackStarted) << "the next attack is already under way";
    // An even match rolls the plain 8 to 12 band; the extra 0.1 at each end leaves room for
    // rounding.
    EXPECT_GE(100.f - Victim->Health, 7.9f);
    EXPECT_LE(100.f - Victim->Health, 12.1f);
    // 0.5 × (20 − the victim's penalty) − 20 at full health: about e^-0.42 of the scaler.
    EXPECT_GE(100.f - Attacker->Health, 5.f);
    // e^-0.42 is about 0.657, so the 8 to 12 band shrinks to about 5.3 to 7.9, which fits between
    // the limits 5 and 8.
    EXPECT_LE(100.f - Attacker->Health, 8.f);
    // The board is listed once although both fighters lost health on it.
    EXPECT_EQ(Hit, (TArray<UPlaygroundBase*>{Board}));
    EXPECT_FLOAT_EQ(Conflict->CalculatePlaygroundDefense(Attacker, nullptr), FLT_MAX);
}

TEST_F(FAttackTest, TargetFiltersApplyInOrder)
{
    FMath::RandInit(3);
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Slot 0 is linked to slots 1 and 2 but not to 3, so the unit in slot 3 is an enemy that
    // cannot be reached.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::B, E::B}, {{0, 1}, {0, 2}});
    UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Near = Stand(Blue, SlotOf(Board, 1));
    UMilitaryUnitBase* Other = Stand(Blue, SlotOf(Board, 2));
    UMilitaryUnitBase* Far = Stand(Blue, SlotOf(Board, 3));
    Conflict->State = EConflictResolutionState::Conflict;

    // Forced is set on the attacker itself, while ForcedTarget and Invalid name enemies that
    // receive a modifier. Allowed lists every acceptable choice, since the pick among equals is
    // not pinned down; an empty list means that no attack may start.
    struct FCase
    {
        const char* Name;
        UUnitBase* Forced;
        UUnitBase* ForcedTarget;
        UUnitBase* Invalid;
        bool Disallowed;
        TArray<UUnitBase*> Allowed;
    };
    // The third case sets two filters against each other: Near is forced on the attacker and Other
    // carries the forced-target modifier, and Near must win. The second shows that forcing an
    // unreachable enemy falls back to the normal choice instead of leaving the attacker idle.
    for (const FCase& Case : {
             FCase{"linked enemies only", nullptr, nullptr, nullptr, false, {Near, Other}},
             FCase{"a forced enemy out of reach is ignored", Far, nullptr, nullptr, false, {Near, Other}},
             FCase{"a forced enemy in reach wins over a forced target", Near, Other, nullptr, false, {Near}},
             FCase{"a forced target narrows the list", nullptr, Other, nullptr, false, {Other}},
             FCase{"an invalid enemy is never chosen", nullptr, nullptr, Near, false, {Other}},
             FCase{"a unit that may not attack chooses none", nullptr, nullptr, nullptr, true, {}},
         })
    {
        SCOPED_TRACE(Case.Name);
        for (UUnitBase* Unit : {static_cast<UUnitBase*>(Attacker), static_cast<UUnitBase*>(Near), static_cast<UUnitBase*>(Other),
                                static_cast<UUnitBase*>(Far)})
        {
            // Modifiers outlive a case. A ForcedTarget left on Other by the fourth case would make
            // the fifth choose Other even if InvalidEnemy had no effect.
            Unit->Modifiers.Empty();
        }
        // Without this reset the single call below would carry on with the previous case's attack
        // instead of choosing a new enemy.
        Attacker->SetEnemy(nullptr);
        Attacker->AttackStarted = false;
        Attacker->ForcedEnemy = Case.Forced;
        if (Case.ForcedTarget)
        {
            Case.ForcedTarget->AddTraitMultiplier(ETraitMultiplier::ForcedTarget, 1.f, 10.f, nullptr, false);
        }
        if (Case.Invalid)
        {
            Case.Invalid->AddTraitMultiplier(ETraitMultiplier::InvalidEnemy, 1.f, 10.f, nullptr, false);
        }
        if (Case.Disallowed)
        {
            Attacker->AddTraitMultiplier(ETraitMultiplier::DisallowAttacking, 1.f, 10.f, nullptr, false);
        }
        TArray<UUnitBase*> Living;
        Conflict->GetLivingUnits(Living);
        Conflict->PerformUnitAttack(Attacker, Living, Hit);
        if (Case.Allowed.IsEmpty())
        {
            EXPECT_FALSE(Attacker->Enemy.IsValid());
            EXPECT_FALSE(Attacker->AttackStarted);
        }
        else
        {
            EXPECT_TRUE(Case.Allowed.Contains(Attacker->Enemy.Get()));
        }
    }
}

TEST_F(FAttackTest, ARangedHitDrawsNoRetaliationAndAnEmptyQuiverShootsNothing)
{
    FMath::RandInit(5);
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // The board has no links, so only a ranged ability can bring the two units together.
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UMilitaryUnitBase* Archer = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Target = Stand(Blue, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;

    USpecialAbility* Bow = GiveAbility(Archer, EPlaygroundRanged::RangedOnly, 0, true);
    EXPECT_FALSE(Conflict->CanRangeAttack(Archer, Target, false)) << "no ammunition left";
    TArray<UUnitBase*> Enemies;
    EXPECT_FALSE(Conflict->GetValidEnemies(Archer, Enemies));

    // Entry 0 belongs to Bow, the archer's first ability. Nothing else changes, so the ammunition
    // alone decides between the refusal above and the permission below.
    Archer->PlaygroundSpecialAbilitiesAmmo[0] = 2;
    EXPECT_TRUE(Conflict->CanRangeAttack(Archer, Target, false));
    // The multiplier is 1 + 50 / 100 = 1.5. Strength goes back to 0 afterwards so that the real
    // attack carries no bonus.
    Bow->Strength = 50;
    EXPECT_FLOAT_EQ(Conflict->GetPlaygroundEffect(Archer, EPlaygroundEffect::Damage, Target, false), 1.5f) << "a ranged ability counts at range";
    Bow->Strength = 0;
    AttackTwice(Archer);
    EXPECT_LT(Target->Health, 100.f);
    // The exact 100 proves that no retaliation took place; even a weak strike back would lower it.
    EXPECT_FLOAT_EQ(Archer->Health, 100.f);
}

TEST_F(FAttackTest, HealsProtectionAndTheHealFromDamageSign)
{
    FMath::RandInit(9);
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Healer in slot 0 is linked to a hurt ally and to an enemy, so it could do either. Guard in
    // slot 3 is linked only to slot 2.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 1}, {0, 2}, {2, 3}});
    UMilitaryUnitBase* Healer = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Hurt = Stand(Red, SlotOf(Board, 1));
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Board, 2));
    UMilitaryUnitBase* Guard = Stand(Blue, SlotOf(Board, 3));
    Conflict->State = EConflictResolutionState::Conflict;

    Hurt->Health = 50.f;
    Healer->AddTraitMultiplier(ETraitMultiplier::HealLowestHealthAlly, 5.f, 100.f, nullptr, false);
    EXPECT_EQ(Conflict->GetHealTarget(Healer), Hurt);
    AttackTwice(Healer);
    // The modifier's 5 is the amount healed: 50 + 5 = 55.
    EXPECT_FLOAT_EQ(Hurt->Health, 55.f);
    EXPECT_FLOAT_EQ(Enemy->Health, 100.f) << "a healer does not fight";

    Conflict->CurrentPlaygroundTime = 4.f;
    Guard->NextAttackTime = 0.f;
    Guard->AddTraitMultiplier(ETraitMultiplier::HealLowestHealthAlly, 5.f, 100.f, nullptr, false);
    // Taking Enemy out of its slot removes the only ally linked to Guard. The slot is written
    // directly and filled again below, because the later checks need Enemy there.
    SlotOf(Board, 2)->Unit = nullptr;
    TArray<UUnitBase*> Living;
    Conflict->GetLivingUnits(Living);
    Conflict->RunAttackClock(Guard, Living, Hit);
    EXPECT_FALSE(Guard->AttackStarted) << "nobody to heal";
    // The next attack is due one after the current time, 4 + 1 = 5, although the old due time was
    // 0.
    EXPECT_FLOAT_EQ(Guard->NextAttackTime, 5.f) << "the clock still advances";
    SlotOf(Board, 2)->Unit = Enemy;

    // Enemy fights Healer, but it only takes hits from its own target.
    Healer->Modifiers.Empty();
    // Guard is on Enemy's own side and serves only as a target that is not Healer, which makes
    // Healer an outsider to the protection. Healer's target and started flag are set by hand
    // because ResolveUnitHit lands a hit without choosing anyone.
    Enemy->AddTraitMultiplier(ETraitMultiplier::InvincibleTowardsEveryoneButOwnTarget, 1.f, 100.f, nullptr, false);
    Enemy->SetEnemy(Guard);
    Healer->SetEnemy(Enemy);
    Healer->AttackStarted = true;
    Conflict->ResolveUnitHit(Healer, Hit);
    EXPECT_FLOAT_EQ(Enemy->Health, 100.f);
    EXPECT_LT(Healer->Health, 100.f) << "the protected unit still strikes back";

    // The protection has to go first, or the hit would again have no effect. Starting both units
    // at 60 leaves room to see health rise.
    Enemy->Modifiers.Empty();
    Healer->Health = 60.f;
    Enemy->Health = 60.f;
    Enemy->AddTraitMultiplier(ETraitMultiplier::HealFromDamage, 1.f, 100.f, nullptr, false);
    // No target is set again: this hit relies on Healer still aiming at Enemy after the previous
    // one.
    Conflict->ResolveUnitHit(Healer, Hit);
    EXPECT_GT(Enemy->Health, 60.f) << "a hit on a unit that heals from damage heals it";
    // Only Enemy carries HealFromDamage, yet the strike back raises Healer's health too.
    EXPECT_GT(Healer->Health, 60.f) << "and so does the retaliation";
}

TEST_F(FAttackTest, ADefeatedUnitLeavesTheBoardOrRetreatsBySide)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddBoard({E::A, E::A}, {{0, 1}});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Unit = Stand(Red, Reserve);
    // Owning the reserve slot makes it the unit's home, the place an exhausted unit returns to.
    Reserve->OwnerUnit = Unit;
    Conflict->CurrentPlaygroundTime = 3.f;
    Conflict->DeathAutomoveDelay = 2.f;

    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        bool OnBoard;
        // The slot the unit should hold afterwards; null means that it has left the board for
        // good.
        UPlaygroundSlot* Ends;
        float Delay;
    };
    for (const FCase& Case : {FCase{"a fallen soldier frees its slot", EPlaygroundType::Military, true, nullptr, 0.f},
                              FCase{"an exhausted talker walks home", EPlaygroundType::Social, true, Reserve, 5.f},
                              FCase{"exhausted at home it stays", EPlaygroundType::Social, false, Reserve, 0.f}})
    {
        SCOPED_TRACE(Case.Name);
        // The unit is seated while positions are still being chosen, and the conflict starts only
        // afterwards, the same order Fight uses.
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
        // The second case leaves a delay of 5 on this slot, which would fail the third case's
        // expected 0.
        SlotOf(Board, 0)->AutomoveDelay = 0.f;
        (Case.OnBoard ? SlotOf(Board, 0) : Reserve)->SetUnit(Unit, false);
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->Type = Case.Type;
        TArray<UPlaygroundBase*> Concerned;
        Conflict->HandleUnitDefeated(Unit, Concerned);
        EXPECT_FALSE(SlotOf(Board, 0)->HasUnit());
        EXPECT_EQ(Unit->NewSlot.Get(), Case.Ends);
        // The delay is a point in time: current time 3 plus DeathAutomoveDelay 2 gives 5. It is
        // set only when a social unit leaves a board slot.
        EXPECT_FLOAT_EQ(SlotOf(Board, 0)->AutomoveDelay, Case.Delay);
        // Only a military defeat reports the board; a talker walking home reports none, even from
        // a board slot.
        EXPECT_EQ(Concerned.Num(), Case.Type == EPlaygroundType::Military ? 1 : 0);
        if (Case.Ends)
        {
            EXPECT_EQ(Reserve->Unit.Get(), Unit);
        }
    }
}

// Keeps pointers to both fighters so that a test can inspect them after the battle. Each call to
// Fight replaces them and Conflict, so results must be read before the next call.
class FFoughtBattleTest : public FAttackTest
{
protected:
    // A duel fought through the frame loop from the start; one line per frame.
    FString Fight(int32 Seed, const char* Tag)
    {
        // Seeding comes before the set-up, so a roll made there would belong to the repeatable
        // sequence too.
        FMath::RandInit(Seed);
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->IsCurrent = true;
        Conflict->Type = EPlaygroundType::Military;
        // The tag keeps family names apart when one test fights several battles in the same world.
        UFamilyBase* Red = MakeSide((std::string("Red") + Tag).c_str());
        MakePlayer(Red);
        UFamilyBase* Blue = MakeSide((std::string("Blue") + Tag).c_str());
        UPlaygroundBase* Board = AddBoard({E::A, E::B, E::N}, {{0, 1}, {1, 2}, {0, 2}});
        Mine = Stand(Red, AddReserve(E::A));
        Theirs = Stand(Blue, AddReserve(E::B));
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
        SlotOf(Board, 0)->SetUnit(Mine, false);
        SlotOf(Board, 1)->SetUnit(Theirs, false);
        // Starting at 60 against 100 tilts the duel towards Mine, which the test expects to win.
        Theirs->Health = 60.f;
        Conflict->Start();
        FString Log;
        // The cap of 3000 frames at 0.12 is 360 units of time. A battle that never ends then fails
        // the state check instead of hanging the test.
        for (int32 Frame = 0; Frame < 3000 && Conflict->IsInConflictState(); ++Frame)
        {
            Conflict->Tick(0.12f);
            Log += FString::Printf("%.2f %.1f %.1f %d%d%d %.3f\n", Conflict->CurrentPlaygroundTime, Mine->Health, Theirs->Health,
                                   static_cast<int32>(SlotOf(Board, 0)->Type), static_cast<int32>(SlotOf(Board, 1)->Type),
                                   static_cast<int32>(SlotOf(Board, 2)->Type), SlotOf(Board, 1)->ChangeProgress);
        }
        return Log;
    }

    UMilitaryUnitBase* Mine = nullptr;
    UMilitaryUnitBase* Theirs = nullptr;
};

TEST_F(FFoughtBattleTest, ADuelIsFoughtToVictoryAndRepeatsForTheSameSeedAndFrames)
{
    const FString First = Fight(21, "1");
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);
    EXPECT_LE(Theirs->Health, 0.f);
    EXPECT_GT(Mine->Health, 0.f);
    EXPECT_TRUE(Conflict->Playgrounds[0]->Winners.Contains(Mine->GetFamily()));
    const FString Second = Fight(21, "2");
    // The whole logs are compared, so a difference in a single frame fails. They contain no family
    // names, which is why the differing tags do not matter.
    EXPECT_EQ(First, Second);
    EXPECT_NE(First, Fight(22, "3")) << "another seed fights another battle";
}
