/*
 * Checks the town generator alone, through its returned cells, and inside a whole level built with
 * it as the town maker. The cell tests measure distances from the written centres. The level test
 * walks the actors once in file order and remembers what it has passed, so it checks the order of
 * the list as well as the links between a seat, its town and its buildings.
 */
#include "TownGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
double Distance2D(const nlohmann::ordered_json& Cell, long X, long Y)
{
    return std::hypot(Cell["Center"][0].get<double>() - static_cast<double>(X), Cell["Center"][1].get<double>() - static_cast<double>(Y));
}
} // namespace

// The limits 420 and 60 repeat InnerRadius and RoadHalfWidth of the generator and must change with
// them.
TEST(TownGenerator, InnerTownComesFirstAndRoadsLeaveItAlongTheAxes)
{
    const long X = 18000;
    const long Y = -6000;
    const TessaronMapGen::FTownCells Town = TessaronTownGen::MakeTown(7, X, Y);
    const auto& Cells = Town.SavedQuads;
    ASSERT_GT(Town.MaxBuildings, 10);
    ASSERT_GT(static_cast<int>(Cells.size()), Town.MaxBuildings);
    ASSERT_FALSE(Town.SavedRoadQuads.empty());
    double Last = 0.0;
    for (size_t Index = 0; Index < Cells.size(); ++Index)
    {
        const double Distance = Distance2D(Cells[Index], X, Y);
        // The small allowance absorbs rounding from adding the seat's position to a cell and
        // subtracting it again.
        EXPECT_GE(Distance + 1e-6, Last) << "cells are not nearest first at " << Index;
        Last = Distance;
        // Holds both ways: the cell at MaxBuildings - 1 must lie nearer than 420 and the one at
        // MaxBuildings must not.
        EXPECT_EQ(static_cast<int>(Index) < Town.MaxBuildings, Distance < 420.0) << Index;
        EXPECT_EQ(Cells[Index]["Points"].size(), 4u);
    }
    for (const auto& Road : Town.SavedRoadQuads)
    {
        const double DX = std::fabs(Road["Center"][0].get<double>() - static_cast<double>(X));
        const double DY = std::fabs(Road["Center"][1].get<double>() - static_cast<double>(Y));
        EXPECT_GE(Distance2D(Road, X, Y), 420.0);
        // One small offset is enough: a cell at (30, 500) from the seat lies on the road along Y.
        EXPECT_TRUE(DX < 60.0 || DY < 60.0);
    }
}

TEST(TownGenerator, TheSeedAloneDecidesTheShape)
{
    const TessaronMapGen::FTownCells A = TessaronTownGen::MakeTown(3, 0, 0);
    const TessaronMapGen::FTownCells Again = TessaronTownGen::MakeTown(3, 0, 0);
    const TessaronMapGen::FTownCells Other = TessaronTownGen::MakeTown(4, 0, 0);
    EXPECT_EQ(A.SavedQuads, Again.SavedQuads);
    EXPECT_EQ(A.SavedRoadQuads, Again.SavedRoadQuads);
    EXPECT_NE(A.SavedQuads, Other.SavedQuads);
}

TEST(TownGenerator, EverySeatHasItsGridAndItsSlotsBuildingsListedBeforeIt)
{
    TessaronMapGen::FCounts Counts;
    const auto Level = nlohmann::ordered_json::parse(TessaronMapGen::MakeLevel(1, Counts, TessaronTownGen::MakeTown));
    int Seats = 0;
    std::set<std::string> Castles;
    std::map<std::string, std::string> Owners;
    for (const auto& Actor : Level["Actors"])
    {
        if (Actor.contains("Owner"))
        {
            Owners[Actor["Name"].get<std::string>()] = Actor["Owner"].get<std::string>();
        }
        if (Actor["Class"] == "/Game/Classes/BP_CastleKeep.BP_CastleKeep_C")
        {
            Castles.insert(Actor["Name"].get<std::string>());
            // substr(7) drops "Castle_", leaving the site name shared by the seat, its town and
            // its buildings.
            EXPECT_EQ(Actor["Owner"].get<std::string>(), "Node_" + Actor["Name"].get<std::string>().substr(7));
        }
        if (Actor["Class"] != "/Game/Classes/BP_Fiefdom.BP_Fiefdom_C")
        {
            continue;
        }
        ++Seats;
        const std::string Site = Actor["Name"].get<std::string>().substr(5);
        EXPECT_EQ(Actor["Properties"]["CachedCityGrid"], "/Game/Maps/Campaign.Campaign:PersistentLevel.Town_" + Site);
        // Castles holds just the actors passed so far, so a castle listed after its seat fails
        // here.
        EXPECT_EQ(Castles.count("Castle_" + Site), 1u) << "the castle must come before its seat";
        EXPECT_EQ(Actor["Components"][0]["Properties"]["BuildingBase"], "/Game/Maps/Campaign.Campaign:PersistentLevel.Castle_" + Site);
        for (const auto& Slot : Actor["Components"])
        {
            if (!Slot["Class"].get<std::string>().starts_with("/Game/Classes/Professions/"))
            {
                continue;
            }
            const std::string Name = Slot["Name"].get<std::string>();
            EXPECT_EQ(Slot["Properties"]["BuildingBase"], "/Game/Maps/Campaign.Campaign:PersistentLevel." + Name + "_" + Site);
            // A building not yet passed has no entry, so the lookup yields an empty owner and the
            // comparison fails.
            EXPECT_EQ(Owners[Name + "_" + Site], Name == "Castle" ? "Node_" + Site : "Town_" + Site) << "owned by the town, listed before the seat";
        }
    }
    // Without this count a level with no seats would pass, since the checks above would not run.
    EXPECT_EQ(Seats, 12);
    EXPECT_EQ(Counts.Towns, 12);
}
