/*
 * Spawns building actors and checks how they fit themselves to a grid cell and how an owner's
 * buildings are found. A cell is given as four world points in the order front-left, back-left,
 * back-right, front-right. Snapping moves the actor to their mean, turns it towards the front edge
 * and, when a deformer is present, passes the corners on in the actor's own frame.
 */
#include "CityGridTestFixture.h"
#include "DeformerMesh.h"
#include "GridBuilding.h"
#include "StaticMeshComponent.h"

using CityGridTest::ExpectNear;

namespace
{
using GridBuildingTest = CityGridTest::WorldTest;
}

TEST_F(GridBuildingTest, ConstructedWithAQuietMovableMeshAsRoot)
{
    AGridBuilding* Building = Spawn<AGridBuilding>();
    ASSERT_NE(Building->BuildingMesh, nullptr);
    EXPECT_EQ(Building->GetRootComponent(), Building->BuildingMesh);
    EXPECT_EQ(Building->BuildingMesh->GetCollisionProfileName(), FName("NoCollision"));
    EXPECT_FALSE(Building->BuildingMesh->bGenerateOverlapEvents);
    // A new building has no deformer, so the bending test below has to attach one itself.
    EXPECT_EQ(Building->DeformerMesh, nullptr);
    EXPECT_EQ(Building->FixedCitySector, -1);
    EXPECT_TRUE(Building->IsPlacedOnGrid());
    EXPECT_FALSE(Building->HasFixedPlacement());
}

TEST_F(GridBuildingTest, SnapToPointsCentresAndFacesTheFrontEdge)
{
    AGridBuilding* Building = Spawn<AGridBuilding>(FVector(500, 500, 500));
    // The front edge runs from the first point to the fourth. Its middle is (0, 50) and the centre
    // is (0, 0), so the building faces +Y, a yaw of 90.
    Building->SnapToPoints(FVector(-50, 50, 0), FVector(-50, -50, 0), FVector(50, -50, 0), FVector(50, 50, 0));
    ExpectNear(Building->GetActorLocation(), FVector(0, 0, 0));
    EXPECT_NEAR(Building->GetActorRotation().Yaw, 90.f, 1e-3f);
    EXPECT_NEAR(Building->GetActorRotation().Pitch, 0.f, 1e-3f);
    // A sloped cell turns the building only about Z.
    Building->SnapToPoints(FVector(100, 0, 40), FVector(0, 0, 0), FVector(0, 100, 0), FVector(100, 100, 40));
    ExpectNear(Building->GetActorLocation(), FVector(50, 50, 20));
    EXPECT_NEAR(Building->GetActorRotation().Yaw, 0.f, 1e-3f);
    EXPECT_NEAR(Building->GetActorRotation().Pitch, 0.f, 1e-3f);
}

TEST_F(GridBuildingTest, SnapToPointsBendsTheDeformerInTheActorsSpaceAndRebuildsOnce)
{
    AGridBuilding* Building = Spawn<AGridBuilding>();
    Building->DeformerMesh = NewObject<UDeformerMesh>(Building);
    Building->DeformerMesh->SetupAttachment(Building->GetRootComponent());
    Building->DeformerMesh->RegisterComponent();
    // No rebuild is requested here, so the section found at the end must come from SnapToPoints.
    Building->DeformerMesh->SetStaticMesh(CityGridTest::MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 300)), false);
    Building->SnapToPoints(FVector(950, 1050, 10), FVector(950, 950, 0), FVector(1050, 950, 0), FVector(1050, 1050, 10));
    ExpectNear(Building->GetActorLocation(), FVector(1000, 1000, 5));
    // Facing +Y: world (-50, +50) around the centre is (+50, +50) in the actor's frame.
    const TArray<FVector>& Lattice = Building->DeformerMesh->Positions;
    ASSERT_EQ(Lattice.Num(), 8);
    // The corner is 5 above the centre, so the bottom entry has Z 5 and the top one 305. The back
    // edge is 5 below the centre, which puts entry 2 at 295.
    ExpectNear(Lattice[0], FVector(50, 50, 305));
    ExpectNear(Lattice[4], FVector(50, 50, 5));
    ExpectNear(Lattice[2], FVector(-50, -50, 295));
    EXPECT_FALSE(Building->DeformerMesh->ArePositionsDirty);
    EXPECT_EQ(Building->DeformerMesh->GetNumSections(), 1);
}

TEST_F(GridBuildingTest, FindGridBuildingsListsOnlyThoseTheActorOwns)
{
    AActor* Grid = Spawn<AActor>();
    AActor* Other = Spawn<AActor>();
    TArray<AGridBuilding*> None;
    EXPECT_FALSE(AGridBuilding::FindGridBuildings(Grid, None));
    AGridBuilding* First = Spawn<AGridBuilding>(FVector::ZeroVector, Grid);
    Spawn<AGridBuilding>(FVector::ZeroVector, Other);
    AGridBuilding* Second = Spawn<AGridBuilding>(FVector::ZeroVector, Grid);
    AGridBuilding* Dying = Spawn<AGridBuilding>(FVector::ZeroVector, Grid);
    Dying->Destroy();
    // Starts with a building already in the array. The result holds it once and in spawn order, so
    // the call clears the array before filling it.
    TArray<AGridBuilding*> Found = {Second};
    EXPECT_TRUE(AGridBuilding::FindGridBuildings(Grid, Found));
    EXPECT_EQ(Found, (TArray<AGridBuilding*>{First, Second}));
    // A null owner returns false and must still empty the array, so callers are not left with old
    // results.
    EXPECT_FALSE(AGridBuilding::FindGridBuildings(nullptr, Found));
    EXPECT_TRUE(Found.IsEmpty());
}
