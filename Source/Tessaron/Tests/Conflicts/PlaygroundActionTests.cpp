/*
 * Tests how a conflict picks, delays, counts and restores playground actions, and how units move
 * and fight through them. The tests build small boards from slot kinds and links, stand units on
 * them and add scripted actions whose order in the conflict's list matters. Some tests then ask
 * the action or the conflict directly; others set the state to Conflict, or call Start, and
 * advance frames so that the loop does the work. The last two go further: one fights whole battles
 * twice to compare their logs, the other carries the actions' books and the morale modifiers
 * through save records into new objects.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Conflicts/PlaygroundActionData.h"
#include "GameInstance/SavedObjectClasses.h"
#include "SaveUtils.h"

#include <string>

using E = EPlaygroundSlotType;

// Adds scripted actions and shown units to the board fixture. Its helpers work on the fixture's
// current Conflict, so a test that replaces that member gets its later boards and actions on the
// new one.
class FPlaygroundActionTest : public FRedAgainstBlueBoardTest
{
protected:

    // Appends to the conflict's list, so the order of calls in a test is the order in which
    // actions are tried. The social flag is read from the conflict here, once, so a test that
    // cares about the conflict's type sets it before the first call.
    UScriptedPlaygroundAction* AddAction(EPlaygroundActionType InType = EPlaygroundActionType::Active)
    {
        auto* Action = NewObject<UScriptedPlaygroundAction>(Conflict);
        Action->ActionType = InType;
        Action->ConflictResolutionState = Conflict;
        Action->IsSocialConflict = Conflict->IsSocialConflict();
        Conflict->Actions.Add(Action);
        return Action;
    }

    // The rules ask only whether a unit is shown on the board; until these fixtures spawn the
    // board's unit actors, a plain actor stands for the unit's.
    void Show(UUnitBase* Unit) { Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>(); }

    // Hides the fixture's own Stand, so the tests below get a unit that is already shown. An
    // unshown unit is refused by CheckCanDoAction and GetActionToTrigger.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        // The call names the base class because a plain Stand here would call this method again
        // without end.
        UMilitaryUnitBase* Unit = FRedAgainstBlueBoardTest::Stand(Family, Slot);
        Show(Unit);
        return Unit;
    }
};

TEST_F(FPlaygroundActionTest, CheckCanDoActionFailsAtTheFirstFailingTest)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    UPlaygroundSlot* Target = SlotOf(Board, 1);
    auto* Trait = NewObject<UCharacterTraitData>(GameInstance);
    struct FCase
    {
        const char* Name;
        // A plain function pointer takes only lambdas without captures, which is why the action,
        // the unit and the trait are handed in as arguments.
        void (*Arrange)(UScriptedPlaygroundAction*, UUnitBase*, UCharacterTraitData*);
        bool NullSlot;
        bool Expected;
    };
    // The first case leaves the action untouched and must pass, which shows that the bare set-up
    // is acceptable. The others change one thing and expect a refusal.
    const FCase Cases[] = {
        {"every test passes", [](UScriptedPlaygroundAction*, UUnitBase*, UCharacterTraitData*) {}, false, true},
        {"a trait the unit lacks", [](UScriptedPlaygroundAction* A, UUnitBase*, UCharacterTraitData* T) { A->RequiredTrait = T; }, false, false},
        {"never for this unit", [](UScriptedPlaygroundAction* A, UUnitBase*, UCharacterTraitData*) { A->CanEver = false; }, false, false},
        {"no slot", [](UScriptedPlaygroundAction*, UUnitBase*, UCharacterTraitData*) {}, true, false},
        {"waiting for its delay", [](UScriptedPlaygroundAction* A, UUnitBase* U, UCharacterTraitData*) { A->AddDelayedAction(U, nullptr); }, false, false},
        {"uses spent",
         [](UScriptedPlaygroundAction* A, UUnitBase* U, UCharacterTraitData*)
         {
             A->MaxUseCount = 1;
             A->OnUsedBy(U);
         },
         false, false},
        {"in cooldown",
         [](UScriptedPlaygroundAction* A, UUnitBase* U, UCharacterTraitData*)
         {
             A->Cooldown = 10.f;
             A->OnUsedBy(U);
         },
         false, false},
        {"its own modifier still on the unit",
         [](UScriptedPlaygroundAction* A, UUnitBase* U, UCharacterTraitData*) { U->AddTraitMultiplier(ETraitMultiplier::MilitaryDefense, 5.f, 5.f, A, false); },
         false, false},
        {"nobody affected", [](UScriptedPlaygroundAction* A, UUnitBase*, UCharacterTraitData*) { A->AffectsNobody = true; }, false, false},
        {"the content refuses", [](UScriptedPlaygroundAction* A, UUnitBase*, UCharacterTraitData*) { A->CanDo = false; }, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Every case gets a new action, so use counts, cooldowns and refusals set on an earlier
        // one do not carry over. The unit is shared by all cases.
        UScriptedPlaygroundAction* Action = AddAction();
        Case.Arrange(Action, Unit, Trait);
        EXPECT_EQ(Action->CheckCanDoAction(Unit, Case.NullSlot ? nullptr : Target), Case.Expected);
        // The modifier sits on the shared unit, not on the action, so it has to be taken off by
        // hand before the next case.
        Unit->RemoveTraitMultipliers(ETraitMultiplier::MilitaryDefense, Action);
    }

    UScriptedPlaygroundAction* Action = AddAction();
    // Comes last because the unit stays unshown from here on. The action is new and unchanged,
    // like the one in the passing case, so the missing actor is the difference.
    Unit->PlaygroundActor.Reset();
    EXPECT_FALSE(Action->CheckCanDoAction(Unit, Target)) << "a unit not shown on the board is no affected unit";
}

TEST_F(FPlaygroundActionTest, UsesAndCooldownsArePerUnitInBattleTime)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A}, {{0, 1}, {1, 2}});
    UMilitaryUnitBase* First = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Second = Stand(Red, SlotOf(Board, 2));
    UPlaygroundSlot* Target = SlotOf(Board, 1);

    // Two activations spend the limit of 2. The count is kept per unit, so First is refused while
    // Second, which never used the action, is still accepted.
    UScriptedPlaygroundAction* Limited = AddAction();
    Limited->MaxUseCount = 2;
    EXPECT_TRUE(Limited->HasUsesLeft(First));
    Limited->DoActivateAction(First, Target, false);
    Limited->DoActivateAction(First, Target, false);
    EXPECT_EQ(Limited->GetCountUsedBy(First), 2);
    EXPECT_FALSE(Limited->HasUsesLeft(First));
    EXPECT_FALSE(Limited->CheckCanDoAction(First, Target)) << "refused on the third attempt";
    EXPECT_TRUE(Limited->CheckCanDoAction(Second, Target)) << "another unit keeps its own count";
    EXPECT_EQ(Limited->Activated.Num(), 2);

    UScriptedPlaygroundAction* Slow = AddAction();
    Slow->Cooldown = 10.f;
    Conflict->CurrentPlaygroundTime = 5.f;
    // Used at time 5 with a cooldown of 10, so the cooldown runs until 15 on the conflict's own
    // clock.
    Slow->OnUsedBy(First);
    // A unit has no entry in Users until it uses the action.
    EXPECT_EQ(Slow->FindUserIndex(Second), INDEX_NONE);
    struct FCase
    {
        float Time;
        bool InCooldown;
        float Share;
    };
    // The share is the time left divided by the cooldown: at 10 it is (15 - 10) / 10 = 0.5. At
    // exactly 15 it is 0 and the unit still counts as cooling down; at 15.05 it is -0.005, so the
    // value is not clamped at zero.
    for (const FCase& Case : {FCase{10.f, true, 0.5f}, FCase{15.f, true, 0.f}, FCase{15.05f, false, -0.005f}})
    {
        SCOPED_TRACE(Case.Time);
        Conflict->CurrentPlaygroundTime = Case.Time;
        EXPECT_EQ(Slow->IsInCooldownFor(First), Case.InCooldown);
        EXPECT_EQ(Slow->CheckCanDoAction(First, Target), !Case.InCooldown);
        EXPECT_NEAR(Slow->GetCooldownFor(First), Case.Share, 1e-5f);
    }
    // A unit without an entry reads as not cooling down, with a share of 0.
    EXPECT_FALSE(Slow->IsInCooldownFor(Second));
    EXPECT_EQ(Slow->GetCooldownFor(Second), 0.f);
    ASSERT_NE(Slow->FindUserIndex(First), INDEX_NONE);
    // IsInCooldownFor already answers false at 15.05, yet the stored flag is still set, because
    // asking does not clear it. No frame has run in this test so far.
    EXPECT_TRUE(Slow->Users[Slow->FindUserIndex(First)].WasInCooldown);
    // The clock was moved by hand until now; the state becomes Conflict just before the one frame
    // that clears the flag.
    Conflict->State = EConflictResolutionState::Conflict;
    RunFrames(1);
    EXPECT_FALSE(Slow->Users[Slow->FindUserIndex(First)].WasInCooldown) << "the frame ends a passed cooldown";
}

TEST_F(FPlaygroundActionTest, AListActionWaitsItsDelayInTheFightOnlyAndRefusesASecondRequest)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Stand(Blue, SlotOf(Board, 1));
    UScriptedPlaygroundAction* Rally = AddAction(EPlaygroundActionType::ShowInActionList);
    Rally->ActionDelay = 1.f;
    UPlaygroundSlot* Standing = SlotOf(Board, 0);

    Conflict->State = EConflictResolutionState::Conflict;
    // The target is the slot the unit already stands on, which a list action accepts. A true
    // result here means that the wait has begun, not that the action has been carried out.
    ASSERT_TRUE(Rally->DoActivateAction(Unit, Standing, true));
    EXPECT_FALSE(Rally->DoActivateAction(Unit, Standing, true)) << "one wait at a time";
    EXPECT_EQ(Rally->DelaysStarted, 1);
    EXPECT_TRUE(Conflict->IsDoingDelayedAction(Unit));
    EXPECT_FALSE(Rally->CheckCanDoAction(Unit, Standing));

    // 40 frames are about twice what the wait needs when the fight runs, so a wait that went on
    // during the pause would show up here.
    Conflict->Paused = true;
    RunFrames(40);
    EXPECT_TRUE(Rally->Activated.IsEmpty()) << "a paused fight holds the wait";
    Conflict->Paused = false;
    // The delay of 1 is not over after 19 running frames and is over after 21. The use is counted
    // when the action is carried out.
    RunFrames(19);
    EXPECT_TRUE(Rally->Activated.IsEmpty());
    RunFrames(2);
    ASSERT_EQ(Rally->Activated.Num(), 1);
    EXPECT_EQ(Rally->GetCountUsedBy(Unit), 1);
    EXPECT_FALSE(Conflict->IsDoingDelayedAction(Unit));

    // A finished wait leaves the unit free to start another. Removing it works once and reports
    // one cancellation; with nothing left to remove, the second call returns false.
    ASSERT_TRUE(Rally->DoActivateAction(Unit, Standing, true));
    EXPECT_TRUE(Conflict->RemoveDelayedAction(Unit));
    EXPECT_EQ(Rally->DelaysCancelled, 1);
    EXPECT_FALSE(Conflict->RemoveDelayedAction(Unit));

    ASSERT_TRUE(Rally->DoActivateAction(Unit, Standing, true));
    // The unit goes while its wait is pending. The step of 1.1 is longer than the delay of 1, so
    // the entry comes due at once and must be removed without activating anything.
    Unit->MarkPendingKill();
    Rally->UpdateDelayedActions(1.1f);
    EXPECT_EQ(Rally->Activated.Num(), 1) << "a unit gone before its time is dropped";
    EXPECT_TRUE(Rally->DelayedActions.IsEmpty());
}

TEST_F(FPlaygroundActionTest, TheFirstMatchingActionInListOrderTriggers)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {1, 2}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Board, 2));
    Conflict->Type = EPlaygroundType::Military;
    // The list runs from the least to the most fitting for a plain step. In a military conflict
    // SocialOnly is out by its type, NotThisMove declines the move and ToEnemy needs an enemy
    // slot, so Move is the first match and Later is reached when Move refuses.
    UScriptedPlaygroundAction* SocialOnly = AddAction();
    SocialOnly->AllowedConflictType = EPlaygroundActionConflict::SocialOnly;
    UScriptedPlaygroundAction* NotThisMove = AddAction();
    NotThisMove->Moves = false;
    UScriptedPlaygroundAction* ToEnemy = AddAction(EPlaygroundActionType::ActiveToEnemySlot);
    UScriptedPlaygroundAction* Move = AddAction();
    UScriptedPlaygroundAction* Later = AddAction();

    UPlaygroundSlot* From = SlotOf(Board, 0);
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, SlotOf(Board, 1), nullptr, false), Move);
    // Both ToEnemy and Move are in the list, and ToEnemy wins for the enemy's slot because it
    // stands earlier.
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, SlotOf(Board, 2), Enemy, true), ToEnemy);
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, From, nullptr, false), nullptr) << "no action takes a unit nowhere";
    Move->CanDo = false;
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, SlotOf(Board, 1), nullptr, false), Later) << "a refused action lets the next one try";
    // Accepts again, so that the empty results below come from the unit's state and not from this
    // action.
    Move->CanDo = true;

    UPlaygroundSlot* Reserve = AddReserve(E::A);
    Unit->UnitState = EUnitState::Moving;
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, SlotOf(Board, 1), nullptr, false), nullptr) << "a travelling unit sets nothing off";
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, Reserve, nullptr, false), Move) << "except on its way back to the reserve";
    // Takes the unit out of travelling, so the next refusal is due to the missing actor alone.
    Unit->UnitState = EUnitState::Attacking;
    Unit->PlaygroundActor.Reset();
    EXPECT_EQ(Conflict->GetActionToTrigger(Unit, From, SlotOf(Board, 1), nullptr, false), nullptr) << "not shown, not moved";
}

// A placed unit with a saved path walks it through the fixed steps: the move action counts each
// step, the unit travels and settles, and without a move action it stays put.
TEST_F(FPlaygroundActionTest, APlacedUnitWalksItsSavedPathThroughTheLoop)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::B}, {{0, 1}, {1, 2}, {2, 3}});
    UPlaygroundSlot* RedReserve = AddReserve(E::A);
    UPlaygroundSlot* BlueReserve = AddReserve(E::B);
    UMilitaryUnitBase* Walker = Stand(Red, RedReserve);
    RedReserve->OwnerUnit = Walker;
    UMilitaryUnitBase* Keeper = Stand(Blue, BlueReserve);
    BlueReserve->OwnerUnit = Keeper;
    // With automatic movement off on both units, the saved path is what drives the walker.
    Keeper->AutoMove = false;
    Walker->AutoMove = false;
    // The units are placed from their reserves while positions are still being chosen; Start then
    // turns the state to Conflict.
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    SlotOf(Board, 0)->SetUnit(Walker, false);
    SlotOf(Board, 3)->SetUnit(Keeper, false);
    Conflict->Start();
    ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);

    Walker->SavedPath = {SlotOf(Board, 1), SlotOf(Board, 2)};
    // The path is not lost while no action allows the step: it is walked below without being set
    // again.
    RunFrames(40);
    EXPECT_EQ(AConflictResolutionState::GetStandingSlot(Walker), SlotOf(Board, 0)) << "no action, no step";

    UScriptedPlaygroundAction* Move = AddAction();
    Move->DisengagementRule = EDisengagementRule::NeverDisengage;
    int32 Frames = 0;
    // The frame limit makes a stuck unit fail the check after the loop instead of hanging the
    // test.
    while (Walker->NewSlot.Get() != SlotOf(Board, 2) && Frames < 400)
    {
        RunFrames(1);
        ++Frames;
    }
    ASSERT_EQ(Walker->NewSlot.Get(), SlotOf(Board, 2));
    // The two uses are the steps from 0 to 1 and from 1 to 2.
    EXPECT_EQ(Move->GetCountUsedBy(Walker), 2) << "each step is one use";
    EXPECT_TRUE(Walker->SavedPath.IsEmpty());
    // NewSlot names the last slot before the unit has settled there, so this loop waits for the
    // arrival. Frames carries on from the first loop, which makes 800 the limit for both together.
    while (Walker->UnitState != EUnitState::Attacking && Frames < 800)
    {
        RunFrames(1);
        ++Frames;
    }
    EXPECT_EQ(Walker->UnitState, EUnitState::Attacking);
    // The slots must agree with the unit: the last one holds it and the first one is free again.
    EXPECT_EQ(SlotOf(Board, 2)->Unit.Get(), Walker);
    EXPECT_FALSE(SlotOf(Board, 0)->Unit.IsValid());
}

TEST_F(FPlaygroundActionTest, ARouteBackToTheReserveEndsThere)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {1, 2}});
    UPlaygroundSlot* RedReserve = AddReserve(E::A);
    UPlaygroundSlot* BlueReserve = AddReserve(E::B);
    UMilitaryUnitBase* Walker = Stand(Red, RedReserve);
    RedReserve->OwnerUnit = Walker;
    BlueReserve->OwnerUnit = Stand(Blue, BlueReserve);
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    SlotOf(Board, 0)->SetUnit(Walker, false);
    Conflict->Start();
    ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);
    // The move action is needed for this walk too; without one a unit with a saved path stays
    // where it is.
    AddAction()->DisengagementRule = EDisengagementRule::NeverDisengage;

    // Reaching a reserve slot clears the route itself; the step must not take it off again.
    Walker->SavedPath = {RedReserve};
    for (int32 Frames = 0; Frames < 400 && Walker->NewSlot.Get() != RedReserve; ++Frames)
    {
        RunFrames(1);
    }
    ASSERT_EQ(Walker->NewSlot.Get(), RedReserve);
    EXPECT_EQ(RedReserve->Unit.Get(), Walker);
    EXPECT_EQ(Walker->SavedPath.Num(), 0);
    EXPECT_FALSE(SlotOf(Board, 0)->Unit.IsValid());
}

// A move out of a fight with an action that disengages takes half the disengaging time for the
// mover and the whole time for the unit it swaps with.
TEST_F(FPlaygroundActionTest, ATriggeredMoveDisengagesByItsRule)
{
    struct FCase
    {
        const char* Name;
        EDisengagementRule Rule;
        bool EnemyNext;
        EUnitState Expected;
    };
    // The first two cases set the rule against the surroundings: "always" disengages with no enemy
    // near, "never" just moves with an enemy next to it. The remaining three let the neighbour
    // decide.
    for (const FCase& Case : {
             FCase{"always", EDisengagementRule::AlwaysDisengage, false, EUnitState::Disengaging},
             FCase{"never", EDisengagementRule::NeverDisengage, true, EUnitState::Moving},
             FCase{"in battle, with an enemy next to it", EDisengagementRule::DisengageIfWasInBattle, true, EUnitState::Disengaging},
             FCase{"in battle, with nobody near", EDisengagementRule::DisengageIfWasInBattle, false, EUnitState::Moving},
             FCase{"undecided counts as in battle", EDisengagementRule::Undecided, true, EUnitState::Disengaging},
         })
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Playgrounds.Empty();
        // Without this the action of the previous case would still stand first in the list, and
        // its rule would be the one applied.
        Conflict->Actions.Empty();
        // Slot 2, where the enemy stands, is linked to the mover's slot 0 but not to the friend's
        // slot 1. The friend therefore has no enemy beside it, and its disengaging can only come
        // from the mover.
        UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 1}, {0, 2}, {1, 3}});
        UMilitaryUnitBase* Mover = Stand(Red, SlotOf(Board, 0));
        UMilitaryUnitBase* Friend = Stand(Red, SlotOf(Board, 1));
        if (Case.EnemyNext)
        {
            Stand(Blue, SlotOf(Board, 2));
        }
        UScriptedPlaygroundAction* Move = AddAction();
        Move->DisengagementRule = Case.Rule;
        Conflict->State = EConflictResolutionState::Conflict;
        // The target slot is occupied by the friend, so this one call moves both units: the mover
        // to 1 and the friend the other way.
        SlotOf(Board, 1)->SetUnit(Mover, true);
        EXPECT_EQ(Mover->UnitState, Case.Expected);
        const bool Disengaged = Case.Expected == EUnitState::Disengaging;
        // Only disengaging has the half and whole times; in a plain move both units take the same
        // connection time.
        EXPECT_FLOAT_EQ(Mover->StateLength, Disengaged ? Conflict->PlaygroundDisengagingTime * 0.5f : Conflict->ConnectionMovementTime);
        EXPECT_EQ(Friend->UnitState, Case.Expected) << "the swapped unit follows the mover's kind of move";
        EXPECT_FLOAT_EQ(Friend->StateLength, Disengaged ? Conflict->PlaygroundDisengagingTime : Conflict->ConnectionMovementTime);
        EXPECT_EQ(Move->GetCountUsedBy(Mover), 1);
        EXPECT_EQ(Move->GetCountUsedBy(Friend), 0) << "the swap itself is no action";
        // Leaves the fight state, so the next case can stand its units up before the fight is
        // switched on again.
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    }
}

TEST_F(FPlaygroundActionTest, PassiveAndListActionsOfferedByKindConflictAndTrait)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Board, 1));
    Conflict->Type = EPlaygroundType::Military;
    // Of the four actions only List may be offered: SocialList has the wrong conflict type,
    // TraitList needs a trait that is not there and Passive is not of the list kind.
    UScriptedPlaygroundAction* SocialList = AddAction(EPlaygroundActionType::ShowInActionList);
    SocialList->AllowedConflictType = EPlaygroundActionConflict::SocialOnly;
    UScriptedPlaygroundAction* List = AddAction(EPlaygroundActionType::ShowInActionList);
    UScriptedPlaygroundAction* TraitList = AddAction(EPlaygroundActionType::ShowInActionList);
    TraitList->RequiredTrait = NewObject<UCharacterTraitData>(GameInstance);
    UScriptedPlaygroundAction* Passive = AddAction(EPlaygroundActionType::Passive);

    TArray<UPlaygroundActionBase*> Offered;
    EXPECT_TRUE(Conflict->GetHudActions(Offered));
    EXPECT_EQ(Offered, (TArray<UPlaygroundActionBase*>{List}));
    // Offered still holds List from the call above and must come back with one entry, so earlier
    // results are not kept beside the new ones.
    EXPECT_TRUE(Conflict->GetHudActionsForUnit(Enemy, Offered));
    EXPECT_EQ(Offered, (TArray<UPlaygroundActionBase*>{List}));
    EXPECT_FALSE(Conflict->GetHudActionsForUnit(nullptr, Offered));

    EXPECT_TRUE(Conflict->TryPassiveAction(Unit));
    EXPECT_EQ(Passive->Activated, (TArray<UUnitBase*>{Unit}));
    // A travelling unit sets off no passive action; the count taken before the call shows that
    // nothing was activated behind the false result.
    Unit->UnitState = EUnitState::Moving;
    const int32 Before = Passive->Activated.Num();
    EXPECT_FALSE(Conflict->TryPassiveAction(Unit));
    EXPECT_EQ(Passive->Activated.Num(), Before);

    // An empty list means no restriction, hence ANY. A list holding just a null entry is not
    // empty: it is printed as <Empty> and does not admit Charge.
    EXPECT_EQ(UPlaygroundActionData::GetAllowedPlaygroundActionsString({}), "ANY");
    auto* Charge = NewObject<UPlaygroundActionData>(GameInstance, FName("DA_Action_Charge"));
    EXPECT_EQ(UPlaygroundActionData::GetAllowedPlaygroundActionsString({Charge, nullptr}), "DA_Action_Charge, <Empty>");
    EXPECT_TRUE(UPlaygroundActionData::ArePlaygroundActionsEmptyOrContain({}, Charge));
    EXPECT_FALSE(UPlaygroundActionData::ArePlaygroundActionsEmptyOrContain({nullptr}, Charge));
}

// Two units a side advance over a line of slots by themselves, meet, fight and one side wins the
// board. The same seed and frames give the same steps and the same end.
TEST_F(FPlaygroundActionTest, AnAdvancingBattleIsFoughtToItsEndAndRepeatsForTheSameSeed)
{
    // Each fight gets its own sides: an outcome changes the families that fought it.
    auto Fight = [this](const char* Left, const char* Right, TArray<FString>& OutLog) -> EConflictResolutionState
    {
        // Overwrites the fixture's own sides and conflict, because AddBoard, AddAction and the
        // other helpers work on those members.
        Red = MakeSide(Left);
        MakePlayer(Red);
        Blue = MakeSide(Right);
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->IsCurrent = true;
        Conflict->Type = EPlaygroundType::Military;
        // Two lanes, 0-2-4 and 1-3-5, joined by links in the middle and at blue's end. Red starts
        // on 0 and 1, blue on 4 and 5, with 2 and 3 neutral between them.
        UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::N, E::B, E::B}, {{0, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}});
        TArray<UMilitaryUnitBase*> Units;
        for (auto [Family, Node] : {std::pair{Red, 0}, std::pair{Red, 1}, std::pair{Blue, 4}, std::pair{Blue, 5}})
        {
            UPlaygroundSlot* Reserve = AddReserve(Conflict->GetOrCreateTeam(Family));
            UMilitaryUnitBase* Unit = Stand(Family, Reserve);
            // The unit is made the owner of its reserve slot first and is then moved from there
            // onto the board.
            Reserve->OwnerUnit = Unit;
            Unit->AutoMove = true;
            Units.Add(Unit);
            Conflict->State = EConflictResolutionState::PlayerChoosePositions;
            SlotOf(Board, Node)->SetUnit(Unit, false);
        }
        UScriptedPlaygroundAction* Move = AddAction();
        Move->DisengagementRule = EDisengagementRule::DisengageIfWasInBattle;
        // Seeded after the set-up and right before Start, so random numbers drawn while building
        // the board cannot shift the fight. Both fights begin at the same point of the sequence.
        FMath::RandInit(7);
        Conflict->Start();
        int32 Frames = 0;
        // The limit is 20000 steps of 0.07, or 1400 in battle time. A fight that reaches it is
        // still in the Conflict state, and the check on the first result then fails.
        while (Conflict->State == EConflictResolutionState::Conflict && Frames < 20000)
        {
            Conflict->Tick(0.07f);
            ++Frames;
            FString Line;
            for (UMilitaryUnitBase* Unit : Units)
            {
                const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Unit);
                // Logs slot index and health for each unit, such as "2:55.000 ", with -1 for a
                // unit that stands nowhere. The cast is there because Slots holds pointers to
                // non-const slots.
                Line += FString::Printf("%d:%.3f ", Standing ? Board->Playground->Slots.Find(const_cast<UPlaygroundSlot*>(Standing)) : -1, Unit->Health);
            }
            OutLog.Add(Line);
        }
        int32 Moves = 0;
        for (UMilitaryUnitBase* Unit : Units)
        {
            Moves += Move->GetCountUsedBy(Unit);
        }
        // Expectations rather than assertions, because a fatal googletest assertion returns
        // without a value and this lambda has to return the end state.
        EXPECT_GE(Moves, 2) << "both sides came forward";
        EXPECT_TRUE(Board->WasKilled);
        return Conflict->State;
    };
    TArray<FString> First;
    TArray<FString> Second;
    const EConflictResolutionState FirstEnd = Fight("Gold", "Grey", First);
    EXPECT_TRUE(FirstEnd == EConflictResolutionState::Victory || FirstEnd == EConflictResolutionState::GameOver);
    EXPECT_EQ(Fight("Ivory", "Iron", Second), FirstEnd);
    // The lengths are compared first, so the loop can use one index for both logs. The loop then
    // stops at the first frame that differs, which is where the two fights parted.
    ASSERT_EQ(First.Num(), Second.Num());
    for (int32 Index = 0; Index < First.Num(); ++Index)
    {
        ASSERT_EQ(First[Index], Second[Index]) << "frame " << Index;
    }
}

// The state's record keeps the actions with their books and the units keep their morale
// modifiers; loaded into fresh objects in the saved order, the references inside the books
// point at the restored objects and the battle waits paused.
TEST_F(FPlaygroundActionTest, ActionsAndMoraleModifiersComeBackFromTheirRecords)
{
    for (UClass* Class : {UScriptedPlaygroundAction::StaticClass(), UTestGriefModifier::StaticClass()})
    {
        EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(Class)) << *Class->GetName();
    }
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Conflict->State = EConflictResolutionState::Conflict;
    // A time other than zero makes the stored times recognisable: the cooldown ends at 3 + 10 = 13
    // and the grief starts at 3.
    Conflict->CurrentPlaygroundTime = 3.f;
    UScriptedPlaygroundAction* Rally = AddAction(EPlaygroundActionType::ShowInActionList);
    Rally->Cooldown = 10.f;
    Rally->OnUsedBy(Unit);
    // The wait starts although the action is in cooldown, since DoActivateAction does not apply
    // that test itself. The pending wait adds no use, so the count stays at 1.
    ASSERT_TRUE(Rally->DoActivateAction(Unit, SlotOf(Board, 1), true));
    // Set by hand to a wait that is partly over, so that the restored value has to come from the
    // record.
    Rally->DelayedActions[0].TimeLeft = 0.4f;
    // Adding the same modifier class twice gives one entry with a stack of 2, not two entries.
    Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
    Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
    UPlaygroundMoraleModifier* Grief = Unit->PlaygroundMoraleModifiers[0];

    // One list is shared by all the records. Saving the conflict and the unit puts the action and
    // the modifier into it, so their positions can be looked up only after those two calls.
    TArray<UObject*> Saved;
    FSaveData StateRecord;
    USaveUtils::SaveData(Conflict, StateRecord, Saved, true, false);
    FSaveData UnitRecord;
    USaveUtils::SaveData(Unit, UnitRecord, Saved, true, false);
    const int32 RallyIndex = Saved.Find(Rally);
    const int32 GriefIndex = Saved.Find(Grief);
    ASSERT_NE(RallyIndex, INDEX_NONE);
    ASSERT_NE(GriefIndex, INDEX_NONE);
    FSaveData RallyRecord;
    USaveUtils::SaveData(Rally, RallyRecord, Saved, true, false);
    FSaveData GriefRecord;
    USaveUtils::SaveData(Grief, GriefRecord, Saved, true, false);

    // References are resolved by position, so the new objects must take exactly the places of the
    // old ones. The unit and the slots stay in the list as they are, which is why the checks can
    // compare with the originals.
    TArray<UObject*> Restored = Saved;
    auto* NewRally = NewObject<UScriptedPlaygroundAction>(GameInstance);
    auto* NewGrief = NewObject<UTestGriefModifier>(GameInstance);
    Restored[RallyIndex] = NewRally;
    Restored[GriefIndex] = NewGrief;
    USaveUtils::LoadData(NewRally, RallyRecord, Restored, false);
    USaveUtils::LoadData(NewGrief, GriefRecord, Restored, false);
    // Emptied so that the modifier found afterwards is the one loaded from the record.
    Unit->PlaygroundMoraleModifiers.Empty();
    USaveUtils::LoadData(Unit, UnitRecord, Restored, false);
    auto* NewState = World->SpawnActor<AConflictResolutionState>();
    NewState->Tessaron_GameState = State;
    NewState->StrategyController = Controller;
    USaveUtils::LoadData(NewState, StateRecord, Restored, false);

    EXPECT_EQ(NewState->Actions, (TArray<UPlaygroundActionBase*>{NewRally}));
    ASSERT_EQ(NewRally->Users.Num(), 1);
    EXPECT_EQ(NewRally->Users[0].Unit.Get(), Unit);
    EXPECT_EQ(NewRally->Users[0].UseCount, 1);
    // The book stores the time at which the cooldown ends, not the time left, so it stays right
    // only together with the conflict's clock.
    EXPECT_FLOAT_EQ(NewRally->Users[0].Cooldown, 13.f);
    ASSERT_EQ(NewRally->DelayedActions.Num(), 1);
    EXPECT_EQ(NewRally->DelayedActions[0].Unit.Get(), Unit);
    EXPECT_EQ(NewRally->DelayedActions[0].Slot.Get(), SlotOf(Board, 1));
    EXPECT_FLOAT_EQ(NewRally->DelayedActions[0].TimeLeft, 0.4f);
    EXPECT_EQ(Unit->PlaygroundMoraleModifiers, (TArray<UPlaygroundMoraleModifier*>{NewGrief}));
    EXPECT_EQ(NewGrief->Stack, 2);
    EXPECT_FLOAT_EQ(NewGrief->StartTime, 3.f);

    FString Error;
    // Loading fills in the data; this call makes the conflict ready to go on and leaves it paused.
    ASSERT_TRUE(NewState->RestoreConflict(GameInstance, Controller, Error)) << *Error;
    EXPECT_TRUE(NewState->Paused);
    // The new state was never put into Restored, so this link cannot come from the action's record
    // and has to be made by the new state itself.
    EXPECT_EQ(NewRally->ConflictResolutionState.Get(), NewState);
    EXPECT_EQ(NewState->LoadedMoraleModifiers.Num(), NewState->MoraleModifiers.Num());
    EXPECT_TRUE(NewState->CheckPanic.ContainsByPredicate([Unit](const TWeakObjectPtr<UUnitBase>& Entry) { return Entry.Get() == Unit; }));
}
