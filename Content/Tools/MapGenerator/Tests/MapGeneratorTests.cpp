/*
 * Checks the map generator against the checked-in campaign map and against a ten-copy map written
 * to disk. The paths come from environment variables with fallbacks, and files are read back as
 * raw bytes, so a generated level can be compared with a file exactly. The ten-copy test writes
 * first and then parses what landed on disk, so it covers the file output as well as the level
 * text.
 */
#include "MapGenerator.h"
#include "TownGenerator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
fs::path SourceDir()
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return Dir ? fs::path(Dir) : fs::current_path();
}

// The directory is emptied first, so files left by an earlier run can't satisfy the existence
// checks.
fs::path ScratchDir(const char* Name)
{
    const char* Dir = std::getenv("TESSARON_TEST_TMP");
    const fs::path Path = (Dir ? fs::path(Dir) : fs::temp_directory_path() / "TessaronMapGenTests") / Name;
    fs::remove_all(Path);
    fs::create_directories(Path);
    return Path;
}

std::string ReadAll(const fs::path& Path)
{
    // Binary mode keeps line endings as they are on disk; a file that can't be opened yields an
    // empty string, which then fails the comparison.
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}
} // namespace

// The checked-in default map is the generator's one-copy output, towns included.
TEST(MapGenerator, OneCopyIsTheDefaultMap)
{
    TessaronMapGen::FCounts Counts;
    EXPECT_EQ(TessaronMapGen::MakeLevel(1, Counts, TessaronTownGen::MakeTown),
              ReadAll(SourceDir() / "Content" / "Maps" / "Campaign.json"))
        << "run tessaron-map-generator --content Content --out Content after changing the layout";
    EXPECT_EQ(Counts.Fiefdoms, 12);
    EXPECT_EQ(Counts.Provinces, 8);
    EXPECT_EQ(Counts.Towns, 12);
}

TEST(MapGenerator, CopiesShareTheUniquePlacesAndRenameTheirFamilies)
{
    const fs::path Out = ScratchDir("Ten");
    TessaronMapGen::FCounts Counts;
    std::string Error;
    ASSERT_TRUE(TessaronMapGen::Write(SourceDir() / "Content", Out, 10, Counts, Error)) << Error;
    EXPECT_GE(Counts.Nodes, 1000);
    // Twelve fiefdoms and eight provinces per copy, times ten.
    EXPECT_EQ(Counts.Fiefdoms, 120);
    EXPECT_EQ(Counts.Provinces, 80);
    EXPECT_FALSE(fs::exists(Out / "Tools"));
    EXPECT_TRUE(fs::exists(Out / "Families" / "DA_Family_Ashcombe_10.json"));
    EXPECT_TRUE(fs::exists(Out / "Classes" / "BP_Node.json"));

    const auto Level = nlohmann::json::parse(ReadAll(Out / "Maps" / "Campaign.json"));
    int Viceroys = 0;
    int Kings = 0;
    std::set<std::string> Names;
    std::set<std::string> Owners;
    for (const auto& Actor : Level["Actors"])
    {
        // insert reports false for a name already seen, so this catches copies whose actors were
        // not renamed.
        EXPECT_TRUE(Names.insert(Actor["Name"].get<std::string>()).second) << Actor["Name"];
        if (Actor["Class"] == "/Script/Tessaron.KingNode")
        {
            ++Kings;
            // No town stands there: the king's pavilion marks the node.
            ASSERT_TRUE(Actor.contains("Components"));
            EXPECT_EQ(Actor["Components"][0]["Properties"]["StaticMesh"], "/Game/Meshes/Map/SM_KingPavilion.SM_KingPavilion");
        }
        // The level is const, and indexing a const json object by a missing key is undefined, so
        // contains comes first.
        if (Actor.contains("Properties") && Actor["Properties"].contains("FeudalLevel"))
        {
            Viceroys += Actor["Properties"]["FeudalLevel"] == "Viceroy" ? 1 : 0;
            EXPECT_TRUE(Owners.insert(Actor["Properties"]["OwnerFamily"].get<std::string>()).second);
        }
    }
    EXPECT_EQ(Viceroys, 1);
    EXPECT_EQ(Kings, 1);
    EXPECT_EQ(Names.count("Hidden_RankHall"), 1u);
    EXPECT_EQ(Names.count("Hidden_RankHall_2"), 0u);

    // Deterministic: the same count writes the same map.
    TessaronMapGen::FCounts Again;
    EXPECT_EQ(TessaronMapGen::MakeLevel(10, Again), ReadAll(Out / "Maps" / "Campaign.json"));
    EXPECT_FALSE(TessaronMapGen::Write(SourceDir() / "Content", Out, 0, Counts, Error));
}
