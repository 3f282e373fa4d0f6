/*
 * Tests whether the city grid keeps its items clear of the castle, using a real world with
 * collision boxes. The grid reaches the castle through a chain set up by the fixture: its cached
 * location, that location's castle data, and the building the data points to. The tests then move,
 * alter or break parts of that setup and ask about single points.
 */
#include "Locations/BuildingBase.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Makes a mesh with one collision box between two corners. The box takes full sizes, not half
// ones: corners (-100, -100, 0) and (100, 100, 300) give the centre (0, 0, 150) and sizes of 200,
// 200 and 300.
UStaticMesh* Block(UObject* Outer, const FVector& Min, const FVector& Max)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer);
    FKBoxElem Box;
    Box.Center = (Min + Max) / 2.f;
    Box.X = Max.X - Min.X;
    Box.Y = Max.Y - Min.Y;
    Box.Z = Max.Z - Min.Z;
    Mesh->CollisionBoxes.Add(Box);
    return Mesh;
}

class CastrelCityGridTest : public ::testing::Test
{
protected:
    UWorld* World = nullptr;
    ACastrelCityGrid* Grid = nullptr;
    ALocationBase* Location = nullptr;
    ABuildingBase* Castle = nullptr;

    void SetUp() override
    {
        static int32 Count = 0;
        // The counter gives each test's world a name of its own.
        World = UWorld::CreateWorld(nullptr, FString::Printf("/Game/Maps/CastrelCityGridTest%d", ++Count));
        Grid = World->SpawnActor<ACastrelCityGrid>(ACastrelCityGrid::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
        Location = World->SpawnActor<ALocationBase>(ALocationBase::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
        Castle = World->SpawnActor<ABuildingBase>(ABuildingBase::StaticClass(), FVector(1000, 0, 0), FRotator::ZeroRotator);
        Castle->BuildingMesh->SetCollisionProfileName(FName("BlockAll"));
        Castle->BuildingMesh->SetStaticMesh(Block(World, FVector(-100, -100, 0), FVector(100, 100, 300)));
        UCastleData* Data = NewObject<UCastleData>(Location);
        Data->RegisterComponent();
        Data->BuildingBase = Castle;
        Grid->CachedLocation = Location;
    }
};
} // namespace

TEST_F(CastrelCityGridTest, CityItemsStayOffTheCastlesFootprint)
{
    // The castle stands at x = 1000 and reaches 100 to each side, so 1090 is inside its footprint
    // and 1150 outside.
    EXPECT_FALSE(Grid->CheckPositionForItem(FVector(1000, 0, 0), true));
    EXPECT_FALSE(Grid->CheckPositionForItem(FVector(1090, -90, 5000), true)) << "the height of the point does not matter";
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(1150, 0, 0), true));
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(1000, 0, 0), false)) << "no check asked for";

    // A piece on its own component blocks as well, unless it carries no collision.
    UStaticMeshComponent* Tower = NewObject<UStaticMeshComponent>(Castle);
    Tower->SetupAttachment(Castle->GetRootComponent());
    Tower->RegisterComponent();
    Tower->SetStaticMesh(Block(World, FVector(-20, -20, 0), FVector(20, 20, 500)));
    Tower->SetCollisionProfileName(FName("BlockAll"));
    // Relative to the castle, so the tower stands at x = 1300 and covers 1280 to 1320, well clear
    // of the castle's own box, which ends at 1100. Only the tower can block the point tested.
    Tower->SetRelativeLocation(FVector(300, 0, 0));
    EXPECT_FALSE(Grid->CheckPositionForItem(FVector(1300, 0, 0), true));
    Tower->SetCollisionProfileName(FName("NoCollision"));
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(1300, 0, 0), true));
}

TEST_F(CastrelCityGridTest, WithoutLocationCastleDataOrCastleEveryPointIsFree)
{
    // The castle data is left in place, so the grid has to cope with a building that was
    // destroyed.
    Castle->Destroy();
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(1000, 0, 0), true));
    Grid->CachedLocation = nullptr;
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(1000, 0, 0), true));
}

TEST(BuildingBaseOnTheGrid, GameBuildingsAreGridBuildingsWithAMeshRoot)
{
    ABuildingBase* Building = NewObject<ABuildingBase>();
    EXPECT_TRUE(Building->IsA(AGridBuilding::StaticClass()));
    EXPECT_NE(Building->BuildingMesh, nullptr);
    EXPECT_TRUE(Building->IsPlacedOnGrid());
    EXPECT_FALSE(Building->HasFixedPlacement());
}
