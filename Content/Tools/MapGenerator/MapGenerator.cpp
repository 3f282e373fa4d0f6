/*
 * Generates the campaign level as JSON and writes it into a content folder, with a set of family
 * files for each further copy of the map. Write copies the content, adds the family files and then
 * writes the level that MakeLevel returns. MakeLevel has AddCopy fill one shared FBuilder copy by
 * copy, and turns the nodes into actors once the last link is made. Nodes refer to one another by
 * name, so both ends of a link must be added before Link is called, and the order of adding
 * decides which end holds the spline.
 */
#include "MapGenerator.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using FJson = nlohmann::ordered_json;

namespace
{
// References between actors are this prefix followed by the other actor's name, so a name built
// for a reference must match the one the actor is given.
const char* const LevelPrefix = "/Game/Maps/Campaign.Campaign:PersistentLevel.";
const char* const NodeClass = "/Game/Classes/BP_Node.BP_Node_C";
const char* const RoadEvents = "/Game/Events/EC_Roads.EC_Roads";
const char* const MineClass = "/Script/Tessaron.ProductionLocation";
const char* const CityGridClass = "/Game/Classes/BP_CityGrid.BP_CityGrid_C";
const char* const CastleActorClass = "/Game/Classes/BP_CastleKeep.BP_CastleKeep_C";
const char* const FiefdomClass = "/Game/Classes/BP_Fiefdom.BP_Fiefdom_C";
// The ring node of the first province that is the seat's mine.
constexpr int MineNode = 3;

const char* const Provinces[] = {"Aldmoor", "Brenwick", "Caskel", "Dunharrow", "Elsford", "Fennmark", "Greyhollow", "Hartvale"};
// Must match the length of Provinces. AddCopy lays them out as two rows of four, which is also
// where the factor in CopyWidth comes from.
constexpr int ProvinceCount = 8;
constexpr int RingNodes = 12;
// Province centres are this far apart; a seat is a day from its ring at 250 an hour, so
// neighbouring seats are three days apart.
constexpr int Spacing = 18000;
// Between two neighbouring seats this gives three equal legs: 6000 out to the ring, 18000 - 2 *
// 6000 = 6000 across to the next ring, and 6000 in to the seat.
constexpr int Radius = 6000;
constexpr int HalfSize = Spacing / 2;
constexpr int CopyWidth = Spacing * 4;

// One seat of the table below, repeated in each copy of the map. Node is 0 for the centre of the
// province or a ring index, and ServeUnder is the Family of another row, or null for a seat with
// no lord. A row's position goes into its town's seed, so moving rows changes the towns.
struct FFiefdom
{
    const char* Family;
    int Province;
    int Node;
    const char* Level;
    const char* ServeUnder;
    // The name the map shows over the seat.
    const char* Title;
};
// The player's family holds the first seat; one Viceroy, dukes, counts and barons.
const FFiefdom Fiefdoms[] = {
    {"Player", 0, 0, "Baron", nullptr, "Aldmoor"},
    {"Ashcombe", 1, 0, "Viceroy", nullptr, "Brenwick"},
    {"Blackwood", 2, 0, "Duke", nullptr, "Caskel"},
    {"Corvell", 3, 0, "Count", "Blackwood", "Dunharrow"},
    {"Dravensholt", 4, 0, "Duke", nullptr, "Elsford"},
    {"Eastmere", 5, 0, "Count", nullptr, "Fennmark"},
    {"Falkirn", 6, 0, "Duke", nullptr, "Greyhollow"},
    {"Gorse", 7, 0, "Count", nullptr, "Hartvale"},
    {"Hollins", 0, 6, "Count", nullptr, "Hollinsgate"},
    {"Ivesley", 2, 6, "Baron", nullptr, "Ivesmoor"},
    {"Jarrow", 5, 6, "Baron", "Dravensholt", "Jarrowby"},
    {"Kestrel", 7, 6, "Baron", "Gorse", "Kestrelwick"},
};

// The first copy keeps the plain names and the second gets "_2", so adding copies leaves the names
// of the default map as they are.
std::string Suffix(int Copy)
{
    return Copy == 0 ? std::string() : "_" + std::to_string(Copy + 1);
}

// The index has two digits: copy 1, province 2, index 6 gives "Node_Caskel_2_06".
std::string NodeName(int Copy, int Province, int Index)
{
    char Buffer[8];
    std::snprintf(Buffer, sizeof(Buffer), "%02d", Index);
    return "Node_" + std::string(Provinces[Province]) + Suffix(Copy) + "_" + Buffer;
}

std::string ProvinceName(int Copy, int Province)
{
    return "Province_" + std::string(Provinces[Province]) + Suffix(Copy);
}

// An object path repeats the asset name after the dot, as in
// "/Game/Families/DA_Family_Gorse.DA_Family_Gorse".
std::string FamilyPath(const std::string& Family, int Copy)
{
    const std::string Asset = TessaronMapGen::FamilyAssetName(Family, Copy);
    return "/Game/Families/" + Asset + "." + Asset;
}

std::string ProfessionClass(const char* Name)
{
    return std::string("/Game/Classes/Professions/") + Name + "." + Name + "_C";
}

std::string RelationPath(const char* Name)
{
    return std::string("/Game/Data/Relations/") + Name + "." + Name;
}

// A node while the map is being built. Links and Components stay outside Actor until MakeLevel
// puts them in, because later links, even those from the next copy, still add to them. X and Y are
// kept as numbers for working out spline ends.
struct FNode
{
    std::string Name;
    FJson Actor;
    long X = 0;
    long Y = 0;
    FJson Links = FJson::array();
    FJson Components = FJson::array();
    // Placed just before the node: its castle comes first so that the seat's slot can name it.
    std::vector<FJson> Before;
};

struct FBuilder
{
    std::vector<FNode> Nodes;
    std::map<std::string, size_t> ByName;
    TessaronMapGen::FCounts Counts;

