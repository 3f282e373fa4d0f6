/*
 * Builds whole towns and checks what comes out. The town tests lay out cells with MakeCells, set
 * MaxBuildings and other inputs on the grid, then call SetBuildings and read back counts,
 * instances, wall, ground, roads and foliage. The inputs must be in place before that call,
 * because it clamps the counts and builds in one go. Component pointers kept from an earlier call
 * tell a rebuild from a call that left the buildings alone. The later tests build no town and look
 * at grid lookup, water names and freshly made objects.
 */
#include "CityTownFixture.h"
#include "Level.h"
#include "StaticMeshComponent.h"

using namespace CityGridTest;

namespace
{
using CityGridUpdate = TownTest;
}

TEST_F(CityGridUpdate, SetBuildingsClampsTheCountsAndNeverAsksForEmptyCellsAndOuterBuildingsTogether)
{
    MakeCells(6);
    Grid->MaxBuildings = 4;
    // With a limit of 4 the inner count is clamped first and the others get what is left: 1 inner
    // and 9 empty give 1 and 4 - 1 = 3. An empty count above zero forces the outer count to 0 even
    // where room remains, so 2, 1, 3 becomes 2, 1, 0. Negative requests count as 0.
    const struct
    {
        int32 In, Empty, Out;
        int32 Buildings, EmptySpaces, Outside;
    } Cases[] = {
        {5, 0, 3, 4, 0, 0}, {2, 1, 3, 2, 1, 0}, {2, 0, 3, 2, 0, 2}, {-1, 0, -1, 0, 0, 0}, {1, 9, 0, 1, 3, 0}, {0, -2, 9, 0, 0, 4},
    };
    for (const auto& Case : Cases)
    {
        Grid->SetBuildings(Case.In, Case.Empty, Case.Out, false);
        EXPECT_EQ(Grid->Buildings, Case.Buildings) << Case.In << " " << Case.Empty << " " << Case.Out;
        EXPECT_EQ(Grid->EmptySpacesInsideWalls, Case.EmptySpaces) << Case.In << " " << Case.Empty << " " << Case.Out;
        EXPECT_EQ(Grid->BuildingOutsideWalls, Case.Outside) << Case.In << " " << Case.Empty << " " << Case.Out;
    }
}

TEST_F(CityGridUpdate, TheFirstCallAlwaysRebuildsAndUnchangedCountsOnlyMendASectionlessGround)
{
    MakeCells(6);
    Grid->MaxBuildings = 8;
    // No clamped request can equal -1, so even a first request for 0 buildings differs from the
    // stored count and runs the build.
    EXPECT_EQ(Grid->Buildings, -1);
    Grid->SetBuildings(0, 0, 0, false);
    EXPECT_EQ(Grid->Buildings, 0);
    EXPECT_EQ(Grid->WallSpline->GetNumberOfSplinePoints(), 0) << "no inner cells, no wall";

    Grid->SetBuildings(8, 0, 0, false);
    ASSERT_EQ(BuildingInstances(InsideHouse), 8);
    ASSERT_EQ(Grid->GroundMesh->GetNumSections(), 1);
    UInstancedStaticMeshComponent* Houses = Grid->BuildingsMeshes[0];
    // Clearing the section by hand leaves the stored counts alone, so the next call can learn of
    // the loss only from the ground mesh itself.
    Grid->GroundMesh->ClearAllMeshSections();
    Grid->SetBuildings(8, 0, 0, false);
    EXPECT_EQ(Grid->BuildingsMeshes[0], Houses) << "no rebuild";
    EXPECT_EQ(Grid->GroundMesh->GetNumSections(), 1) << "the ground came back";
    Grid->SetBuildings(8, 0, 0, true);
    EXPECT_NE(Grid->BuildingsMeshes[0], Houses) << "a forced update rebuilds";
    // The pointer is read after the rebuild, so this relies on a destroyed component staying in
    // memory until garbage is collected.
    EXPECT_TRUE(Houses->IsBeingDestroyed());
}

