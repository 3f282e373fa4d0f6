/*
 * Plays single battle rules on tiny hand-built boards and compares the outcome with numbers worked
 * out beforehand. A test seats units of two sides on linked or unlinked slots, puts the conflict
 * into its Conflict state, then calls one rule directly or runs a tick, and reads back health,
 * attack times, counters or mesh sections. The fixture's kind, sides and conflict are shared by
 * the cases of a test, so tables that reuse the conflict empty its participants and playgrounds
 * between rows. Where a roll matters, the global random stream is seeded just before the call,
 * after all setup.
 */
#include "BoardFixture.h"
#include "CombatAuditTestTypes.h"
#include "ConflictTestTypes.h"

#include "Conflicts/PlaygroundActionActor.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"

using E = EPlaygroundSlotType;

// The battle rules at the edges a fight rarely shows: how the 15-bit stream moves, what a unit
// slowed to a standstill does, content damage outside the frame, the announcement of an attack
// and the effects a board carries.
class FCombatRulesTest : public FBoardTest
{
protected:
    // Gives each test a kind with a maximum health of 100, attack and defence of 20 and an attack
    // delay of 1. The expected values further down are worked out from these numbers, so changing
    // one here shifts results in many tests.
    void SetUp() override
    {
        // The base has to run first: Conflict is dereferenced below and nothing in this method
        // creates it.
        FBoardTest::SetUp();
        Kind = MakeUnitKind("DA_Duelist", 100, 20.f, 20.f, 1.f);
        Red = MakeSide("Red");
        Blue = MakeSide("Blue");
        Conflict->Type = EPlaygroundType::Military;
    }

    // Builds a unit of whatever Kind holds at that moment and seats it. A test that needs another
    // kind must swap Kind around this call and put it back, or build the unit by hand.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        // Placed with no slot at first, so that the seating goes through SetUnit on the slot the
        // caller chose.
        UMilitaryUnitBase* Unit = Place(Family, nullptr);
        Slot->SetUnit(Unit, false);
        return Unit;
    }

    // The next draws after N draws from the seed; three of them, so a chance repeat cannot pass.
    static TArray<int32> DrawsAfter(int32 Seed, int32 N)
    {
        // Reseeds the one global stream, so whatever a caller wants to know about its own position
        // in that stream must be read before this method runs.
        FMath::RandInit(Seed);
        for (int32 Index = 0; Index < N; ++Index)
        {
            FMath::Rand();
        }
        return NextDraws();
    }

    // A braced list is evaluated from left to right, so the three values stand in the order of the
    // stream. As arguments of a function call their order would be open.
    static TArray<int32> NextDraws() { return {FMath::Rand(), FMath::Rand(), FMath::Rand()}; }

    // Strength counts in percent on top of a factor of 1: -50 leaves an attack speed of 0.5, -100
    // leaves 0, and -150 gives -0.5.
    static void GiveAttackSpeed(UUnitBase* Unit, int32 Strength)
    {
        auto* Ability = NewObject<USpecialAbility>(Unit);
        Ability->Effect = EPlaygroundEffect::DamageSpeed;
        Ability->RangedAttack = EPlaygroundRanged::Both;
        Ability->Strength = Strength;
        Unit->PlaygroundSpecialAbilities.Add(Ability);
        // Abilities and their ammo are kept in two arrays that are filled in step, so an ability
        // added without its ammo entry would shift the match between them.
        Unit->PlaygroundSpecialAbilitiesAmmo.Add(0);
    }

    // Red normally takes the slots of type E::A and Blue those of type E::B. Tests that overwrite
    // slot types rely on that pairing to say whose ground a slot is.
    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
    // Handed to the attack calls, which take an array of boards. The tests judge the units and
    // effects instead of its contents.
    TArray<UPlaygroundBase*> Hit;
};

// Counts draws without hooking the generator: after the rule has run, the next three values must
// equal those that follow exactly N draws from the same seed. One draw too many or too few shifts
// all three.
TEST_F(FCombatRulesTest, TheStreamMovesForAChoiceOfTargetAndForEachRollOfAHit)
{
    struct FCase
    {
        const char* Name;
        int32 Enemies;
        // The attacker already has an enemy and its kind allows further attacks on it, so no
        // target has to be chosen.
        bool KeepsEnemy;
        // True resolves a hit, false merely starts an attack, so the draws for choosing and for
        // hitting are counted apart.
        bool Lands;
        // A link between the slots makes the blow a melee one, which the victim answers. Without
        // links the same attacker shoots and gets no retort.
        bool Linked;
        int32 Draws;
    };
    // The draws add up by step: choosing among two enemies costs 1, rolling damage costs 1, and a
    // melee retort costs 1 more. A linked hit therefore takes 2, a shot 1, and a lone or kept
    // target none.
    for (const FCase& Case : {FCase{"a lone target is taken without a draw", 1, false, false, true, 0},
                              FCase{"two targets draw once", 2, false, false, true, 1},
                              FCase{"a kept enemy draws nothing", 2, true, false, true, 0},
                              FCase{"a melee hit rolls damage and retaliation", 1, true, true, true, 2},
                              FCase{"a ranged hit rolls damage alone", 1, true, true, false, 1}})
    {
        SCOPED_TRACE(Case.Name);
        // Clears what the last row left behind, so its units cannot appear among the living
        // enemies and turn a lone target into a choice of several.
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        Conflict->State = EConflictResolutionState::Conflict;
        UPlaygroundBase* Board = Case.Linked ? AddBoard({E::A, E::B, E::B}, {{0, 1}, {0, 2}}) : AddBoard({E::A, E::B, E::B}, {});
        UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
        UMilitaryUnitBase* First = Stand(Blue, SlotOf(Board, 1));
        if (Case.Enemies > 1)
        {
            Stand(Blue, SlotOf(Board, 2));
        }
        // Written in every row because the kind is shared: a 3 left over from a row that keeps its
        // enemy would otherwise carry into the next.
        Kind->PlaygroundAttacksToTarget = Case.KeepsEnemy ? 3 : 0;
        Attacker->SetEnemy(Case.KeepsEnemy ? First : nullptr);
        TArray<UUnitBase*> Living;
        Conflict->GetLivingUnits(Living);

        // Seeded only now, so a draw made while the board was being built cannot count against the
        // rule.
        FMath::RandInit(41);
        if (Case.Lands)
        {
            EXPECT_TRUE(Conflict->ResolveUnitHit(Attacker, Hit));
            EXPECT_LT(First->Health, 100.f);
        }
        else
        {
            // Starting an attack and landing it are separate calls. This one picks the target and
            // raises AttackStarted; the damage roll belongs to ResolveUnitHit.
            Conflict->PerformUnitAttack(Attacker, Living, Hit);
            EXPECT_TRUE(Attacker->AttackStarted);
        }
        // Must be stored before DrawsAfter is called, since that reseeds the stream. Written
        // inside the comparison, the two could run in either order.
        const TArray<int32> After = NextDraws();
        EXPECT_EQ(After, DrawsAfter(41, Case.Draws));
    }
}

