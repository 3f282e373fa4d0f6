#include "TownGenerator.h"

#include "IrregularGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// About a hundred cells of roughly a building's size (100) around the seat.
constexpr int32 RingCount = 4;
constexpr float RingRadius = 190.f;
constexpr int32 EaseIterations = 4;
// Cells whose centre lies nearer than this to the seat are the inner town.
constexpr float InnerRadius = 420.f;
// Beyond the inner town, cells this near a road's axis carry the road.
constexpr float RoadHalfWidth = 60.f;

// A tenth of a unit is finer than any placement needs and keeps the map file stable and small.
double Rounded(float Value)
{
    return std::round(static_cast<double>(Value) * 10.0) / 10.0;
}

// Moved to the seat in double, so every cell keeps the precision it had at the origin.
nlohmann::ordered_json ToJson(const FVector& Point, long X, long Y)
{
    return nlohmann::ordered_json::array({static_cast<double>(X) + Rounded(Point.X), static_cast<double>(Y) + Rounded(Point.Y), Rounded(Point.Z)});
}

nlohmann::ordered_json ToJson(const FGridQuad& Quad, long X, long Y)
{
    nlohmann::ordered_json Points = nlohmann::ordered_json::array();
    for (const FVector& Point : Quad.Points)
    {
        Points.push_back(ToJson(Point, X, Y));
    }
    return {{"Points", Points}, {"Center", ToJson(Quad.Center, X, Y)}};
}
} // namespace

TessaronMapGen::FTownCells TessaronTownGen::MakeTown(int Seed, long X, long Y)
{
    // Made around the origin, where floats are finest, and moved to the seat as written.
    FIrregularGridParams Params;
    Params.Seed = Seed;
    Params.RingCount = RingCount;
    Params.RingRadius = RingRadius;
    Params.EaseIterations = EaseIterations;
    struct FCell
    {
        nlohmann::ordered_json Json;
        double DX = 0.0;
        double DY = 0.0;
    };
    std::vector<FCell> Cells;
    for (const FGridQuad& Quad : IrregularGrid::Generate(nullptr, Params))
    {
        Cells.push_back({ToJson(Quad, X, Y), Rounded(Quad.Center.X), Rounded(Quad.Center.Y)});
    }
    // Ordered by what is written, so the file reads nearest first.
    std::stable_sort(Cells.begin(), Cells.end(), [](const FCell& A, const FCell& B) {
        return A.DX * A.DX + A.DY * A.DY < B.DX * B.DX + B.DY * B.DY;
    });

    TessaronMapGen::FTownCells Town;
    for (FCell& Cell : Cells)
    {
        const bool Inner = std::hypot(Cell.DX, Cell.DY) < InnerRadius;
        const bool OnRoad = !Inner && (std::fabs(Cell.DX) < RoadHalfWidth || std::fabs(Cell.DY) < RoadHalfWidth);
        (OnRoad ? Town.SavedRoadQuads : Town.SavedQuads).push_back(std::move(Cell.Json));
        Town.MaxBuildings += Inner ? 1 : 0;
    }
    return Town;
}