TEST_F(CityGridUpdate, ATownHasItsBuildingsWallGroundRoadsAndFoliage)
{
    MakeCells(6);
    Grid->MaxBuildings = 18;
    // One road cell lies beyond the wall and one in the middle of the town, which lets the road
    // check tell them apart. The 12 inner and 6 outer buildings add up to the limit of 18, so
    // neither count is clamped.
    Grid->SavedRoadQuads = {SquareCell(FVector(0, 600, 0)), SquareCell(FVector(0, 0, 0))};
    Grid->SetBuildings(12, 0, 6, false);

    EXPECT_EQ(BuildingInstances(InsideHouse), 12);
    EXPECT_EQ(BuildingInstances(OutsideHouse), 6);
    EXPECT_GT(Grid->WallSpline->GetNumberOfSplinePoints(), 4);
    EXPECT_TRUE(Grid->WallSpline->IsClosedLoop());
    EXPECT_GT(Grid->WallMesh->GetInstanceCount(), 0);
    EXPECT_EQ(Grid->WallPillarsMesh->GetInstanceCount(), Grid->WallSpline->GetNumberOfSplinePoints());
    EXPECT_EQ(Grid->GateMesh->GetInstanceCount(), 0);
    EXPECT_EQ(Grid->GroundMesh->GetNumSections(), 1);
    EXPECT_GT(Grid->GroundMesh->GetProcMeshSection(0)->ProcIndexBuffer.Num(), 0);
    EXPECT_EQ(Grid->GroundMesh->GetMaterial(0), Grid->GroundMaterial);
    // Only the road cell outside the wall is drawn: one cell makes 9 vertices.
    ASSERT_EQ(Grid->OutsideRoadMesh->GetNumSections(), 1);
    // The nine are four corners, four edge middles and the centre.
    EXPECT_EQ(Grid->OutsideRoadMesh->GetProcMeshSection(0)->ProcVertexBuffer.Num(), 9);
    // Only the sum is checked, so one of the two kinds may end up without instances.
    EXPECT_GT(Trees->GetInstanceCount() + Bushes->GetInstanceCount(), 0);
    // Every inner cell is inside the wall it made.
    for (int32 Cell = 0; Cell < 12; ++Cell)
    {
        // This relies on the first 12 entries of SavedQuads being the inner cells; another order
        // of the array would break it.
        EXPECT_TRUE(Grid->IsInsideWalls(Grid->SavedQuads[Cell].Center)) << Cell;
    }
    for (const UCityFoliageComponent* Foliage : {Trees, Bushes})
    {
        for (int32 i = 0; i < Foliage->GetInstanceCount(); ++i)
        {
            FTransform T;
            Foliage->GetInstanceTransform(i, T, true);
            const float Scale = T.GetScale3D().X;
            EXPECT_GE(Scale, Foliage->MinScale - 1e-4f);
            EXPECT_LE(Scale, Foliage->MaxScale + 1e-4f);
        }
    }
}

TEST_F(CityGridUpdate, TheSameSeedAndCountsGiveTheSameTown)
{
    MakeCells(7);
    Grid->MaxBuildings = 15;
    Grid->InsideFoliagePercentage = 0.5f;
    Grid->OutsideFoliagePercentage = 0.7f;
    Grid->SetBuildings(10, 3, 0, false);
    const FTownSnapshot First = Snapshot();
    // The update is forced because equal counts would otherwise skip the rebuild, and the snapshot
    // would be compared with the same untouched town.
    Grid->SetBuildings(10, 3, 0, true);
    EXPECT_TRUE(First == Snapshot());
    EXPECT_GT(Trees->GetInstanceCount(), 0);
    Grid->RandomSeed = 43;
    // The seed is not among the counts, so a new seed takes effect here through the forced update.
    // The differing snapshot also shows that the comparison above can fail.
    Grid->SetBuildings(10, 3, 0, true);
    EXPECT_FALSE(First == Snapshot());
}

