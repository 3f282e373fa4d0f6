/*
 * Checks how a war answers questions about its two teams, and how families, their heads and the
 * game instance find wars through it. The fixture builds four headed families and one war of A and
 * B against C before each test, so the tests start from the same teams and then change the wars,
 * the day or the war's type for their own case. Order within a team matters: the first family
 * handed to MakeWar for a side is the one expected as that side's primary participant. The last
 * test sends the same war through a save record and has the families find the restored object
 * instead of the first one.
 */
#include "DiplomacyFixture.h"

#include "GameInstance/SavedObjectClasses.h"
#include "Misc/FatalError.h"
#include "SaveUtils.h"
#include "Strategy/DaySettings.h"

namespace
{
// Builds a table with a single row in memory, so that the test needs no content asset. RowStruct
// is set before AddRow, because a data table stores its rows by that struct.
UDataTable* MakeWarTypes(UObject* Outer)
{
    auto* Table = NewObject<UDataTable>(Outer, "WarTypes");
    Table->RowStruct = FWarScore::StaticStruct();
    FWarScore Vassalize;
    Vassalize.Title.Text = FText::FromString("War of Vassalage");
    Vassalize.Type = EWarType::Vasallize;
    FWarScoreWinningEffect Effects;
    // Index 0 does not exist until AddDefaulted has made it. This is the one effect the test later
    // counts under TotalWin.
    Effects.WinningEffect.AddDefaulted();
    Effects.WinningEffect[0].WinningEffectTitle.Text = FText::FromString("Becomes vassal");
    Vassalize.WinningEffects.Add(EWarStatus::TotalWin, Effects);
    Table->AddRow("Vassalize", Vassalize);
    return Table;
}
} // namespace

// Attackers A and B against defender C; D stands outside the war.
class FWarTeamsTest : public FDiplomacyTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    UFamilyBase* C = nullptr;
    UFamilyBase* D = nullptr;
    UWarBase* War = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        A = MakeHeadedFamily("A");
        B = MakeHeadedFamily("B");
        C = MakeHeadedFamily("C");
        D = MakeHeadedFamily("D");
        // A leads the attackers because it comes first, B is an ally without primary rank, and C
        // is alone and so primary on its side.
        War = MakeWar({A, B}, {C});
    }
};

TEST_F(FWarTeamsTest, TeamQueriesAnswerForEveryFamily)
{
    struct FCase
    {
        UFamilyBase* Family;
        bool Attacker, Defender, Primary;
        UFamilyBase* MyPrimary;
        UFamilyBase* Opposite;
    };
    // The rows for D and null expect the same answers, so a query must treat a missing family like
    // an outsider and not read through the pointer. Row B, for example: attacker but not primary,
    // its own side led by A, and facing C, the primary of the other side.
    for (const FCase& Case : {FCase{A, true, false, true, A, C}, FCase{B, true, false, false, A, C}, FCase{C, false, true, true, C, A},
                              FCase{D, false, false, false, nullptr, nullptr}, FCase{nullptr, false, false, false, nullptr, nullptr}})
    {
        SCOPED_TRACE(Case.Family ? *Case.Family->GetName() : "null");
        EXPECT_EQ(War->IsTeam1(Case.Family), Case.Attacker);
        EXPECT_EQ(War->IsAttacker(Case.Family), War->IsTeam1(Case.Family));
        EXPECT_EQ(War->IsTeam2(Case.Family), Case.Defender);
        EXPECT_EQ(War->IsDefender(Case.Family), War->IsTeam2(Case.Family));
        EXPECT_EQ(War->IsParticipantIn(Case.Family), Case.Attacker || Case.Defender);
        EXPECT_EQ(War->IsPrimaryParticipant(Case.Family), Case.Primary);
        EXPECT_EQ(War->GetMyTeamPrimaryParticipant(Case.Family), Case.MyPrimary);
        EXPECT_EQ(War->GetOpposite(Case.Family), Case.Opposite);
        // A family counts as its own ally while it takes part in the war: true for A, B and C,
        // false for D and null.
        EXPECT_EQ(War->AreAllies(Case.Family, Case.Family), Case.Attacker || Case.Defender);
    }
    EXPECT_TRUE(War->AreAllies(A, B));
    EXPECT_FALSE(War->AreAllies(A, C));
    EXPECT_TRUE(War->AreEnemies(B, C));
    EXPECT_FALSE(War->AreEnemies(A, D));
    // Primary enmity needs both families to lead their sides. C and A do; B fights C as well but
    // only as an ally of A.
    EXPECT_TRUE(War->ArePrimaryEnemies(C, A));
    EXPECT_FALSE(War->ArePrimaryEnemies(B, C));
    EXPECT_TRUE(War->GetIsPrimaryParticipant(C->HeadOfFamily.Get()));
    EXPECT_FALSE(War->GetIsPrimaryParticipant(B->HeadOfFamily.Get()));
}

