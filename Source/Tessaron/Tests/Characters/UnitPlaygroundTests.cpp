/*
 * Takes a military unit through a conflict: entering it, losing and regaining health, changing
 * morale, moving between slots, and carrying modifiers that run out. The fixture ties together a
 * unit, its family, its kind and a conflict, and a recorder listens to the unit, so that tests can
 * compare what was announced as well as what was stored. No time passes by itself: states advance
 * only through UpdateState and timed modifiers only through UpdateTimedModifiers, each given the
 * seconds to add. The family's traditions and war weariness are shared state that changes the
 * outcome of the same calls.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/PlaygroundTagText.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/TraditionData.h"
#include "GameplayTagsManager.h"

class FUnitPlaygroundTest : public FCharacterTest
{
protected:
    void SetUp() override
    {
        FCharacterTest::SetUp();
        Family = MakeFamily("Harlow");
        Kind = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_Spearmen"));
        // The three limits differ, so a value taken from the wrong one shows up in the checks.
        Kind->PlaygroundHealth = 200;
        Kind->PlaygroundSocialStamina = 80;
        Kind->PlaygroundMorale = 40;
        Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Type = EPlaygroundType::Military;
        // The three times differ as well, so StateLength alone tells which was used: 2.5 for a
        // move within a board, 5 for one to another board, 1 for engaging.
        Conflict->ConnectionMovementTime = 2.5f;
        Conflict->PlaygroundMovementTime = 5.f;
        Conflict->PlaygroundEngagingTime = 1.f;
        Recorder = NewObject<UPlaygroundRecorder>(GameInstance);
        Recorder->Listen(Unit);
    }

    UPlaygroundTemplate* MakeBoard(int32 Slots)
    {
        auto* Board = NewObject<UPlaygroundTemplate>(GameInstance);
        Board->ConflictResolution = Conflict;
        for (int32 Index = 0; Index < Slots; ++Index)
        {
            // The board is both the slot's outer and the holder of the list it is in. Nothing else
            // set here links the two, and the panic test needs the link to tell a move within the
            // board from one that leaves it.
            Board->Slots.Add(NewObject<UPlaygroundSlot>(Board));
        }
        return Board;
    }

    // Traditions pile up in the family, so an earlier one keeps working until the list is emptied.
    // Tests pass a chance of 100 to leave nothing to luck.
    UTraditionData* MakeTradition(int32 Chance, int32 Amount, bool PreventsPanic = false)
    {
        auto* Tradition = NewObject<UTraditionData>(GameInstance);
        Tradition->HealOnDeathChance = Chance;
        Tradition->HealOnDeathAmount = Amount;
        Tradition->PreventMilitaryUnitsPanicking = PreventsPanic;
        Family->Traditions.Add(Tradition);
        return Tradition;
    }

    // Places the unit on a slot and has it attack there, as a conflict's start does.
    void Place(UPlaygroundSlot* Slot)
    {
        Unit->StartUnitState(0.f, EUnitState::Attacking, nullptr, Slot);
        // Drops what placing the unit announced, so a test sees only what its own steps cause.
        Recorder->Heard.Empty();
    }

    UFamilyBase* Family = nullptr;
    UMilitaryUnitData* Kind = nullptr;
    UMilitaryUnitBase* Unit = nullptr;
    AConflictResolutionState* Conflict = nullptr;
    UPlaygroundRecorder* Recorder = nullptr;
};

TEST_F(FUnitPlaygroundTest, AUnitEntersAConflictWithAtLeastATenthOfItsHealthAndFullStamina)
{
    struct FCase
    {
        float Health;
        float Expected;
    } Cases[] = {{5.f, 20.f}, {250.f, 200.f}, {120.f, 120.f}};
    // The floor is a tenth of 200, so 5 is raised to 20; 250 is cut to the full 200, and 120 lies
    // between and is kept.
    for (const FCase& Case : Cases)
    {
        // Takes the unit out of the conflict joined in the previous round, so each case enters
        // afresh.
        Unit->PrepareForPlayground();
        Unit->Health = Case.Health;
        Unit->SocialStamina = 3.f;
        // Any live object would do as the enemy; it is there so that entering has something to
        // clear and to announce.
        Unit->Enemy = Unit;
        Recorder->Heard.Empty();
        Unit->InitializeForPlayground(Conflict);
        EXPECT_FLOAT_EQ(Unit->Health, Case.Expected) << Case.Health;
        EXPECT_FLOAT_EQ(Unit->SocialStamina, 80.f);
        EXPECT_FALSE(Unit->UseSocialStamina);
        EXPECT_EQ(Unit->Morale, 40);
        EXPECT_TRUE(Unit->AutoMove);
        EXPECT_FALSE(Unit->Enemy.IsValid());
        EXPECT_EQ(Recorder->Heard, (TArray<FString>{"Enemy"}));
        EXPECT_EQ(Unit->ConflictResolution.Get(), Conflict);
    }
    Conflict->Type = EPlaygroundType::Social;
    Unit->InitializeForPlayground(Conflict);
    // The conflict's type chooses which pool the unit fights with, and PrepareForPlayground sets
    // the choice back.
    EXPECT_TRUE(Unit->UseSocialStamina);
    Unit->PrepareForPlayground();
    EXPECT_FALSE(Unit->UseSocialStamina);
    EXPECT_FALSE(Unit->ConflictResolution.IsValid());
}

TEST_F(FUnitPlaygroundTest, PlaygroundHealthIsClampedRoundedAndKeptFromAnInvincibleUnit)
{
    Unit->InitializeForPlayground(Conflict);
    Unit->Health = 100.f;
    struct FCase
    {
        float NewValue;
        float Stored;
        bool Result;
    } Cases[] = {{12.345f, 12.3f, false}, {12.3f, 12.3f, false}, {500.f, 200.f, false}, {-5.f, 0.f, true}};
    // Each case starts from the health the last one stored. 12.345 is rounded to 12.3, and the
    // second case then sets the same value again. True is returned only where the unit drops to 0,
    // as with -5.
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Unit->SetPlaygroundHealth(Case.NewValue), Case.Result) << Case.NewValue;
        EXPECT_FLOAT_EQ(Unit->Health, Case.Stored) << Case.NewValue;
    }
    Unit->Health = 50.f;
    // The duration of 0 makes this modifier permanent. It blocks only losses: 10 is refused and 50
    // stays.
    Unit->AddTraitMultiplier(ETraitMultiplier::Invincible, 1.f, 0.f, nullptr, false);
    EXPECT_FALSE(Unit->SetPlaygroundHealth(10.f));
    EXPECT_FLOAT_EQ(Unit->Health, 50.f);
    EXPECT_FALSE(Unit->SetPlaygroundHealth(60.f)) << "healing an invincible unit is allowed";
    EXPECT_FLOAT_EQ(Unit->Health, 60.f);
}

TEST_F(FUnitPlaygroundTest, AFamilysTraditionsBringAFallenSoldierBackButNotAnExhaustedCourtier)
{
    MakeTradition(100, 30);
    Unit->InitializeForPlayground(Conflict);
    EXPECT_FALSE(Unit->SetPlaygroundHealth(0.f));
    // The amount is a percentage of full health: 30 percent of 200 is 60. False is returned
    // because the unit did not stay down.
    EXPECT_FLOAT_EQ(Unit->Health, 60.f);

    MakeTradition(100, 45);
    Unit->Health = 10.f;
    EXPECT_FALSE(Unit->SetPlaygroundHealth(0.f));
    // Both traditions succeed, but their amounts are not added: 45 percent of 200 is 90, where the
    // sum would give 150.
    EXPECT_FLOAT_EQ(Unit->Health, 90.f) << "the larger amount wins";

    // Once this is set even a certain chance does not help, and the unit falls.
    Unit->WasHealedFromDeath = true;
    EXPECT_TRUE(Unit->SetPlaygroundHealth(0.f));

    Conflict->Type = EPlaygroundType::Social;
    // In a social conflict SetPlaygroundHealth works on social stamina instead. Both traditions
    // are still in the family, yet neither brings the unit back.
    Unit->InitializeForPlayground(Conflict);
    // Gives the fall a path to clear; an empty one would prove nothing.
    Unit->SavedPath.Add(NewObject<UPlaygroundSlot>(GameInstance));
    EXPECT_TRUE(Unit->SetPlaygroundHealth(0.f));
    EXPECT_FLOAT_EQ(Unit->SocialStamina, 0.f);
    EXPECT_TRUE(Unit->SavedPath.IsEmpty());
}

TEST_F(FUnitPlaygroundTest, MoraleChangesOnlyWhenItDiffersAndZeroIsReported)
{
    Unit->Morale = 7;
    EXPECT_FALSE(Unit->SetPlaygroundMorale(7));
    EXPECT_TRUE(Recorder->Heard.IsEmpty());
    EXPECT_FALSE(Unit->SetPlaygroundMorale(3));
    EXPECT_TRUE(Unit->SetPlaygroundMorale(0));
    // One entry for the change to 3 and one for the change to 0; setting 7 again added none.
    EXPECT_EQ(Recorder->Heard, (TArray<FString>{"Morale", "Morale"}));

    // War weariness lowers the morale of soldiers, not of courtiers; the result stays in range.
    struct FCase
    {
        int32 Weariness;
        bool Social;
        int32 StartingMorale;
        int32 Expected;
    } Cases[] = {{0, false, 40, 40}, {250, false, 40, 30}, {500, false, 40, 25}, {500, true, 40, 40}, {0, false, 400, 100}, {500, false, -95, -100}};
    // At 40 a weariness of 250 costs 10 and one of 500 costs 15, so the loss does not grow in
    // proportion. The range is -100 to 100: -95 less 15 would be -110 and stops at -100, and 400
    // stops at 100.
    for (const FCase& Case : Cases)
    {
        Family->WarWeariness = Case.Weariness;
        Kind->PlaygroundMorale = Case.StartingMorale;
        Unit->UseSocialStamina = Case.Social;
        EXPECT_EQ(Unit->CalculateMorale(), Case.Expected) << Case.Weariness << " " << Case.StartingMorale;
    }
}

TEST_F(FUnitPlaygroundTest, AMoveRunsThroughEngagingIntoAnAttackThatHolds)
{
    UPlaygroundTemplate* Board = MakeBoard(2);
    Place(Board->Slots[0]);
    EXPECT_EQ(Unit->UnitState, EUnitState::Attacking);
    EXPECT_FLOAT_EQ(Unit->StateLength, 0.f);

    // The length passed in is used as it is, so after one of the two seconds the movement fraction
    // is 0.5.
    Unit->StartUnitState(2.f, EUnitState::Moving, Board->Slots[0], Board->Slots[1]);
    EXPECT_EQ(Recorder->Heard, (TArray<FString>{"Move", "State"}));
    EXPECT_FALSE(Unit->UpdateState(1.f, Conflict));
    EXPECT_FLOAT_EQ(Unit->GetPlaygroundMovementFraction(), 0.5f);
    // True means that the state ran out and the next one began. Engaging takes its length from the
    // conflict, not from the move.
    EXPECT_TRUE(Unit->UpdateState(1.f, Conflict));
    EXPECT_EQ(Unit->UnitState, EUnitState::Engaging);
    EXPECT_FLOAT_EQ(Unit->StateLength, 1.f);
    EXPECT_TRUE(Unit->UpdateState(1.f, Conflict));
    EXPECT_EQ(Unit->UnitState, EUnitState::Attacking);
    // An attack reached through engaging gets 1000 seconds, so it holds through the 999 that
    // follow; the one started by hand kept its length of 0.
    EXPECT_FLOAT_EQ(Unit->StateLength, 1000.f);
    // Both slots outlive the move: the new one is where the unit now stands, the old one where it
    // came from.
    EXPECT_EQ(Unit->NewSlot.Get(), Board->Slots[1]);
    EXPECT_EQ(Unit->OldSlot.Get(), Board->Slots[0]);
    EXPECT_FALSE(Unit->UpdateState(999.f, Conflict));
}

TEST_F(FUnitPlaygroundTest, OnlyARetreatTurnsIntoPursuitOrPanicAndItEndsAccordingToTheFamily)
{
    UPlaygroundTemplate* Board = MakeBoard(2);
    UPlaygroundTemplate* Other = MakeBoard(1);
    Place(Board->Slots[0]);
    Unit->StartUnitState(3.f, EUnitState::Panicking, Board->Slots[0], Board->Slots[1]);
    EXPECT_EQ(Unit->UnitState, EUnitState::Attacking) << "an attacking unit does not panic";

    struct FCase
    {
        bool PreventsPanic;
        UPlaygroundSlot* Target;
        EUnitState Expected;
        float Length;
    } Cases[] = {{false, Board->Slots[1], EUnitState::Moving, 2.5f},
                 {false, Other->Slots[0], EUnitState::Moving, 5.f},
                 {true, Board->Slots[1], EUnitState::Attacking, 2.5f}};
    for (const FCase& Case : Cases)
    {
        // MakeTradition only adds, so without this a panic-preventing tradition would reach into
        // the next case.
        Family->Traditions.Empty();
        if (Case.PreventsPanic)
        {
            MakeTradition(0, 0, true);
        }
        Place(Board->Slots[0]);
        Unit->StartUnitState(3.f, EUnitState::Disengaging, Board->Slots[0], Case.Target);
        Unit->UpdateState(1.f, Conflict);
        // Panic takes over the retreat's clock and ignores the 9 seconds asked for. One of the 3
        // seconds has passed, so the 2 given below end it exactly.
        Unit->StartUnitState(9.f, EUnitState::Panicking, Board->Slots[0], Case.Target);
        EXPECT_EQ(Unit->UnitState, EUnitState::Panicking);
        EXPECT_FLOAT_EQ(Unit->StateLength, 3.f) << "the running timer is kept";
        EXPECT_TRUE(Unit->UpdateState(2.f, Conflict));
        EXPECT_EQ(Unit->UnitState, Case.Expected);
        EXPECT_FLOAT_EQ(Unit->StateLength, Case.Length);
        // A family that prevents panic leaves its unit attacking from the slot it was about to
        // leave; otherwise the unit goes on to the target.
        EXPECT_EQ(Unit->NewSlot.Get(), Case.PreventsPanic ? Board->Slots[0] : Case.Target);
    }
}

TEST_F(FUnitPlaygroundTest, ARetreatIntoAReserveSlotTakesNoTimeAndTheOthersHearOfIt)
{
    UPlaygroundTemplate* Board = MakeBoard(1);
    auto* Reserve = NewObject<UPlaygroundSlot>(Conflict);
    Reserve->IsReserve = true;
    UCharacterBase* Watcher = MakeCharacter("Watcher", Family);
    Watcher->Health = 10.f;
    Watcher->SocialStamina = 10.f;
    auto* Ears = NewObject<UPlaygroundRecorder>(Watcher);
    // Put straight into Traits because the recorder has no trait data to give. Characters in the
    // conflict hear of events through the traits they hold.
    Watcher->Traits.Add(Ears);
    UCharacterBase* Fallen = MakeCharacter("Fallen", Family);
    Fallen->Health = 0.f;
    auto* FallenEars = NewObject<UPlaygroundRecorder>(Fallen);
    Fallen->Traits.Add(FallenEars);
    Conflict->Participants = {Unit, Watcher, Fallen};

    Place(Board->Slots[0]);
    // The 4 seconds asked for are dropped because the target is a reserve slot, so even the short
    // step below ends the state.
    Unit->StartUnitState(4.f, EUnitState::Disengaging, Board->Slots[0], Reserve);
    EXPECT_FLOAT_EQ(Unit->StateLength, 0.f);
    EXPECT_EQ(Ears->Heard, (TArray<FString>{"Moved started"}));
    EXPECT_TRUE(FallenEars->Heard.IsEmpty()) << "a fallen character hears nothing";
    EXPECT_TRUE(Unit->UpdateState(0.05f, Conflict));
    EXPECT_EQ(Unit->UnitState, EUnitState::Moving);

    // Arriving where it attacks again is told too.
    Unit->StartUnitState(0.f, EUnitState::Attacking, Reserve, Board->Slots[0]);
    EXPECT_EQ(Ears->Heard, (TArray<FString>{"Moved started", "Moved arrived"}));
}

TEST_F(FUnitPlaygroundTest, TimedMultipliersRunDownAndTellTheirInvoker)
{
    auto* Invoker = NewObject<UPlaygroundRecorder>(GameInstance);
    Unit->AddTraitMultiplier(ETraitMultiplier::Morale, 5.f, 0.f, Invoker, false);
    // Lasts less than one step of 0.05, so the first update removes it.
    Unit->AddTraitMultiplier(ETraitMultiplier::Morale, 10.f, 0.03f, Invoker, false);
    // Morale follows at once when a modifier is added: 40 + 5 + 10. It drops by 10 again when the
    // timed one runs out.
    EXPECT_EQ(Unit->Morale, 55);
    Unit->UpdateTimedModifiers(0.05f);
    ASSERT_EQ(Unit->Modifiers.Num(), 1);
    EXPECT_FLOAT_EQ(Unit->Modifiers[0].Value, 5.f) << "a modifier without time is permanent";
    EXPECT_EQ(Invoker->Heard, (TArray<FString>{"Removed 10"}));
    EXPECT_EQ(Unit->Morale, 45);
    // Five more seconds in small steps, to show that a duration of 0 never counts down.
    for (int32 Step = 0; Step < 100; ++Step)
    {
        Unit->UpdateTimedModifiers(0.05f);
    }
    EXPECT_EQ(Unit->Modifiers.Num(), 1);
}

TEST_F(FUnitPlaygroundTest, TheStrongestLiveInvokerLeadsAndTheHealthLogKeepsTheLastSamples)
{
    auto* Weak = NewObject<UPlaygroundRecorder>(GameInstance);
    auto* Strong = NewObject<UPlaygroundRecorder>(GameInstance);
    auto* Gone = NewObject<UPlaygroundRecorder>(GameInstance);
    EXPECT_EQ(Unit->GetTopModifierInvoker(ETraitMultiplier::MilitaryAttack), nullptr);
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 0.f, 0.f, Gone, false);
    EXPECT_EQ(Unit->GetTopModifierInvoker(ETraitMultiplier::MilitaryAttack), nullptr) << "a value of 0 does not count";
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 2.f, 0.f, Weak, false);
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 8.f, 0.f, Strong, false);
    Unit->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 8.f, 0.f, Weak, false);
    EXPECT_EQ(Unit->GetTopModifierInvoker(ETraitMultiplier::MilitaryAttack), Strong) << "the first of equal ones";
    // Strong's modifier is still in the list, but an invoker marked for destruction is passed
    // over, so the lead goes to Weak with its equal 8.
    Strong->MarkPendingKill();
    EXPECT_EQ(Unit->GetTopModifierInvoker(ETraitMultiplier::MilitaryAttack), Weak);

    Unit->InitializeForPlayground(Conflict);
    for (float Sample : {200.f, 150.f, 100.f, 50.f})
    {
        Unit->Health = Sample;
        Unit->LogPlaygroundHealth(3);
    }
    // With room for 3 samples the fourth pushes out the oldest, 200. The fraction is then the
    // oldest one kept over full health: 150 / 200 = 0.75.
    EXPECT_EQ(Unit->PlaygroundHealthPast, (TArray<float>{150.f, 100.f, 50.f}));
    EXPECT_FLOAT_EQ(Unit->GetPastHealthFraction(), 0.75f);
}

TEST_F(FUnitPlaygroundTest, TagTextsFollowTheTableAndJoinWithTheSeparator)
{
    for (const char* Name : {"Unit.Infantry", "Unit.Infantry.Pike", "Unit.Cavalry", "Unit.Archer"})
    {
        // The tags have to be registered first, because RequestGameplayTag only finds tags the
        // manager already knows.
        FGameplayTagsManager::Get().AddTag(Name);
    }
    auto* Table = NewObject<UDataTable>(GameInstance);
    Table->SetRowStruct(FPlaygroundTagText::StaticStruct());
    auto AddRow = [Table](const char* Row, const char* Tag, const char* Text) {
        FPlaygroundTagText Entry;
        Entry.Tag = FGameplayTag::RequestGameplayTag(Tag);
        Entry.Text.Text = FText::FromString(Text);
        Table->AddRow(FName(Row), Entry);
    };
    AddRow("R1", "Unit.Infantry", "A");
    AddRow("R2", "Unit.Archer", "X");
    AddRow("R3", "Unit.Infantry.Pike", "B");
    AddRow("R4", "Unit.Cavalry", "C");
    FText Joined;
    EXPECT_FALSE(Unit->GetPlaygroundTagText(Table, FText::FromString(", "), Joined)) << "no tags, no texts";
    Unit->PlaygroundTags.AddTag(FGameplayTag::RequestGameplayTag("Unit.Infantry.Pike"));
    Unit->PlaygroundTags.AddTag(FGameplayTag::RequestGameplayTag("Unit.Cavalry"));
    EXPECT_TRUE(Unit->GetPlaygroundTagText(Table, FText::FromString(", "), Joined));
    // A tag matches the rows of its parents too, so the pike tag brings both A and B. The texts
    // come in the order of the table's rows, and the archer row is left out because the unit lacks
    // that tag.
    EXPECT_EQ(Joined.ToString(), "A, B, C");
    EXPECT_FALSE(Unit->GetPlaygroundTagText(nullptr, FText::FromString(", "), Joined));
    Kind->PlaygroundTags.AddTag(FGameplayTag::RequestGameplayTag("Unit.Archer"));
    EXPECT_TRUE(Kind->GetPlaygroundTagText(Table, FText::FromString(", "), Joined));
    // The kind answers from its own tags alone; those added to the unit play no part.
    EXPECT_EQ(Joined.ToString(), "X");
}
