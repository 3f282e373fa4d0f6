#include "CampaignMainJob.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The rest of the line after "Label: ".
std::string LineOf(const std::string& Out, const std::string& Label)
{
    const std::string Text = "\n" + Out;
    const size_t Found = Text.find("\n" + Label + ": ");
    if (Found == std::string::npos)
    {
        return "";
    }
    const size_t Begin = Found + Label.size() + 3;
    return Text.substr(Begin, Text.find('\n', Begin) - Begin);
}

long long NumberOf(const std::string& Out, const std::string& Label)
{
    long long Value = -1;
    return std::sscanf(LineOf(Out, Label).c_str(), "%lld", &Value) == 1 ? Value : -1;
}
} // namespace

// Two years of the bundled campaign: its families' members make friends, rivals and lovers, are
// promised and wed, and their children are born. Lovers are rare, so two seeds together must
// show every kind: one seed alone may go two years without a pair.
TEST(CampaignLife, TheFamiliesMembersBefriendWedAndHaveChildren)
{
    std::string Made;
    for (const char* Seed : {"11", "12"})
    {
        const fs::path Scratch = TessaronTest::MakeScratchDir(std::string("Tessaron_CampaignLife_") + Seed);
        const FRun Result = RunMainJob({"--headless", "--days", "720", "--seed", Seed}, BundledContent(), Scratch / "Saved", Scratch, 0);
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_GT(NumberOf(Result.Out, "characters born"), 0) << Result.Out;
        Made += LineOf(Result.Out, "relations made") + "; ";
    }
    for (const char* Type : {"MyFriend", "MyEnemy", "MyLover", "Pregnant", "Betrothed"})
    {
        EXPECT_NE(Made.find(Type), std::string::npos) << Type << " in: " << Made;
    }
}
