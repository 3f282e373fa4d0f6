/*
 * Runs whole conflicts through SolveConflictForAI and PredictWinsPlaygrounds with hand-made units
 * and playgrounds, then checks what they leave behind: wounds, deaths, experience, debts, army
 * delays, notices and records. Other tests call the weighting and focus functions directly, which
 * decide how strongly a family values each playground. Most fights are made so uneven that the
 * winner does not hang on the seed, and the tests of even fights accept either side. The
 * experience settings live in the class default of the battle state, so they are filled in SetUp
 * before a simulation reads them and emptied again by the base fixture.
 */
#include "ConflictFixture.h"
#include "ConflictTestTypes.h"
#include "CountedPlaygrounds.h"

#include "AI/AIPlan.h"
#include "Characters/DelegationBase.h"
#include "Characters/SkillData.h"
#include "Characters/TradeMeter.h"
#include "Characters/TraitData.h"
#include "Characters/TraitBase.h"
#include "Conflicts/ConflictRecord.h"
#include "Families/TraditionData.h"
#include "GameInstance/SavedObjectClasses.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"
#include "SaveUtils.h"

class FConflictOutcomeTest : public FConflictTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    // One skill per experience setting, so a gain in a skill tells which setting paid it out.
    USkillData* Won = nullptr;
    USkillData* Lost = nullptr;
    USkillData* Kill = nullptr;
    USkillData* Field = nullptr;
    USkillData* Talk = nullptr;
    UConflictTestCallback* Callback = nullptr;

    void SetUp() override
    {
        FConflictTest::SetUp();
        A = MakeSide("A");
        B = MakeSide("B");
        // The simulation works without a battle actor and takes these maps from the class default,
        // so filling them on an instance would have no effect.
        AConflictResolutionState* Defaults = GetMutableDefault<AConflictResolutionState>();
        Won = NewObject<USkillData>(GameInstance, "Won");
        Lost = NewObject<USkillData>(GameInstance, "Lost");
        Kill = NewObject<USkillData>(GameInstance, "Kill");
        Field = NewObject<USkillData>(GameInstance, "Field");
        Talk = NewObject<USkillData>(GameInstance, "Talk");
        Defaults->LeadArmyToWonBattle.Add(Won, 5);
        Defaults->LeadArmyToLostBattle.Add(Lost, 5);
        Defaults->KillAnUnit.Add(Kill, 5);
        Defaults->WinAPlayfieldInSocialConflict.Add(Field, 5);
        Defaults->ParticipateInSocialConflict.Add(Talk, 5);
        Callback = NewObject<UConflictTestCallback>(GameInstance);
    }

    // A playground of two opposed slots whose one winning effect counts what it was raised for.
    UPlaygroundData* MakeWonPlayground(const char* Name, EPlaygroundType Type = EPlaygroundType::Military)
    {
        // The playground gets no tags, because the tests pass it straight to the solver and no tag
        // search has to find it.
        return WithCountingEffect(MakePlayground(Name, Type, {}, {MakeTemplate({EPlaygroundSlotType::A, EPlaygroundSlotType::B})}));
    }
};

