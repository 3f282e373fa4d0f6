#include "CampaignMainJob.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The number after "Label: " on its own line, 0 when the line is missing.
long long Value(const std::string& Out, const std::string& Label)
{
    const std::string Text = "\n" + Out;
    const size_t Found = Text.find("\n" + Label + ": ");
    return Found == std::string::npos ? 0 : std::stoll(Text.substr(Found + Label.size() + 3));
}

struct FCentre
{
    long long Population = 0;
    long long Cap = 0;
    long long Gained = 0;
    long long Lost = 0;
};

// The centres' lines, "population <name>: N (cap C, gained G, lost L)", by name.
std::map<std::string, FCentre> Centres(const std::string& Out)
{
    std::map<std::string, FCentre> Found;
    std::istringstream Lines(Out);
    std::string Line;
    while (std::getline(Lines, Line))
    {
        char Name[64] = {};
        FCentre Centre;
        if (std::sscanf(Line.c_str(), "population %63[^:]: %lld (cap %lld, gained %lld, lost %lld)", Name, &Centre.Population, &Centre.Cap,
                        &Centre.Gained, &Centre.Lost) == 5)
        {
            Found[Name] = Centre;
        }
    }
    return Found;
}
} // namespace

// Seats build on their own: the master builders start what each seat needs most and can pay for,
// storms call for repairs, and castles rise.
TEST(CampaignConstruction, CastlesRiseAndBuildingsAreRepaired)
{
    const fs::path Scratch = TessaronTest::MakeScratchDir("Tessaron_CampaignConstruction");
    const FRun Start = RunMainJob({"--headless", "--days", "0"}, BundledContent(), Scratch / "Saved", Scratch, 0);
    const FRun Years = RunMainJob({"--headless", "--days", "1095"}, BundledContent(), Scratch / "Saved", Scratch, 1);
    ASSERT_EQ(Start.ExitCode, 0) << Start.Err;
    ASSERT_EQ(Years.ExitCode, 0) << Years.Err;
    // The province seats start with the stone keep and their market, the others without.
    EXPECT_EQ(Value(Start.Out, "castles at level 1"), 4) << Start.Out;
    EXPECT_EQ(Value(Start.Out, "castles at level 2"), 8) << Start.Out;
    EXPECT_EQ(Value(Start.Out, "constructions started"), 0);

    EXPECT_GT(Value(Years.Out, "constructions completed"), 0) << Years.Out;
    EXPECT_GE(Value(Years.Out, "constructions started"), Value(Years.Out, "constructions completed"));
    EXPECT_LT(Value(Years.Out, "castles at level 1"), 4) << Years.Out;
    EXPECT_GT(Value(Years.Out, "castles at level 3") + Value(Years.Out, "castles at level 4"), 0) << Years.Out;
    EXPECT_GT(Value(Years.Out, "repairs completed"), 0) << Years.Out;

    // The same years, beside the building: unguarded seats see outlaws rise, the mine's ore goes
    // home in loads, and every seat's needs are reported.
    EXPECT_EQ(Value(Start.Out, "incidents"), 0) << Start.Out;
    EXPECT_GT(Value(Years.Out, "incidents"), 0) << Years.Out;
    EXPECT_GT(Value(Years.Out, "outlaw bands"), 0) << "an incident raises a band\n" << Years.Out;
    // Vassals' taxes travel to their lords and arrive with what they carry.
    EXPECT_GT(Value(Years.Out, "tax caravans arrived"), 0) << Years.Out;
    EXPECT_GT(Value(Years.Out, "taxes that reached overlords"), 0) << Years.Out;
    EXPECT_EQ(Value(Start.Out, "taxes that reached overlords"), 0) << Start.Out;
    // The province seats' guards keep them safe; the small seats have none.
    EXPECT_EQ(Value(Years.Out, "fiefdoms at safety tier 2"), 8) << Years.Out;
    EXPECT_EQ(Value(Years.Out, "fiefdoms at safety tier 0"), 4) << Years.Out;
    EXPECT_EQ(Value(Start.Out, "outlaw bands"), 0) << Start.Out;
    EXPECT_EQ(Value(Start.Out, "mine deliveries"), 0) << Start.Out;
    EXPECT_GT(Value(Years.Out, "mine deliveries"), 0) << Years.Out;
    EXPECT_NE(Years.Out.find("\nseats short of DA_Resource_Food: "), std::string::npos) << Years.Out;

    // The poor seats lose people; the Viceroy's rich walled city fills to its cap and stays.
    const std::map<std::string, FCentre> Before = Centres(Start.Out);
    const std::map<std::string, FCentre> After = Centres(Years.Out);
    ASSERT_EQ(After.size(), 12u) << Years.Out;
    // Houses that build and trade for what their seats lack may win back what a poor seat lost,
    // or never let it come short at all; so only where a loss falls is asked for, whenever the
    // run's course has one.
    int Losing = 0;
    for (const auto& [Name, Centre] : After)
    {
        Losing += Centre.Lost > 0 && Before.at(Name).Cap < Before.at("Node_Aldmoor_00").Cap ? 1 : 0;
    }
    EXPECT_TRUE(Value(Years.Out, "population lost") == 0 || Losing > 0) << Years.Out;
    const FCentre& Rich = After.at("Node_Brenwick_00");
    EXPECT_GT(Rich.Gained, 0) << Years.Out;
    EXPECT_EQ(Rich.Population, Rich.Cap) << Years.Out;
    EXPECT_GT(Value(Years.Out, "system events selected"), Value(Start.Out, "system events selected") + Rich.Gained) << "each change raises its event\n"
                                                                                                                   << Years.Out;

    // The same years: nobody sits at the battle screen, so the player's conflicts are fought on
    // the boards with the battle tree on every side, and every battle ends.
    EXPECT_GT(Value(Years.Out, "fought battles"), 0) << Years.Out;
    EXPECT_EQ(Value(Years.Out, "fought battles ended"), Value(Years.Out, "fought battles")) << Years.Out;
    EXPECT_EQ(Value(Years.Out, "fought battles"), Value(Years.Out, "conflict set-ups answered")) << Years.Out;
    EXPECT_GT(Value(Years.Out, "battle tree actions in fought battles"), 0) << Years.Out;
    EXPECT_GT(Value(Years.Out, "hits in fought battles"), 0) << Years.Out;
}
