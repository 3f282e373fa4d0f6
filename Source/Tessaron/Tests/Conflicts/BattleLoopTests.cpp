/*
 * Drives a conflict by hand through placement, fight and end, and checks what its clock, pause,
 * sounds, slots and callback do on the way. The tests build sides, units and boards with the
 * fixture's helpers, set the conflict's state directly or through Start and StartConflict, then
 * call Tick or a single method and read what it changed. Frame time gathers in PlaygroundTimeDelta
 * and is spent in fixed steps of 0.05 on CurrentPlaygroundTime, which is why several frame lengths
 * here sit around that step. A conflict has to be current and have a board before a frame moves
 * that clock.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "AudioComponent.h"
#include "Characters/CharacterBase.h"
#include "NiagaraComponent.h"
#include "Sound.h"

using E = EPlaygroundSlotType;

class FBattleLoopTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        // Tick runs no fixed step for a state that is not current, so the tests that advance the
        // clock depend on this.
        Conflict->IsCurrent = true;
    }
};

TEST_F(FBattleLoopTest, FramesFeedWholeFixedStepsAndPauseStopsThemOnlyInTheFight)
{
    // Without a board no step would run, whatever the frame.
    AddBoard({E::A, E::B}, {{0, 1}});
    struct FCase
    {
        const char* Name;
        EConflictResolutionState State;
        bool Paused;
        EPlaygroundType Type;
        float MilitarySpeed;
        float Frame;
        float Clock;
        float Left;
    };
    // A step is 0.05 long: 0.12 gives two steps and leaves 0.02, while 0.03 is kept whole for a
    // later frame. The military speed is applied before the split, so 0.06 at speed 2 counts as
    // 0.12. A paused fight discards the frame altogether, leaving nothing in the accumulator to
    // catch up on.
    for (const FCase& Case : {
             FCase{"a 0.12 frame runs two steps", EConflictResolutionState::Conflict, false, EPlaygroundType::Social, 1.f, 0.12f, 0.1f, 0.02f},
             FCase{"a short frame only feeds the accumulator", EConflictResolutionState::Conflict, false, EPlaygroundType::Social, 1.f, 0.03f, 0.f, 0.03f},
             FCase{"the type's speed scales the frame", EConflictResolutionState::Conflict, false, EPlaygroundType::Military, 2.f, 0.06f, 0.1f, 0.02f},
             FCase{"pausing the fight stops the clock", EConflictResolutionState::Conflict, true, EPlaygroundType::Social, 1.f, 0.12f, 0.f, 0.f},
             FCase{"placement goes on while paused", EConflictResolutionState::PlayerChoosePositions, true, EPlaygroundType::Social, 1.f, 0.12f, 0.1f, 0.02f},
         })
    {
        SCOPED_TRACE(Case.Name);
        Conflict->State = Case.State;
        Conflict->Paused = Case.Paused;
        Conflict->Type = Case.Type;
        Conflict->MilitaryConflictSpeedMultiplier = Case.MilitarySpeed;
        // The cases share one conflict, so both values are cleared. The 0.02 left by the first
        // case would otherwise join the second case's 0.03 and reach a full step.
        Conflict->CurrentPlaygroundTime = 0.f;
        Conflict->PlaygroundTimeDelta = 0.f;
        Conflict->Tick(Case.Frame);
        EXPECT_NEAR(Conflict->CurrentPlaygroundTime, Case.Clock, 1e-6f);
        EXPECT_NEAR(Conflict->PlaygroundTimeDelta, Case.Left, 1e-6f);
    }

    // The last case left the conflict paused in placement. Both are undone so that IsCurrent alone
    // can hold back the 0.2 frame, which would be worth four steps.
    Conflict->Paused = false;
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->IsCurrent = false;
    Conflict->CurrentPlaygroundTime = 0.f;
    Conflict->Tick(0.2f);
    EXPECT_EQ(Conflict->CurrentPlaygroundTime, 0.f) << "a state under another runs no step";
}

TEST_F(FBattleLoopTest, DilationEasesTowardTheBattleSpeed)
{
    struct FCase
    {
        const char* Name;
        EConflictResolutionState State;
        bool Paused;
        float Scale;
        float World;
        float Delta;
        float Expected;
    };
    // The share of the gap closed in one call is twice the delta divided by the current dilation,
    // and at most the whole gap. From 1 toward 4 with a delta of 0.1 the share is 0.2, giving 1.6.
    // From 3 toward 1 it is 0.2 / 3, giving about 2.87. A delta of 1 would ask for twice the gap
    // and stops at the target.
    for (const FCase& Case : {
             FCase{"outside the fight back to 1", EConflictResolutionState::PlayerChoosePositions, false, 4.f, 3.f, 0.1f, 3.f + (1.f - 3.f) * 0.2f / 3.f},
             FCase{"toward the chosen speed", EConflictResolutionState::Conflict, false, 4.f, 1.f, 0.1f, 1.f + 3.f * 0.2f},
             FCase{"paused from the clamped value toward a tenth", EConflictResolutionState::Conflict, true, 1.f, 0.5f, 0.1f, 1.f - 0.9f * 0.2f},
             FCase{"above 4 is read as 4", EConflictResolutionState::Conflict, false, 4.f, 10.f, 0.1f, 4.f},
             FCase{"a long frame lands on the target", EConflictResolutionState::Conflict, false, 2.f, 1.f, 1.f, 2.f},
         })
    {
        SCOPED_TRACE(Case.Name);
        Conflict->State = Case.State;
        Conflict->Paused = Case.Paused;
        Conflict->TimeScale = Case.Scale;
        // The world's dilation is clamped before it is eased. The paused case passes 0.5, which is
        // read as 1, so the result is 1 - 0.9 * 0.2 = 0.82; 10 is read as 4 and is already on its
        // target.
        EXPECT_NEAR(Conflict->GetEasedTimeDilation(Case.World, Case.Delta), Case.Expected, 1e-5f);
    }
}

TEST_F(FBattleLoopTest, TheSameSpeedTwicePausesAndAnotherSpeedResumes)
{
    Conflict->State = EConflictResolutionState::Conflict;
    EXPECT_TRUE(Conflict->OnTimeControls_Implementation(ECastrelTimeMode::FourTimes));
    EXPECT_FLOAT_EQ(Conflict->TimeScale, 4.f);
    EXPECT_FALSE(Conflict->Paused);
    // The mode matches the speed already running, so the call works as a pause switch and no
    // longer as a choice of speed.
    Conflict->OnTimeControls_Implementation(ECastrelTimeMode::FourTimes);
    EXPECT_TRUE(Conflict->Paused);
    // Half gives a TimeScale of 1 here, not 0.5.
    Conflict->OnTimeControls_Implementation(ECastrelTimeMode::Half);
    EXPECT_FLOAT_EQ(Conflict->TimeScale, 1.f);
    EXPECT_FALSE(Conflict->Paused) << "a new speed resumes";
    Conflict->OnTimeControls_Implementation(ECastrelTimeMode::Paused);
    EXPECT_TRUE(Conflict->Paused);
    // The space key flips the same flag as the time controls, so it undoes a pause that they set.
    Conflict->SpacePressed();
    EXPECT_FALSE(Conflict->Paused);
}

// The board's effects pause with the battle: by the pause key, by a start that lifts the pause,
// and anew whenever the main menu opens or closes over a paused battle.
TEST_F(FBattleLoopTest, TheBoardsEffectsPauseAndResumeWithTheBattle)
{
    AddBoard({E::A, E::B}, {{0, 1}});
    // The holder is a plain actor that is neither board nor unit, so the pause has to reach its
    // effect without going through those.
    auto* Holder = World->SpawnActor<AActor>();
    auto* Effect = NewObject<UNiagaraComponent>(Holder);
    Effect->RegisterComponent();
    Conflict->State = EConflictResolutionState::Conflict;

    Conflict->OnTimeControls_Implementation(ECastrelTimeMode::Paused);
    EXPECT_TRUE(Effect->IsPaused());
    Effect->SetPaused(false); // as a newly spawned effect would be
    Conflict->OnMainMenu(true);
    EXPECT_TRUE(Effect->IsPaused()) << "the menu's coming re-applies the pause";
    // The battle is still paused, as only the effect was resumed by hand, so choosing Paused a
    // second time lifts the pause.
    Conflict->OnTimeControls_Implementation(ECastrelTimeMode::Paused);
    EXPECT_FALSE(Effect->IsPaused());
    Conflict->TogglePause();
    EXPECT_TRUE(Effect->IsPaused());
    // The toggle above left the battle paused. Start has to clear the flag and also resume the
    // effects already stopped by it.
    Conflict->State = EConflictResolutionState::WaitStart;
    Conflict->Start();
    EXPECT_FALSE(Effect->IsPaused()) << "starting lifts the pause";
}

TEST_F(FBattleLoopTest, StartWalksThePlacementsIntoTheFightAndDrawsFirstDecisions)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* First = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Second = Stand(Blue, SlotOf(Board, 1));
    // The first decision falls between half and one and a half times this interval after the
    // fight's start, so 2 gives the range 1 to 3 checked below.
    Conflict->SelectActionInterval = 2.f;
    // A stale clock and a set pause show that Start resets both and does not carry them into
    // placement.
    Conflict->CurrentPlaygroundTime = 7.f;
    Conflict->Paused = true;

    Conflict->Start();
    EXPECT_EQ(Conflict->State, EConflictResolutionState::PlayerChoosePositions);
    EXPECT_FALSE(Conflict->Paused) << "starting unpauses";
    EXPECT_EQ(Conflict->CurrentPlaygroundTime, 0.f);
    // Dirtied once more because the second Start, the one into the fight, has to reset the clock
    // again and HasRunAttack with it.
    Conflict->CurrentPlaygroundTime = 3.f;
    Conflict->HasRunAttack = true;
    Conflict->Start();
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Conflict) << "WaitStart is never left standing";
    EXPECT_EQ(Conflict->CurrentPlaygroundTime, 0.f);
    EXPECT_FALSE(Conflict->HasRunAttack);
    for (UMilitaryUnitBase* Unit : {First, Second})
    {
        EXPECT_GE(Unit->NextActionTime, 1.f);
        EXPECT_LE(Unit->NextActionTime, 3.f);
    }
    // A Start during the fight leaves the state alone, so an extra call does not restart or skip
    // anything in the sequence.
    Conflict->Start();
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Conflict);
}

TEST_F(FBattleLoopTest, EnemyPlacementWithoutATreeMovesOnAtTheFirstStep)
{
    UFamilyBase* Red = MakeSide("Red");
    AddBoard({E::A}, {});
    Place(Red, nullptr);
    // A frame of exactly one step is enough to end the enemy's placement. The same frame again
    // must not end the player's placement too, since that phase waits for Start.
    Conflict->Tick(0.05f);
    EXPECT_EQ(Conflict->State, EConflictResolutionState::PlayerChoosePositions);
    Conflict->Tick(0.05f);
    EXPECT_EQ(Conflict->State, EConflictResolutionState::PlayerChoosePositions) << "the player starts the fight";
}

TEST_F(FBattleLoopTest, ReserveHealingStopsAtTheCapAndNeedsAPositivePace)
{
    UFamilyBase* Red = MakeSide("Red");
    AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Stand(Red, AddReserve(E::A));
    struct FCase
    {
        const char* Name;
        float Health;
        float Cap;
        float Pace;
        float Expected;
    };
    // One call heals the pace times one step: 2 * 0.05 = 0.1, so 50 becomes 50.1. The cap is a
    // fraction of the unit's maximum of 100, so 0.8 stops at 80, and 79.95 + 0.1 = 80.05 is cut
    // back to it. A cap or a pace of 0 turns healing off and must not lower the health.
    for (const FCase& Case : {FCase{"one step at the pace", 50.f, 1.f, 2.f, 50.1f}, FCase{"held at the cap", 79.95f, 0.8f, 2.f, 80.f},
                              FCase{"nothing at the cap", 80.f, 0.8f, 2.f, 80.f}, FCase{"nothing without a cap", 50.f, 0.f, 2.f, 50.f},
                              FCase{"nothing at a pace of 0", 50.f, 1.f, 0.f, 50.f}})
    {
        SCOPED_TRACE(Case.Name);
        Unit->Health = Case.Health;
        Conflict->MaxHealFraction = Case.Cap;
        Conflict->HealingSpeed = Case.Pace;
        Conflict->HealInReserve(Unit);
        EXPECT_NEAR(Unit->Health, Case.Expected, 0.05f);
    }
}

TEST_F(FBattleLoopTest, StartConflictTakesEachUnitOnceWithinTheTeamCap)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UFamilyBase* Green = MakeSide("Green");
    UMilitaryUnitBase* RedUnit = Place(Red, nullptr);
    UMilitaryUnitBase* BlueUnit = Place(Blue, nullptr);
    UMilitaryUnitBase* GreenFirst = Place(Green, nullptr);
    UMilitaryUnitBase* GreenSecond = Place(Green, nullptr);
    // Participants and teams are emptied so that what is checked below was put there by
    // StartConflict itself.
    Conflict->Participants.Empty();
    Conflict->Teams.Empty();
    Conflict->MaxParticipantsPerTeam = 1;
    UPlaygroundData* Data = MakePlayground("DA_Field", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B, E::C})});
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);

    // RedUnit is listed twice, and Green sends two units against a cap of one per team. Of the
    // five entries the repeated RedUnit and GreenSecond are dropped, which leaves three
    // participants for the template's three sides.
    Conflict->StartConflict(EPlaygroundType::Military, {RedUnit, BlueUnit, RedUnit, GreenFirst, GreenSecond}, FVector(1.f, 2.f, 3.f), {}, false,
                            Callback, {Data});
    EXPECT_EQ(Conflict->Participants, (TArray<UUnitBase*>{RedUnit, BlueUnit, GreenFirst}));
    EXPECT_EQ(Conflict->Teams.Num(), 3);
    ASSERT_EQ(Conflict->Playgrounds.Num(), 1);
    EXPECT_NE(Conflict->Playgrounds[0]->Playground, nullptr);
    // Each accepted participant gets one reserve slot and one panic slot, so both counts follow
    // the filtered list and not the five units passed in.
    EXPECT_EQ(Conflict->ReserveSlots.Num(), 3);
    EXPECT_EQ(Conflict->PanicSlots.Num(), 3);
    for (UPlaygroundSlot* Reserve : Conflict->ReserveSlots)
    {
        ASSERT_TRUE(Reserve->Unit.IsValid());
        // Slot, owner and the unit's NewSlot have to agree from the start: the owned reserve is
        // where a unit returns after its board is decided.
        EXPECT_EQ(Reserve->OwnerUnit.Get(), Reserve->Unit.Get());
        EXPECT_EQ(Reserve->Type, Conflict->GetPlaygroundSlotType(Reserve->Unit.Get()));
        EXPECT_EQ(Reserve->Unit->NewSlot.Get(), Reserve);
    }
    EXPECT_EQ(Conflict->ReserveSlots[0]->Unit.Get(), GreenFirst) << "slots are made from the last participant";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::EnemyChoosePositions);
    EXPECT_EQ(Callback->Completed, 0);
}

// Content hears the conflict's set-up, the start of its fight and its end; the battle's noise
// layers take the first three sounds of the conflict type's list.
TEST_F(FBattleLoopTest, TheConflictsHooksAreHeardOnItsWayAndItsNoiseComesFromItsType)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundData* Data = MakePlayground("DA_HookField", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B})});
    TArray<USoundCue*> Sounds;
    // Five separate sounds, split into three social and two military ones, so that a layer fed
    // from the wrong list shows up by its pointer.
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Sounds.Add(NewObject<USoundCue>(GameInstance));
    }
    struct FCase
    {
        const char* Name;
        bool Won;
        const char* End;
    };
    for (const FCase& Case : {FCase{"won", true, "Victory"}, FCase{"lost", false, "GameOver"}})
    {
        SCOPED_TRACE(Case.Name);
        // A new state for each case, since the first case's conflict has already ended and its
        // list of heard hooks is full.
        auto* Hooked = World->SpawnActor<AConflictTestHookState>();
        Hooked->Tessaron_GameState = State;
        Hooked->StrategyController = Controller;
        Hooked->SocialSounds = {Sounds[0], Sounds[1], Sounds[2]};
        Hooked->MilitarySounds = {Sounds[3], Sounds[4]};
        // The layers must not sound on their own when the actor spawns; the battle fades them in
        // by how many units fight.
        EXPECT_FALSE(Hooked->FightingSound1->bAutoActivate);
        Hooked->StartConflict(EPlaygroundType::Military, {Place(Red, nullptr), Place(Blue, nullptr)}, FVector(), {}, false, nullptr, {Data});
        EXPECT_EQ(Hooked->Heard, TArray<FString>({"Setup"}));
        EXPECT_EQ(Hooked->FightingSound1->Sound, Sounds[3]);
        EXPECT_EQ(Hooked->FightingSound2->Sound, Sounds[4]);
        EXPECT_EQ(Hooked->FightingSound3->Sound, nullptr) << "a short list leaves the loudest layer silent";
        // The first Start ends the enemy's placement and the second ends the player's, so the
        // fight's hook is due after the second.
        Hooked->Start();
        EXPECT_EQ(Hooked->Heard, TArray<FString>({"Setup"})) << "placing is no fight yet";
        Hooked->Start();
        EXPECT_EQ(Hooked->Heard, TArray<FString>({"Setup", "Started"}));
        Case.Won ? Hooked->EndConflictVictory() : Hooked->EndConflictGameOver();
        EXPECT_EQ(Hooked->Heard, TArray<FString>({"Setup", "Started", Case.End}));
    }
}

// A layer of noise fades in once more units fight on the boards than its threshold, and out
// while the battle is paused or over; a fade under way is left to finish.
TEST_F(FBattleLoopTest, TheBattlesNoiseFollowsHowManyFightAndFallsSilentWhilePaused)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Three start slots for each side hold the six fighters, enough to cross the second layer's
    // threshold.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::B, E::B, E::B}, {});
    for (UAudioComponent* Layer : {Conflict->FightingSound1, Conflict->FightingSound2, Conflict->FightingSound3})
    {
        auto* Noise = NewObject<USoundCue>(GameInstance);
        Noise->bLooping = true;
        Noise->Duration = 10.f;
        Layer->SetSound(Noise);
    }
    TArray<UMilitaryUnitBase*> Fighters;
    for (int32 Node = 0; Node < 6; ++Node)
    {
        UMilitaryUnitBase* Unit = Place(Node < 3 ? Red : Blue, SlotOf(Board, Node));
        Unit->NewSlot = SlotOf(Board, Node);
        // Units standing on the board without attacking do not count: six are placed, but the two
        // on the first slots are the ones heard.
        Unit->UnitState = Node < 2 ? EUnitState::Attacking : EUnitState::None;
        Fighters.Add(Unit);
    }
    Conflict->State = EConflictResolutionState::Conflict;
    // Frames too short for a fixed step: nobody moves or fights while the noise is heard.
    auto Frame = [this]
    {
        // Without this the 0.01 frames would add up, and the fifth would complete a step and let
        // the units act.
        Conflict->PlaygroundTimeDelta = 0.f;
        Conflict->Tick(0.01f);
    };
    auto States = [this]
    {
        return TArray<EAudioComponentPlayState>(
            {Conflict->FightingSound1->GetPlayState(), Conflict->FightingSound2->GetPlayState(), Conflict->FightingSound3->GetPlayState()});
    };
    using P = EAudioComponentPlayState;
    Frame();
    EXPECT_EQ(States(), TArray<P>({P::FadingIn, P::Stopped, P::Stopped})) << "two fight: above the first threshold only";

    Conflict->Paused = true;
    Frame();
    EXPECT_EQ(States(), TArray<P>({P::FadingOut, P::Stopped, P::Stopped}));
    Conflict->Paused = false;
    Frame();
    EXPECT_EQ(States()[0], P::FadingOut) << "the fade out is not cut short";
    // Moves the audio past the end of the fade, so that the layer is stopped and may fade in
    // again.
    Conflict->FightingSound1->AdvanceAudio(1.5f);
    EXPECT_EQ(States()[0], P::Stopped);

    for (UMilitaryUnitBase* Unit : Fighters)
    {
        Unit->UnitState = EUnitState::Attacking;
    }
    // Six units attack, but one without health is left out, so the count is five. Restoring its
    // health makes it six, which passes the second threshold and still not the third.
    Fighters[5]->Health = 0.f;
    Frame();
    EXPECT_EQ(States(), TArray<P>({P::FadingIn, P::Stopped, P::Stopped})) << "five living fighters are not above five";
    Fighters[5]->Health = 100.f;
    Frame();
    EXPECT_EQ(States(), TArray<P>({P::FadingIn, P::FadingIn, P::Stopped}));

    // The units are still marked as attacking, so the silence comes from the conflict's state and
    // not from their own.
    Conflict->State = EConflictResolutionState::Victory;
    Frame();
    EXPECT_EQ(States(), TArray<P>({P::FadingOut, P::FadingOut, P::Stopped})) << "after the fight nobody counts";
}

// Still to be placed: the side's living units that stand on no playground slot.
TEST_F(FBattleLoopTest, TheUnitsStillToPlaceAreEachSidesLivingUnitsOffTheBoards)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Waiting = Stand(Red, AddReserve(E::A));
    Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Spent = Stand(Red, AddReserve(E::A));
    // Running out of social stamina rules a unit out just as running out of health does, even in
    // this state that was not set up as a debate.
    Spent->SocialStamina = 0.f;
    UMilitaryUnitBase* Fallen = Stand(Red, AddReserve(E::A));
    Fallen->Health = 0.f;
    UMilitaryUnitBase* Theirs = Stand(Blue, AddReserve(E::B));
    Stand(Blue, SlotOf(Board, 1));

    TArray<UUnitBase*> Units;
    // The flag chooses the side: true asks for the player's units, false for the others. The units
    // standing on the board are left out on both sides.
    EXPECT_TRUE(Conflict->GetUnassignedUnits(Units, true));
    EXPECT_EQ(Units, TArray<UUnitBase*>({Waiting}));
    EXPECT_TRUE(Conflict->GetUnassignedUnits(Units, false));
    EXPECT_EQ(Units, TArray<UUnitBase*>({Theirs}));
    Waiting->Health = 0.f;
    // Units still holds Theirs from the call before, so the empty result shows that the array is
    // cleared even when nothing is found and false is returned.
    EXPECT_FALSE(Conflict->GetPlayerUnassignedUnits(Units));
    EXPECT_TRUE(Units.IsEmpty());

    TArray<UPlaygroundData*> Datas;
    Board->PlaygroundData = MakePlayground("DA_Placing", EPlaygroundType::Military, {}, {});
    EXPECT_TRUE(Conflict->GetPlaygroundDatas(Datas));
    EXPECT_EQ(Datas, TArray<UPlaygroundData*>({Board->PlaygroundData}));
}

TEST_F(FBattleLoopTest, APlaygroundWithoutABoardIsDroppedAndWithNoneTheCallerIsTold)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UMilitaryUnitBase* RedUnit = Place(Red, nullptr);
    UMilitaryUnitBase* BlueUnit = Place(Blue, nullptr);
    Conflict->Participants.Empty();
    Conflict->Teams.Empty();
    // Two teams take part, so the template with A and B start slots fits, while the one for three
    // sides has no match and its playground is dropped.
    UPlaygroundData* Fits = MakePlayground("DA_Fits", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B})});
    UPlaygroundData* ForThree = MakePlayground("DA_ForThree", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B, E::C})});
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);
    // The counter is compared with its earlier value, because other set-up may already have added
    // to it.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;

    // The unfitting playground comes first in the list, so dropping it must not stop the fitting
    // one after it from being set up.
    Conflict->StartConflict(EPlaygroundType::Military, {RedUnit, BlueUnit}, FVector(), {}, false, Callback, {ForThree, Fits});
    ASSERT_EQ(Conflict->Playgrounds.Num(), 1);
    EXPECT_EQ(Conflict->Playgrounds[0]->PlaygroundData, Fits);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
    EXPECT_EQ(Callback->Completed, 0);

    // A second conflict, because the first already has a board. It is made current so that the
    // missing board is what keeps its clock still.
    auto* Lone = World->SpawnActor<AConflictResolutionState>();
    Lone->StrategyController = Controller;
    Lone->IsCurrent = true;
    Lone->StartConflict(EPlaygroundType::Military, {RedUnit, BlueUnit}, FVector(), {}, false, Callback, {ForThree});
    EXPECT_TRUE(Lone->Playgrounds.IsEmpty());
    EXPECT_TRUE(Lone->ReserveSlots.IsEmpty());
    // The count was 0 after the first conflict, so this one call comes from the conflict that
    // found no board. It is told at once, without waiting for the stack.
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_FALSE(Lone->IsRunningBattle());
    Lone->Tick(1.f);
    EXPECT_EQ(Lone->CurrentPlaygroundTime, 0.f) << "no board, no step";
}

// A fight with nothing but conquest: the player's unit turns the enemy's start slot neutral, so
// its side alone holds the slots that did not start neutral; the board and the conflict are won
// and the survivor is sent home.
TEST_F(FBattleLoopTest, AConquestFightRunsThroughTheLoopToVictoryAndTheWalkBack)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::B}, {{0, 1}, {1, 2}});
    UPlaygroundSlot* RedReserve = AddReserve(E::A);
    UPlaygroundSlot* BlueReserve = AddReserve(E::B);
    UMilitaryUnitBase* Attacker = Stand(Red, RedReserve);
    // The reserves are added by hand here and not by StartConflict, so their owners are set by
    // hand too; the walk back looks for the slot a unit owns.
    RedReserve->OwnerUnit = Attacker;
    UMilitaryUnitBase* Defender = Stand(Blue, BlueReserve);
    BlueReserve->OwnerUnit = Defender;
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    // Puts the attacker straight onto the enemy's start slot, with no walk through the neutral
    // one. The defender stays in reserve, so nobody contests the slot.
    SlotOf(Board, 2)->SetUnit(Attacker, false);
    Conflict->Start();
    ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);

    // Speeds up the conquest, the one thing that can decide this fight.
    Conflict->ConquerSpeed = 1.f;
    int32 Frames = 0;
    // The frame limit turns a fight that is never decided into a failed check on the state below,
    // where the loop would otherwise hang.
    while (Conflict->State == EConflictResolutionState::Conflict && Frames < 2000)
    {
        Conflict->Tick(0.1f);
        ++Frames;
    }
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);
    EXPECT_TRUE(Board->WasKilled);
    EXPECT_TRUE(Board->Winners.Contains(Red));
    EXPECT_TRUE(Board->Losers.Contains(Blue));
    EXPECT_EQ(SlotOf(Board, 2)->Type, E::N) << "an enemy start slot made neutral already leaves one holder";
    EXPECT_EQ(Defender->NewSlot.Get(), BlueReserve);
    // The decided board sent the attacker home in its deciding step already.
    EXPECT_EQ(Attacker->NewSlot.Get(), RedReserve);

    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);
    // StartConflict was not called in this test, so the caller to be told is set directly.
    Conflict->CallbackObject = Callback;
    // Deactivate acts on an active state. The first call tells the caller and clears the
    // participants and boards; the second must find nothing left to do.
    Conflict->IsActive = true;
    Conflict->Deactivate();
    Conflict->Deactivate();
    EXPECT_EQ(Callback->Completed, 1) << "leaving the stack tells the caller once";
    EXPECT_TRUE(Conflict->Participants.IsEmpty());
    EXPECT_TRUE(Conflict->Playgrounds.IsEmpty());
    EXPECT_FALSE(Attacker->NewSlot.IsValid()) << "the units are ready for another conflict";
}