    // The reference points into the Nodes vector, so it holds just until the next Add, which may
    // move the nodes. ByName keeps indexes for the same reason. Names must be unique, or the later
    // node takes over the entry of the earlier one.
    FNode& Add(const std::string& Name, const char* Class, long X, long Y)
    {
        ByName[Name] = Nodes.size();
        FNode& Node = Nodes.emplace_back();
        Node.Name = Name;
        Node.X = X;
        Node.Y = Y;
        Node.Actor = {{"Class", Class}, {"Name", Name}, {"Transform", {{"Location", {X, Y, 0}}}}, {"Properties", FJson::object()}};
        ++Counts.Nodes;
        return Node;
    }

    // The node placed first in the level holds the spline; the other borrows it.
    void Link(const std::string& A, const std::string& B, bool Water)
    {
        // An unknown name throws here, so a mistyped node stops the run instead of leaving a link
        // to nothing.
        size_t First = ByName.at(A);
        size_t Second = ByName.at(B);
        if (Second < First)
        {
            std::swap(First, Second);
        }
        FNode& Creator = Nodes[First];
        FNode& Other = Nodes[Second];
        // The number counts the links the node already has, borrowed ones included, so spline
        // names are unique within a node but may skip. Ring node 02 first borrows the road from
        // 01, so its own road to 03 is Road_1 and it has no Road_0.
        const std::string Spline = "Road_" + std::to_string(Creator.Links.size());
        Creator.Links.push_back(
            {{"Other", LevelPrefix + Other.Name}, {"IsWater", Water}, {"CreatedByMe", true}, {"SplineComponent", Spline}});
        FJson Points = FJson::array();
        Points.push_back({{"InputKey", 0}, {"Position", {0, 0, 0}}, {"Type", 0}});
        // Spline points are relative to the node that holds them: from Aldmoor's node 01 at (6000,
        // 0) to Brenwick's node 07 at (12000, 0) the end point is (6000, 0, 0).
        Points.push_back({{"InputKey", 1}, {"Position", {Other.X - Creator.X, Other.Y - Creator.Y, 0}}, {"Type", 0}});
        Creator.Components.push_back(
            {{"Name", Spline}, {"Class", "/Script/Engine.SplineComponent"}, {"Properties", {{"SplinePoints", Points}}}});
        Other.Links.push_back({{"Other", LevelPrefix + Creator.Name}, {"IsWater", Water}, {"CreatedByMe", false}});
        ++(Water ? Counts.WaterRoutes : Counts.Roads);
    }
};

// A square around the centre with sides of Spacing, so neighbouring provinces meet edge to edge
// without overlapping.
FJson MakeProvince(int Copy, int Province, long X, long Y)
{
    FJson Points = FJson::array();
    // Counter-clockwise seen from above.
    const int Corners[4][2] = {{-HalfSize, -HalfSize}, {HalfSize, -HalfSize}, {HalfSize, HalfSize}, {-HalfSize, HalfSize}};
    for (int Index = 0; Index < 4; ++Index)
    {
        Points.push_back({{"InputKey", Index}, {"Position", {Corners[Index][0], Corners[Index][1], 0}}, {"Type", 0}});
    }
    // The spline's points are relative to the centre, while the bounds' origin is the centre's
    // place in the level. The sphere radius is the half diagonal of the square, 9000 * 1.4142 =
    // 12728 rounded, and has to change together with HalfSize. The component list is spelled out
    // as an array because a bare brace list of pairs would become a JSON object.
    return {{"Class", "/Script/Tessaron.Province"},
            {"Name", ProvinceName(Copy, Province)},
            {"Transform", {{"Location", {X, Y, 0}}}},
            {"Properties", {{"SplineBounds", {{"Origin", {X, Y, 0}}, {"BoxExtent", {HalfSize, HalfSize, 0}}, {"SphereRadius", 12728}}}}},
            {"Components", FJson::array({FJson{{"Name", "Spline"}, {"Properties", {{"bClosedLoop", true}, {"SplinePoints", Points}}}}})}};
}

// The marker a place without a town shows on the map.
void AddMarker(FNode& Node, const char* Mesh)
{
    // AddTown takes each component of a seat for a building slot, so a seat must not be given a
    // marker.
    Node.Components.push_back({{"Name", "LocationMesh"}, {"Properties", {{"StaticMesh", std::string("/Game/Meshes/") + Mesh}}}});
}

// The place is counted twice over, as a node by Add and as a hidden location here.
void AddHidden(FBuilder& Builder, const std::string& Name, long X, long Y, const char* Tag)
{
    FNode& Node = Builder.Add(Name, "/Script/Tessaron.HiddenLocation", X, Y);
    AddMarker(Node, "Map/SM_Ruins.SM_Ruins");
    FJson Tags = FJson::array();
    Tags.push_back({{"TagName", Tag}});
    Node.Actor["Properties"]["LocationTags"] = {{"GameplayTags", Tags}};
    ++Builder.Counts.HiddenLocations;
}

// The seat's town: its castle, owned by the seat and known to its castle slot, its city grid with
// the maker's cells, and a building for each of its other slots, owned by the grid, which puts
// them in their quarters of the town.
void AddTown(FBuilder& Builder, FNode& Node, int Seed, const TessaronMapGen::FTownMaker& Towns)
{
    // Drops the "Node_" in front, so Node_Aldmoor_00 gives Castle_Aldmoor_00 and Town_Aldmoor_00.
    // As node names are unique, these are too.
    const std::string Site = Node.Name.substr(std::string("Node_").size());
    const std::string Castle = "Castle_" + Site;
    const std::string Grid = "Town_" + Site;
    const FJson Location = {Node.X, Node.Y, 0};
    Node.Before.push_back({{"Class", CastleActorClass}, {"Name", Castle}, {"Owner", Node.Name}, {"Transform", {{"Location", Location}}}});
    // The maker gets the same seed that is stored as the grid's RandomSeed below, so the saved
    // cells and the grid's own seed belong together.
    TessaronMapGen::FTownCells Cells = Towns(Seed, Node.X, Node.Y);
    FJson Foliage = FJson::array();
    Foliage.push_back({{"Name", "Trees"},
                       {"Class", "/Script/ZUVO.CityFoliageComponent"},
                       {"AttachTo", "CityParent"},
                       {"Properties", {{"StaticMesh", "/Game/Meshes/Town/SM_Tree.SM_Tree"}, {"Weight", 3.0}, {"MinScale", 0.8}, {"MaxScale", 1.3}}}});
    Node.Before.push_back({{"Class", CityGridClass},
                           {"Name", Grid},
                           {"Transform", {{"Location", Location}}},
                           {"Properties",
                            {{"RandomSeed", Seed},
                             {"MaxBuildings", Cells.MaxBuildings},
                             {"SavedQuads", std::move(Cells.SavedQuads)},
                             {"SavedRoadQuads", std::move(Cells.SavedRoadQuads)}}},
                           {"Components", Foliage}});
    Node.Actor["Properties"]["CachedCityGrid"] = LevelPrefix + Grid;
    // Walks the slots already on the node, so AddTown has to come after the last of them is added.
    // The slot's name picks the building: Farmstead at Aldmoor becomes the actor
    // Farmstead_Aldmoor_00 of class BP_Building_Farmstead.
    for (FJson& Component : Node.Components)
    {
        const std::string Slot = Component["Name"].get<std::string>();
        if (Slot == "Castle")
        {
            // The castle actor was made above, so the slot is just pointed at it. Indexing creates
            // Properties where the slot has none and keeps what is there, such as StartBuiltIDs.
            Component["Properties"]["BuildingBase"] = LevelPrefix + Castle;
            continue;
        }
        const std::string Building = Slot + "_" + Site;
        const std::string Class = "/Game/Classes/BP_Building_" + Slot + ".BP_Building_" + Slot + "_C";
        // Comes after the grid in the list, since the building names the grid as its owner.
        Node.Before.push_back({{"Class", Class}, {"Name", Building}, {"Owner", Grid}, {"Transform", {{"Location", Location}}}});
        Component["Properties"]["BuildingBase"] = LevelPrefix + Building;
    }
    ++Builder.Counts.Towns;
}

// Adds one copy of the map: first the ring nodes and seats, then the starting relations, then the
// links with the hidden places. Copies must be added in rising order, because each one after the
// first is joined to the nodes of the copy before it.
void AddCopy(FBuilder& Builder, std::vector<FJson>& ProvinceActors, int Copy, const TessaronMapGen::FTownMaker& Towns)
{
    const long OffsetX = static_cast<long>(Copy) * CopyWidth;
    std::map<std::string, const FFiefdom*> FiefdomAt;
    for (const FFiefdom& Fiefdom : Fiefdoms)
    {
        // The key is the full node name, so the loop below can tell with one lookup whether the
        // node it is making is a seat.
        FiefdomAt[NodeName(Copy, Fiefdom.Province, Fiefdom.Node)] = &Fiefdom;
    }
    for (int P = 0; P < ProvinceCount; ++P)
    {
        // Columns run along X and rows along Y: Fennmark, number 5, is in column 1 of row 1 at
        // (18000, 18000), and in the second copy 72000 further along X.
        const long CX = OffsetX + (P % 4) * Spacing;
        const long CY = (P / 4) * Spacing;
        ProvinceActors.push_back(MakeProvince(Copy, P, CX, CY));
        ++Builder.Counts.Provinces;
        // Index 0 is the centre and 1 to 12 are the ring, so a province has 13 nodes.
        for (int I = 0; I <= RingNodes; ++I)
        {
            // Ring nodes are 30 degrees apart, starting with node 1 in the direction of +X. Node 4
            // then lies towards +Y, node 7 towards -X and node 10 towards -Y; the roads between
            // provinces rely on these four.
            const double Angle = 2.0 * 3.14159265358979323846 * (I - 1) / RingNodes;
            const long X = I == 0 ? CX : CX + std::lround(Radius * std::cos(Angle));
            const long Y = I == 0 ? CY : CY + std::lround(Radius * std::sin(Angle));
            const std::string Name = NodeName(Copy, P, I);
            const auto Found = FiefdomAt.find(Name);
            const bool Mine = P == 0 && I == MineNode;
            // A seat takes precedence over the mine and the mine over a plain node, so a table row
            // placed on Aldmoor's node 3 would replace the mine's class.
            FNode& Node = Builder.Add(Name, Found != FiefdomAt.end() ? FiefdomClass : Mine ? MineClass : NodeClass, X, Y);
            FJson& Properties = Node.Actor["Properties"];
            if (Mine)
            {
                Properties["OwnerFiefdom"] = LevelPrefix + NodeName(Copy, 0, 0);
                AddMarker(Node, "Town/SM_MineHead.SM_MineHead");
            }
            if (Found != FiefdomAt.end())
            {
                const FFiefdom& Fiefdom = *Found->second;
                const bool Viceroy = std::string(Fiefdom.Level) == "Viceroy";
                Properties["FiefdomID"] = Name;
                Properties["Title"]["Text"] = std::string(Fiefdom.Title) + (Copy == 0 ? "" : " " + std::to_string(Copy + 1));
                Properties["OwnerFamily"] = FamilyPath(Fiefdom.Family, Copy);
                // In further copies the Viceroy's row becomes a duke, so the whole map keeps a
                // single Viceroy. The population limit below still follows the row and applies in
                // those copies too.
                Properties["FeudalLevel"] = Viceroy && Copy > 0 ? "Duke" : Fiefdom.Level;
                Properties["Province"] = LevelPrefix + ProvinceName(Copy, P);
                if (Fiefdom.ServeUnder)
                {
                    Properties["ServeUnderFamily"] = FamilyPath(Fiefdom.ServeUnder, Copy);
                }
                // Every seat has its castle, farmers, woodcutters and a market, which the second
                // castle level opens: the province seats start with it and trade at once, the
                // others build it first. The first seat works the mine.
                const char* const Slots[][2] = {{"Castle", "BP_Castle"}, {"Farmstead", "BP_Farmstead"}, {"Woodcutter", "BP_Woodcutter"}};
                for (const auto& Slot : Slots)
                {
                    Node.Components.push_back({{"Name", Slot[0]}, {"Class", ProfessionClass(Slot[1])}});
                    if (Fiefdom.Node == 0 && std::string(Slot[0]) == "Castle")
                    {
                        Node.Components.back()["Properties"] = {{"StartBuiltIDs", FJson::array({FJson{{"BuildingRequirement", "Castle_2"}}})}};
                    }
                }
                // The seat's people are those its slots employ: four farmers, three woodcutters,
                // two merchants where the market is open, a guard and three miners.
                int Population = 4 + 3;
                if (Fiefdom.Node == 0)
                {
                    Node.Components.push_back({{"Name", "Market"}, {"Class", ProfessionClass("BP_Market")}});
                    Population += 2;
                }
                else
                {
                    // The market is there but employs nobody yet, so it adds nothing to the seat's
                    // population.
                    Node.Components.push_back({{"Name", "Market"}, {"Class", ProfessionClass("BP_Market")}, {"Properties", {{"Population", 0}}}});
                }
                // The province seats keep a guard, whose watch holds off the outlaws.
                if (Fiefdom.Node == 0)
                {
                    Node.Components.push_back({{"Name", "GuardHouse"}, {"Class", ProfessionClass("BP_GuardHouse")}});
                    Population += 1;
                }
                if (P == 0 && Fiefdom.Node == 0)
                {
                    Population += 3;
                    Node.Components.push_back({{"Name", "Mine"},
                                               {"Class", ProfessionClass("BP_Mine")},
                                               {"Properties", {{"ProductionLocation", LevelPrefix + NodeName(Copy, 0, MineNode)}}}});
                }
                // Aldmoor comes to 7 + 2 + 1 + 3 = 13, the other province seats to 10 and the
                // seats on a ring to 7. A changed slot needs its number changed here as well.
                Properties["Population"] = Population;
                // The Viceroy's old city is walled in: the richest seat fills up to one household
                // more and grows no further.
                if (Viceroy)
                {
                    Properties["AbsoluteMaxPopulation"] = Population + 1;
                }
                ++Builder.Counts.Fiefdoms;
                if (Towns)
                {
                    // The seed is unique per town while the table has at most 100 rows: Aldmoor in
                    // the first copy gets 1, and Hollins, row 8, gets 109 in the second. With no
                    // maker the seats are left without towns.
                    AddTown(Builder, Node, Copy * 100 + static_cast<int>(Found->second - Fiefdoms) + 1, Towns);
                }
            }
            else if (I % 6 == 5)
            {
                Properties["Events"] = {{"EventCollection", RoadEvents}, {"SubCategory", "Road"}};
                Properties["EventsProbability"] = I == 5 ? "Rare" : "Uncommon";
            }
        }
    }
    // Writes the relation on the first seat only. The list does not exist before the first entry,
    // and pushing to the empty value turns it into an array.
    auto Starting = [&](int FromProvince, int FromNode, int ToProvince, int ToNode, const char* Relation, int Value, int Duration)
    {
        FJson& Properties = Builder.Nodes[Builder.ByName.at(NodeName(Copy, FromProvince, FromNode))].Actor["Properties"];
        Properties["StartingRelations"].push_back({{"OtherFiefdom", LevelPrefix + NodeName(Copy, ToProvince, ToNode)},
                                                   {"RelationData", RelationPath(Relation)},
                                                   {"RelationValue", Value},
                                                   {"RelationDuration", Duration}});
    };
    Starting(0, 0, 0, 6, "DA_Relation_Alliance", 25, 365);
    Starting(2, 0, 4, 0, "DA_Relation_DisobeyedLord", -20, 180);

    for (int P = 0; P < ProvinceCount; ++P)
    {
        for (int I = 1; I <= RingNodes; ++I)
        {
            // The remainder closes the ring: node 12 is linked to 12 % 12 + 1 = 1.
            Builder.Link(NodeName(Copy, P, I), NodeName(Copy, P, I % RingNodes + 1), false);
        }
        for (int I = 1; I <= RingNodes; I += 3)
        {
            // Four spokes, to nodes 1, 4, 7 and 10, the same nodes that carry the roads to
            // neighbouring provinces.
            Builder.Link(NodeName(Copy, P, 0), NodeName(Copy, P, I), false);
        }
    }
    for (int P = 0; P < ProvinceCount; ++P)
    {
        // The last column has no neighbour to the east within the copy; its road to the next copy
        // is made at the end of this function.
        if (P % 4 != 3)
        {
            Builder.Link(NodeName(Copy, P, 1), NodeName(Copy, P + 1, 7), false);
        }
        if (P < 4)
        {
            Builder.Link(NodeName(Copy, P, 4), NodeName(Copy, P + 4, 10), false);
        }
    }
    // Both routes join the two rows along the outer sides of the copy: node 6 lies on the -X side
    // of the first column, node 12 on the +X side of the last.
    Builder.Link(NodeName(Copy, 0, 6), NodeName(Copy, 4, 6), true);
    Builder.Link(NodeName(Copy, 3, 12), NodeName(Copy, 7, 12), true);

    // The ruins by road, the isle by water only.
    const std::string Ruins = "Hidden_Ruins" + Suffix(Copy);
    // Lies 1500 beyond Caskel's node 10, which is at Y -6000, and so just outside the ring.
    AddHidden(Builder, Ruins, OffsetX + 2 * Spacing, -7500, "Location.Ruins");
    Builder.Link(NodeName(Copy, 2, 10), Ruins, false);
    const std::string Isle = "Hidden_Isle" + Suffix(Copy);
    AddHidden(Builder, Isle, OffsetX + 3 * Spacing + 7000, Spacing + 7000, "Location.Isle");
    Builder.Link(NodeName(Copy, 7, 3), Isle, true);

    // These places exist once on the whole map. Their names have no suffix, so adding them for
    // another copy would give two actors the same name.
    if (Copy == 0)
    {
        AddMarker(Builder.Add("Node_King", "/Script/Tessaron.KingNode", Spacing + 3000, 3000), "Map/SM_KingPavilion.SM_KingPavilion");
        Builder.Link(NodeName(0, 1, 0), "Node_King", false);
        Builder.Link(NodeName(0, 1, 2), "Node_King", false);
        AddHidden(Builder, "Hidden_RankHall", Spacing + 3000, -3000, "Location.Rank");
        Builder.Link(NodeName(0, 1, 0), "Hidden_RankHall", false);
        AddHidden(Builder, "Hidden_BanditCamp", Spacing + 7000, Spacing + 7000, "Location.Bandits");
        Builder.Link(NodeName(0, 5, 3), "Hidden_BanditCamp", false);
    }
    if (Copy > 0)
    {
        // Joins the last column of the previous copy to the first column of this one, once in each
        // row. The ends are at X 60000 and 66000 for the first two copies, so the gap is the usual
        // 6000.
        Builder.Link(NodeName(Copy - 1, 3, 1), NodeName(Copy, 0, 7), false);
        Builder.Link(NodeName(Copy - 1, 7, 1), NodeName(Copy, 4, 7), false);
    }
}
} // namespace