// Runs the attack clock once for a unit whose attack is just due and checks both what it starts
// and when it will try again. The target is chosen in every row, even when the attack itself is
// held back.
TEST_F(FCombatRulesTest, AnAttackSpeedBroughtToZeroHoldsTheAttackerAndNeverHurriesIt)
{
    struct FCase
    {
        int32 Strength;
        bool Starts;
        float NextAttack;
    };
    // Delay 1 at time 4: the factor divides it while above 0; at 0 or below the unit waits its
    // plain delay without starting an attack.
    for (const FCase& Case : {FCase{0, true, 5.f}, FCase{-50, true, 6.f}, FCase{-100, false, 5.f}, FCase{-150, false, 5.f}})
    {
        SCOPED_TRACE(Case.Strength);
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        Conflict->State = EConflictResolutionState::Conflict;
        UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
        UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
        UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
        GiveAttackSpeed(Attacker, Case.Strength);
        Attacker->UnitState = EUnitState::Attacking;
        // Clock and next attack stand at the same time, so the attack is due at this very moment
        // and the new time can be read as 4 plus the wait.
        Conflict->CurrentPlaygroundTime = 4.f;
        Attacker->NextAttackTime = 4.f;
        TArray<UUnitBase*> Living;
        Conflict->GetLivingUnits(Living);

        Conflict->RunAttackClock(Attacker, Living, Hit);
        EXPECT_EQ(Attacker->AttackStarted, Case.Starts);
        EXPECT_FLOAT_EQ(Attacker->NextAttackTime, Case.NextAttack);
        EXPECT_EQ(Attacker->Enemy.Get(), Victim) << "the enemy is still chosen";
        // Still unhurt in every row: the clock starts the attack here, and no hit is landed in the
        // same call.
        EXPECT_FLOAT_EQ(Victim->Health, 100.f);
    }
}

