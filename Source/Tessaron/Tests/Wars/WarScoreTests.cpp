/*
 * Pins down the arithmetic of war scores: how raw inputs become a family's score, a balance, a
 * status and a combined total, and how burnings, weariness and daily payments enter. The fixture's
 * war has A and B on Team1 and C on Team2, and most tests write WarScoreInput into those entries
 * directly before asking the war. Tests that need certain payments add a row and point WarType at
 * it first, because the amounts are read through that handle.
 */
#include "WarFixture.h"

// Attackers A and B against defender C; Outsider stands outside the war.
class FWarScoreTest : public FWarTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    UFamilyBase* C = nullptr;
    UFamilyBase* Outsider = nullptr;
    UWarBase* War = nullptr;

    void SetUp() override
    {
        FWarTest::SetUp();
        A = MakeHeadedFamily("A");
        B = MakeHeadedFamily("B");
        C = MakeHeadedFamily("C");
        Outsider = MakeHeadedFamily("Outsider");
        War = MakeWar({A, B}, {C});
        // MakeWar is given no war type, so the handle is set here for the code that reads the row.
        War->WarType = Handle("Humiliate");
    }
};

TEST_F(FWarScoreTest, WearinessAndTruncationShapeTheScore)
{
    struct FCase
    {
        float Input;
        int32 Weariness;
        int32 Expected;
    };
    // Weariness takes 10 off from 500 upwards, and the fraction is then cut toward zero. An input
    // of 25.7 gives 25 at 499 and 15 at 500; -3.5 at 1000 becomes -13.5 and reads -13, where
    // rounding down would give -14.
    for (const FCase& Case : {FCase{25.7f, 499, 25}, FCase{25.7f, 500, 15}, FCase{-3.5f, 0, -3}, FCase{-3.5f, 1000, -13}, FCase{9.9f, 0, 9}})
    {
        SCOPED_TRACE(testing::Message() << Case.Input << " at " << Case.Weariness);
        War->Team1[0].WarScoreInput = Case.Input;
        A->WarWeariness = Case.Weariness;
        EXPECT_EQ(War->GetWarscore(A), Case.Expected);
    }
    EXPECT_EQ(War->GetWarscore(Outsider), 0);
    EXPECT_EQ(War->GetWarscore(nullptr), 0);
}

TEST_F(FWarScoreTest, TheBalanceIsSeenFromTheAttackers)
{
    War->Team1[0].WarScoreInput = 40.f;
    War->Team1[1].WarScoreInput = 5.f;
    War->Team2[0].WarScoreInput = 20.f;
    // The balance reads the raw scores: weariness does not enter it.
    A->WarWeariness = 800;
    // The attackers see 40 + 5 - 20 = 25. C and Outsider, neither of them on Team1, both get the
    // negated value, so a family outside the war does not read 0.
    EXPECT_EQ(War->GetBalanceFor(A), 25);
    EXPECT_EQ(War->GetBalanceFor(B), 25);
    EXPECT_EQ(War->GetBalanceFor(C), -25);
    EXPECT_EQ(War->GetBalanceFor(Outsider), -25);
    EXPECT_EQ(War->GetStatusFor(A), EWarStatus::Win);
    EXPECT_EQ(War->GetStatusFor(C), EWarStatus::Lose);

    struct FCase
    {
        float Balance;
        EWarStatus Expected;
    };
    // The bounds 25 and 80 belong to the stronger status in both directions: 79 is a win and 80 a
    // total win. The last case, -24.9, stays neutral, where rounding to -25 would make it a loss.
    for (const FCase& Case : {FCase{80.f, EWarStatus::TotalWin}, FCase{79.f, EWarStatus::Win}, FCase{25.f, EWarStatus::Win},
                              FCase{24.f, EWarStatus::Neutral}, FCase{-24.f, EWarStatus::Neutral}, FCase{-25.f, EWarStatus::Lose},
                              FCase{-79.f, EWarStatus::Lose}, FCase{-80.f, EWarStatus::TotalLose}, FCase{-24.9f, EWarStatus::Neutral}})
    {
        SCOPED_TRACE(Case.Balance);
        War->Team1[0].WarScoreInput = Case.Balance;
        War->Team1[1].WarScoreInput = 0.f;
        War->Team2[0].WarScoreInput = 0.f;
        EXPECT_EQ(War->GetStatusFor(A), Case.Expected);
    }
}

TEST_F(FWarScoreTest, MonthlyAmountsArePaidInSharesOfTheFirstMonth)
{
    UDaySettings* Days = UDaySettings::GetInstance(GameInstance);
    struct FCase
    {
        int32 FirstMonth;
        float PerDay;
    };
    // An amount of 30 a month pays 1 a day when the first month has 30 days, and 30 / 31, about
    // 0.97, when it has 31.
    for (const FCase& Case : {FCase{30, 1.f}, FCase{31, 30.f / 31.f}})
    {
        SCOPED_TRACE(Case.FirstMonth);
        Days->Months = {Case.FirstMonth, 28, 31};
        // Whatever month runs, the first one divides.
        State->Months = 1;
        War->Team1[0].WarScoreInput = 0.f;
        // True marks the amount as monthly and has it divided; with false, as in the call for C
        // below, it is added whole.
        War->AddWarscore(A, 30, true);
        EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput, Case.PerDay);
    }
    War->AddWarscore(C, -4, false);
    EXPECT_FLOAT_EQ(War->Team2[0].WarScoreInput, -4.f);
    // Outsider has no entry in this war, so the 10 go nowhere. The total is 30 / 31 cut to 0,
    // minus 4, which is -4.
    War->AddWarscore(Outsider, 10, false);
    EXPECT_EQ(War->GetCombinedWarscore(), static_cast<int32>(30.f / 31.f) - 4);
}