TEST_F(FWarTeamsTest, AlliesAndEnemiesListsTellWhetherTheyHoldAny)
{
    // D is put into the list beforehand, so the empty result shows that the call clears the list
    // even when it returns false. The same list is then reused without a reset, so each call must
    // replace what the one before left there.
    TArray<UFamilyBase*> Out = {D};
    EXPECT_FALSE(War->GetAllies(C, Out)) << "a primary without allies";
    EXPECT_TRUE(Out.IsEmpty());
    ASSERT_TRUE(War->GetAllies(A, Out));
    EXPECT_EQ(Out, TArray<UFamilyBase*>({B}));
    ASSERT_TRUE(War->GetEnemies(C, Out));
    EXPECT_EQ(Out, TArray<UFamilyBase*>({A, B}));
    EXPECT_FALSE(War->GetEnemies(D, Out));
    EXPECT_TRUE(Out.IsEmpty());
    EXPECT_EQ(War->GetTeam1(), TArray<UFamilyBase*>({A, B}));
}

TEST_F(FWarTeamsTest, TheFamilysOwnWarQueries)
{
    EXPECT_TRUE(A->IsInAWar());
    EXPECT_FALSE(D->IsInAWar());
    EXPECT_TRUE(B->IsInAWarWith(C));
    EXPECT_FALSE(A->IsInAWarWith(B));
    EXPECT_FALSE(A->IsInAWarWith(A));
    EXPECT_TRUE(A->IsInAWarWithAsPrimaryParticipant(C));
    EXPECT_FALSE(B->IsInAWarWithAsPrimaryParticipant(C));
    // A and C lead the two sides, so their war is found; B is at war with C too, but gets null
    // because it does not lead.
    EXPECT_EQ(C->GetPrimaryWarWith(A), War);
    EXPECT_EQ(C->GetPrimaryWarWith(B), nullptr);

    TArray<UWarBase*> Wars;
    EXPECT_TRUE(B->GetWarsAlliesIn(A, Wars));
    EXPECT_FALSE(B->GetWarsIsPrimaryParticipantIn(Wars));
    EXPECT_TRUE(C->GetWarsIsPrimaryParticipantIn(Wars));

    EXPECT_EQ(GameInstance->FindWarAgainst(B, C), War);
    EXPECT_EQ(GameInstance->FindWarAgainst(A, B), nullptr);
    EXPECT_EQ(GameInstance->FindWarIsAllyIn(A, B), War);
    // C paired with itself is found as an ally in its own war, in line with AreAllies for a
    // participant. D takes part in no war, so the pair of A and D gives null.
    EXPECT_EQ(GameInstance->FindWarIsAllyIn(C, C), War);
    EXPECT_EQ(GameInstance->FindWarIsAllyIn(A, D), nullptr);
}

TEST_F(FWarTeamsTest, FamiliesInWarWithTellsWhetherItFoundAny)
{
    TArray<UFamilyBase*> Out;
    // The flag narrows the result to primary enemies: false gives A and B for C, true leaves just
    // A.
    EXPECT_TRUE(C->GetFamiliesInWarWith(false, Out));
    EXPECT_EQ(Out, TArray<UFamilyBase*>({A, B}));
    EXPECT_TRUE(C->GetFamiliesInWarWith(true, Out));
    EXPECT_EQ(Out, TArray<UFamilyBase*>({A}));
    EXPECT_FALSE(D->GetFamiliesInWarWith(false, Out));
    EXPECT_TRUE(Out.IsEmpty());
}

