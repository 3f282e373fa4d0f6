/*
 * Starts conflicts through StartMilitaryConflict and StartSocialConflict on a state stack that has
 * really been initialised, and checks which road each call takes. With a unit of the player's
 * family among the participants a set-up actor is pushed and waits; without one the simulation
 * runs inside the call. Each test builds units for two families, starts a conflict and then reads
 * the stack, the conflict counters, the seed and a callback object that counts completions. The
 * callback count separates a conflict that still waits from one that has ended.
 */
#include "ConflictFixture.h"
#include "ConflictTestTypes.h"

#include "SaveUtils.h"

// The entry roads on a live state stack.
class FConflictEntryTest : public FConflictTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    UPlaygroundData* Field = nullptr;

    void SetUp() override
    {
        FConflictTest::SetUp();
        State->DefaultState = ATessaron_StateBase::StaticClass();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with A, B or Field still null.
        ASSERT_TRUE(State->SetStatesController(Controller));
        ASSERT_TRUE(State->InitializeStates(Controller));
        State->CastrelGameInstance = GameInstance;
        A = MakeSide("A");
        B = MakeSide("B");
        Field = MakePlayground("DA_Field", EPlaygroundType::Military, Tags({"Playground.Military.Field"}),
                               {MakeTemplate({EPlaygroundSlotType::A, EPlaygroundSlotType::B})});
    }

    // Cast passes a null state through, so the tests read a null result as "no set-up is on the
    // stack".
    AConflictResolutionSetup* GetSetup() const { return Cast<AConflictResolutionSetup>(State->GetState(SetupData->StateClass)); }
};

TEST_F(FConflictEntryTest, OnePlayerUnitTakesTheConflictToTheSetupWhichTheHeadlessRunAnswers)
{
    // B's head is the one player unit of the three below; both of A's units belong to an AI
    // family.
    MakePlayer(B);
    UMilitaryUnitData* Foot = MakeUnitKind("DA_Foot", 100);
    const TArray<UUnitBase*> Units = {A->HeadOfFamily.Get(), MakeUnit(Foot, A), B->HeadOfFamily.Get()};
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);
    const int32 Seed = State->ConflictResolutionSeed;
    State->StartMilitaryConflict(SetupData->StateClass, Units, FVector(), {}, Callback);
    AConflictResolutionSetup* Setup = GetSetup();
    ASSERT_TRUE(Setup);
    EXPECT_TRUE(Setup->HasBeenSetup);
    EXPECT_EQ(Setup->Type, EPlaygroundType::Military);
    EXPECT_EQ(State->ConflictCounters.MilitaryPlayer, 1);
    EXPECT_EQ(Callback->Completed, 0);

    // A second conflict of the player while the first waits is simulated, not lost.
    State->StartMilitaryConflict(SetupData->StateClass, Units, FVector(), {}, nullptr);
    // The second call passed a null callback, so the completion counted further down can only
    // belong to the first conflict.
    EXPECT_EQ(GetSetup(), Setup);
    EXPECT_EQ(State->ConflictCounters.MilitarySimulated, 1);

    // The set-up is saved and comes back, then answered as an AI family's conflict.
    Setup->PossiblePlaygrounds = {Field};
    FSaveData Record;
    TArray<UObject*> Saved = {Units[0], Units[1], Units[2], Callback, Field};
    USaveUtils::SaveData(Setup, Record, Saved, true, false);
    Setup->PossiblePlaygrounds.Reset();
    // Both arrays are emptied between saving and loading, so the three participants checked below
    // can only come from the record.
    Setup->Participants.Reset();
    USaveUtils::LoadData(Setup, Record, Saved, false);
    ASSERT_EQ(Setup->Participants.Num(), 3);
    ASSERT_TRUE(State->AnswerConflictSetup());
    EXPECT_EQ(GetSetup(), nullptr) << "the state is left";
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_EQ(State->ConflictCounters.PlayerAnswered, 1);
    // The simulated second conflict had no tags and so no playground to draw for. The seed
    // therefore moved because of the answered set-up, which was given Field.
    EXPECT_NE(State->ConflictResolutionSeed, Seed);
    EXPECT_FALSE(State->AnswerConflictSetup()) << "nothing waits";
}