// Damage that comes from outside the attack clock must still empty the slot and have the morale
// conditions of that board asked again, without a tick in between.
TEST_F(FCombatRulesTest, ContentDamageThatFellsAUnitTellsTheBoardThatLostIt)
{
    // The list has to be filled before LoadMoraleModifiers runs, and both come before the units
    // are seated.
    Conflict->MoraleModifiers = {UTestOutnumberModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Mine = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Theirs = Stand(Blue, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;
    // The damage call below names no conflict, so the unit is given its link to this one by hand.
    Theirs->ConflictResolution = Conflict;
    const TSoftClassPtr<UPlaygroundMoraleModifier> Outnumbering = UTestOutnumberModifier::StaticClass();

    // Three steps: 0 points change nothing, 40 of 100 are a wound that leaves the unit standing,
    // and a further 100 exceed what is left and fell it.
    Theirs->DamageDuringPlayground(0.f);
    Theirs->DamageDuringPlayground(40.f);
    EXPECT_FALSE(Mine->HasMoraleModifier(Outnumbering)) << "a wound changes no board";
    Theirs->DamageDuringPlayground(100.f);
    EXPECT_FALSE(SlotOf(Board, 1)->HasUnit());
    EXPECT_TRUE(Mine->HasMoraleModifier(Outnumbering)) << "alone on the board after the fall";
}

// Tells the start of an attack from its announcement: AttackStarted is raised in all three rows,
// while the delegate fires just for the plain attack on an enemy.
TEST_F(FCombatRulesTest, AnAttackOnAnEnemyIsAnnouncedByTheUnitButNotAHealOrAStoredHit)
{
    struct FCase
    {
        const char* Name;
        ETraitMultiplier Kind;
        int32 Heard;
    };
    for (const FCase& Case : {FCase{"an attack", ETraitMultiplier::None, 1}, FCase{"a stored delayed hit", ETraitMultiplier::DelayedDamage, 0},
                              FCase{"a heal", ETraitMultiplier::HealLowestHealthAlly, 0}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        Conflict->State = EConflictResolutionState::Conflict;
        UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {0, 2}});
        UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
        // The wounded comrade gives the healing row someone to heal. It stands there in the other
        // rows too, so the trait is the one thing that differs.
        Stand(Red, SlotOf(Board, 1))->Health = 50.f;
        Stand(Blue, SlotOf(Board, 2));
        if (Case.Kind != ETraitMultiplier::None)
        {
            // None means an attacker without a trait, so nothing is added in that row.
            Attacker->AddTraitMultiplier(Case.Kind, 5.f, 100.f, nullptr, false);
        }
        // A new listener for each row starts again from zero. It has to be a UObject with a
        // UFUNCTION, because a dynamic delegate binds by object and function name.
        auto* Listener = NewObject<UAttackAnnouncementListener>(GameInstance);
        Attacker->OnStartedAttack.AddDynamic(Listener, &UAttackAnnouncementListener::OnStartedAttack);
        TArray<UUnitBase*> Living;
        Conflict->GetLivingUnits(Living);

        Conflict->PerformUnitAttack(Attacker, Living, Hit);
        EXPECT_TRUE(Attacker->AttackStarted);
        EXPECT_EQ(Listener->Heard, Case.Heard);
    }
}

// A maximum health of 0 would be the divisor of the health share. The hit must stay a real number,
// and the unit must add 0 to the total of shares.
TEST_F(FCombatRulesTest, AUnitWithoutAMaximumRollsAFiniteHitAndCountsNoShare)
{
    UMilitaryUnitData* Hollow = MakeUnitKind("DA_Hollow", 0, 20.f, 20.f, 1.f);
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    // Stand would use the shared kind, so this unit is built by hand, and its team, its entry
    // among the participants and its seat have to be given one by one.
    UMilitaryUnitBase* Attacker = MakeUnit(Hollow, Red);
    Conflict->GetOrCreateTeam(Red);
    Conflict->Participants.Add(Attacker);
    SlotOf(Board, 0)->SetUnit(Attacker, false);
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;
    Attacker->SetEnemy(Victim);

    FMath::RandInit(3);
    Conflict->ResolveUnitHit(Attacker, Hit);
    // Attack and defence are both 20, and the loss must lie between 7.9 and 12.1. A result that is
    // not a number would fail both comparisons, since every ordered comparison with it is false.
    EXPECT_GE(100.f - Victim->Health, 7.9f) << "no penalty without a maximum: the even band";
    EXPECT_LE(100.f - Victim->Health, 12.1f);
    // The attacker adds 0 and the victim its own share: a victim hurt by 10 points makes the total
    // 0 + 0.9.
    EXPECT_FLOAT_EQ(Conflict->GetTotalHealth({Attacker, Victim}, true), 0.f + Victim->Health / 100.f);
}

// Follows one effect through its life: started with the board, fed by the board's attack and kill
// events, relinked as after a load, and cut off when the conflict is deactivated.
TEST_F(FCombatRulesTest, ABoardsEffectsStartOnceHearItsAttacksAndFallSilentWhenTheBattleEnds)
{
    auto* Data = NewObject<UPlaygroundData>(GameInstance, "DA_EffectField");
    // A reference into the array, good only until another element is added, since growth may move
    // the elements.
    FEffectSelector& Selector = Data->Effects.AddDefaulted_GetRef();
    Selector.Class = UCountingFightingEffect::StaticClass();
    Selector.Instance = NewObject<UCountingFightingEffect>(Data);
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;

    // The data offers no layout, so the board keeps the one the test made.
    Board->InitializePlayground(GameInstance, Controller, Conflict, Data);
    // These checks stop the test instead of going on, because the lines after them index the array
    // and use the pointer.
    ASSERT_TRUE(Board->Playground);
    ASSERT_EQ(Board->Effects.Num(), 1);
    auto* Effect = Cast<UCountingFightingEffect>(Board->Effects[0]);
    ASSERT_TRUE(Effect);
    EXPECT_EQ(Effect->Started, 1);
    EXPECT_EQ(Effect->Playground.Get(), Board);
    EXPECT_EQ(Effect->PlaygroundData, Data);
    EXPECT_EQ(Effect->GameInstance.Get(), GameInstance);
    // Both units were seated before InitializePlayground ran, and the effect has to know the two
    // of them.
    EXPECT_EQ(Effect->AllParticipants.Num(), 2);

    FMath::RandInit(8);
    // Half a point of health makes the single blow fatal, so one hit has to raise the attack and
    // the kill counter together.
    Victim->Health = 0.5f;
    Attacker->SetEnemy(Victim);
    Conflict->ResolveUnitHit(Attacker, Hit);
    EXPECT_EQ(Effect->Attacked, 1);
    EXPECT_EQ(Effect->Killed, 1);

    // A load gives the links back and binds once, however often it runs.
    Effect->GameInstance.Reset();
    // The links are cleared to put the effect in the state of a freshly loaded one, so that a
    // pointer found afterwards must have come from RestoreEffect.
    Effect->PlayerController.Reset();
    Effect->RestoreEffect(GameInstance, Controller);
    Effect->RestoreEffect(GameInstance, Controller);
    EXPECT_EQ(Effect->PlayerController.Get(), Controller);
    Board->OnUnitAttacked.Broadcast(Attacker, Victim);
    // One broadcast after two restores moves the count from 1 to 2. A handler bound a second time
    // would have brought it to 3.
    EXPECT_EQ(Effect->Attacked, 2);
    EXPECT_EQ(Effect->Started, 1) << "a load starts nothing";

    // The conflict was never activated here, so the flag is raised by hand to give Deactivate a
    // running battle to end.
    Conflict->IsActive = true;
    Conflict->Deactivate();
    // The events are still sent, with the same units as before. The counters staying at 2 and 1
    // show that the effect no longer listens.
    Board->OnUnitAttacked.Broadcast(Attacker, Victim);
    Board->OnUnitKilled.Broadcast(Attacker, Victim);
    EXPECT_EQ(Effect->Attacked, 2);
    EXPECT_EQ(Effect->Killed, 1);
}

// Checks the step from a float damage to the whole number told to the actor, for a blow far beyond
// what an int32 can hold.
TEST_F(FCombatRulesTest, AnOverwhelmingHitIsToldAsTheLargestWholeDamage)
{
    Conflict->Type = EPlaygroundType::Social;
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    // An attack of 1e30 needs its own kind, so this unit too is entered into team, participants
    // and slot by hand.
    UMilitaryUnitBase* Attacker = MakeUnit(MakeUnitKind("DA_Thunder", 100, 1e30f, 20.f, 1.f), Red);
    Attacker->SocialStamina = 100.f;
    Conflict->GetOrCreateTeam(Red);
    Conflict->Participants.Add(Attacker);
    SlotOf(Board, 0)->SetUnit(Attacker, false);
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    // Both sides fight with social stamina, so the blow is taken from that pool and not from
    // health.
    Attacker->UseSocialStamina = Victim->UseSocialStamina = true;
    auto* Shown = World->SpawnActor<ADamageLogUnitActor>();
    // The link goes both ways: the actor knows its unit, and the unit finds the actor it reports
    // its dealt damage to.
    Shown->Unit = Attacker;
    Attacker->PlaygroundActor = Shown;
    Victim->PlaygroundActor = World->SpawnActor<ADamageLogUnitActor>();
    Conflict->State = EConflictResolutionState::Conflict;
    Attacker->SetEnemy(Victim);

    FMath::RandInit(13);
    Conflict->ResolveUnitHit(Attacker, Hit);
    EXPECT_FLOAT_EQ(Victim->SocialStamina, 0.f);
    // Between 2^30 and 2^31 floats lie 128 apart, so 2^31 - 128 = 2147483520 is the largest one
    // that still fits an int32. Holding the value at 2147483647 as a float would round it up to
    // 2^31, one too many.
    EXPECT_EQ(Shown->Damages, (TArray<int32>{2147483520})) << "an exhausted talker still counts the blow";
}

// Covers two rules of an action: at most one hover effect for a unit or a slot, with leftovers of
// dead units swept out on removal, and the wait it puts on a unit's next attack.
TEST_F(FCombatRulesTest, HoverEffectsShowOncePerUnitOrSlotAndGoWithTheirOwnerOrWhenStale)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    UMilitaryUnitBase* Gone = Stand(Blue, AddReserve(E::B));
    auto* Action = NewObject<UEffectShowingAction>(Conflict);
    Action->ConflictResolutionState = Conflict;

    EXPECT_TRUE(Action->AddUnitEffect(Victim, Attacker));
    EXPECT_FALSE(Action->AddUnitEffect(Victim, Attacker)) << "one effect a unit";
    EXPECT_TRUE(Action->AddUnitEffect(Gone, Attacker));
    EXPECT_TRUE(Action->AddSlotEffect(Attacker, SlotOf(Board, 1)));
    EXPECT_FALSE(Action->AddSlotEffect(Attacker, SlotOf(Board, 1)));
    // Three of the five calls were accepted. A refused call must not create a component first, or
    // this count would be higher.
    EXPECT_EQ(Action->Created, 3);
    // The victim's effect was added first, so it sits at index 0. It is fetched before the
    // removal, when the entry still exists.
    UFXSystemComponent* OnVictim = Action->UnitEffects[0].Effect;

    // Turns the second entry stale without removing it. Taking the victim's effect away must then
    // clear both, though just one unit was named.
    Gone->MarkPendingKill();
    Action->RemoveUnitEffect(Victim);
    EXPECT_TRUE(Action->UnitEffects.IsEmpty()) << "the unit's own and the stale one";
    EXPECT_FALSE(IsValid(OnVictim));
    Action->RemoveSlotEffect(SlotOf(Board, 1));
    EXPECT_TRUE(Action->SlotEffects.IsEmpty());

    // An action holds back the unit's next attack only while a conflict is the state on top.
    Attacker->GameState = State;
    Conflict->CurrentPlaygroundTime = 7.f;
    Attacker->NextAttackTime = 1.f;
    Attacker->SetActionDelay(2.f);
    EXPECT_FLOAT_EQ(Attacker->NextAttackTime, 1.f);
    // Until now the conflict was not among the active states, so the delay was ignored and the
    // time stayed at 1. With it on top, the same call gives 7 + 2 = 9.
    State->ActiveStates.Add(Conflict);
    Attacker->SetActionDelay(2.f);
    EXPECT_FLOAT_EQ(Attacker->NextAttackTime, 9.f);
}

