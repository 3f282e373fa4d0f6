#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

// Writes campaign maps: the default map is one copy; N copies stand side by side in X, joined
// by roads, each with its own provinces, fiefdoms and (renamed) families. The emperor, the
// bandits, the king node and the rank location are there once, and only the first copy has a
// Viceroy. The output depends on N alone.
namespace TessaronMapGen
{
struct FCounts
{
    int Actors = 0;
    int Nodes = 0;
    int Fiefdoms = 0;
    int Provinces = 0;
    int HiddenLocations = 0;
    int Roads = 0;
    int WaterRoutes = 0;
    int Families = 0;
    int Towns = 0;
};

// A seat's town as its city grid stores it: the cells (the inner town's building cells first),
// the road cells and how many cells the inner town has.
struct FTownCells
{
    nlohmann::ordered_json SavedQuads = nlohmann::ordered_json::array();
    nlohmann::ordered_json SavedRoadQuads = nlohmann::ordered_json::array();
    int MaxBuildings = 0;
};
// Makes the cells of the town with this seed centred on (X, Y).
using FTownMaker = std::function<FTownCells(int Seed, long X, long Y)>;

// The level file of N copies. With a town maker every seat gets its town: a city grid with the
// maker's cells and a castle owned by the seat, standing on it.
std::string MakeLevel(int Copies, FCounts& OutCounts, const FTownMaker& Towns = {});
// The family asset names the level refers to beyond the first copy's ("DA_Family_Ashcombe_2").
std::string FamilyAssetName(const std::string& Family, int Copy);

// Writes the map of N copies into Content/Maps/Campaign.json under OutDir. Unless OutDir is
// ContentDir, the rest of ContentDir is copied first (its Tools folder left out) and the
// families of the further copies are written beside the originals. False with OutError.
bool Write(const std::filesystem::path& ContentDir, const std::filesystem::path& OutDir, int Copies, FCounts& OutCounts,
           std::string& OutError, const FTownMaker& Towns = {});
} // namespace TessaronMapGen