TEST_F(CityGridUpdate, FixedParkedPlainAndGameBuildingsEachGoTheirWay)
{
    MakeCells(6);
    Grid->MaxBuildings = 6;
    ATestFixedBuilding* Castle = SpawnOwned<ATestFixedBuilding>();
    ATestParkedBuilding* Parked = SpawnOwned<ATestParkedBuilding>();
    AGridBuilding* Plain = SpawnOwned<AGridBuilding>();
    ATestGameBuilding* Game = SpawnOwned<ATestGameBuilding>();
    // Its owner is another actor, so the grid's search for its own buildings must pass it by.
    ATestGameBuilding* Stranger = SpawnOwned<ATestGameBuilding>(Spawn<AActor>());
    Grid->SetActorLocation(FVector(0, 0, 0));
    Grid->SetBuildings(3, 0, 0, false);

    ExpectNear(Castle->GetActorLocation(), FVector(5000, 5000, 0));
    EXPECT_FALSE(Castle->IsActorBeingDestroyed());
    ExpectNear(Parked->GetActorLocation(), Grid->GetActorLocation());
    EXPECT_FALSE(Parked->IsActorBeingDestroyed());
    // A game building takes a cell and turns to its front edge.
    bool bOnACell = false;
    for (int32 Cell = 0; Cell < 6; ++Cell)
    {
        // The test does not fix which cell the building gets; the centre of one of the first six
        // saved cells will do.
        bOnACell |= Game->GetActorLocation().Equals(Grid->SavedQuads[Cell].Center, 1e-2f);
    }
    EXPECT_TRUE(bOnACell);
    // Attached to the grid's root, the building follows when the grid is moved.
    EXPECT_EQ(Game->GetRootComponent()->GetAttachParent(), Grid->CityParent);
    // Plain grid buildings left over are destroyed; other owners' buildings are not touched.
    EXPECT_TRUE(Plain->IsActorBeingDestroyed() || Plain->IsPendingKillPending());
    ExpectNear(Stranger->GetActorLocation(), FVector(5000, 5000, 0));
}

TEST_F(CityGridUpdate, GameBuildingsRaiseTheInnerCountAndUseTheirOwnMesh)
{
    MakeCells(6);
    Grid->MaxBuildings = 10;
    UStaticMesh* Mill = MakeBoxMesh(World, FVector(-25, -25, 0), FVector(25, 25, 60), {}, "Mill");
    for (int32 i = 0; i < 5; ++i)
    {
        SpawnOwned<ATestGameBuilding>()->BuildingMesh->SetStaticMesh(Mill);
    }
    // Only 2 inner buildings are requested, but the five game buildings need a cell each, so the
    // count rises to 5 and no cell is left for a random house.
    Grid->SetBuildings(2, 0, 0, false);
    EXPECT_EQ(BuildingInstances(Mill), 5);
    EXPECT_EQ(BuildingInstances(InsideHouse), 0) << "five game buildings fill the five cells";
    // A mill of 50 on a cell edge of 100 is scaled by 2.
    for (const UInstancedStaticMeshComponent* Component : Grid->BuildingsMeshes)
    {
        FTransform T;
        ASSERT_TRUE(Component->GetInstanceTransform(0, T, true));
        EXPECT_NEAR(T.GetScale3D().X, 2.f, 1e-4f);
    }
}

TEST_F(CityGridUpdate, EndOfPlayAndDestructionRemoveTheBuildingComponents)
{
    MakeCells(4);
    Grid->MaxBuildings = 5;
    Grid->SetBuildings(5, 0, 0, false);
    // Five houses with the same mesh share one instanced component.
    ASSERT_EQ(Grid->BuildingsMeshes.Num(), 1);
    UInstancedStaticMeshComponent* Houses = Grid->BuildingsMeshes[0];
    Grid->Destroy();
    // Either state will do: still being torn down or already invalid.
    EXPECT_TRUE(Houses->IsBeingDestroyed() || !IsValid(Houses));
    EXPECT_TRUE(Grid->BuildingsMeshes.IsEmpty());
}

TEST_F(CityGridUpdate, MoreBuildingsThanCellsUseEveryCellOnce)
{
    MakeCells(2);
    Grid->MaxBuildings = 50;
    // The request passes the limit of 50 unclamped, so it is the number of cells that holds the
    // result down to 4.
    Grid->SetBuildings(50, 0, 0, false);
    EXPECT_EQ(BuildingInstances(InsideHouse), 4);
}