// Reads the generated mesh back and derives its size from the number of cuts: two vertices for a
// cut and two triangles, six indices, for the stretch between neighbouring cuts.
TEST_F(FCombatRulesTest, AnActionArrowIsCutIntoSegmentsUnderAnArchThatDoublesWhileDragged)
{
    auto* Arrow = World->SpawnActor<APlaygroundActionActor>();
    Arrow->ArrowMaterial = TSoftObjectPtr<UMaterialInterface>(NewObject<UMaterial>(GameInstance, "ArrowLook"));
    Arrow->SlotPosition = FVector::ZeroVector;
    struct FCase
    {
        const char* Name;
        float Reach;
        bool Dragged;
        // Cross-sections along the arrow, one more than its segments. A reach of 8 with segments
        // of 4 has 3 cuts, which makes 6 vertices and 12 indices.
        int32 Cuts;
        float MiddleHeight;
    };
    // Segment 4 and arch 5: three units long is one segment, eight are two with the arch's top
    // on the middle cut.
    for (const FCase& Case : {FCase{"shorter than a segment", 3.f, false, 2, 0.f}, FCase{"two segments", 8.f, false, 3, 5.f},
                              FCase{"two segments while dragged", 8.f, true, 3, 10.f}})
    {
        SCOPED_TRACE(Case.Name);
        Arrow->SetActorLocation(FVector(Case.Reach, 0.f, 0.f));
        // A controller on the actor is what marks the arrow as dragged, and it raises the arch
        // from 5 to 10.
        Arrow->PlayerController = Case.Dragged ? Controller : nullptr;
        Arrow->UpdateArrowMesh();
        ASSERT_EQ(Arrow->ArrowMesh->GetNumSections(), 1);
        const FProcMeshSection* Section = Arrow->ArrowMesh->GetProcMeshSection(0);
        ASSERT_EQ(Section->ProcVertexBuffer.Num(), 2 * Case.Cuts);
        EXPECT_EQ(Section->ProcIndexBuffer.Num(), 6 * (Case.Cuts - 1));
        EXPECT_FLOAT_EQ(Section->ProcVertexBuffer[0].Position.Z, 0.f);
        EXPECT_FLOAT_EQ(Section->ProcVertexBuffer.Last().Position.Z, 0.f);
        // With 3 cuts the index is 2 * (3 / 2) = 2, the first vertex of the middle cut. With 2
        // cuts it is also 2, but that is the end cut, which lies on the ground at height 0.
        EXPECT_FLOAT_EQ(Section->ProcVertexBuffer[2 * (Case.Cuts / 2)].Position.Z, Case.Cuts > 2 ? Case.MiddleHeight : 0.f);
        // The arrow begins at the slot in the world's origin while the actor stands at Reach, so
        // in the actor's space the first vertex lies at -Reach.
        EXPECT_NEAR(Section->ProcVertexBuffer[0].Position.X, -Case.Reach, 1e-4f) << "in the actor's own space";
    }
    // The mesh of the last row is still there, so the update has to clear it and not merely skip
    // building a new one.
    Arrow->ArrowMaterial.Reset();
    Arrow->UpdateArrowMesh();
    EXPECT_EQ(Arrow->ArrowMesh->GetNumSections(), 0) << "no material, no arrow";
}

// A fall must reach into orders that are still waiting: the delay is cancelled, the slot is freed,
// and the board is reported to the caller.
TEST_F(FCombatRulesTest, ASoldierFallingWhileHisOrderWaitsLosesTheOrderAndFreesHisSlot)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    auto* Order = NewObject<UScriptedPlaygroundAction>(Conflict);
    Order->ConflictResolutionState = Conflict;
    Order->ActionType = EPlaygroundActionType::ShowInActionList;
    Conflict->Actions.Add(Order);
    Conflict->State = EConflictResolutionState::Conflict;
    // These are preconditions. Without an order that really waits, the checks after the fall would
    // hold for the wrong reason.
    ASSERT_TRUE(Order->DoActivateAction(Unit, SlotOf(Board, 0), true));
    ASSERT_TRUE(Conflict->IsDoingDelayedAction(Unit));

    TArray<UPlaygroundBase*> Concerned;
    // The defeat is handled directly, without any damage; the unit's health plays no part in what
    // is checked here.
    Conflict->HandleUnitDefeated(Unit, Concerned);
    EXPECT_EQ(Order->DelaysCancelled, 1);
    EXPECT_FALSE(Conflict->IsDoingDelayedAction(Unit));
    EXPECT_FALSE(SlotOf(Board, 0)->HasUnit());
    EXPECT_EQ(Concerned, (TArray<UPlaygroundBase*>{Board}));
    // The order's own clock is moved on by hand. A delay that had outlived the soldier could carry
    // out the order here and leave an entry in Activated.
    Order->UpdateDelayedActions(2.f);
    EXPECT_TRUE(Order->Activated.IsEmpty()) << "the order never comes";
}