TEST_F(FWarScoreTest, TheCombinedScoreTruncatesItsRunningTotal)
{
    // These inputs tell the two ways of cutting apart: truncating once at the end would turn 2.7
    // into 2.
    War->Team1[0].WarScoreInput = 0.6f;
    War->Team1[1].WarScoreInput = 0.6f;
    War->Team2[0].WarScoreInput = 1.5f;
    // (0 + 0.6) cuts to 0, (0 + 0.6) to 0, (0 + 1.5) to 1.
    EXPECT_EQ(War->GetCombinedWarscore(), 1);
}

TEST_F(FWarScoreTest, TheHighestScoredAllyNeedsAStrictlyHigherScore)
{
    UFamilyBase* D = MakeHeadedFamily("D");
    UWarBase* Big = MakeWar({A, B, D}, {C});
    Big->Team1[0].WarScoreInput = 100.f;
    Big->Team1[1].WarScoreInput = 7.f;
    Big->Team1[2].WarScoreInput = 7.f;
    EXPECT_EQ(Big->GetHighestScoredAllyForTeam1(), B) << "the first of equals; the primary never counts";
    EXPECT_EQ(Big->GetHighestScoredAllyFor(D), B);
    Big->Team1[2].WarScoreInput = 8.f;
    EXPECT_EQ(Big->GetHighestScoredAllyForTeam1(), D);
    EXPECT_EQ(Big->GetHighestScoredAllyForTeam2(), nullptr) << "a team of its primary alone";
    EXPECT_EQ(Big->GetHighestScoredAllyFor(Outsider), nullptr);

    UCharacterBase* HeadB = B->HeadOfFamily.Get();
    UCharacterBase* HeadD = D->HeadOfFamily.Get();
    UCharacterBase* HeadA = A->HeadOfFamily.Get();
    // Looks for the team's single best ally, D with 8, among the given characters. Without HeadD
    // the answer is null and not the next best, B. CalculateHighestScoredInArray compares just
    // those it is given and does count the primary, so there HeadA wins with 100.
    EXPECT_EQ(Big->FindHighestScoredAllyInArray({HeadA, HeadB, HeadD}, true), HeadD);
    EXPECT_EQ(Big->FindHighestScoredAllyInArray({HeadA, HeadB}, true), nullptr);
    EXPECT_EQ(Big->CalculateHighestScoredInArray({HeadB, HeadD, HeadA}), HeadA);
    EXPECT_EQ(Big->CalculateHighestScoredInArray({}), nullptr);
}

TEST_F(FWarScoreTest, BurningPaysOncePerWarAndRecordsTheBurnerOnce)
{
    FWarScore Row;
    Row.ProductionLocationBurningStart = 4;
    AddWarType("Burning", Row);
    War->WarType = Handle("Burning");
    UWarBase* Second = MakeWar({A}, {C});
    Second->WarType = Handle("Burning");
    // A fights C in two wars, so one burning pays 4 into each of them, and two burnings make 8 in
    // each. The list of burners still gains a single entry per war.
    A->GiveWarScoreForBurningProductionLocation(C);
    A->GiveWarScoreForBurningProductionLocation(C);
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput, 8.f) << "each burning pays";
    EXPECT_FLOAT_EQ(Second->Team1[0].WarScoreInput, 8.f);
    EXPECT_EQ(War->LocationBurners.Num(), 1);
    EXPECT_EQ(Second->LocationBurners.Num(), 1);
    EXPECT_TRUE(A->GetHasBurnedLocation());
    B->GiveWarScoreForBurningProductionLocation(Outsider);
    EXPECT_FALSE(B->GetHasBurnedLocation()) << "no war with the victim";
}

TEST_F(FWarScoreTest, WearinessLevelsAndItsBounds)
{
    struct FCase
    {
        int32 Start, Add, Stored, Level;
    };
    // The stored value is kept within 0 and 1000: 30 - 50 gives 0, and 700 + 600 gives 1000.
    // Levels 1, 2 and 3 begin at exactly 100, 250 and 500.
    for (const FCase& Case : {FCase{30, -50, 0, 0}, FCase{700, 600, 1000, 3}, FCase{0, 99, 99, 0}, FCase{0, 100, 100, 1}, FCase{0, 249, 249, 1},
                              FCase{0, 250, 250, 2}, FCase{0, 499, 499, 2}, FCase{0, 500, 500, 3}})
    {
        SCOPED_TRACE(testing::Message() << Case.Start << " + " << Case.Add);
        A->WarWeariness = Case.Start;
        EXPECT_EQ(A->AddWarWeariness(Case.Add), Case.Stored);
        EXPECT_EQ(A->GetWarWeariness(), Case.Stored);
        EXPECT_EQ(A->GetWarWearinessLevel(), Case.Level);
    }
}

TEST_F(FWarScoreTest, TheDailyStepPaysAFreeCastleAndHeldConquests)
{
    FWarScore Row;
    Row.CastleStillFreePerMonth = 30;
    Row.CastleConqueredPerMonth = 60;
    AddWarType("Monthly", Row);
    War->WarType = Handle("Monthly");
    A->Fiefdom = World->SpawnActor<AFiefdom>();
    ASSERT_TRUE(C->MarkConqueredBy(A));
    // Read after the conquest, so that anything paid for the conquest itself would not enter the
    // daily difference.
    const float Start = War->Team1[0].WarScoreInput;
    // The length of the month is not set in this test, so the expected sum rests on the first
    // month of the day settings having 30 days.
    A->GiveDailyWarScore();
    // A free castle pays 30 / 30 and the conquest 60 / 30 a day.
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput - Start, 3.f);
    Outsider->GiveDailyWarScore();
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput - Start, 3.f) << "a family at peace earns nothing";
}