// Used both for the paths in the level and for the file names in Write, which keeps the references
// and the files in step.
std::string TessaronMapGen::FamilyAssetName(const std::string& Family, int Copy)
{
    return "DA_Family_" + Family + Suffix(Copy);
}

std::string TessaronMapGen::MakeLevel(int Copies, FCounts& OutCounts, const FTownMaker& Towns)
{
    FBuilder Builder;
    std::vector<std::vector<FJson>> ProvinceActors(Copies);
    // Has one entry more than there are copies, so that a copy's nodes run from its own entry up
    // to the next. Two copies give 0, 109 and 215, as the first copy has three places more than
    // the second.
    std::vector<size_t> FirstNode(Copies + 1, 0);
    for (int Copy = 0; Copy < Copies; ++Copy)
    {
        FirstNode[Copy] = Builder.Nodes.size();
        AddCopy(Builder, ProvinceActors[Copy], Copy, Towns);
    }
    FirstNode[Copies] = Builder.Nodes.size();

    std::vector<FJson> Actors;
    Actors.push_back({{"Class", "/Script/Engine.PlayerStart"}, {"Name", "PlayerStart"}, {"Transform", {{"Location", {0, 0, 20000}}}}});
    for (int Copy = 0; Copy < Copies; ++Copy)
    {
        for (FJson& Province : ProvinceActors[Copy])
        {
            Actors.push_back(std::move(Province));
        }
        for (size_t Index = FirstNode[Copy]; Index < FirstNode[Copy + 1]; ++Index)
        {
            FNode& Node = Builder.Nodes[Index];
            // Done in a second pass, because a copy also adds links to the nodes of the copy
            // before it.
            Node.Actor["Properties"]["Links"] = Node.Links;
            if (!Node.Components.empty())
            {
                Node.Actor["Components"] = Node.Components;
            }
            // The castle, grid and buildings go in ahead of the seat that refers to them.
            for (FJson& Actor : Node.Before)
            {
                Actors.push_back(std::move(Actor));
            }
            Actors.push_back(std::move(Node.Actor));
        }
    }
    OutCounts = Builder.Counts;
    // Counted from the finished list, so it takes in the player start, provinces and town actors
    // too. One copy without towns gives 1 + 8 + 109 = 118.
    OutCounts.Actors = static_cast<int>(Actors.size());
    OutCounts.Families = static_cast<int>(std::size(Fiefdoms)) * Copies;

    std::ostringstream Out;
    Out << "{\n  \"Actors\": [\n";
    for (size_t Index = 0; Index < Actors.size(); ++Index)
    {
        // One actor to a line, with its keys in the order they were set, so two generated maps can
        // be compared line by line.
        Out << "    " << Actors[Index].dump() << (Index + 1 < Actors.size() ? ",\n" : "\n");
    }
    Out << "  ]\n}\n";
    return Out.str();
}