TEST_F(FConflictEntryTest, WithoutThePlayerTheSimulationResolvesBeforeTheCallReturns)
{
    const int32 Seed = State->ConflictResolutionSeed;
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);
    UMilitaryUnitData* Foot = MakeUnitKind("DA_Foot", 100);
    State->StartMilitaryConflict(SetupData->StateClass, {MakeUnit(Foot, A), MakeUnit(Foot, B)}, FVector(), {}, Callback);
    EXPECT_EQ(GetSetup(), nullptr);
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_EQ(State->ConflictCounters.MilitarySimulated, 1);
    EXPECT_EQ(State->ConflictCounters.Undecided, 1) << "no tags, so no playground";

    // A social conflict without tags is refused before anything starts.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    State->StartSocialConflict(SetupData->StateClass, {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(), {}, {}, {}, false, Callback);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
    // Still 1 from the first conflict: a refused start does not report to the callback.
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_EQ(State->ConflictCounters.SocialSimulated, 0);

    // A state class that is no set-up state starts nothing either.
    MakePlayer(B);
    State->StartMilitaryConflict(ATessaron_StateBase::StaticClass(), {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(), {}, Callback);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 2);
    // B is the player's family by now, so this call would have taken the player's road had its
    // class been a set-up state.
    EXPECT_EQ(State->ConflictCounters.MilitaryPlayer, 0);
    EXPECT_EQ(State->ConflictResolutionSeed, Seed) << "nothing was fought, so nothing was drawn";

    // Without the conflict state data nothing can be resolved: reported, not fatal.
    Controller->ConflictResolutionData = nullptr;
    FString Error;
    EXPECT_FALSE(State->ValidateConflictStateData(Error));
    EXPECT_EQ(Error, "Failed to load conflict resolution state data!");
    State->StartMilitaryConflict(SetupData->StateClass, {MakeUnit(Foot, A)}, FVector(), {}, Callback);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 3);
    // Putting the data back is enough for validation to pass again, which shows that the
    // controller's field is read at each call.
    Controller->ConflictResolutionData = ConflictData;
    EXPECT_TRUE(State->ValidateConflictStateData(Error));
}

// Leaving the set-up screen pushes the battle from the set-up's deactivation while the stack
// takes the set-up off: the battle ends up on top of the default state, set up and waiting for
// its fight, and only leaving the battle tells the asker.
TEST_F(FConflictEntryTest, LeavingTheSetupPushesTheBattleWhileTheStackTakesTheSetupOff)
{
    MakePlayer(B);
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);
    // Taken before the conflict, so Before + 1 means exactly one conflict state on the stack,
    // first the set-up and then the battle.
    const int32 Before = State->GetActiveStatesCount();
    State->StartMilitaryConflict(SetupData->StateClass, {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(), {}, Callback);
    AConflictResolutionSetup* Setup = GetSetup();
    ASSERT_TRUE(Setup);
    // The playground has to be in place before RemoveState, because the removal itself starts the
    // battle from what the set-up holds.
    Setup->PossiblePlaygrounds = {Field};
    ASSERT_EQ(State->GetActiveStatesCount(), Before + 1);

    State->RemoveState(Setup);
    EXPECT_EQ(GetSetup(), nullptr);
    auto* Battle = Cast<AConflictResolutionState>(State->GetState(ConflictData->StateClass));
    ASSERT_TRUE(Battle);
    EXPECT_EQ(State->GetCurrentState(), Battle) << "the battle is on top";
    EXPECT_EQ(State->GetActiveStatesCount(), Before + 1) << "in the set-up's place";
    EXPECT_TRUE(Battle->IsInConflictResolution());
    EXPECT_TRUE(Battle->IsInEnemySetupState());
    EXPECT_EQ(Battle->Participants.Num(), 2);
    // The battle carries the asker's callback on from the set-up; without this hand-over the
    // completion checked at the end would never arrive.
    EXPECT_EQ(Battle->CallbackObject, Callback);
    EXPECT_EQ(Callback->Completed, 0) << "the battle is still to be fought";

    State->RemoveState(Battle);
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_EQ(State->GetActiveStatesCount(), Before);
}