// The factor starts at 1 and all sources are added, not multiplied, each as a hundredth of its
// strength. Role, tags, winners and reach decide which sources count for a given unit and target.
TEST_F(FCombatRulesTest, AnEffectFactorAddsTheBoardsSideEffectsWinningEffectsAndTheAbilitiesThatReach)
{
    // Red holds A and defends; Blue attacks from a linked slot and from one out of reach.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::B}, {{0, 1}});
    UPlaygroundBase* Won = AddBoard({E::A}, {});
    UMilitaryUnitBase* Mine = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Near = Stand(Blue, SlotOf(Board, 1));
    UMilitaryUnitBase* Far = Stand(Blue, SlotOf(Board, 2));
    UMilitaryUnitBase* Waiting = Place(Blue, nullptr);
    Near->PlaygroundTags = Tags({"Unit.Cavalry"});
    // Appends effects straight to the board, so none of them goes through InitializePlayground;
    // they are there solely to be summed.
    auto AddEffect = [Board](EPlaygroundRole Role, EPlaygroundEffect Kind, int32 Strength, FGameplayTagContainer Included)
    {
        auto* Effect = NewObject<UFightingEffect>(Board);
        Effect->Role = Role;
        Effect->Effect = Kind;
        Effect->Strength = Strength;
        Effect->UnitsWithTagsIncluded = Included;
        Board->Effects.Add(Effect);
    };
    AddEffect(EPlaygroundRole::Defender, EPlaygroundEffect::Damage, 20, {});
    AddEffect(EPlaygroundRole::Attacker, EPlaygroundEffect::Damage, 10, {});
    AddEffect(EPlaygroundRole::Both, EPlaygroundEffect::Defense, 5, Tags({"Unit.Cavalry"}));
    // Won on another board, yet it counts for the named winner wherever he fights. The blue units
    // are not among the winners and get nothing from it.
    auto* Spoils = NewObject<UWinningEffect>(Won);
    Spoils->Effect = EPlaygroundEffect::Damage;
    Spoils->Strength = 30;
    Spoils->Winners.Add(Mine);
    Won->WinningEffects.Add(Spoils);
    // Two abilities that exclude each other by reach: a target on a linked slot brings in the 40,
    // one on an unlinked slot the 50.
    for (const auto& [Range, Strength] : {std::pair{EPlaygroundRanged::MeleeOnly, 40}, std::pair{EPlaygroundRanged::RangedOnly, 50}})
    {
        auto* Ability = NewObject<USpecialAbility>(Mine);
        Ability->Effect = EPlaygroundEffect::Damage;
        Ability->RangedAttack = Range;
        Ability->Strength = Strength;
        Mine->PlaygroundSpecialAbilities.Add(Ability);
        Mine->PlaygroundSpecialAbilitiesAmmo.Add(0);
    }
    Waiting->AddTraitMultiplier(ETraitMultiplier::MovementSpeed, 50.f, 10.f, nullptr, false);

    struct FCase
    {
        const char* Name;
        UUnitBase* Unit;
        EPlaygroundEffect Kind;
        UUnitBase* Against;
        float Expected;
    };
    // Worked through for Mine: 1 + 0.2 as defender + 0.3 spoils + 0.4 melee = 1.9, and against Far
    // the last part is 0.5, which makes 2.0. Near has 1 + 0.1 as attacker, and 1 + 0.05 in defence
    // through its tag. Waiting has 1 + 0.5 from its trait.
    for (const FCase& Case : {
             FCase{"the defender's side, its spoils and the melee ability in reach", Mine, EPlaygroundEffect::Damage, Near, 1.9f},
             FCase{"out of reach the ranged ability counts instead", Mine, EPlaygroundEffect::Damage, Far, 2.f},
             FCase{"without a target only the melee ability", Mine, EPlaygroundEffect::Damage, nullptr, 1.9f},
             FCase{"the attacker's side", Near, EPlaygroundEffect::Damage, Mine, 1.1f},
             FCase{"a tagged effect for the tagged only", Near, EPlaygroundEffect::Defense, Mine, 1.05f},
             FCase{"and not for the others", Mine, EPlaygroundEffect::Defense, Near, 1.f},
             FCase{"off the board: the movement start alone", Waiting, EPlaygroundEffect::MovementSpeed, nullptr, 1.5f},
         })
    {
        EXPECT_NEAR(Conflict->GetPlaygroundEffect(Case.Unit, Case.Kind, Case.Against, false), Case.Expected, 1e-5f) << Case.Name;
    }

    // Halving the health must not touch attack or defence, as the totals below still count Mine in
    // full: 38 + 22 = 60 and 20 + 21 = 41. The health totals do change: 50 + 100 = 150 points, or
    // 0.5 + 1 = 1.5 in shares.
    Mine->Health = 50.f;
    EXPECT_NEAR(Conflict->GetTotalAttack({Mine, Near}), 1.9f * 20.f + 1.1f * 20.f, 1e-4f);
    EXPECT_NEAR(Conflict->GetTotalDefense({Mine, Near}), 20.f + 1.05f * 20.f, 1e-4f);
    EXPECT_FLOAT_EQ(Conflict->GetTotalHealth({Mine, Near}, false), 150.f);
    EXPECT_FLOAT_EQ(Conflict->GetTotalHealth({Mine, Near}, true), 1.5f);
    TArray<UUnitBase*> Enemies;
    EXPECT_TRUE(Conflict->GetAliveEnemies(Mine, Enemies));
    // Arrays are compared in order, so the enemies must also come in the order in which they were
    // set up.
    EXPECT_EQ(Enemies, (TArray<UUnitBase*>{Near, Far, Waiting})) << "every living enemy, on a board or not";
}

// Checks which points the arrow of a unit visits in each state and reads its mesh back as two
// sections, the ribbon first and the circles second.
TEST_F(FCombatRulesTest, APathArrowRunsThroughTheSlotsAheadOneAboveTheGroundWithACircleAtEachPoint)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::N}, {{0, 1}, {1, 2}});
    // Two legs of ten units with a right angle between them, all at height 0, so the raised ribbon
    // can be told from the ground.
    const FVector Places[] = {FVector(0.f, 0.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(10.f, 10.f, 0.f)};
    for (int32 Node = 0; Node < 3; ++Node)
    {
        ShowSlot(SlotOf(Board, Node), Places[Node]);
    }
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    auto* Actor = World->SpawnActor<APlaygroundUnit>();
    Actor->Unit = Unit;
    Actor->ConflictResolution = Conflict;
    Actor->ArrowSegment = 5.f;
    UMaterial* Path = NewObject<UMaterial>(GameInstance, "PathLook");
    UMaterial* Target = NewObject<UMaterial>(GameInstance, "TargetLook");
    Actor->ArrowMaterial = TSoftObjectPtr<UMaterialInterface>(Path);
    Actor->EnemyArrowMaterial = TSoftObjectPtr<UMaterialInterface>(Target);
    Actor->CircleMaterial = TSoftObjectPtr<UMaterialInterface>(NewObject<UMaterial>(GameInstance, "CircleLook"));
    // The end point of the hover row. No slot lies there, so an arrow to it cannot come from the
    // path.
    Actor->MousePosition = FVector(0.f, 10.f, 0.f);

    struct FCase
    {
        const char* Name;
        EUnitState State;
        UPlaygroundSlot* Old;
        UPlaygroundSlot* New;
        TArray<UPlaygroundSlot*> Ahead;
        bool Hover;
        EMouseCursor::Type Cursor;
        // The points the arrow passes, its start included; 0 stands for no arrow at all. A moving
        // unit has its old slot, the new one and C, which makes 3, while a hover has just its own
        // place and the pointer.
        int32 Points;
        UMaterialInterface* Look;
    };
    UPlaygroundSlot* A = SlotOf(Board, 0);
    UPlaygroundSlot* B = SlotOf(Board, 1);
    UPlaygroundSlot* C = SlotOf(Board, 2);
    // Ten units between slots and a segment of five: two cuts a leg.
    for (const FCase& Case : {FCase{"on the move: from the old slot through the new one and the path", EUnitState::Moving, A, B, {C}, false,
                                    EMouseCursor::Default, 3, Path},
                              FCase{"idle with a path: from where it stands", EUnitState::Attacking, A, A, {B, C}, false, EMouseCursor::Default, 3, Path},
                              FCase{"idle without a path: none", EUnitState::Attacking, A, A, {}, false, EMouseCursor::Default, 0, nullptr},
                              FCase{"a hover points at the pointer in the enemy's colour", EUnitState::Attacking, A, A, {}, true,
                                    EMouseCursor::Default, 2, Target},
                              FCase{"none while the cursor aims", EUnitState::Moving, A, B, {C}, false, EMouseCursor::Crosshairs, 0, nullptr}})
    {
        SCOPED_TRACE(Case.Name);
        Unit->UnitState = Case.State;
        Unit->OldSlot = Case.Old;
        Unit->NewSlot = Case.New;
        Unit->SetPath(Case.Ahead);
        // Set again for each row, as the place an arrow begins when the unit is not on the move.
        Actor->ArrowPosition = Places[0];
        Controller->CurrentMouseCursor = Case.Cursor;
        Actor->UpdatePathArrow(Case.Hover);
        if (Case.Points == 0)
        {
            // Rows without an arrow may follow rows that drew one, so this also shows that the old
            // mesh is cleared.
            EXPECT_EQ(Actor->ArrowMesh->GetNumSections(), 0);
            continue;
        }
        ASSERT_EQ(Actor->ArrowMesh->GetNumSections(), 2);
        const TArray<FProcMeshVertex>& Ribbon = Actor->ArrowMesh->GetProcMeshSection(0)->ProcVertexBuffer;
        // Each leg of ten has two segments of five and so three rows of two vertices, and the legs
        // do not share the row at the corner. Three points make 2 * 3 * 2 = 12 vertices, two
        // points make 6.
        ASSERT_EQ(Ribbon.Num(), (Case.Points - 1) * 3 * 2);
        for (const FProcMeshVertex& Vertex : Ribbon)
        {
            EXPECT_FLOAT_EQ(Vertex.Position.Z, 1.f);
        }
        EXPECT_EQ(Ribbon[0].UV0.Y, 0.f);
        // Vertices 0 and 2 begin the first and the second row, so the texture coordinate goes from
        // 0 to 1 within one segment.
        EXPECT_EQ(Ribbon[2].UV0.Y, 1.f) << "the texture turns over from cut to cut";
        // Each circle is a square of four vertices, so three points make 12.
        EXPECT_EQ(Actor->ArrowMesh->GetProcMeshSection(1)->ProcVertexBuffer.Num(), Case.Points * 4);
        EXPECT_EQ(Actor->ArrowMesh->GetMaterial(0), Case.Look);
    }
    // The last row leaves the controller on crosshairs, so the normal cursor is put back.
    Controller->CurrentMouseCursor = EMouseCursor::Default;
}

