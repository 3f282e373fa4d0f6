/*
 * Sets up a small town for the city grid tests: a grid actor with box meshes, materials and
 * foliage, sized so that expected numbers can be worked out by hand. SetUp makes no cells; a test
 * fills SavedQuads itself or through MakeCells, then runs grid code and counts instances. Snapshot
 * turns the result into lines of text, so two rebuilds can be compared with ==.
 */
#pragma once

#include "CityFoliageComponent.h"
#include "CityGridTestFixture.h"
#include "CityGridTestTypes.h"
#include "InstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"

#include <algorithm>
#include <set>

namespace CityGridTest
{
// Every instance of a city grid, in a form two rebuilds can be compared by.
struct FTownSnapshot
{
    // Compared in order, so the same instances added in another order count as a difference.
    TArray<FString> Lines;
    bool operator==(const FTownSnapshot&) const = default;
};

// The mesh is read only when there is an instance to write, so a component without instances may
// have a null mesh. Label keeps components apart that share a mesh.
inline void AddInstances(FTownSnapshot& Snapshot, const char* Label, const UInstancedStaticMeshComponent* Component)
{
    for (int32 i = 0; i < Component->GetInstanceCount(); ++i)
    {
        FTransform T;
        Component->GetInstanceTransform(i, T, true);
        Snapshot.Lines.Add(FString::Printf("%s %s %s", Label, *Component->GetStaticMesh()->GetName(), *T.ToString()));
    }
}

// A town of Side x Side cells of 100 spaced 120 apart around the origin, the nearest first, with
// meshes for buildings, wall, pillars and gates, ground and road materials and two foliage kinds.
class TownTest : public WorldTest
{
protected:
    ATestCityGrid* Grid = nullptr;
    UStaticMesh* InsideHouse = nullptr;
    UStaticMesh* OutsideHouse = nullptr;
    UCityFoliageComponent* Trees = nullptr;
    UCityFoliageComponent* Bushes = nullptr;

    void SetUp() override
    {
        WorldTest::SetUp();
        Grid = Spawn<ATestCityGrid>();
        // SetUp spawns no ground, and traced wall points over nothing are dropped. A test that
        // turns tracing on has to spawn ground first.
        Grid->DoTrace = false;
        Grid->RandomSeed = 42;
        Grid->BuildingSize = 100.f;
        Grid->PillarFrequency = 60.f;
        Grid->GroundTriangleSize = 40.f;
        // Expected values elsewhere rest on these sizes. The outside house is 80 long, not 100
        // like this one, so a scale taken from the wrong mesh shows up.
        InsideHouse = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 120), {0.f, 10.f, 20.f}, "InsideHouse");
        OutsideHouse = MakeBoxMesh(World, FVector(-40, -40, 0), FVector(40, 40, 80), {}, "OutsideHouse");
        UBuildingRandomization* Randomization = NewObject<UBuildingRandomization>(World);
        Randomization->InsideWallsBuildings = {InsideHouse};
        Randomization->OutsideWallsBuildings = {OutsideHouse};
        Grid->CityRandomization = Randomization;
        Grid->WallMesh->SetStaticMesh(MakeBoxMesh(World, FVector(-50, -5, 0), FVector(50, 5, 60), {}, "Wall"));
        Grid->WallPillarsMesh->SetStaticMesh(MakeBoxMesh(World, FVector(-8, -8, 0), FVector(8, 8, 80), {}, "Pillar"));
        Grid->GateMesh->SetStaticMesh(MakeBoxMesh(World, FVector(-40, -5, 0), FVector(40, 5, 70), {}, "Gate"));
        Grid->GroundMaterial = NewObject<UMaterial>(World);
        Grid->OutsideRoadMaterial = NewObject<UMaterial>(World);
        Trees = AddFoliage("Tree", 10.f, 0.8f, 1.2f);
        Bushes = AddFoliage("Bush", 5.f, 1.f, 1.f);
    }

    // Attaches before registering, as SetupAttachment is meant for components not yet registered.
    // Name must differ between calls, because it names an object inside Grid.
    UCityFoliageComponent* AddFoliage(const char* Name, float Weight, float MinScale, float MaxScale)
    {
        UCityFoliageComponent* Foliage = NewObject<UCityFoliageComponent>(Grid, FName(Name));
        Foliage->SetupAttachment(Grid->CityParent);
        Foliage->RegisterComponent();
        Foliage->SetStaticMesh(MakeBoxMesh(World, FVector(-5, -5, 0), FVector(5, 5, 30)));
        Foliage->Weight = Weight;
        Foliage->MinScale = MinScale;
        Foliage->MaxScale = MaxScale;
        return Foliage;
    }

    // Replaces SavedQuads. For Side 3 the offset is 1, giving centres at -120, 0 and 120 on each
    // axis and cell 0 at the origin; an even Side has no cell there.
    void MakeCells(int32 Side, float Spacing = 120.f)
    {
        TArray<FGridQuad> Cells;
        const float Offset = (static_cast<float>(Side) - 1.f) / 2.f;
        for (int32 x = 0; x < Side; ++x)
        {
            for (int32 y = 0; y < Side; ++y)
            {
                Cells.Add(SquareCell(FVector((static_cast<float>(x) - Offset) * Spacing, (static_cast<float>(y) - Offset) * Spacing, 0.f)));
            }
        }
        // The stable sort keeps cells that are equally far out in their x, then y order, so an
        // index means the same cell on each run.
        std::stable_sort(Cells.begin(), Cells.end(), [](const FGridQuad& A, const FGridQuad& B) {
            return A.Center.SizeSquared2D() < B.Center.SizeSquared2D();
        });
        Grid->SavedQuads = Cells;
    }

    int32 BuildingInstances(UStaticMesh* Mesh) const
    {
        int32 Count = 0;
        for (const UInstancedStaticMeshComponent* Component : Grid->BuildingsMeshes)
        {
            if (Component->GetStaticMesh() == Mesh)
            {
                Count += Component->GetInstanceCount();
            }
        }
        return Count;
    }

    // Of the foliage only Trees and Bushes are taken; a component that a test adds with AddFoliage
    // is not in the snapshot.
    FTownSnapshot Snapshot() const
    {
        FTownSnapshot Snapshot;
        for (const UInstancedStaticMeshComponent* Component : Grid->BuildingsMeshes)
        {
            AddInstances(Snapshot, "Building", Component);
        }
        AddInstances(Snapshot, "Wall", Grid->WallMesh);
        AddInstances(Snapshot, "Pillar", Grid->WallPillarsMesh);
        AddInstances(Snapshot, "Gate", Grid->GateMesh);
        AddInstances(Snapshot, "Tree", Trees);
        AddInstances(Snapshot, "Bush", Bushes);
        for (int32 i = 0; i < Grid->WallSpline->GetNumberOfSplinePoints(); ++i)
        {
            Snapshot.Lines.Add(Grid->WallSpline->GetLocationAtSplinePoint(i, ESplineCoordinateSpace::World).ToString());
        }
        return Snapshot;
    }

    // The spot is far from the cells MakeCells lays out, so an unplaced actor is not mistaken for
    // one standing on a cell.
    template <class T> T* SpawnOwned(AActor* Owner = nullptr)
    {
        return Spawn<T>(FVector(5000, 5000, 0), Owner ? Owner : Grid);
    }
};
} // namespace CityGridTest
