/*
 * Measures two pieces of city generation: updating a finished town and generating an irregular
 * grid. The town is built once from simple box meshes, fixed cell positions and a ground box to
 * trace against, then updated over and over. The grid benchmark needs no world and works from
 * fixed parameters. Building the town and filling the parameters happen before the timed loops, so
 * they do not count towards the results.
 */
#include "CityFoliageComponent.h"
#include "CityGrid.h"
#include "InstancedStaticMeshComponent.h"
#include "IrregularGrid.h"
#include "MaterialInterface.h"
#include "ShapeComponent.h"
#include "StaticMesh.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
UStaticMesh* Box(UObject* Outer, float Half, float Height)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer);
    FStaticMeshSection Section;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The bits of Corner choose the side on x, y and z. Corner 5 is binary 101, which gives
        // +Half, -Half, Height. The base lies at z 0, so the mesh stands on its origin.
        Section.Vertices.Add(FVector((Corner & 1) ? Half : -Half, (Corner & 2) ? Half : -Half, (Corner & 4) ? Height : 0.f));
    }
    // Two triangles for the bottom, corners 0 to 3, and two for the top, corners 4 to 7; the sides
    // have none.
    Section.Triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    Mesh->Sections.Add(Section);
    FStaticMaterial Slot;
    Slot.MaterialInterface = NewObject<UMaterial>(Outer);
    Mesh->StaticMaterials.Add(Slot);
    for (int32 Level = 1; Level <= 3; ++Level)
    {
        FStaticMeshSocketData Socket;
        // Gives Level_01 to Level_03 at heights 10, 20 and 30.
        Socket.SocketName = FName(*FString::Printf("Level_0%d", Level));
        Socket.RelativeLocation = FVector(0.f, 0.f, 10.f * static_cast<float>(Level));
        Mesh->Sockets.Add(Socket);
    }
    return Mesh;
}

FGridQuad Cell(const FVector& Center)
{
    FGridQuad Quad;
    // The points go round the square in order, 100 units to a side, so neighbours in the array
    // share an edge.
    Quad.Points[0] = Center + FVector(-50, -50, 0);
    Quad.Points[1] = Center + FVector(50, -50, 0);
    Quad.Points[2] = Center + FVector(50, 50, 0);
    Quad.Points[3] = Center + FVector(-50, 50, 0);
    Quad.Center = Center;
    return Quad;
}

// A town of 300 cells, 60 of them with buildings inside the wall, and 100 road cells, on
// traced ground.
ACityGrid* MakeTown(UWorld* World)
{
    AActor* GroundActor = World->SpawnActor<AActor>(AActor::StaticClass(), FVector(0, 0, -50), FRotator::ZeroRotator);
    UBoxComponent* Ground = NewObject<UBoxComponent>(GroundActor);
    // The extent is half the size, so with its centre at z -50 the top of the box lies at z 0,
    // level with the cells.
    Ground->SetBoxExtent(FVector(5000, 5000, 50));
    GroundActor->SetRootComponent(Ground);
    Ground->RegisterComponent();
    // A plain actor has no root component to hold the spawn location, so it is set again once the
    // box is the root.
    GroundActor->SetActorLocation(FVector(0, 0, -50));

    ACityGrid* Grid = World->SpawnActor<ACityGrid>(ACityGrid::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    TArray<FGridQuad> Cells;
    // 19 by 19 positions give 361 cells, 120 units apart.
    for (int32 x = -9; x <= 9; ++x)
    {
        for (int32 y = -9; y <= 9; ++y)
        {
            Cells.Add(Cell(FVector(static_cast<float>(x) * 120.f, static_cast<float>(y) * 120.f, 0.f)));
        }
    }
    // Sorting by distance from the centre makes the cut to 300 drop the outermost 61 cells. The
    // stable sort keeps equally distant cells in creation order, so the choice is the same in each
    // run.
    std::stable_sort(Cells.begin(), Cells.end(), [](const FGridQuad& A, const FGridQuad& B) {
        return A.Center.SizeSquared2D() < B.Center.SizeSquared2D();
    });
    Cells.SetNum(300);
    Grid->SavedQuads = Cells;
    for (int32 i = 0; i < 100; ++i)
    {
        // Ten columns by ten rows, 60 units apart: i = 37 lands at x 1620, y -120.
        Grid->SavedRoadQuads.Add(Cell(FVector(1200.f + 60.f * static_cast<float>(i % 10), -300.f + 60.f * static_cast<float>(i / 10), 0.f)));
    }
    Grid->MaxBuildings = 80;
    Grid->TraceStartHeight = 1000.f;
    UBuildingRandomization* Randomization = NewObject<UBuildingRandomization>(World);
    Randomization->InsideWallsBuildings = {Box(World, 50.f, 100.f), Box(World, 40.f, 140.f)};
    Randomization->OutsideWallsBuildings = {Box(World, 40.f, 60.f)};
    Grid->CityRandomization = Randomization;
    Grid->WallMesh->SetStaticMesh(Box(World, 50.f, 60.f));
    Grid->WallPillarsMesh->SetStaticMesh(Box(World, 8.f, 80.f));
    Grid->GateMesh->SetStaticMesh(Box(World, 40.f, 70.f));
    Grid->GroundMaterial = NewObject<UMaterial>(World);
    Grid->OutsideRoadMaterial = NewObject<UMaterial>(World);
    for (int32 k = 0; k < 2; ++k)
    {
        UCityFoliageComponent* Foliage = NewObject<UCityFoliageComponent>(Grid);
        Foliage->SetupAttachment(Grid->CityParent);
        Foliage->RegisterComponent();
        Foliage->SetStaticMesh(Box(World, 5.f, 30.f));
        Foliage->MaxScale = 1.5f;
    }
    // Comes last, when the cells, meshes, materials and foliage are in place.
    Grid->SetBuildings(60, 0, 20, true);
    return Grid;
}

void BM_UpdateCity(benchmark::State& State)
{
    // The benchmark runs this more than once; one town serves every run.
    static ACityGrid* Grid = MakeTown(UWorld::CreateWorld(nullptr, "/Game/Maps/CityGridBenchmark"));
    for (auto _ : State)
    {
        // Each pass works on the same grid, so the time is that of updating a town that already
        // stands.
        Grid->UpdateCity();
        benchmark::DoNotOptimize(Grid->BuildingsMeshes.Num());
    }
}
BENCHMARK(BM_UpdateCity)->Unit(benchmark::kMillisecond);

void BM_GenerateIrregularGrid(benchmark::State& State)
{
    FIrregularGridParams Params;
    // The seed is fixed, so each iteration gets the same input and the times can be compared.
    Params.Seed = 7;
    Params.RingCount = static_cast<int32>(State.range(0));
    Params.RingRadius = 200.f;
    Params.EaseIterations = 5;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(IrregularGrid::Generate(nullptr, Params).Num());
    }
}
// Arg(10) is what range(0) returns, so the grid has 10 rings.
BENCHMARK(BM_GenerateIrregularGrid)->Arg(10)->Unit(benchmark::kMillisecond);
} // namespace
