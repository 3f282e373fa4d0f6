#include "CampaignMainJob.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
class CampaignEconomy : public ::testing::Test
{
protected:
    fs::path Scratch;
    int Runs = 0;

    void SetUp() override
    {
        Scratch = TessaronTest::MakeScratchDir(std::string("Tessaron_CampaignEconomy_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    FRun Days(int Count, const char* Seed = "1")
    {
        return RunMainJob({"--headless", "--days", std::to_string(Count), "--seed", Seed}, BundledContent(), Scratch / "Saved", Scratch, Runs++);
    }

    // The number after "Label: " on its own line; for a resource its stock and tax stock together.
    static long long Value(const std::string& Out, const std::string& Label)
    {
        const std::string Text = "\n" + Out;
        const std::string Key = "\n" + Label + ": ";
        const size_t Found = Text.find(Key);
        if (Found == std::string::npos)
        {
            return -1;
        }
        const size_t Begin = Found + Key.size();
        const std::string Rest = Text.substr(Begin, Text.find('\n', Begin) - Begin);
        long long Stock = 0;
        long long Taxes = 0;
        if (std::sscanf(Rest.c_str(), "stock %lld, taxes %lld", &Stock, &Taxes) >= 1 || std::sscanf(Rest.c_str(), "%lld", &Stock) == 1)
        {
            return Stock + Taxes;
        }
        return -1;
    }
};
} // namespace

TEST_F(CampaignEconomy, StocksGrowByTheSlotsOutputAndMarketsTurnWoodIntoGold)
{
    const FRun Start = Days(0);
    const FRun Month = Days(30);
    ASSERT_EQ(Start.ExitCode, 0) << Start.Err;
    ASSERT_EQ(Month.ExitCode, 0) << Month.Err;
    // Twelve seats, each with farmers and woodcutters; eight with merchants; one mine.
    EXPECT_EQ(Value(Month.Out, "producing buildings"), 12 * 2 + 8 + 1) << Month.Out;

    // Four farmers a seat make 11.2 units of food a day, three woodcutters 7.8 of wood; the
    // seats' 111 people eat half a unit each a day.
    const long long Food = Value(Month.Out, "resource DA_Resource_Food") - Value(Start.Out, "resource DA_Resource_Food");
    EXPECT_GE(Food, 12 * 30 * 1120 / 100 - 30 * 111 / 2 - 12) << Month.Out;
    const long long Wood = Value(Month.Out, "resource DA_Resource_Wood") - Value(Start.Out, "resource DA_Resource_Wood");
    const long long Felled = 12 * 30 * 780 / 100;
    EXPECT_GT(Wood, 0) << Month.Out;
    EXPECT_LT(Wood, Felled - 8 * 20 * 4) << "the merchants buy wood every day\n" << Month.Out;
    EXPECT_GT(Value(Month.Out, "resource DA_Resource_Gold"), Value(Start.Out, "resource DA_Resource_Gold") + 8 * 20 * 4) << Month.Out;
    EXPECT_GT(Value(Month.Out, "player seat DA_Resource_Iron"), 0) << "the mine's ore came home\n" << Month.Out;
    EXPECT_EQ(Value(Month.Out, "king node stock"), 0) << "the king's node keeps nothing\n" << Month.Out;
    EXPECT_GT(Value(Month.Out, "resource DA_Resource_Food"), 0);
}

TEST_F(CampaignEconomy, TheEventsSeatProducesMoreUntilItsModifierEnds)
{
    // The seat's stock is what is measured, and a house that trades with the seat moves it: under
    // this seed no trade reaches the seat within the month.
    const FRun Early = Days(6, "3");
    const FRun Later = Days(20, "3");
    const FRun Month = Days(30, "3");
    for (const FRun* Run : {&Early, &Later, &Month})
    {
        ASSERT_EQ(Run->ExitCode, 0) << Run->Err;
    }
    EXPECT_EQ(Value(Early.Out, "locations with a production modifier"), 1) << Early.Out;
    EXPECT_EQ(Value(Later.Out, "locations with a production modifier"), 0) << Later.Out;
    // The seat starts without food: its first six days, four of them lifted by half, against six
    // days of its rate once the modifier is gone.
    const long long First = Value(Early.Out, "player seat DA_Resource_Food");
    const long long TenDaysAfter = Value(Month.Out, "player seat DA_Resource_Food") - Value(Later.Out, "player seat DA_Resource_Food");
    EXPECT_GT(TenDaysAfter, 0) << Month.Out;
    EXPECT_GT(First * 10, TenDaysAfter * 6 + 50) << Early.Out << Month.Out;
}

TEST_F(CampaignEconomy, TheSeatsPeopleEatAndAreCountedFromTheLiveCentres)
{
    const FRun Start = Days(0);
    const FRun Month = Days(30);
    ASSERT_EQ(Start.ExitCode, 0) << Start.Err;
    ASSERT_EQ(Month.ExitCode, 0) << Month.Err;
    // Twelve seats of seven, eight markets of two, eight guards and three miners; half a unit of
    // food each a day, a tenth of gold each a day where there is gold.
    EXPECT_EQ(Value(Start.Out, "population"), 111) << Start.Out;
    EXPECT_EQ(Value(Month.Out, "population"), 111) << "a month is too short to grow or shrink\n" << Month.Out;
    EXPECT_EQ(Value(Month.Out, "population gained"), 0);
    EXPECT_EQ(Value(Month.Out, "population lost"), 0);
    const long long Eaten = Value(Month.Out, "consumed DA_Resource_Food") - Value(Start.Out, "consumed DA_Resource_Food");
    EXPECT_GE(Eaten, 30 * 111 / 2 - 30) << Month.Out;
    EXPECT_LE(Eaten, 30 * 111 / 2) << Month.Out;
    EXPECT_GT(Value(Month.Out, "consumed DA_Resource_Gold"), 0) << Month.Out;
    EXPECT_GE(Value(Month.Out, "population Node_Aldmoor_00"), 12) << Month.Out;
    EXPECT_NE(Month.Out.find("average happiness: "), std::string::npos) << Month.Out;
}