TEST_F(FWarTeamsTest, IsAllyReadsWarsNeverTreaties)
{
    // The treaty is entered on both sides, so a lookup through either family would find it. The
    // case of A and D still expects false, because they share no war.
    D->Alliances.Add(A);
    A->Alliances.Add(D);
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    struct FCase
    {
        UFamilyBase* Self;
        UFamilyBase* Other;
        bool Expected;
    };
    // D with itself is true although D fights in no war, unlike AreAllies on the war, which is
    // false for an outsider. Bandits are allied with themselves but with A in neither direction.
    for (const FCase& Case : {FCase{A, B, true}, FCase{B, A, true}, FCase{A, C, false}, FCase{A, D, false}, FCase{D, D, true},
                              FCase{A, nullptr, false}, FCase{Bandits, A, false}, FCase{A, Bandits, false}, FCase{Bandits, Bandits, true}})
    {
        EXPECT_EQ(Case.Self->IsAlly(Case.Other), Case.Expected)
            << *Case.Self->GetName() << " / " << (Case.Other ? *Case.Other->GetName() : "null");
    }
}

TEST_F(FWarTeamsTest, BanditsAreAlwaysAtWar)
{
    // No war is made for the bandits, so the answers must follow from the family type, whichever
    // side asks. The pair of the bandits with themselves is the exception.
    UFamilyBase* Bandits = MakeFamily("Bandits", EFamilyType::Bandits);
    EXPECT_TRUE(Bandits->IsInAWar());
    EXPECT_TRUE(Bandits->IsInAWarWith(D));
    EXPECT_TRUE(D->IsInAWarWith(Bandits));
    EXPECT_FALSE(Bandits->IsInAWarWith(Bandits));
}

TEST_F(FWarTeamsTest, RelationFromWarSumsTheEnemyValueOfEachWar)
{
    // A second war with the sides swapped sets B and C against each other twice. The expected sum
    // of -100 is therefore -50 for each war, whichever side a family is on.
    MakeWar({C}, {B});
    UCharacterBase* HeadB = B->HeadOfFamily.Get();
    UCharacterBase* HeadC = C->HeadOfFamily.Get();
    EXPECT_EQ(HeadB->GetRelationFromWar(HeadC), -100);
    EXPECT_EQ(HeadC->GetRelationFromWar(HeadB), -100);
    EXPECT_EQ(HeadB->GetRelationFromWar(A->HeadOfFamily.Get()), 0) << "allies add nothing";
    EXPECT_EQ(HeadB->GetRelationFromWar(MakeMember("Sibling", B)), 0);
    // A character made without a family must give 0 whether it asks or is asked about.
    auto* Homeless = NewObject<UCharacterBase>(GameInstance);
    EXPECT_EQ(HeadB->GetRelationFromWar(Homeless), 0);
    EXPECT_EQ(Homeless->GetRelationFromWar(HeadB), 0);
}

TEST_F(FWarTeamsTest, WarsWithDropsWarsThatAreGone)
{
    // The test takes the ended war out of the game instance's list but does not touch A's own
    // list. The count of one after the call shows that no dead entry is left there either.
    UWarBase* Ended = MakeWar({C}, {A});
    GameInstance->Wars.Remove(Ended);
    Ended->MarkPendingKill();
    TArray<UWarBase*> Out;
    ASSERT_TRUE(A->GetWarsWith(C, Out));
    EXPECT_EQ(Out, TArray<UWarBase*>({War}));
    EXPECT_EQ(A->Wars.Num(), 1);

    // The catcher has to exist before the call, so that the fatal error for a null family arrives
    // as an exception the test can expect and does not end the run.
    FScopedFatalErrorCatcher Catcher;
    EXPECT_THROW(A->GetWarsWith(nullptr, Out), FFatalErrorException);
}

TEST_F(FWarTeamsTest, DurationCountsWholeYears)
{
    // The year length comes from the settings, so the test holds for whatever length is set.
    // Starting on day 10, Year - 1 days later is still zero years and one more day makes one,
    // which means that a part of a year is dropped.
    const int32 Year = UDaySettings::GetDaysInYear(War);
    ASSERT_GT(Year, 1);
    War->StartDay = 10;
    SetToday(10 + Year - 1);
    EXPECT_EQ(War->GetDurationInDays(), Year - 1);
    EXPECT_EQ(War->GetDurationInYears(), 0);
    SetToday(10 + Year);
    EXPECT_EQ(War->GetDurationInYears(), 1);
}

