/*
 * Times transform updates of movable static mesh actors, made through the actors' own rotation and
 * location setters. The actors share one generated grid mesh, and spawning and teardown stay
 * outside the timed loop. Comparing the small mesh with the large one shows whether the cost of a
 * move grows with the vertex count.
 */
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// A grid of quads standing in for a map piece of the given number of vertices.
UStaticMesh* MakeGridMesh(int32 NumVertices)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>();
    FStaticMeshSection& Section = Mesh->Sections.AddDefaulted_GetRef();
    // The root is rounded down: 24 gives a side of 4 and so 16 vertices, 2500 gives 50 and exactly
    // 2500. The minimum of 2 ensures at least one quad.
    const int32 Side = FMath::Max(2, static_cast<int32>(FMath::Sqrt(static_cast<float>(NumVertices))));
    for (int32 Row = 0; Row < Side; ++Row)
    {
        for (int32 Column = 0; Column < Side; ++Column)
        {
            Section.Vertices.Add(FVector(static_cast<float>(Column) * 10.f, static_cast<float>(Row) * 10.f,
                                         static_cast<float>((Row * Column) % 7)));
            // The last row and column start no quad. Vertices are stored row by row, so Corner +
            // Side is the point one row on: with a side of 4, corner 0 gives triangles 0, 1, 4 and
            // 1, 5, 4.
            if (Row + 1 < Side && Column + 1 < Side)
            {
                const int32 Corner = Row * Side + Column;
                Section.Triangles.Append(
                    {Corner, Corner + 1, Corner + Side, Corner + 1, Corner + Side + 1, Corner + Side});
            }
        }
    }
    return Mesh;
}
} // namespace

// One frame of 300 map pieces each moved and turned along its road; the argument is the
// vertices of their shared mesh, which a move should not have to visit.
static void BM_MoveMeshComponents(benchmark::State& State)
{
    constexpr int32 Count = 300;
    UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/Bench");
    UStaticMesh* Mesh = MakeGridMesh(static_cast<int32>(State.range(0)));
    // The root reference keeps the mesh from being garbage collected until RemoveFromRoot below.
    Mesh->AddToRoot();
    TArray<AStaticMeshActor*> Actors;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(),
                                                                      FVector::ZeroVector, FRotator::ZeroRotator);
        Actor->GetStaticMeshComponent()->SetMobility(EComponentMobility::Movable);
        Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
        Actors.Add(Actor);
    }
    float Step = 0.f;
    for (auto _ : State)
    {
        Step += 1.f;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            const float Along = Step + static_cast<float>(Index);
            // Fmod keeps the yaw under a full turn as Step grows: an Along of 130 gives 390, which
            // becomes 30.
            Actors[Index]->SetActorRotation(FRotator(0.f, FMath::Fmod(Along * 3.f, 360.f), 0.f));
            Actors[Index]->SetActorLocation(FVector(Along * 5.f, static_cast<float>(Index) * 100.f, 0.f));
        }
        benchmark::DoNotOptimize(Actors[0]->GetStaticMeshComponent()->Bounds.Origin);
    }
    State.SetItemsProcessed(State.iterations() * Count);
    World->CleanupWorld();
    Mesh->RemoveFromRoot();
    CollectGarbage();
}
BENCHMARK(BM_MoveMeshComponents)->Arg(24)->Arg(2500)->Unit(benchmark::kMicrosecond);
