#pragma once

#include "CoreMinimal.h"
#include "GridTypes.h"
#include "MaterialInterface.h"
#include "StaticMesh.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace CityGridTest
{
inline void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-3f)
{
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// A closed box mesh between Min and Max in one material slot, with the given level sockets
// ("Level_01", "Level_02", ...) at the given heights.
inline UStaticMesh* MakeBoxMesh(UObject* Outer, const FVector& Min, const FVector& Max, const TArray<float>& LevelHeights = {},
                                const char* Name = nullptr)
{
    UStaticMesh* Mesh = Name ? NewObject<UStaticMesh>(Outer, FName(Name)) : NewObject<UStaticMesh>(Outer);
    FStaticMeshSection Section;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        Section.Vertices.Add(FVector((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z));
    }
    // A vertex halfway up one edge, for checks of the weights inside the box.
    Section.Vertices.Add(FVector(Min.X, Min.Y, (Min.Z + Max.Z) / 2.f));
    Section.Triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    Mesh->Sections.Add(Section);
    FStaticMaterial Slot;
    Slot.MaterialInterface = NewObject<UMaterial>(Outer);
    Slot.MaterialSlotName = FName("Building");
    Mesh->StaticMaterials.Add(Slot);
    for (int32 Level = 0; Level < LevelHeights.Num(); ++Level)
    {
        FStaticMeshSocketData Socket;
        Socket.SocketName = FName(*FString::Printf("Level_0%d", Level + 1));
        Socket.RelativeLocation = FVector(0.f, 0.f, LevelHeights[Level]);
        Mesh->Sockets.Add(Socket);
    }
    return Mesh;
}

// A bare world to spawn actors into.
class WorldTest : public ::testing::Test
{
protected:
    UWorld* World = nullptr;

    void SetUp() override
    {
        static int32 Count = 0;
        World = UWorld::CreateWorld(nullptr, FString::Printf("/Game/Maps/CityGridTest%d", ++Count));
    }

    template <class T> T* Spawn(const FVector& Location = FVector::ZeroVector, AActor* Owner = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.Owner = Owner;
        return World->SpawnActor<T>(T::StaticClass(), Location, FRotator::ZeroRotator, Parameters);
    }
};
} // namespace CityGridTest

namespace CityGridTest
{
// An axis-aligned cell of side Size around Center, front edge towards -Y.
inline FGridQuad SquareCell(const FVector& Center, float Size = 100.f)
{
    const float H = Size / 2.f;
    FGridQuad Cell;
    Cell.Points[0] = Center + FVector(-H, -H, 0);
    Cell.Points[1] = Center + FVector(H, -H, 0);
    Cell.Points[2] = Center + FVector(H, H, 0);
    Cell.Points[3] = Center + FVector(-H, H, 0);
    Cell.Center = Center;
    return Cell;
}
} // namespace CityGridTest