// A board is decided when the slots that count all belong to one team, none of them is turning to
// another living team, and no unit of another team stands there. One tick must find this out and
// reset the time at which teams choose their focus.
TEST_F(FCombatRulesTest, ABoardIsDecidedWhenOneTeamHoldsItsGroundAndNoOtherStandsThereAndTheFocusFollows)
{
    struct FSlot
    {
        // What the slot was at the start, what it is now, and what it is turning into. All three
        // matter: a neutral start takes the slot out of the count, and a turn toward a living team
        // keeps the board open.
        E Start;
        E Type;
        E Toward;
        bool RedStands;
        bool BlueStands;
    };
    struct FCase
    {
        const char* Name;
        TArray<FSlot> Slots;
        bool Decided;
    };
    // The rows that end in false each break a single condition of the first row: a foreign unit, a
    // turning slot, or a second owner. The other true rows add something that must not count.
    const FCase Cases[] = {
        {"one team holds every slot that did not start neutral", {{E::A, E::A, E::A, true, false}, {E::B, E::A, E::A, false, false}}, true},
        {"an empty board held by one team", {{E::A, E::A, E::A, false, false}, {E::B, E::A, E::A, false, false}}, true},
        {"a slot that started neutral does not count", {{E::A, E::A, E::A, true, false}, {E::N, E::B, E::B, false, false}}, true},
        {"a type without a living family does not count", {{E::A, E::A, E::A, true, false}, {E::C, E::C, E::C, false, false}}, true},
        {"another team's unit still stands there", {{E::A, E::A, E::A, true, false}, {E::B, E::A, E::A, false, true}}, false},
        {"a slot turning toward a living team", {{E::A, E::A, E::A, true, false}, {E::B, E::A, E::B, false, false}}, false},
        {"two teams hold ground", {{E::A, E::A, E::A, true, false}, {E::B, E::B, E::B, false, false}}, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each row gets a conflict of its own, so decided boards and focus times cannot carry
        // over. The links the fixture's conflict already had must therefore be set again here.
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->IsCurrent = true;
        Conflict->Type = EPlaygroundType::Military;
        UPlaygroundBase* Board = AddBoard({E::N, E::N}, {});
        // One living unit for each side waits off the board. That keeps A and B types of living
        // families even when the board is empty, while no one stands for C.
        UPlaygroundSlot* RedHome = AddReserve(E::A);
        UPlaygroundSlot* BlueHome = AddReserve(E::B);
        Stand(Red, RedHome);
        Stand(Blue, BlueHome);
        for (int32 Index = 0; Index < Case.Slots.Num(); ++Index)
        {
            const FSlot& Slot = Case.Slots[Index];
            UPlaygroundSlot* Ground = SlotOf(Board, Index);
            // The board was made neutral and is overwritten before the first tick, so the start
            // type can differ from the present one.
            Ground->StartSlotType = Slot.Start;
            Ground->Type = Slot.Type;
            Ground->CurrentChangeType = Slot.Toward;
            for (const auto& [Stands, Family] : {std::pair{Slot.RedStands, Red}, std::pair{Slot.BlueStands, Blue}})
            {
                if (Stands)
                {
                    Stand(Family, Ground);
                }
            }
        }
        Conflict->State = EConflictResolutionState::Conflict;

        Conflict->Tick(0.05f);
        EXPECT_FLOAT_EQ(Conflict->CurrentPlaygroundTime, 0.05f);
        EXPECT_EQ(Board->WasKilled, Case.Decided);
        // The new time counts from the clock after the tick, hence 0.05 plus the delay. On an
        // undecided board it keeps its initial 0.
        EXPECT_FLOAT_EQ(Conflict->FindTeam(Red)->RecalculateFocusedPlaygroundsTime,
                        Case.Decided ? 0.05f + Conflict->RecalculateFocusDelay : 0.f)
            << "a decision has every team think again at once";
    }
}

// The product of value and stacks is held at the limits of an int32 and does not wrap:
// 2,000,000,000 times 3 is 6,000,000,000, far above 2,147,483,647. An empty stack shows 0 whatever
// its value.
TEST_F(FCombatRulesTest, AMoraleModifiersShownValueIsItsStacksHeldWithinTheIntegers)
{
    auto* Grief = NewObject<UTestGriefModifier>(GameInstance);
    struct FCase
    {
        int32 Value;
        int32 Stack;
        int32 Expected;
    };
    for (const FCase& Case : {FCase{-20, 2, -40}, FCase{2000000000, 3, MAX_int32}, FCase{-2000000000, 3, MIN_int32}, FCase{7, 0, 0}})
    {
        Grief->Value = Case.Value;
        Grief->Stack = Case.Stack;
        EXPECT_EQ(Grief->GetValue(), Case.Expected) << Case.Value << " x " << Case.Stack;
    }
}

// The winner of a talk learns one of two skills, chosen by the morale of the one worn down. It
// must work the same when the winner is the attacker and when he wins by his answer.
TEST_F(FCombatRulesTest, ATalkerWearingAnotherDownLearnsByTheLosersMoraleWhetherByHitOrByRetort)
{
    Conflict->Type = EPlaygroundType::Social;
    auto* Exhausting = NewObject<USkillData>(GameInstance, "DA_AuditExhausting");
    auto* Vanquishing = NewObject<USkillData>(GameInstance, "DA_AuditVanquishing");
    Conflict->ExhaustEnemyHPInSocialConflict.Add(Exhausting, 3);
    Conflict->VanquishEnemyInSocialConflict.Add(Vanquishing, 3);
    struct FCase
    {
        const char* Name;
        bool ByRetort;
        // The rows put the border between 1 and 2: a loser at 1 or below teaches the exhausting
        // skill, one at 2 or above the vanquishing one.
        int32 LosersMorale;
        bool Exhausts;
    };
    for (const FCase& Case : {FCase{"a hit on a broken talker", false, 1, true}, FCase{"a hit on a steady one", false, 2, false},
                              FCase{"a retort to a broken attacker", true, -30, true}, FCase{"a retort to a steady one", true, 40, false}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        // The morale makes the name different in each row, and adding 100 keeps the number
        // positive: 101, 102, 70 and 140.
        UFamilyBase* Speakers = MakeSide((std::string("Speakers") + std::to_string(Case.LosersMorale + 100)).c_str());
        // The winner has to be a character, since the skills checked below are read from one. The
        // loser can be an ordinary soldier.
        UCharacterBase* Speaker = Speakers->HeadOfFamily.Get();
        Conflict->GetOrCreateTeam(Speakers);
        Conflict->Participants.Add(Speaker);
        UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
        // The attacker sits on slot 0 in either form; what changes is whether the speaker or the
        // loser is the one attacking.
        SlotOf(Board, Case.ByRetort ? 1 : 0)->SetUnit(Speaker, false);
        UMilitaryUnitBase* Loser = Stand(Blue, SlotOf(Board, Case.ByRetort ? 0 : 1));
        Speaker->UseSocialStamina = Loser->UseSocialStamina = true;
        // So little stamina that the first blow or retort uses it up, whatever the roll.
        Loser->SocialStamina = 0.5f;
        Loser->Morale = Case.LosersMorale;
        Conflict->State = EConflictResolutionState::Conflict;
        // The two pointers have different classes, so one branch is cast to the common base to
        // give the conditional expression a single type.
        UUnitBase* Attacker = Case.ByRetort ? static_cast<UUnitBase*>(Loser) : Speaker;
        Attacker->SetEnemy(Case.ByRetort ? static_cast<UUnitBase*>(Speaker) : Loser);

        FMath::RandInit(17);
        Conflict->ResolveUnitHit(Attacker, Hit);
        EXPECT_FLOAT_EQ(Loser->SocialStamina, 0.f);
        // Experience or a level in the skill both count as learned, so the check does not depend
        // on how much experience a level takes. The next line demands the opposite for the other
        // skill: exactly one of the two is taught.
        EXPECT_EQ(Speaker->SkillXP.FindRef(Exhausting) > 0 || Speaker->GetSkillBase(Exhausting) > 0, Case.Exhausts);
        EXPECT_EQ(Speaker->SkillXP.FindRef(Vanquishing) > 0 || Speaker->GetSkillBase(Vanquishing) > 0, !Case.Exhausts);
    }
}

// The killer gains a fifth of his own maximum health, by a hit or by a retort, but one who fell in
// the same exchange stays at 0.
TEST_F(FCombatRulesTest, AKillHealsTheKillerByItsShareUnlessBothFellInTheSameBlow)
{
    struct FCase
    {
        const char* Name;
        bool Linked;
        float AttackerHealth;
        float VictimHealth;
        bool VictimHardened;
        bool FrailAttacker;
        float AttackerAfter;
        float VictimAfter;
    };
    // Shares of a fifth of a hundred; a hardened victim's value cannot drop; a frail attacker's
    // share of a fifth of one cannot save it from the retort.
    for (const FCase& Case : {FCase{"a shot that kills heals the shooter", false, 50.f, 0.5f, false, false, 70.f, 0.f},
                              FCase{"a retort that kills heals the one who retorted", true, 0.5f, 60.f, true, false, 0.f, 80.f},
                              FCase{"both fall: the retort heals nobody", true, 0.5f, 0.5f, false, true, 0.f, 0.f}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        UPlaygroundBase* Board = Case.Linked ? AddBoard({E::A, E::B}, {{0, 1}}) : AddBoard({E::A, E::B}, {});
        UMilitaryUnitData* Fighting = Kind;
        // Stand builds from Kind, so it is exchanged for the attacker alone and restored before
        // the victim is made. Left in place, it would make a frail victim and spoil the later
        // rows.
        Kind = Case.FrailAttacker ? MakeUnitKind("DA_Frail", 1, 20.f, 20.f, 1.f) : Fighting;
        UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
        Kind = Fighting;
        UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
        Attacker->Health = Case.AttackerHealth;
        Victim->Health = Case.VictimHealth;
        if (Case.VictimHardened)
        {
            Victim->AddTraitMultiplier(ETraitMultiplier::Invincible, 1.f, 10.f, nullptr, false);
        }
        Conflict->State = EConflictResolutionState::Conflict;
        Attacker->SetEnemy(Victim);

        FMath::RandInit(23);
        Conflict->ResolveUnitHit(Attacker, Hit);
        EXPECT_FLOAT_EQ(Attacker->Health, Case.AttackerAfter);
        EXPECT_FLOAT_EQ(Victim->Health, Case.VictimAfter);
    }
}

// The abilities are walked in their order until one suits the rider. An ability that uses ammo and
// has none left stops the walk, so even a suitable one behind it is not found.
TEST_F(FCombatRulesTest, AnAbilityShownAgainstAUnitIsTheFirstTaggedOneThatSuitsIt)
{
    UMilitaryUnitBase* Spearman = Place(Red, nullptr);
    UMilitaryUnitBase* Rider = Place(Blue, nullptr);
    Rider->PlaygroundTags = Tags({"Unit.Cavalry"});
    struct FAbility
    {
        EPlaygroundEffect Effect;
        bool Tagged;
        bool Hidden;
        // -1 stands for an ability that uses no ammo. 0 and above switch its use on and give the
        // stock.
        int32 Ammo;
    };
    struct FCase
    {
        const char* Name;
        TArray<FAbility> Abilities;
        bool IgnoreHidden;
        bool Expected;
    };
    // The last two rows differ in their first ability's stock: with 0 the walk ends there and the
    // answer is no, with 2 it goes on to the tagged defence ability.
    const FCase Cases[] = {
        {"a tagged ability that suits", {{EPlaygroundEffect::Damage, true, false, -1}}, true, true},
        {"an untagged one is not shown", {{EPlaygroundEffect::Damage, false, false, -1}}, true, false},
        {"a hidden one when asked to skip it", {{EPlaygroundEffect::Damage, true, true, -1}}, true, false},
        {"a hidden one otherwise", {{EPlaygroundEffect::Damage, true, true, -1}}, false, true},
        {"a movement ability is never shown", {{EPlaygroundEffect::MovementSpeed, true, false, -1}}, true, false},
        {"an empty quiver ends the walk", {{EPlaygroundEffect::Damage, false, false, 0}, {EPlaygroundEffect::Damage, true, false, -1}}, true, false},
        {"a full quiver walks on", {{EPlaygroundEffect::Damage, false, false, 2}, {EPlaygroundEffect::Defense, true, false, -1}}, true, true},
    };
    for (const FCase& Case : Cases)
    {
        Spearman->PlaygroundSpecialAbilities.Reset();
        Spearman->PlaygroundSpecialAbilitiesAmmo.Reset();
        for (const FAbility& Made : Case.Abilities)
        {
            auto* Ability = NewObject<USpecialAbility>(Spearman);
            Ability->Effect = Made.Effect;
            Ability->DisableVisualCompare = Made.Hidden;
            Ability->UsesAmmo = Made.Ammo >= 0;
            if (Made.Tagged)
            {
                Ability->GoodAgainstIncluded = Tags({"Unit.Cavalry"});
            }
            Spearman->PlaygroundSpecialAbilities.Add(Ability);
            // The marker -1 is raised to 0 before it is stored, so the ammo array never holds a
            // negative stock.
            Spearman->PlaygroundSpecialAbilitiesAmmo.Add(FMath::Max(Made.Ammo, 0));
        }
        EXPECT_EQ(Spearman->HasSpecialAbilityAgainst(Rider, Case.IgnoreHidden), Case.Expected) << Case.Name;
    }
}

// Compares the health an attacker loses in three fights. The guard must leave the retort of his
// own target at full strength and take away that of the second enemy.
TEST_F(FCombatRulesTest, AnAttackerGuardedAgainstAllButItsTargetTakesTheRetortOfItsTargetAlone)
{
    struct FCase
    {
        const char* Name;
        bool SecondInReach;
        bool Guarded;
    };
    // Filled by the first row and read by the later two, so the row with the target alone must
    // stay first.
    float TargetsRetortAlone = 0.f;
    for (const FCase& Case : {FCase{"the target alone in reach", false, true}, FCase{"a second enemy hit, the attacker guarded", true, true},
                              FCase{"a second enemy hit, the attacker open", true, false}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Participants.Reset();
        Conflict->Playgrounds.Reset();
        // The second enemy is on the board in every row; the link to slot 2 alone decides whether
        // he is hit and answers.
        UPlaygroundBase* Board = AddBoard({E::A, E::B, E::B}, Case.SecondInReach ? std::initializer_list<std::pair<int32, int32>>{{0, 1}, {0, 2}}
                                                                                  : std::initializer_list<std::pair<int32, int32>>{{0, 1}});
        UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
        UMilitaryUnitBase* Target = Stand(Blue, SlotOf(Board, 1));
        UMilitaryUnitBase* Second = Stand(Blue, SlotOf(Board, 2));
        Attacker->AddTraitMultiplier(ETraitMultiplier::AttackAllConnectedEnemies, 1.f, 10.f, nullptr, false);
        if (Case.Guarded)
        {
            Attacker->AddTraitMultiplier(ETraitMultiplier::InvincibleTowardsEveryoneButOwnTarget, 1.f, 10.f, nullptr, false);
        }
        Conflict->State = EConflictResolutionState::Conflict;
        Attacker->SetEnemy(Target);

        // The same seed gives the target's retort the same roll in each row. Without that, the
        // exact comparison with the first row could not hold.
        FMath::RandInit(29);
        Conflict->ResolveUnitHit(Attacker, Hit);
        EXPECT_LT(Target->Health, 100.f);
        EXPECT_EQ(Second->Health < 100.f, Case.SecondInReach);
        const float Lost = 100.f - Attacker->Health;
        if (!Case.SecondInReach)
        {
            TargetsRetortAlone = Lost;
        }
        else if (Case.Guarded)
        {
            EXPECT_FLOAT_EQ(Lost, TargetsRetortAlone);
        }
        else
        {
            EXPECT_GT(Lost, TargetsRetortAlone);
        }
    }
}

// A hit and an emptied slot are both reasons to ask the morale conditions of a board, and here
// they fall into one frame. They must lead to one round of questions, not two.
TEST_F(FCombatRulesTest, AFrameAsksTheBoardWideMoraleOnceForABoardThatWasBothHitAndLeft)
{
    Conflict->IsCurrent = true;
    Conflict->MoraleModifiers = {UCountingConditionModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Attacker = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Victim = Stand(Blue, SlotOf(Board, 1));
    Victim->Health = 0.5f;
    Conflict->State = EConflictResolutionState::Conflict;
    // Puts the attacker past the start of his attack with the hit already due, so the single tick
    // below lands it.
    Attacker->UnitState = EUnitState::Attacking;
    Attacker->SetEnemy(Victim);
    Attacker->AttackStarted = true;
    Attacker->NextAttackTime = 0.f;
    // The counters are globals, because the const conditions cannot count in members of their own.
    // They keep their values between tests and may have risen during setup, so they are zeroed
    // right before the tick.
    GUnitsChangedAsked = 0;
    GTotalHealthAsked = 0;

    FMath::RandInit(31);
    Conflict->Tick(0.05f);
    EXPECT_FALSE(SlotOf(Board, 1)->HasUnit()) << "the hit felled the victim in the step";
    // The victim has left the board by then, so the attacker is the one unit to ask, and the count
    // of 1 covers both the unit and the round.
    EXPECT_EQ(GUnitsChangedAsked, 1) << "the one left standing, once";
    EXPECT_EQ(GTotalHealthAsked, 1) << "hit and left, the board is asked once";
}

// Keeps two questions apart: whether an ability may be used, and whether it adds to the damage.
// TargetAll opens the first, while the second still needs matching tags.
TEST_F(FCombatRulesTest, AnAbilityForAllTargetsIsUsableEverywhereButCountsOnlyWhereItsTagsMatch)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Sapper = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Footman = Stand(Blue, SlotOf(Board, 1));
    Footman->PlaygroundTags = Tags({"Unit.Infantry"});
    Conflict->PlaygroundBaseTags = Tags({"Playground.Military.Siege"});
    auto* Ability = NewObject<USpecialAbility>(Sapper);
    Ability->Effect = EPlaygroundEffect::Damage;
    Ability->RangedAttack = EPlaygroundRanged::Both;
    Ability->Strength = 50;
    // The tag names the kind of battle and not a unit, so the ability suits the playground itself
    // and misses the infantryman.
    Ability->GoodAgainstIncluded = Tags({"Playground.Military.Siege"});
    Sapper->PlaygroundSpecialAbilities.Add(Ability);
    Sapper->PlaygroundSpecialAbilitiesAmmo.Add(0);

    struct FCase
    {
        const char* Name;
        bool TargetAll;
        UUnitBase* Against;
        bool AgainstPlayground;
        bool Usable;
        float Effect;
    };
    // A strength of 50 makes the factor 1 + 0.5 = 1.5 in the one row aimed at the playground. The
    // row for all targets is usable and still stays at 1.
    for (const FCase& Case : {FCase{"against a unit its tags miss", false, Footman, false, false, 1.f},
                              FCase{"for all targets: usable, but it adds nothing there", true, Footman, false, true, 1.f},
                              FCase{"against the walls it was made for", false, nullptr, true, true, 1.5f},
                              FCase{"against nothing at all", false, nullptr, false, false, 1.f}})
    {
        SCOPED_TRACE(Case.Name);
        Ability->TargetAll = Case.TargetAll;
        EXPECT_EQ(Conflict->CanUseSpecialAbility(Sapper, Ability, Case.Against, Case.AgainstPlayground), Case.Usable);
        EXPECT_FLOAT_EQ(Conflict->GetPlaygroundEffect(Sapper, EPlaygroundEffect::Damage, Case.Against, Case.AgainstPlayground), Case.Effect);
    }
    // The tag check on its own: the playground's tags count just when the playground is the
    // target. Otherwise the unit's tags decide, and with no unit the answer is no.
    EXPECT_TRUE(Ability->CheckIsGoodAgainst(Conflict->PlaygroundBaseTags, nullptr, true));
    EXPECT_FALSE(Ability->CheckIsGoodAgainst(Conflict->PlaygroundBaseTags, Footman, false));
    EXPECT_FALSE(Ability->CheckIsGoodAgainst(Conflict->PlaygroundBaseTags, nullptr, false)) << "no one to be good against";
}
