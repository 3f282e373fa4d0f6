/*
 * Checks the towns and castles that the bundled campaign gives its seats. The fixture starts the
 * campaign and gathers the seats from the world; one test then walks through them all and compares
 * what a seat, its castle and its city grid hold, and the other raises one seat's population and
 * lets the engine tick. Seats that are not loaded in are held to less: they must have a castle and
 * a grid, but the grid stays hidden.
 */
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "InstancedStaticMeshComponent.h"
#include "Locations/BuildingBase.h"
#include "Locations/Castle.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "SplineComponent.h"
#include "StaticMeshComponent.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// One component draws many buildings as instances of its mesh, so the instances are added up over
// all components: two components with 4 and 3 instances give 7.
int32 BuildingInstances(const ACastrelCityGrid* Grid)
{
    int32 Count = 0;
    for (const UInstancedStaticMeshComponent* Component : Grid->BuildingsMeshes)
    {
        Count += Component->GetInstanceCount();
    }
    return Count;
}

int32 VisiblePieces(const ACastle* Castle)
{
    int32 Count = 0;
    for (UActorComponent* Component : Castle->GetComponents())
    {
        const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component);
        // The whole chain of conditions decides between 1 and 0. A component of another class
        // casts to null and adds nothing, as does one that has no mesh or is not visible.
        Count += Mesh && Mesh->GetStaticMesh() && Mesh->IsVisible() ? 1 : 0;
    }
    return Count;
}

// The bundled campaign a day in: every seat has its town and castle, and the towns nearest the
// camera are shown.
class CampaignTowns : public FBundledCampaignTest
{
protected:
    CampaignTowns() : FBundledCampaignTest("Tessaron_CampaignTowns", 3, 1) {}
    // Filled once by SetUp with every AFiefdom in the world, in the order the world returns them.
    TArray<AFiefdom*> Seats;

    void SetUp() override
    {
        FBundledCampaignTest::SetUp();
        TArray<AActor*> Actors;
        UGameplayStatics::GetAllActorsOfClass(Instance->GetWorld(), AFiefdom::StaticClass(), Actors);
        for (AActor* Actor : Actors)
        {
            Seats.Add(Cast<AFiefdom>(Actor));
        }
    }
};
} // namespace

TEST_F(CampaignTowns, EverySeatHasItsCastleAndTheNearestTownsAreShownWithWallsAndGates)
{
    ASSERT_EQ(Seats.Num(), 12);
    int32 Loaded = 0;
    for (AFiefdom* Seat : Seats)
    {
        const ACastrelCityGrid* Grid = Seat->GetCityGrid();
        ASSERT_TRUE(Grid) << *Seat->GetName();
        const UCastleData* CastleData = Seat->GetCastle();
        ASSERT_TRUE(CastleData) << *Seat->GetName();
        // The castle is reached as the building of the seat's castle data, so this also checks
        // that the data is tied to an actor of the castle class.
        const ACastle* Castle = Cast<ACastle>(CastleData->BuildingBase.Get());
        ASSERT_TRUE(Castle) << *Seat->GetName();
        EXPECT_EQ(Castle->GetOwner(), Seat);
        // A town is bound to its castle when it is first shown.
        if (!Seat->IsLoadedIn)
        {
            EXPECT_TRUE(Grid->IsHidden()) << *Seat->GetName();
            continue;
        }
        ++Loaded;
        EXPECT_EQ(Grid->CachedLocation.Get(), Seat);
        EXPECT_GE(Castle->GetCastleLevel(), 1);
        EXPECT_FALSE(Grid->IsHidden());
        EXPECT_FALSE(Castle->IsHidden());
        EXPECT_GT(VisiblePieces(Castle), 0) << *Seat->GetName();
        EXPECT_GT(Grid->Buildings, 0) << *Seat->GetName();
        EXPECT_GT(BuildingInstances(Grid), 0) << *Seat->GetName();
        // Three points are the fewest that can enclose an area.
        EXPECT_GE(Grid->WallSpline->GetNumberOfSplinePoints(), 3) << *Seat->GetName();
        EXPECT_GE(Grid->GateMesh->GetInstanceCount(), 1) << *Seat->GetName();
        EXPECT_GT(Grid->WallMesh->GetInstanceCount(), 0) << *Seat->GetName();
        EXPECT_TRUE(Grid->WallMesh->GetStaticMesh() && Grid->GateMesh->GetStaticMesh() && Grid->WallPillarsMesh->GetStaticMesh());
        // The slots' own buildings belong to the town, which puts each on a cell of its own.
        TSet<FVector> Spots;
        for (const UProfessionData* Slot : Seat->Buildings)
        {
            const ABuildingBase* Building = Slot->BuildingBase.Get();
            // The castle can be among the seat's buildings too, but it belongs to the seat and not
            // to the grid, so the checks below would not fit it. Slots that have no building actor
            // are passed over as well.
            if (!Building || Building == Castle)
            {
                continue;
            }
            EXPECT_EQ(Building->GetOwner(), Grid) << *Building->GetName();
            // Dist2D leaves out the height, so a building that is merely higher or lower than the
            // seat's centre does not count as away from it.
            EXPECT_GT(FVector::Dist2D(Building->GetActorLocation(), Seat->GetActorLocation()), 50.f) << *Building->GetName();
            // Each location is added after its check, so the second of two buildings on one spot
            // fails.
            EXPECT_FALSE(Spots.Contains(Building->GetActorLocation())) << *Building->GetName();
            Spots.Add(Building->GetActorLocation());
        }
        EXPECT_GE(Spots.Num(), 3) << *Seat->GetName();
    }
    // With twelve seats, this leaves seven that took the hidden branch above.
    EXPECT_EQ(Loaded, 5);
}

TEST_F(CampaignTowns, ATownGrowsWithItsPeople)
{
    AFiefdom* Seat = nullptr;
    for (AFiefdom* Candidate : Seats)
    {
        // Ends on the last seat that is loaded in, or on null if there is none.
        Seat = Candidate->IsLoadedIn ? Candidate : Seat;
    }
    ASSERT_TRUE(Seat);
    ACastrelCityGrid* Grid = Seat->GetCityGrid();
    const int32 Before = Grid->Buildings;
    Seat->Population = Seat->GetMaxPopulationPlusMaxOverpopulation();
    Seat->UpdateLocationGrid();
    FString Error;
    // The grid is given one engine tick, a thirtieth of a second, before its buildings are counted
    // again.
    ASSERT_TRUE(Loop.Tick(1.f / 30.f, Error)) << *Error;
    EXPECT_GT(Grid->Buildings + Grid->BuildingOutsideWalls, Before);
}