TEST_F(FConflictOutcomeTest, AMilitaryDefeatWoundsCharactersKillsUnitsAndRaisesTheEffects)
{
    // A's overwhelming army against B's head and one weak unit: B loses everything.
    UMilitaryUnitData* Knight = MakeUnitKind("DA_Knight", 400, 80.f, 40.f, 0.5f);
    // A knight has 20 times the health, 16 times the attack and a quarter of the attack delay of a
    // peasant, so A wins both playgrounds whatever the seed draws.
    UMilitaryUnitData* Peasant = MakeUnitKind("DA_Peasant", 20, 5.f, 1.f, 2.f);
    auto* WoundedTrait = NewObject<UCharacterTraitData>(GameInstance, "Wounded");
    WoundedTrait->GameplayClass = UTraitBase::StaticClass();
    // With this trait set a defeated character is wounded and lives on; the next test leaves it
    // unset and the character dies.
    State->Wounded = WoundedTrait;
    UMilitaryUnitBase* Knight1 = MakeUnit(Knight, A);
    UMilitaryUnitBase* Knight2 = MakeUnit(Knight, A);
    UMilitaryUnitBase* Weak = MakeUnit(Peasant, B);
    UCharacterBase* Head = B->HeadOfFamily.Get();
    // Lowered after MakeSide filled it to 100, so that B's head falls along with the weak unit.
    Head->Health = 10.f;
    auto* Army = NewObject<UCaravanBase>(GameInstance);
    Army->CaravanType = ECaravanType::Army;
    Weak->Caravan = Army;
    // The three placeholders are filled with the war mark, the winner and the loser, which gives
    // "<War> A beat B" at the end of the test.
    State->NotificationsSystem->BattleBetweenFamilies.Text = FText::FromString("{Name1} {Name2} beat {Name3}");
    MakePlayer(B);

    UPlaygroundData* Hill = MakeWonPlayground("DA_Hill", EPlaygroundType::Military);
    UPlaygroundData* Ford = MakeWonPlayground("DA_Ford", EPlaygroundType::Military);
    TArray<UWinningEffect*> Effects;
    const int32 SeedBefore = State->ConflictResolutionSeed;
    // Who of the winners is credited with each kill is drawn from the C-library stream, which
    // other tests leave anywhere: pin it where the head gets a kill.
    FMath::RandInit(1);
    // Seven entries go in, one of them null and one a repeat of Weak, so five participants are
    // left. The solver is called directly, so B being the player does not divert the conflict to
    // the set-up screen.
    State->SolveConflictForAI(EPlaygroundType::Military, {A->HeadOfFamily.Get(), Knight1, Knight2, Weak, Head, nullptr, Weak}, FVector(), {},
                              false, true, Callback, {Hill, Ford}, Effects, {});
    EXPECT_NE(State->ConflictResolutionSeed, SeedBefore);
    EXPECT_EQ(Callback->Completed, 1);

    // Both playgrounds went to A; each effect copy names A the winner and B the loser.
    ASSERT_EQ(Effects.Num(), 2);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        auto* Effect = Cast<UCountingWinningEffect>(Effects[Index]);
        ASSERT_TRUE(Effect);
        // The effects come back in the order of the playgrounds, Hill before Ford. Each is a new
        // copy whose outer is its playground, so the winners and losers of one conflict are not
        // written into shared data.
        EXPECT_EQ(Effect->GetOuter(), Index == 0 ? Hill : Ford);
        EXPECT_EQ(Effect->PlaygroundData, Index == 0 ? Hill : Ford);
        EXPECT_TRUE(Effect->GetName().Contains("_ID"));
        EXPECT_EQ(Effect->GetWinnerFamilies(), TArray<UFamilyBase*>({A}));
        EXPECT_EQ(Effect->GetLoserFamilies(), TArray<UFamilyBase*>({B}));
        // One entry, not two: each copy is raised once for its winner.
        EXPECT_EQ(Effect->RaisedFor, TArray<UFamilyBase*>({A}));
        EXPECT_EQ(Effect->AllParticipants.Num(), 5) << "null and repeated entries dropped";
        EXPECT_EQ(Effect->GetCallbackObject(), Callback);
        EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Effect));
    }
    EXPECT_EQ(Cast<UCountingWinningEffect>(Hill->WinningEffects[0].Instance)->RaisedFor.Num(), 0) << "the data's instance stays clean";

    // The defeated: the character is wounded, the unit is gone; the winners lead a won battle.
    EXPECT_TRUE(Head->HasTrait(WoundedTrait));
    EXPECT_FALSE(GameInstance->MilitaryUnits.Contains(Weak));
    // Surviving as wounded does not restore the character: health stays at the 0 the battle left.
    EXPECT_EQ(Head->Health, 0.f);
    EXPECT_FALSE(Head->UseSocialStamina);
    EXPECT_TRUE(Gained(A->HeadOfFamily.Get(), Won));
    EXPECT_TRUE(Gained(A->HeadOfFamily.Get(), Field)) << "playfield experience in military simulations too";
    EXPECT_TRUE(Gained(Head, Lost));
    EXPECT_TRUE(Gained(A->HeadOfFamily.Get(), Kill)) << "the only character of the other side killed both";
    EXPECT_FALSE(Gained(A->HeadOfFamily.Get(), Talk));
    // The two losses are counted apart, the head as a wound and the unit as a death. Weak stands
    // twice in the list but dies once.
    EXPECT_EQ(State->ConflictCounters.Wounds, 1);
    EXPECT_EQ(State->ConflictCounters.Deaths, 1);
    EXPECT_TRUE(Army->WasDefeated()) << "B's army lost every unit";
    EXPECT_EQ(State->ConflictCounters.PlaygroundsWon, 2);
    // Two playgrounds with one effect each and a single winning family make two raises.
    EXPECT_EQ(State->ConflictCounters.EffectsRaised, 2);
    // The player lost to the top winner: a war notice.
    const TArray<FNotification>& Notices = State->NotificationsSystem->NewNotifications;
    ASSERT_FALSE(Notices.IsEmpty());
    EXPECT_EQ(Notices.Last().Message.ToString(), "<War> A beat B");
}