TEST_F(FWarTeamsTest, WarTypeRowGivesTitleEffectsAndWarByType)
{
    UDataTable* Types = MakeWarTypes(GameInstance);
    FWarScoreWinningEffect Effects;
    EXPECT_FALSE(War->GetEffectsForStatuses(EWarStatus::TotalWin, Effects)) << "no table";
    EXPECT_TRUE(War->GetTitle().IsEmpty());
    EXPECT_EQ(A->GetWarByType(EWarType::Vasallize), nullptr);

    // The handle needs both the table and the row name. From then on the same row supplies the
    // title, the effects and the type by which A finds the war, while Humiliate, which is not the
    // row's type, still finds nothing.
    War->WarType.DataTable = Types;
    War->WarType.RowName = "Vassalize";
    EXPECT_EQ(War->GetTitle().ToString(), "War of Vassalage");
    EXPECT_EQ(War->Execute_GetTargetTitle(War).ToString(), "War of Vassalage");
    ASSERT_TRUE(War->GetEffectsForStatuses(EWarStatus::TotalWin, Effects));
    ASSERT_EQ(Effects.WinningEffect.Num(), 1);
    EXPECT_EQ(A->GetWarByType(EWarType::Vasallize), War);
    EXPECT_EQ(A->GetWarByType(EWarType::Humiliate), nullptr);

    // A save or content naming a row the table lacks is reported, not fatal.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    War->WarType.RowName = "Gone";
    EXPECT_FALSE(War->GetEffectsForStatuses(EWarStatus::TotalWin, Effects));
    // Compared with the count taken just before the lookup, so reports from earlier calls in this
    // test do not matter.
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
}

TEST_F(FWarTeamsTest, AWarComesBackFromItsRecordAndTheFamiliesFindIt)
{
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(UWarBase::StaticClass()));
    War->StartDay = 42;
    War->ResolvedAlliances.Add(B);
    War->LocationBurners.Add(C);
    // The score goes on the second entry, B, so a restore that kept just the primary participants
    // or mixed up their order would be noticed.
    War->Team1[1].WarScoreInput = 3.5f;
    FSaveData Record;
    // The same list of families is handed to saving and loading. The restored war must point at
    // these very objects, as the team checks below compare pointers.
    TArray<UObject*> Saved = {A, B, C};
    USaveUtils::SaveData(War, Record, Saved, true, false);

    auto* Restored = NewObject<UWarBase>(GameInstance);
    USaveUtils::LoadData(Restored, Record, Saved, false);
    // Comes after LoadData, when the fields are filled. After this step the war must know its game
    // instance and be active again.
    Restored->OnRestored(GameInstance, Controller);
    EXPECT_EQ(Restored->GameInstance.Get(), GameInstance);
    EXPECT_EQ(Restored->StartDay, 42);
    EXPECT_TRUE(Restored->IsActive);
    EXPECT_EQ(Restored->GetTeam1(), TArray<UFamilyBase*>({A, B}));
    EXPECT_EQ(Restored->GetTeam2(), TArray<UFamilyBase*>({C}));
    EXPECT_FLOAT_EQ(Restored->Team1[1].WarScoreInput, 3.5f);
    ASSERT_EQ(Restored->ResolvedAlliances.Num(), 1);
    EXPECT_EQ(Restored->ResolvedAlliances[0].Get(), B);

    // The restored war replaces the first one in the list, so C can find nothing but the restored
    // object when it rebuilds its wars. D rebuilds too and must end up with none, since it is on
    // neither team.
    GameInstance->Wars = {Restored};
    C->RebuildWarsFromGameInstance();
    D->RebuildWarsFromGameInstance();
    EXPECT_EQ(C->GetWars(), TArray<UWarBase*>({Restored}));
    // C was entered in LocationBurners before the save, so this holds only if that list came back
    // with the war.
    EXPECT_TRUE(C->GetHasBurnedLocation());
    EXPECT_TRUE(D->GetWars().IsEmpty());
}
