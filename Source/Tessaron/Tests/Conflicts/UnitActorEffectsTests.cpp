/*
 * Checks what a unit's board actor and the morale hooks are told during a battle, and when. The
 * actors log the events they receive and the test modifiers write to GWoundLog, so whole lists are
 * compared and a missing, doubled or misplaced entry shows. Show ties a unit to its actor and must
 * run before the events that are to be logged. Battle time moves through RunFrames in steps of
 * 0.05 seconds, from which the expected frame counts follow.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Characters/TraitData.h"
#include "Conflicts/SpecialAbility.h"

using E = EPlaygroundSlotType;

class FUnitActorTest : public FRedAgainstBlueBoardTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the next lines already write to Conflict. The wound
        // log is global and would otherwise carry lines over from an earlier test.
        FRedAgainstBlueBoardTest::SetUp();
        Conflict->MilitaryConflictSpeedMultiplier = 1.f;
        Conflict->SocialConflictSpeedMultiplier = 1.f;
        GWoundLog.Reset();
    }

    // Links the unit and a new actor in both directions and lists the actor with the conflict. The
    // unit must not be null, since its fields are written here.
    AEventLogUnitActor* Show(UUnitBase* Unit)
    {
        auto* Actor = World->SpawnActor<AEventLogUnitActor>();
        Actor->Unit = Unit;
        Actor->ConflictResolution = Conflict;
        Unit->PlaygroundActor = Actor;
        Unit->ConflictResolution = Conflict;
        Conflict->UnitActors.Add(Actor);
        return Actor;
    }

    UScriptedPlaygroundAction* AddAction()
    {
        auto* Action = NewObject<UScriptedPlaygroundAction>(Conflict);
        Action->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Action);
        return Action;
    }
};

TEST_F(FUnitActorTest, TheEffectFlagFollowsTheModifiersOfActionsAndTraitsAndAHoverShowsToo)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    AEventLogUnitActor* Actor = Show(Unit);
    UScriptedPlaygroundAction* Action = AddAction();
    auto* Trait = NewObject<UCharacterTraitData>(GameInstance);
    UObject* Stranger = Conflict;

    struct FCase
    {
        const char* Name;
        UObject* Invoker;
        bool Claimed;
        bool Hovered;
        bool HasEffects;
    };
    for (const FCase& Case : {
             FCase{"nothing on the unit", nullptr, false, false, false},
             FCase{"an action's modifier", Action, false, false, true},
             FCase{"a trait's modifier", Trait, false, false, true},
             FCase{"a modifier of something else", Stranger, false, false, false},
             FCase{"an action claims its effect", nullptr, true, false, true},
             FCase{"only hovered", nullptr, false, true, false},
         })
    {
        SCOPED_TRACE(Case.Name);
        // The cases share one actor, so its state is put back first. The trigger is cleared again
        // after ClearHoveredAction, so that nothing the clearing does to it can count for the
        // case.
        Actor->HadEffects = false;
        Actor->bTriggerOnActionChanged = false;
        Actor->ClearHoveredAction(Action);
        Actor->bTriggerOnActionChanged = false;
        Actor->Events.Reset();
        // The claim has to be in place before the modifier is added below, since that is when the
        // flag is worked out.
        Action->EffectActive = Case.Claimed;
        if (Case.Hovered)
        {
            Actor->SetHoveredAction(Action);
        }
        // Every change of the unit's modifiers refreshes the flag.
        Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryDefense, 5.f, 10.f, Case.Invoker, false);
        EXPECT_EQ(Actor->GetHasEffects(), Case.HasEffects);
        EXPECT_EQ(Actor->HadEffects, Case.HasEffects);
        EXPECT_EQ(Actor->IsActionHoveredOrHasEffect(), Case.HasEffects || Case.Hovered);
        TArray<UObject*> Effects;
        EXPECT_EQ(Unit->GetActionEffects(Effects), Case.HasEffects);
        // This asks about one given source and accepts the stranger too, although its modifier is
        // no effect for the actor. A null source gives false, even though the unit then carries a
        // modifier without an invoker.
        EXPECT_EQ(Unit->IsEffectActive(Case.Claimed ? Action : Case.Invoker), Case.Invoker != nullptr || Case.Claimed);
        const bool Changed = Case.HasEffects || Case.Hovered;
        EXPECT_EQ(Actor->bTriggerOnActionChanged, Changed);
        // Two ticks follow one change: the first turns the trigger into an event, and a trigger
        // left standing would show as a second ActionChanged.
        Actor->Tick(0.f);
        Actor->Tick(0.f);
        EXPECT_EQ(Actor->Events, Changed ? TArray<FString>{"ActionChanged"} : TArray<FString>{}) << "once a frame at most";
        Unit->RemoveTraitMultipliers(ETraitMultiplier::MilitaryDefense, nullptr);
        Unit->Modifiers.Empty();
    }

    // Action ends up on the unit three times over, by two modifiers and by its own claim, and may
    // still be listed once. Claiming has no modifier, so it comes after Trait.
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryDefense, 5.f, 10.f, Action, false);
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 5.f, 10.f, Trait, false);
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 5.f, 10.f, Action, false);
    UScriptedPlaygroundAction* Claiming = AddAction();
    Claiming->EffectActive = true;
    Action->EffectActive = true;
    TArray<UObject*> Effects;
    ASSERT_TRUE(Unit->GetActionEffects(Effects));
    EXPECT_EQ(Effects, (TArray<UObject*>{Action, Trait, Claiming})) << "invokers once each, in modifier order, then the claims";

    Unit->PlaygroundActor.Reset();
    Actor->Unit.Reset();
    EXPECT_FALSE(Actor->GetHasEffects()) << "an actor without its unit shows nothing";
}

TEST_F(FUnitActorTest, SetDirectionToTurnsInTheHorizontalPlaneOnly)
{
    auto* Actor = World->SpawnActor<AEventLogUnitActor>(FVector(0.f, 0.f, 0.f), FRotator(0.f, 30.f, 0.f));
    auto* Other = World->SpawnActor<AEventLogUnitActor>(FVector(0.f, 10.f, 50.f), FRotator());
    Actor->SetDirectionTo(nullptr);
    Actor->SetDirectionTo(Actor);
    EXPECT_NEAR(Actor->GetActorRotation().Yaw, 30.f, 1e-3f) << "no other actor: no turn";
    // Other lies 10 along Y and 50 higher. In the plane that is a yaw of 90; counting the height
    // would add a pitch of about 79 degrees.
    Actor->SetDirectionTo(Other);
    EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90.f, 1e-3f);
    EXPECT_NEAR(Actor->GetActorRotation().Pitch, 0.f, 1e-3f) << "the height difference is ignored";
}

TEST_F(FUnitActorTest, PlaygroundDelaysRunOnBattleTimeNewestFirstAndStopWhilePaused)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    AEventLogUnitActor* Actor = Show(Stand(Red, SlotOf(Board, 0)));
    auto* Waiter = NewObject<ULatentWaiter>(GameInstance);
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    // The first number is the linkage that Resume receives, so Resumed shows which delay ended.
    // The two equal delays fall due in the same frame and reveal the order.
    Actor->PlaygroundDelay(0.12f, FLatentActionInfo(1, 1, TEXT("Resume"), Waiter));
    Actor->PlaygroundDelay(0.05f, FLatentActionInfo(2, 2, TEXT("Resume"), Waiter));
    Actor->PlaygroundDelay(0.05f, FLatentActionInfo(3, 3, TEXT("Resume"), Waiter));

    // One step ends both short delays and leaves 0.12 - 0.05 = 0.07 on the long one, which is then
    // the sole entry and can be read as Timers[0].
    RunFrames(1);
    EXPECT_EQ(Waiter->Resumed, (TArray<int32>{3, 2})) << "due timers resume from the end of the list";
    ASSERT_EQ(Actor->Timers.Num(), 1);

    for (EConflictResolutionState Sub : {EConflictResolutionState::PlayerChoosePositions, EConflictResolutionState::Conflict})
    {
        Conflict->State = Sub;
        Conflict->Paused = true;
        // Four steps would take off 0.2 seconds, more than the 0.07 left, so a delay that ran on
        // during the pause could not go unnoticed.
        RunFrames(4);
        EXPECT_NEAR(Actor->Timers[0].TimeLeft, 0.07f, 1e-5f) << "a pause holds every sub-state's delays";
    }
    Conflict->Paused = false;
    // The loop left the state at Conflict, so it is set back. From 0.07 the next step leaves 0.02
    // and resumes nothing; the one after passes zero and resumes delay 1.
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    RunFrames(1);
    EXPECT_EQ(Waiter->Resumed.Num(), 2);
    RunFrames(1);
    EXPECT_EQ(Waiter->Resumed, (TArray<int32>{3, 2, 1}));
    EXPECT_TRUE(Actor->Timers.IsEmpty());
}

TEST_F(FUnitActorTest, ACooldownIsAnnouncedWhenItStartsAndOnceWhenItHasPassed)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    AEventLogUnitActor* Actor = Show(Unit);
    UScriptedPlaygroundAction* Action = AddAction();
    Action->Cooldown = 0.12f;
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;

    Action->DoActivateAction(Unit, SlotOf(Board, 0), false);
    Action->OnUsedBy(Unit);
    EXPECT_EQ(Actor->Events, (TArray<FString>{"CooldownStarted"})) << "a use during the cooldown announces nothing new";
    RunFrames(3);
    EXPECT_EQ(Actor->Events, (TArray<FString>{"CooldownStarted"})) << "the end comes strictly after the end time";
    RunFrames(3);
    EXPECT_EQ(Actor->Events, (TArray<FString>{"CooldownStarted", "CooldownEnded"}));
    Action->OnUsedBy(Unit);
    EXPECT_EQ(Actor->Events, (TArray<FString>{"CooldownStarted", "CooldownEnded", "CooldownStarted"}));

    // Show is not called for this unit, so there are no events to read and the action's own user
    // entry is checked instead.
    UMilitaryUnitBase* Unseen = Stand(Red, SlotOf(Board, 1));
    Action->OnUsedBy(Unseen);
    RunFrames(6);
    EXPECT_FALSE(Action->Users[Action->FindUserIndex(Unseen)].WasInCooldown) << "a unit without an actor still leaves its cooldown";
}

TEST_F(FUnitActorTest, AMoveRunsAtTheMovementEffectAndTheNextAttackWaitsTheAttackSpeedEffect)
{
    Kind = MakeUnitKind("DA_Runner", 100, 25.f, 20.f, 0.8f);
    Kind->PlaygroundMovementSpeed = 1.f;
    UPlaygroundBase* Board = AddBoard({E::A, E::A}, {{0, 1}});
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    struct FCase
    {
        const char* Name;
        float MovementBonus;
        int32 SpeedStrength;
        int32 Frames;
        float AttackDelay;
    };
    // Nine steps of 0.05 reach 0.45, so a move of 0.47 seconds ends at the tenth. At double speed
    // a step counts 0.1 and the fifth one ends it. A strength of 100 likewise halves the wait for
    // the next attack from 0.8 to 0.4.
    for (const FCase& Case : {FCase{"plain", 0.f, 0, 10, 0.8f}, FCase{"twice as fast on foot and hand", 100.f, 100, 5, 0.4f}})
    {
        SCOPED_TRACE(Case.Name);
        UMilitaryUnitBase* Unit = Place(Red, nullptr);
        SlotOf(Board, 1)->Unit = Unit;
        if (Case.MovementBonus > 0.f)
        {
            Unit->AddTraitMultiplier(ETraitMultiplier::MovementSpeed, Case.MovementBonus, 100.f, nullptr, false);
        }
        auto* Quick = NewObject<USpecialAbility>(GameInstance);
        Quick->Effect = EPlaygroundEffect::DamageSpeed;
        Quick->RangedAttack = EPlaygroundRanged::Both;
        Quick->Strength = Case.SpeedStrength;
        Unit->PlaygroundSpecialAbilities.Add(Quick);
        // The ammo list runs parallel to the ability list and has to grow with it. The speed
        // effect works with 0 ammo.
        Unit->PlaygroundSpecialAbilitiesAmmo.Add(0);
        Unit->StartUnitState(0.47f, EUnitState::Moving, SlotOf(Board, 0), SlotOf(Board, 1));
        int32 Frames = 0;
        while (Unit->UnitState == EUnitState::Moving && Frames < 40)
        {
            RunFrames(1);
            ++Frames;
        }
        EXPECT_EQ(Frames, Case.Frames);
        EXPECT_NEAR(Unit->NextAttackTime - Conflict->CurrentPlaygroundTime, Case.AttackDelay, 0.051f);
        SlotOf(Board, 1)->Unit.Reset();
        Conflict->Participants.Remove(Unit);
    }
}

TEST_F(FUnitActorTest, AHitTellsTheActorsAndTheMoraleHooksByHowTheVictimFell)
{
    Kind = MakeUnitKind("DA_Brawler", 100, 25.f, 20.f, 1.f);
    // Both lists get the logging modifier because the cases switch between military and social,
    // and LoadMoraleModifiers runs anew once the type is set.
    Conflict->MoraleModifiers = {UTestWoundLogModifier::StaticClass()};
    Conflict->SocialMoraleModifiers = {UTestWoundLogModifier::StaticClass()};
    // In the wound lines A is the attacker and V its victim.
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        bool VictimFalls;
        bool AttackerFalls;
        TArray<FString> Wounds;
        TArray<FString> AttackerEvents;
        TArray<FString> VictimEvents;
    };
    // A direct kill logs no wound and brings the attacker Healed in place of DamageDone, while an
    // exhausted talker is logged twice and brings both events. A retaliation that kills does log
    // the attacker's wound and gives the victim Healed; one that exhausts gives the victim
    // nothing.
    const FCase Cases[] = {
        {"a plain hit", EPlaygroundType::Military, false, false, {"V hurt as felt"}, {"DamageDone"}, {}},
        {"a soldier killed hears nothing more", EPlaygroundType::Military, true, false, {}, {"Healed"}, {"DeathByHand"}},
        {"an exhausted talker still hears of it", EPlaygroundType::Social, true, false, {"V exhausted", "V hurt as felt"}, {"Healed", "DamageDone"}, {}},
        {"a retaliation that kills", EPlaygroundType::Military, false, true, {"V hurt as felt", "A hurt as felt"}, {"DamageDone", "DeathByHand"}, {"Healed"}},
        {"a retaliation that exhausts", EPlaygroundType::Social, false, true, {"V hurt as felt", "A exhausted"}, {"DamageDone"}, {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Reseeding starts the cases on the same random sequence, so a result does not depend on
        // how many rolls earlier cases used.
        FMath::RandInit(5);
        Conflict->Type = Case.Type;
        Conflict->LoadMoraleModifiers();
        UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
        UMilitaryUnitBase* Attacker = Place(Red, nullptr);
        UMilitaryUnitBase* Victim = Place(Blue, nullptr);
        SlotOf(Board, 0)->SetUnit(Attacker, false);
        SlotOf(Board, 1)->SetUnit(Victim, false);
        Attacker->UseSocialStamina = Victim->UseSocialStamina = Case.Type == EPlaygroundType::Social;
        AEventLogUnitActor* AttackerActor = Show(Attacker);
        AEventLogUnitActor* VictimActor = Show(Victim);
        Conflict->State = EConflictResolutionState::Conflict;
        // Both pools are lowered, so the unit falls whether the conflict draws on health or on
        // social stamina. A null entry stands for a unit that is to survive.
        for (UUnitBase* Low : {Case.VictimFalls ? Victim : nullptr, Case.AttackerFalls ? Attacker : nullptr})
        {
            if (Low)
            {
                Low->Health = 0.5f;
                Low->SocialStamina = 0.5f;
            }
        }

        TArray<UPlaygroundBase*> Hit;
        // An attack has two steps: this one picks the enemy and announces the attack, and
        // ResolveUnitHit deals the damage afterwards. The logs are cleared in between, so the
        // final lists hold the outcome of the hit alone.
        Conflict->PerformUnitAttack(Attacker, {Attacker, Victim}, Hit);
        ASSERT_EQ(Attacker->Enemy.Get(), Victim);
        EXPECT_EQ(AttackerActor->Events, (TArray<FString>{"Attack"}));
        EXPECT_EQ(AttackerActor->LatestVictim.Get(), VictimActor);
        GWoundLog.Reset();
        AttackerActor->Events.Reset();
        EXPECT_TRUE(Conflict->ResolveUnitHit(Attacker, Hit));
        TArray<FString> Wounds;
        for (const FString& Line : Case.Wounds)
        {
            // The leading letter is swapped for the unit's object name and Mid(1) keeps the rest
            // with its space, so "V exhausted" becomes the victim's name followed by " exhausted".
            Wounds.Add((Line[0] == 'V' ? Victim->GetName() : Attacker->GetName()) + Line.Mid(1));
        }
        EXPECT_EQ(GWoundLog, Wounds);
        EXPECT_EQ(AttackerActor->Events, Case.AttackerEvents);
        EXPECT_EQ(VictimActor->Events, Case.VictimEvents);
        Conflict->Playgrounds.Reset();
        Conflict->Participants.Reset();
        Conflict->UnitActors.Reset();
    }
}