TEST_F(FConflictOutcomeTest, WithoutAWoundedTraitADefeatedCharacterDiesAndBanditsRecordTheirDefeat)
{
    UFamilyBase* Bandits = MakeSide("Bandits", EFamilyType::Bandits);
    UMilitaryUnitData* Knight = MakeUnitKind("DA_Knight", 400, 80.f, 40.f, 0.5f);
    UMilitaryUnitData* Thug = MakeUnitKind("DA_Thug", 20, 5.f, 1.f, 2.f);
    UMilitaryUnitBase* Camp = MakeUnit(Thug, Bandits);
    auto* Army = NewObject<UCaravanBase>(GameInstance);
    Army->CaravanType = ECaravanType::Army;
    Camp->Caravan = Army;
    UCharacterBase* Chief = Bandits->HeadOfFamily.Get();
    // 5 health for the chief and 20 for the thug, against a knight with 400, let both fall in a
    // single fight.
    Chief->Health = 5.f;
    SetToday(100);
    TArray<UWinningEffect*> Effects;
    State->SolveConflictForAI(EPlaygroundType::Military, {MakeUnit(Knight, A), Camp, Chief}, FVector(), {}, false, true, nullptr,
                              {MakeWonPlayground("DA_Road", EPlaygroundType::Military)}, Effects, {});
    EXPECT_EQ(State->ConflictCounters.Deaths, 2) << "the chief and the thug";
    EXPECT_TRUE(GameInstance->DeadCharacters.Contains(Chief));
    // The day is written on the victor and lies 360 days after today: 100 + 360 = 460. The
    // bandits' own field stays at 0, as checked below.
    EXPECT_EQ(A->HasDefeatedBandintsDay, 460);
    EXPECT_TRUE(Army->WasDefeated());
    EXPECT_EQ(State->ConflictCounters.ArmiesDefeated, 1);
    EXPECT_EQ(Bandits->HasDefeatedBandintsDay, 0);
}

TEST_F(FConflictOutcomeTest, ASocialDefeatHurtsNobodyAndTheCreditorsDebtIsCancelled)
{
    // A's list names its creditor: B is the family A owes.
    A->Debt.Add(B);
    const FGameplayTagContainer Court = Tags({"Companion.Court.Bard"});
    UCharacterBase* Speaker = A->HeadOfFamily.Get();
    UCharacterBase* Listener = B->HeadOfFamily.Get();
    TArray<UWinningEffect*> Effects;
    State->SolveConflictForAI(EPlaygroundType::Social, {Speaker, Listener}, FVector(), {}, false, true, Callback,
                              {MakeWonPlayground("DA_Court", EPlaygroundType::Social)}, Effects, {});
    EXPECT_TRUE(A->Debt.IsEmpty()) << "the battle is fought all the same";
    EXPECT_EQ(State->ConflictCounters.DebtsCancelled, 1);
    ASSERT_EQ(Effects.Num(), 1);
    EXPECT_EQ(State->ConflictCounters.Deaths + State->ConflictCounters.Wounds, 0);
    EXPECT_TRUE(Gained(Speaker, Talk));
    // Taking part is what pays here, so both heads gain this skill whoever wins; the skill for a
    // won battle stays untouched in a social conflict.
    EXPECT_TRUE(Gained(Listener, Talk));
    EXPECT_FALSE(Gained(Speaker, Won));
    // Every value was set with social stamina for that call only.
    EXPECT_FALSE(Speaker->UseSocialStamina);
    // The heads start with equal stamina and the test does not fix a loser, so either may be the
    // one worn down. The small tolerance allows for a rest left by float arithmetic.
    EXPECT_TRUE(Speaker->SocialStamina < 0.01f || Listener->SocialStamina < 0.01f);
    EXPECT_EQ(Callback->Completed, 1);

    // A player creditor is paid only when the debt counts.
    MakePlayer(B);
    // Added again because the first conflict cancelled the entry.
    A->Debt.Add(B);
    // Two things differ from the first call: the creditor is now the player, and the second flag
    // is false where it was true. Under these conditions the debt survives the conflict and the
    // list still holds one entry.
    State->SolveConflictForAI(EPlaygroundType::Social, {Speaker, Listener}, FVector(), {}, false, false, nullptr,
                              {MakeWonPlayground("DA_Hall", EPlaygroundType::Social)}, Effects, {});
    EXPECT_EQ(A->Debt.Num(), 1);
}