TEST_F(CityGridUpdate, FindCityGridAnswersTheGridOfTheActorsLevel)
{
    AActor* Someone = Spawn<AActor>();
    EXPECT_EQ(ACityGrid::FindCityGrid(Someone), Grid);
    // A component is accepted as well as an actor.
    EXPECT_EQ(ACityGrid::FindCityGrid(Grid->WallSpline), Grid);
    EXPECT_EQ(ACityGrid::FindCityGrid(nullptr), nullptr);
    // A mesh made without an outer belongs to no level, so there is no grid to find.
    EXPECT_EQ(ACityGrid::FindCityGrid(NewObject<UStaticMesh>()), nullptr);
    Grid->Destroy();
    EXPECT_EQ(ACityGrid::FindCityGrid(Someone), nullptr);
}

TEST_F(CityGridUpdate, WaterIsKnownByClassOrNameWithoutRegardToCase)
{
    FActorSpawnParameters Named;
    // The spawned class is plain AActor, so only the object's own name can match: here in capitals
    // in the middle of the name, below at its start.
    Named.Name = FName("big_OCEAN_3");
    EXPECT_TRUE(ACityGrid::IsWaterObject(World->SpawnActor<AActor>(AActor::StaticClass(), nullptr, nullptr, Named)));
    Named.Name = FName("LakeShore");
    EXPECT_TRUE(ACityGrid::IsWaterObject(World->SpawnActor<AActor>(AActor::StaticClass(), nullptr, nullptr, Named)));
    Named.Name = FName("Meadow");
    EXPECT_FALSE(ACityGrid::IsWaterObject(World->SpawnActor<AActor>(AActor::StaticClass(), nullptr, nullptr, Named)));
    EXPECT_FALSE(ACityGrid::IsWaterObject(nullptr));
}

TEST(CityFoliageComponent, DefaultsAndNoCollision)
{
    UCityFoliageComponent* Foliage = NewObject<UCityFoliageComponent>();
    EXPECT_EQ(Foliage->Weight, 10.f);
    EXPECT_EQ(Foliage->MinScale, 1.f);
    // With both ends of the range at 1, foliage keeps its mesh's size until content widens the
    // range.
    EXPECT_EQ(Foliage->MaxScale, 1.f);
    EXPECT_EQ(Foliage->GetCollisionProfileName(), FName("NoCollision"));
}

TEST(CityGridConstruction, ComponentsHangUnderTheRoot)
{
    UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/CityGridConstruction");
    ACityGrid* Grid = World->SpawnActor<ACityGrid>(ACityGrid::StaticClass(), FVector(100, 0, 0), FRotator::ZeroRotator);
    EXPECT_EQ(Grid->GetRootComponent(), Grid->CityParent);
    // The list type is spelled out because the components have different classes and a bare braced
    // list would not deduce a common pointer type.
    for (USceneComponent* Child : std::initializer_list<USceneComponent*>{Grid->GroundMesh, Grid->OutsideRoadMesh, Grid->WallMesh,
                                                                          Grid->WallPillarsMesh, Grid->GateMesh, Grid->WallSpline})
    {
        ASSERT_NE(Child, nullptr);
        EXPECT_EQ(Child->GetAttachParent(), Grid->CityParent);
    }
    EXPECT_TRUE(Grid->WallSpline->IsClosedLoop());
    EXPECT_FALSE(Grid->WallMesh->bGenerateOverlapEvents);
    EXPECT_TRUE(Grid->GroundMesh->bUseComplexAsSimpleCollision);
    EXPECT_EQ(Grid->CityMesh, nullptr);
    EXPECT_EQ(Grid->Buildings, -1);
    // The point is the grid's own location, so the answer comes from the missing wall and not from
    // distance.
    EXPECT_FALSE(Grid->IsInsideWalls(FVector(100, 0, 0))) << "no wall, nothing inside";
}