// On failure OutError says what went wrong, and files already written stay where they are. The
// level comes last, so it replaces the Campaign.json that was copied along with the content.
bool TessaronMapGen::Write(const fs::path& ContentDir, const fs::path& OutDir, int Copies, FCounts& OutCounts, std::string& OutError,
                           const FTownMaker& Towns)
{
    if (Copies < 1)
    {
        OutError = "the number of copies must be at least 1";
        return false;
    }
    std::error_code Error;
    // Generating into the content folder itself must skip the copying, as the files would be
    // copied onto themselves. The folder has to exist before the two can be compared.
    const bool SameFolder = fs::exists(OutDir) && fs::equivalent(ContentDir, OutDir, Error);
    if (!SameFolder)
    {
        for (const fs::directory_entry& Entry : fs::directory_iterator(ContentDir, Error))
        {
            // Looks at the top level only; a folder of that name further down is copied with its
            // parent.
            if (Entry.path().filename() == "Tools")
            {
                continue;
            }
            fs::create_directories(OutDir, Error);
            fs::copy(Entry.path(), OutDir / Entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, Error);
            if (Error)
            {
                OutError = "cannot copy " + Entry.path().string() + ": " + Error.message();
                return false;
            }
        }
        // A content folder that cannot be opened gives an empty walk, so the error shows up here
        // and not in the loop.
        if (Error)
        {
            OutError = "cannot read " + ContentDir.string() + ": " + Error.message();
            return false;
        }
    }
    // Starts at 1, because the first copy uses the original family files. The others get the same
    // contents under a suffixed name, such as DA_Family_Gorse_2.json.
    for (int Copy = 1; Copy < Copies; ++Copy)
    {
        for (const FFiefdom& Fiefdom : Fiefdoms)
        {
            const fs::path From = ContentDir / "Families" / (FamilyAssetName(Fiefdom.Family, 0) + ".json");
            const fs::path To = OutDir / "Families" / (FamilyAssetName(Fiefdom.Family, Copy) + ".json");
            fs::create_directories(To.parent_path(), Error);
            fs::copy_file(From, To, fs::copy_options::overwrite_existing, Error);
            if (Error)
            {
                OutError = "cannot write " + To.string() + ": " + Error.message();
                return false;
            }
        }
    }
    const std::string Level = MakeLevel(Copies, OutCounts, Towns);
    const fs::path Target = OutDir / "Maps" / "Campaign.json";
    fs::create_directories(Target.parent_path(), Error);
    // Binary mode keeps the line ends the same on each platform, so the same input gives the same
    // bytes.
    std::ofstream File(Target, std::ios::binary | std::ios::trunc);
    File << Level;
    if (!File.good())
    {
        OutError = "cannot write " + Target.string();
        return false;
    }
    return true;
}