TEST_F(FConflictOutcomeTest, NothingToFightDecidesNothingButTheCallbackHearsOfIt)
{
    UMilitaryUnitData* Foot = MakeUnitKind("DA_Foot", 100);
    UMilitaryUnitBase* Dead = MakeUnit(Foot, A);
    // Set after MakeUnit, which fills the health. With both units at zero there is nobody to
    // fight, although both sides are present.
    Dead->Health = 0.f;
    UMilitaryUnitBase* AlsoDead = MakeUnit(Foot, B);
    AlsoDead->Health = 0.f;
    TArray<UWinningEffect*> Effects;
    State->SolveConflictForAI(EPlaygroundType::Military, {Dead, AlsoDead}, FVector(), {}, false, true, Callback,
                              {MakeWonPlayground("DA_Hill", EPlaygroundType::Military)}, Effects, {});
    EXPECT_TRUE(Effects.IsEmpty());
    // A caller that waits for the callback is released even when no winner was found.
    EXPECT_EQ(Callback->Completed, 1);
    EXPECT_EQ(State->ConflictCounters.Undecided, 1);
    EXPECT_TRUE(GameInstance->MilitaryUnits.Contains(Dead)) << "no outcome is applied";

    // No playground for the tags: a content error, the same end.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    // The playground list is empty here, so the tags have to find one. The one playground made in
    // this test has no tags, so the search for the siege tag comes back empty.
    State->SolveConflictForAI(EPlaygroundType::Military, {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(),
                              {Tags({"Playground.Military.Siege"})}, false, true, Callback, {}, Effects, {});
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
    EXPECT_EQ(Callback->Completed, 2);
    EXPECT_EQ(State->ConflictCounters.Undecided, 2);
}

TEST_F(FConflictOutcomeTest, APredictionCountsWinsOnACopyOfTheSeed)
{
    UMilitaryUnitData* Strong = MakeUnitKind("DA_Strong", 300, 60.f, 30.f, 0.5f);
    UMilitaryUnitData* Weak = MakeUnitKind("DA_Weak", 50, 10.f, 5.f, 1.5f);
    TArray<UUnitBase*> Units = {MakeUnit(Strong, A), MakeUnit(Strong, A), MakeUnit(Weak, B), MakeUnit(Weak, B)};
    UPlaygroundData* Hill = MakeWonPlayground("DA_Hill", EPlaygroundType::Military);
    UPlaygroundData* Ford = MakeWonPlayground("DA_Ford", EPlaygroundType::Military);
    State->ConflictResolutionSeed = 42;
    struct FCase
    {
        int32 Steps;
        UFamilyBase* Family;
        int32 Expected;
    };
    // The strong side wins every run, so 100 and 7 steps both give A 100 percent and B 0. With 7
    // steps the full share must not be cut to 99 by rounding. Zero steps must give 0 without a
    // division by zero, and a null family wins nothing.
    for (const FCase& Case : {FCase{100, A, 100}, FCase{7, A, 100}, FCase{100, B, 0}, FCase{0, A, 0}, FCase{3, nullptr, 0}})
    {
        // Starts with one stale value: the result must replace the list with one entry per
        // playground and not append to it.
        TArray<int32> Chances = {9};
        State->PredictWinsPlaygrounds(nullptr, EPlaygroundType::Military, Units, {Hill, Ford}, true, false, Case.Family, {}, Chances, Case.Steps);
        EXPECT_EQ(Chances, TArray<int32>({Case.Expected, Case.Expected})) << Case.Steps;
        // The runs draw from a copy of the seed, so asking for a forecast does not change how the
        // next real conflict ends.
        EXPECT_EQ(State->ConflictResolutionSeed, 42);
    }
    EXPECT_TRUE(GameInstance->MilitaryUnits.Contains(Cast<UMilitaryUnitBase>(Units[2]))) << "a prediction changes nobody";
    EXPECT_EQ(Units[2]->Health, 50.f);

    // Seven runs, some won: the share is scaled to percent in single precision.
    UMilitaryUnitData* Even = MakeUnitKind("DA_Even", 100);
    // The two units are identical, so some runs go to each side and the share for A lies strictly
    // between 0 and 100.
    TArray<UUnitBase*> Pair = {MakeUnit(Even, A), MakeUnit(Even, B)};
    TArray<int32> Hundred, Seven;
    State->PredictWinsPlaygrounds(nullptr, EPlaygroundType::Military, Pair, {Hill}, true, false, A, {}, Hundred, 100);
    EXPECT_GT(Hundred[0], 0);
    EXPECT_LT(Hundred[0], 100);
    State->PredictWinsPlaygrounds(nullptr, EPlaygroundType::Military, Pair, {Hill}, true, false, A, {}, Seven, 7);
    TArray<int32> Shares;
    for (int32 Wins = 0; Wins <= 7; ++Wins)
    {
        // The cast drops the fraction: three wins of seven are 42.857 percent and count as 42. The
        // factors are multiplied in this order because single precision could round another order
        // to a different whole number.
        Shares.Add(static_cast<int32>(1.f / 7.f * static_cast<float>(Wins) * 100.f));
    }
    EXPECT_TRUE(Shares.Contains(Seven[0])) << Seven[0];
}

TEST_F(FConflictOutcomeTest, ThePlayersWeightsReplaceHisRowAndAreRenormalised)
{
    MakePlayer(B);
    UPlaygroundData* Hill = MakeWonPlayground("DA_Hill", EPlaygroundType::Military);
    UPlaygroundData* Ford = MakeWonPlayground("DA_Ford", EPlaygroundType::Military);
    // Without a template or a winning effect this playground scores 0, which makes it the odd one
    // out in the rows below.
    UPlaygroundData* Bare = MakePlayground("DA_Bare", EPlaygroundType::Military, {}, {});
    const TArray<UUnitBase*> Units = {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()};
    const AConflictResolutionState* Defaults = GetDefault<AConflictResolutionState>();
    struct FCase
    {
        const char* Name;
        TArray<float> Player;
        TArray<float> Expected;
    };
    // The player's values replace the computed ones from the front, negatives become 0, and the
    // row is divided by its sum. {-1, 3, 1} becomes {0, 3, 1} and, divided by 4, {0, 0.75, 0.25}.
    // The short list {2} keeps the computed 0.5 and 0 behind it, so the sum is 2.5 and the shares
    // are 0.8, 0.2 and 0. A row of zeros is split evenly.
    const FCase Cases[] = {
        {"all zero", {0.f, 0.f, 0.f}, {1.f / 3.f, 1.f / 3.f, 1.f / 3.f}},
        {"negative clamps", {-1.f, 3.f, 1.f}, {0.f, 0.75f, 0.25f}},
        {"short list keeps the rest", {2.f}, {0.8f, 0.2f, 0.f}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // One row comes back per family in the order {A, B}. The player's list changes just B's
        // row. A's scores 10, 10 and 0 are divided by 20, which gives the 0.5 and 0 checked first.
        const TArray<TArray<float>> Weights =
            State->ComputeFamilyPlaygroundWeights(Defaults, nullptr, {A, B}, Units, {Hill, Ford, Bare}, Case.Player);
        // A's row: the default focus scores 10 on the two playgrounds with an effect, 0 on the bare one.
        EXPECT_FLOAT_EQ(Weights[0][0], 0.5f);
        EXPECT_FLOAT_EQ(Weights[0][2], 0.f);
        for (int32 Index = 0; Index < 3; ++Index)
        {
            EXPECT_FLOAT_EQ(Weights[1][Index], Case.Expected[Index]) << Index;
        }
    }
    // Scores below 1 in sum count as equal.
    const TArray<TArray<float>> Bare3 = State->ComputeFamilyPlaygroundWeights(Defaults, nullptr, {A}, Units, {Bare, Bare}, {});
    EXPECT_EQ(Bare3[0], TArray<float>({0.5f, 0.5f}));
}

TEST_F(FConflictOutcomeTest, FocusConditionsWithoutAPlaygroundAnswerFromTheFamily)
{
    const AConflictResolutionState* Defaults = GetDefault<AConflictResolutionState>();
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    auto* Tradition = NewObject<UTraditionData>(GameInstance);
    A->Traditions = {Tradition};
    A->FeudalLevel = EFeudalLevel::Viceroy;
    State->CivilWarAntagonist = B;
    auto Value = [&](UFamilyBase* Family, EPlaygroundFocusType Type)
    {
        // Each condition is asked with the same value of 30, so 30 means that it holds and 0 that
        // it does not.
        FPlaygroundFocusModifier Modifier;
        Modifier.Type = Type;
        Modifier.Value = 30;
        Modifier.FamilyTradition = Tradition;
        return Defaults->EvaluateFocusModifier(nullptr, Family, EPlaygroundSlotType::A, {}, nullptr, Modifier, 7, 0);
    };
    struct FCase
    {
        EPlaygroundFocusType Type;
        UFamilyBase* Family;
        int32 Expected;
    };
    // Conditions about the family itself are answered without a playground. Those that look at the
    // playground's state give 0 when there is none, and a null family gives 0 even for the base
    // condition.
    for (const FCase& Case : {FCase{EPlaygroundFocusType::Base, A, 30}, FCase{EPlaygroundFocusType::IsEmperor, Emperor, 30},
                              FCase{EPlaygroundFocusType::IsEmperor, A, 0}, FCase{EPlaygroundFocusType::IsViceroy, A, 30},
                              FCase{EPlaygroundFocusType::IsCivilWarAntagonist, B, 30}, FCase{EPlaygroundFocusType::FamilyHasTradition, A, 30},
                              FCase{EPlaygroundFocusType::FamilyHasTradition, B, 0}, FCase{EPlaygroundFocusType::IsPlaygroundLostCause, A, 0},
                              FCase{EPlaygroundFocusType::HasAnyoneElseInThePlayground, A, 0}, FCase{EPlaygroundFocusType::Base, nullptr, 0}})
    {
        EXPECT_EQ(Value(Case.Family, Case.Type), Case.Expected) << static_cast<int32>(Case.Type);
    }
    // The random condition draws from its own seed and leaves the engine's stream alone.
    FMath::SRandInit(555);
    // The same seed, 7, and the same position, 0, must give the same answer on a second call, or a
    // replayed conflict could weigh its playgrounds differently.
    const int32 First = Value(A, EPlaygroundFocusType::Random);
    EXPECT_EQ(FMath::GetRandSeed(), 555);
    EXPECT_EQ(Value(A, EPlaygroundFocusType::Random), First);
    int32 Held = 0;
    // The seed stays at 7 and just the position changes, so a mixed result proves that the
    // position enters the draw. The bounds are wide, 11 to 53 hits out of 64, because the test
    // wants variety and not an exact share.
    for (int32 Position = 0; Position < 64; ++Position)
    {
        FPlaygroundFocusModifier Modifier;
        Modifier.Type = EPlaygroundFocusType::Random;
        Held += Defaults->EvaluateFocusModifier(nullptr, A, EPlaygroundSlotType::A, {}, nullptr, Modifier, 7, Position) > 0 ? 1 : 0;
    }
    EXPECT_GT(Held, 10);
    EXPECT_LT(Held, 54);
}

// The trade conditions read the resources the family trades in the delegation that asked for
// the conflict against its seat's stock and 120-day forecast: the days the stock lasts at that
// pace make a shortage huge under 60 and an emergency under 30. The seat's own shortage and the
// family's plans answer without a delegation.
TEST_F(FConflictOutcomeTest, TradeStockAndPlanFocusConditionsReadTheSeatAndTheAskingDelegation)
{
    const AConflictResolutionState* Defaults = GetDefault<AConflictResolutionState>();
    auto* Grain = NewObject<UResourceData>(GameInstance, FName("Grain"));
    Grain->Index = 0;
    auto* Seat = World->SpawnActor<AFiefdom>();
    // The stocks are rebuilt from a list with Grain alone, so its entry is Resources[0], matching
    // the Index of 0 set above. Write the value after this call, when the entry exists.
    Seat->RebuildResourceStocks({Grain});
    Seat->Resources[0].Value = 1000;
    Seat->OwnerFamilyBase = A;
    // The seat and its owner are linked in both directions: the conditions start from the family
    // and have to reach its seat.
    A->Fiefdom = Seat;
    auto* Purchase = NewObject<UAIPlan>(A);
    A->Plans.Add(Purchase);
    auto* Embassy = NewObject<UDelegationBase>(GameInstance);
    Embassy->FamilyBase = A;
    Embassy->OtherFamilyBase = B;
    Embassy->CurrentInvolvedFamilies = {A, B};
    Embassy->WantedResources = {FResourceValue{Grain, 100}};
    // The trade conditions read their settings from this instance, so it has to exist before the
    // first one is asked.
    UTradeMeter::GetInstance(GameInstance);
    auto Value = [&](UFamilyBase* Family, EPlaygroundFocusType Type, UObject* Asker)
    {
        FPlaygroundFocusModifier Modifier;
        Modifier.Type = Type;
        Modifier.Value = 30;
        Modifier.Resource = Grain;
        Modifier.PlanClass = UAIPlan::StaticClass();
        return Defaults->EvaluateFocusModifier(Asker, Family, EPlaygroundSlotType::A, {}, nullptr, Modifier, 7, 0);
    };
    using T = EPlaygroundFocusType;
    struct FCase
    {
        const char* Name;
        int32 Buying;
        int32 Short;
        int32 Huge;
        int32 Emergency;
    };
    // A stock of 1000 and purchases planned: the forecast is 1000 - Buying.
    for (const FCase& Case : {FCase{"enough", 500, 0, 0, 0}, FCase{"79 days", 1500, 30, 0, 0}, FCase{"39 days", 3000, 30, 30, 0},
                              FCase{"19 days", 6000, 30, 30, 30}})
    {
        SCOPED_TRACE(Case.Name);
        // Buying 1500 over 120 days uses up a stock of 1000 in about 80 days, a plain shortage.
        // 3000 leaves about 40 days, under 60 and so huge; 6000 leaves about 20, under 30 and so
        // an emergency. 500 leaves stock over after 120 days and is no shortage.
        Purchase->BuyResources = {FResourceValue{Grain, Case.Buying}};
        // The purchases have just changed, so the seat's cached figures must be dropped, or a case
        // would be judged on the forecast of the one before.
        Seat->ResetCachedResources();
        EXPECT_EQ(Value(A, T::HasShortageOfTradeResource, Embassy), Case.Short);
        EXPECT_EQ(Value(A, T::HasHugeShortageOfTradeResource, Embassy), Case.Huge);
        EXPECT_EQ(Value(A, T::HasEmergencyShortageOfTradeResource, Embassy), Case.Emergency);
        // The plan condition asks whether a plan buys the traded resource and not how long the
        // stock lasts, so it holds in all four cases.
        EXPECT_EQ(Value(A, T::HasPlanForTradeResource, Embassy), 30);
        EXPECT_EQ(Value(A, T::HasShortageOfTradeResource, nullptr), 0) << "no delegation asked";
    }
    // The seat still has the last case's purchases of 6000. This condition needs no delegation,
    // and the check asks just for a value above 0.
    EXPECT_GT(Value(A, T::HasShortageOfResource, nullptr), 0) << "the seat runs short within the trade meter's horizon";
    EXPECT_EQ(Value(A, T::HasPlanOfType, nullptr), 30);
    EXPECT_EQ(Value(B, T::HasPlanOfType, nullptr), 0);
    EXPECT_EQ(Value(B, T::HasShortageOfResource, nullptr), 0) << "no seat";

    // The other side trades what the sender wants of it: its list is MyResources.
    B->Plans.Add(NewObject<UAIPlan>(B));
    B->Plans.Last()->BuyResources = {FResourceValue{Grain, 100}};
    EXPECT_EQ(Value(B, T::HasPlanForTradeResource, Embassy), 0) << "the sender gives nothing";
    Embassy->MyResources = {FResourceValue{Grain, 100}};
    EXPECT_EQ(Value(B, T::HasPlanForTradeResource, Embassy), 30);
    UFamilyBase* Outsider = MakeSide("Outsider");
    EXPECT_EQ(Value(Outsider, T::HasPlanForTradeResource, Embassy), 0) << "not in the delegation";
    // The last case still stands and gave 30 for this condition with the same delegation, so the 0
    // below comes from the missing instance alone. Clearing it also keeps it from reaching the
    // next test.
    UTradeMeter::ClearInstance();
    EXPECT_EQ(Value(A, T::HasEmergencyShortageOfTradeResource, Embassy), 0) << "without the trade meter's settings";
}

TEST_F(FConflictOutcomeTest, TheTopWinnersArmiesStandStillAndTheLosersEscape)
{
    UMilitaryUnitData* Knight = MakeUnitKind("DA_Knight", 400, 80.f, 40.f, 0.5f);
    UMilitaryUnitData* Peasant = MakeUnitKind("DA_Peasant", 20, 5.f, 1.f, 2.f);
    // The day counts below start from 40: both armies may fight again a day later, on 41, the
    // winners stand still for 3 days until 43, and the losers escape for 5 days until 45.
    SetToday(40);
    auto MakeArmy = [this](UFamilyBase* Owner, std::initializer_list<UMilitaryUnitBase*> Units)
    {
        auto* Army = NewObject<UCaravanBase>(GameInstance);
        Army->CaravanType = ECaravanType::Army;
        Army->Family = Owner;
        Army->WinStandStillDays = 3;
        Army->DefeatEscapeDays = 5;
        Army->Characters.Add(Owner->HeadOfFamily.Get());
        for (UMilitaryUnitBase* Unit : Units)
        {
            Army->Units.Add(Unit);
            // The army lists the unit and the unit points back to its army; the solver is given
            // units, so it reaches the armies through this pointer.
            Unit->Caravan = Army;
        }
        return Army;
    };
    UMilitaryUnitBase* Charger = MakeUnit(Knight, A);
    UMilitaryUnitBase* Weak = MakeUnit(Peasant, B);
    // The reserve stays out of the fight and the army was beaten before, so it still stands to flee.
    UCaravanBase* Winners = MakeArmy(A, {Charger});
    UCaravanBase* Losers = MakeArmy(B, {Weak, MakeUnit(Peasant, B)});
    Losers->ArmyStatus = EArmyStatus::Defeated;
    UConflictRecord* Record = UConflictRecord::Open(State, EPlaygroundType::Military, {A, B});
    TArray<UWinningEffect*> Effects;
    // The heads in the armies' character lists are not passed in, so one knight meets one peasant.
    // The record takes the place of the callback and is told when the conflict ends.
    State->SolveConflictForAI(EPlaygroundType::Military, {Charger, Weak}, FVector(), {}, false, true, Record,
                              {MakeWonPlayground("DA_Hill", EPlaygroundType::Military)}, Effects, {});
    EXPECT_EQ(Winners->CanFightAgainDay, 41);
    EXPECT_EQ(Winners->CanMoveAgainDay, 43);
    // Each delay belongs to one side: the winner has no escape day, and the loser has no day until
    // which it must stand still.
    EXPECT_EQ(Winners->EscapingUntilDay, 0);
    EXPECT_EQ(Losers->CanFightAgainDay, 41);
    EXPECT_EQ(Losers->EscapingUntilDay, 45);
    EXPECT_EQ(Losers->CanMoveAgainDay, 0);
    EXPECT_TRUE(Record->bCompleted) << "the conflict's end closes its record";
}

TEST_F(FConflictOutcomeTest, AConflictRecordIsSavedWhole)
{
    // A is named twice to show that a family is entered once, at its first place, which keeps B at
    // index 1.
    UConflictRecord* Record = UConflictRecord::Open(State, EPlaygroundType::Social, {A, B, A});
    ASSERT_TRUE(Record);
    EXPECT_EQ(State->ConflictRecords, TArray<UConflictRecord*>({Record}));
    EXPECT_EQ(UConflictRecord::Open(nullptr, EPlaygroundType::Social, {A}), nullptr);
    Record->bPlayerRoad = true;
    // B is noted before A, the reverse of the family order, so the checks below would notice if
    // the list of winners were rebuilt from the families.
    Record->NotePlaygroundWon(B);
    Record->NotePlaygroundWon(A);
    Record->Execute_OnConflictCompleted(Record);
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(UConflictRecord::StaticClass()));

    FSaveData Data;
    // Both families the record points to are in this list, and the same list is given to loading
    // so that the pointers lead back to the same objects.
    TArray<UObject*> Saved = {A, B};
    USaveUtils::SaveData(Record, Data, Saved, true, false);
    // Created bare and not through Open, so the families, winners and flags checked below have to
    // come from the saved data.
    auto* Restored = NewObject<UConflictRecord>(State);
    USaveUtils::LoadData(Restored, Data, Saved, false);
    EXPECT_EQ(Restored->Type, EPlaygroundType::Social);
    EXPECT_TRUE(Restored->bPlayerRoad);
    EXPECT_TRUE(Restored->bCompleted);
    ASSERT_EQ(Restored->Families.Num(), 2) << "each family once";
    EXPECT_EQ(Restored->Families[1].Get(), B);
    ASSERT_EQ(Restored->PlaygroundWinners.Num(), 2);
    EXPECT_EQ(Restored->PlaygroundWinners[0].Get(), B);
    EXPECT_EQ(Restored->PlaygroundWinners[1].Get(), A);
}
