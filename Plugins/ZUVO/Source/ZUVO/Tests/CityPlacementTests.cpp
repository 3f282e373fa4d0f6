/*
 * Checks how PlaceBuildings spreads game buildings and house meshes over the grid's cells, and how
 * ScatterFoliage fills cells with trees and bushes. Placement tests fill SavedQuads first and then
 * call Place, which seeds the random stream and runs one pass. The outcome is read from the
 * locations of the buildings, from the caller's list, which loses the buildings that were placed,
 * and from the instances in Grid->BuildingsMeshes. Foliage tests call ScatterFoliage directly or
 * go through SetBuildings for a whole rebuild.
 */
#include "CityGridMath.h"
#include "CityTownFixture.h"

using namespace CityGridTest;

namespace
{
class CityPlacement : public TownTest
{
protected:
    // Cells at the given yaws, 300 from cell 0 at the origin.
    void CellsAtYaws(const TArray<float>& Yaws, bool bOriginFirst = true)
    {
        // With the origin cell in front, Yaws[k] becomes cell k + 1; the expected indices below
        // rely on this.
        Grid->SavedQuads.Reset();
        if (bOriginFirst)
        {
            Grid->SavedQuads.Add(SquareCell(FVector::ZeroVector));
        }
        for (float Yaw : Yaws)
        {
            const float Rad = FMath::DegreesToRadians(Yaw);
            Grid->SavedQuads.Add(SquareCell(FVector(300.f * FMath::Cos(Rad), 300.f * FMath::Sin(Rad), 0.f)));
        }
    }

    TArray<ATestGameBuilding*> GameBuildings(const TArray<int32>& Sectors)
    {
        TArray<ATestGameBuilding*> Result;
        for (int32 Sector : Sectors)
        {
            ATestGameBuilding* Building = SpawnOwned<ATestGameBuilding>();
            Building->FixedCitySector = Sector;
            Result.Add(Building);
        }
        return Result;
    }

    // Finds the cell by position, to within 0.01. SpawnOwned sets new buildings down at (5000,
    // 5000, 0), so one that was not placed gives INDEX_NONE.
    int32 CellOf(const AActor* Building) const
    {
        for (int32 Cell = 0; Cell < Grid->SavedQuads.Num(); ++Cell)
        {
            if (Building->GetActorLocation().Equals(Grid->SavedQuads[Cell].Center, 1e-2f))
            {
                return Cell;
            }
        }
        return INDEX_NONE;
    }

    // Returns the cells the pass left empty, but only when bInner is true, since the outer pass
    // gets a null Empty. List is changed in place. Centers, sized by the tests beforehand, also
    // selects the meshes: with it the houses come from InsideWallsBuildings, without it from
    // OutsideWallsBuildings.
    TArray<int32> Place(TArray<AGridBuilding*>& List, const TArray<int32>& Cells, int32 SectorCount, int32 BuildingCount,
                        TArray<FVector>* Centers = nullptr, bool bInner = true)
    {
        TArray<int32> Empty;
        FCityPlacement Placement;
        Placement.Cells = Cells;
        Placement.List = &List;
        Placement.Centers = Centers;
        Placement.SectorCount = SectorCount;
        Placement.BuildingCount = BuildingCount;
        Placement.Empty = bInner ? &Empty : nullptr;
        // Seeding right before the pass makes its draws depend on RandomSeed alone, whatever ran
        // earlier in the test.
        FMath::SRandInit(Grid->RandomSeed);
        Grid->PlaceBuildings(Placement);
        return Empty;
    }

    static TArray<AGridBuilding*> AsList(const TArray<ATestGameBuilding*>& Buildings)
    {
        return TArray<AGridBuilding*>(Buildings.begin(), Buildings.end());
    }
};
} // namespace

// With four game buildings each sector is 90 degrees wide: sector 7 under 4 sectors is sector 3,
// the cells whose yaw from cell 0 lies in [225, 315).
TEST_F(CityPlacement, AFixedSectorIsTakenModuloTheSectorCount)
{
    // Cells 1 to 4 sit at 0, 90, 180 and 270. 7 % 4 = 3, and only cell 4 lies in [225, 315).
    CellsAtYaws({0.f, 90.f, 180.f, 270.f});
    TArray<ATestGameBuilding*> Buildings = GameBuildings({7, -1, -1, -1});
    TArray<AGridBuilding*> List = AsList(Buildings);
    Place(List, {0, 1, 2, 3, 4}, 4, 4);
    EXPECT_EQ(CellOf(Buildings[0]), 4);
    EXPECT_TRUE(List.IsEmpty());
}

// Two game buildings make sectors 180 wide; sector 2 runs over [270, 450) without wrapping, so
// it still finds yaws from 270 up to 360, and sector 3 finds nothing and takes a random cell.
TEST_F(CityPlacement, SectorRangesAreNotWrappedAroundTheCircle)
{
    // Sector 2 is centred on 2 * 180 = 360 and holds cell 1 at 300. Sector 3 would be [450, 630),
    // beyond any yaw.
    CellsAtYaws({300.f, 100.f, 200.f});
    TArray<ATestGameBuilding*> Buildings = GameBuildings({2, 3});
    TArray<AGridBuilding*> List = AsList(Buildings);
    Place(List, {0, 1, 2, 3}, 4, 2);
    EXPECT_EQ(CellOf(Buildings[0]), 1);
    EXPECT_NE(CellOf(Buildings[1]), INDEX_NONE);
    EXPECT_NE(CellOf(Buildings[1]), 1);
}

// Eight sectors of 45: a cell at yaw 359.5 is in none of them, so sector 0 (from -22.5 to 22.5)
// does not see it even when it comes first.
TEST_F(CityPlacement, AYawJustBelow360BelongsToNoSector)
{
    // Sectors 1 to 7 are centred on cells 2 to 8. The last one ends at 337.5, so yaws from there
    // up to 360 fall in no range. Cell 0 counts as yaw 0 from itself and is the one candidate of
    // sector 0.
    CellsAtYaws({359.5f, 45.f, 90.f, 135.f, 180.f, 225.f, 270.f, 315.f});
    TArray<ATestGameBuilding*> Buildings = GameBuildings({0, 1, 2, 3, 4, 5, 6, 7});
    TArray<AGridBuilding*> List = AsList(Buildings);
    const TArray<int32> Empty = Place(List, {1, 0, 2, 3, 4, 5, 6, 7, 8}, 8, 8);
    EXPECT_EQ(CellOf(Buildings[0]), 0);
    for (int32 Sector = 1; Sector < 8; ++Sector)
    {
        EXPECT_EQ(CellOf(Buildings[Sector]), Sector + 1) << Sector;
    }
    EXPECT_EQ(Empty, (TArray<int32>{1}));
}

// Several candidates: an even sector picks from the first half, an odd one from the second.
TEST_F(CityPlacement, OddAndEvenSectorsPickFromOppositeHalvesOfTheirCandidates)
{
    // Sector 1 of two is [90, 270): five candidates in cell order 5..9.
    CellsAtYaws({-60.f, -30.f, 30.f, 60.f, 100.f, 140.f, 180.f, 220.f, 260.f});
    std::set<int32> Seen;
    for (int32 Seed = 0; Seed < 40; ++Seed)
    {
        Grid->RandomSeed = Seed;
        TArray<ATestGameBuilding*> Buildings = GameBuildings({1, 0});
        TArray<AGridBuilding*> List = AsList(Buildings);
        Place(List, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 2);
        const int32 Odd = CellOf(Buildings[0]);
        // Of candidates 5 to 9 the second half starts at index 5 / 2 = 2, which is cell 7, so the
        // middle one belongs to it.
        EXPECT_GE(Odd, 7) << Seed;
        EXPECT_LE(Odd, 9) << Seed;
        Seen.insert(Odd);
        // Sector 0 is [-90, 90) of yaws made non-negative: cells 1 and 2 (300, 330) are not in it,
        // so its candidates are cells 0, 3 and 4, and the first half is cells 0 and 3.
        const int32 Even = CellOf(Buildings[1]);
        EXPECT_TRUE(Even == 0 || Even == 3) << Seed << " " << Even;
    }
    EXPECT_EQ(Seen, (std::set<int32>{7, 8, 9}));
}

TEST_F(CityPlacement, OneGameBuildingUsesNoSectorAndTakesTheDrawnCell)
{
    CellsAtYaws({0.f, 90.f, 180.f, 270.f});
    TArray<ATestGameBuilding*> Buildings = GameBuildings({3});
    TArray<AGridBuilding*> List = AsList(Buildings);
    const TArray<int32> Cells = {0, 1, 2, 3, 4};
    // Place seeds again with the same value, so its first draw has to equal this one. That holds
    // only while PlaceBuildings draws the cell before anything else.
    FMath::SRandInit(Grid->RandomSeed);
    const int32 Expected = Cells[CityGridMath::RandomIndexBelow(Cells.Num())];
    Place(List, Cells, 4, 1);
    EXPECT_EQ(CellOf(Buildings[0]), Expected);
}

TEST_F(CityPlacement, CellsPastTheBuildingCountStayEmptyAndEveryCentreIsRecorded)
{
    MakeCells(3);
    TArray<AGridBuilding*> List;
    TArray<FVector> Centers;
    Centers.SetNum(5);
    // Five cells with a BuildingCount of 2 leave 5 - 2 = 3 empty.
    const TArray<int32> Empty = Place(List, {0, 1, 2, 3, 4}, -1, 2, &Centers);
    EXPECT_EQ(BuildingInstances(InsideHouse), 2);
    EXPECT_EQ(Empty.Num(), 3);
    TArray<FVector> Expected;
    for (int32 Cell = 0; Cell < 5; ++Cell)
    {
        Expected.Add(Grid->SavedQuads[Cell].Center);
    }
    // Cells are visited in drawn order, so the centres are looked up rather than compared index by
    // index.
    for (const FVector& Center : Centers)
    {
        EXPECT_TRUE(Expected.Contains(Center));
    }
}

TEST_F(CityPlacement, ACellWhoseCornersMayNotHoldItemsGivesItsBuildingBack)
{
    Grid->SavedQuads = {SquareCell(FVector(0, 0, 0)), SquareCell(FVector(500, 0, 0))};
    // The box reaches 60 either way from cell 0's centre and covers its corners; cell 1, at X 500,
    // is clear of it.
    Grid->Forbidden = FBox(FVector(-60, -60, -1), FVector(60, 60, 1));
    TArray<ATestGameBuilding*> Buildings = GameBuildings({-1});
    TArray<AGridBuilding*> List = AsList(Buildings);
    // Seed 42 draws cell 0 first for one building over two cells.
    Grid->RandomSeed = 42;
    FMath::SRandInit(42);
    // If the draw gave cell 1 first, the building would be placed at once and the test would pass
    // without trying the forbidden cell.
    ASSERT_EQ(CityGridMath::RandomIndexBelow(2), 0);
    Place(List, {0, 1}, -1, -1);
    // Back in the list, the building is handed the next cell.
    EXPECT_EQ(CellOf(Buildings[0]), 1);
    EXPECT_TRUE(List.IsEmpty());
    // A cell with a game building gets a house too. The run below shows that cell 0 alone gives no
    // mesh, so this one belongs to cell 1. It is an outside house because no Centers were passed.
    EXPECT_EQ(BuildingInstances(OutsideHouse), 1);

    // With no other cell it stays in the list, which UpdateCity then clears.
    Grid->ClearCityComponents();
    // The first pass emptied the list, so it is filled again. The actor's location dates from that
    // pass, which is why the outcome is read from the list and not from CellOf.
    List = AsList(Buildings);
    Place(List, {0}, -1, -1);
    EXPECT_EQ(List, (TArray<AGridBuilding*>{Buildings[0]}));
    EXPECT_TRUE(Grid->BuildingsMeshes.IsEmpty());
}

// A level lowers the house by the height of its socket, so the Z of an instance tells which level
// was picked. Level 5 on ThreeLevels is clamped to 3, whose socket is at 30, and gives -30.
TEST_F(CityPlacement, LevelsPickTheirSocketClampedToTheConsecutiveOnes)
{
    UStaticMesh* TwoLevels = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 100), {10.f, 20.f}, "TwoLevels");
    UStaticMesh* ThreeLevels = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 100), {10.f, 20.f, 30.f}, "ThreeLevels");
    UStaticMesh* Gap = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 100), {10.f, 20.f, 30.f}, "Gap");
    // Renaming the middle socket ends the consecutive run after the first. A plain lookup of level
    // 5 would find this socket at 20 and give -20; the expected -10 tells the two apart.
    Gap->Sockets[1].SocketName = FName("Level_05");
    const struct
    {
        UStaticMesh* Mesh;
        bool bInner;
        float NearZ, FarZ;
    } Cases[] = {
        // Level 5 near the centre, 2 far from it.
        {TwoLevels, true, -20.f, -20.f},
        {ThreeLevels, true, -30.f, -20.f},
        {Gap, true, -10.f, -10.f},
        // The outer pass has no levels: 1 everywhere.
        {ThreeLevels, false, -10.f, -10.f},
    };
    for (const auto& Case : Cases)
    {
        Grid->SavedQuads = {SquareCell(FVector(0, 0, 0)), SquareCell(FVector(300, 0, 0))};
        Grid->CityRandomization->InsideWallsBuildings = {Case.Mesh};
        Grid->CityRandomization->OutsideWallsBuildings = {Case.Mesh};
        Grid->ClearCityComponents();
        TArray<AGridBuilding*> List;
        TArray<FVector> Centers;
        Centers.SetNum(2);
        Place(List, {0, 1}, -1, -1, Case.bInner ? &Centers : nullptr, Case.bInner);
        ASSERT_EQ(BuildingInstances(Case.Mesh), 2);
        for (int32 i = 0; i < 2; ++i)
        {
            FTransform T;
            Grid->BuildingsMeshes[0]->GetInstanceTransform(i, T, true);
            // Instances follow the drawn order, so the cell is told by X: 150 is halfway between
            // the cells at 0 and 300.
            const bool bNear = T.GetLocation().X < 150.f;
            EXPECT_NEAR(T.GetLocation().Z, bNear ? Case.NearZ : Case.FarZ, 1e-3f) << *Case.Mesh->GetName() << " " << bNear;
        }
    }
}

TEST_F(CityPlacement, InstancesFaceTheFrontEdgeAndScaleToIt)
{
    FGridQuad Turned = SquareCell(FVector(0, 0, 50), 200.f);
    // Front edge from (100, -100) to (100, 100): facing +Y.
    Turned.Points[0] = FVector(100, -100, 50);
    Turned.Points[1] = FVector(100, 100, 50);
    Turned.Points[2] = FVector(-100, 100, 50);
    Turned.Points[3] = FVector(-100, -100, 50);
    Grid->SavedQuads = {Turned};
    TArray<AGridBuilding*> List;
    Place(List, {0}, -1, -1, nullptr, false);
    ASSERT_EQ(BuildingInstances(OutsideHouse), 1);
    FTransform T;
    Grid->BuildingsMeshes[0]->GetInstanceTransform(0, T, true);
    EXPECT_NEAR(T.Rotator().Yaw, 90.f, 1e-3f);
    // The outside house is 80 long: 200 / 80.
    EXPECT_NEAR(T.GetScale3D().X, 2.5f, 1e-4f);
    // The outside house has no sockets, so nothing is taken off the cell's height of 50.
    ExpectNear(T.GetLocation(), FVector(0, 0, 50));
}

TEST_F(CityPlacement, AMeshWithNoLengthGetsNoInstance)
{
    // The box spans 0 to 0 along X, the length the front edge is divided by to get the scale. No
    // empty component may be left behind either.
    Grid->CityRandomization->InsideWallsBuildings = {MakeBoxMesh(World, FVector(0, -50, 0), FVector(0, 50, 100), {}, "Sliver")};
    Grid->SavedQuads = {SquareCell(FVector::ZeroVector)};
    TArray<AGridBuilding*> List;
    TArray<FVector> Centers;
    Centers.SetNum(1);
    Place(List, {0}, -1, -1, &Centers);
    EXPECT_TRUE(Grid->BuildingsMeshes.IsEmpty());
}

TEST_F(CityPlacement, NoRandomizationOrAnEmptyListGivesNoMesh)
{
    Grid->SavedQuads = {SquareCell(FVector::ZeroVector)};
    TArray<AGridBuilding*> List;
    // InsideWallsBuildings still holds a mesh, so this also shows that the outer pass does not
    // fall back on it.
    Grid->CityRandomization->OutsideWallsBuildings.Empty();
    Place(List, {0}, -1, -1, nullptr, false);
    Grid->CityRandomization = nullptr;
    Place(List, {0}, -1, -1, nullptr, false);
    EXPECT_TRUE(Grid->BuildingsMeshes.IsEmpty());
}

namespace
{
using CityFoliage = TownTest;

// Size comes from the X of the first edge, so this works only for cells whose Points[0] to
// Points[1] runs along +X. A cell of 100 allows 40 to either side of the centre.
bool InsideInnerPart(const FGridQuad& Cell, const FVector& P)
{
    // Axis-aligned test cells: U and V keep an instance 10% away from every edge.
    const float Size = Cell.Points[1].X - Cell.Points[0].X;
    return FMath::Abs(P.X - Cell.Center.X) <= 0.4f * Size + 1e-3f && FMath::Abs(P.Y - Cell.Center.Y) <= 0.4f * Size + 1e-3f;
}
} // namespace

TEST_F(CityFoliage, APercentageOfTheCellsGetsFoliageInTheirInnerPart)
{
    MakeCells(3);
    const TArray<int32> Seven = {0, 1, 2, 3, 4, 5, 6};
    // The count is the share of seven cells, rounded down, with the percentage held between 0 and
    // 1: 0.5 * 7 = 3.5 gives 3, and 0.1 * 7 = 0.7 gives 0.
    const struct
    {
        float Percentage;
        int32 Instances;
    } Cases[] = {{0.5f, 3}, {1.5f, 7}, {1.f, 7}, {0.f, 0}, {-1.f, 0}, {0.1f, 0}};
    for (const auto& Case : Cases)
    {
        Trees->ClearInstances();
        Bushes->ClearInstances();
        FMath::SRandInit(1);
        // The 15 is the sum of the weights of the components passed, 10 for trees and 5 for
        // bushes. The later call with trees alone passes 10.
        Grid->ScatterFoliage(Case.Percentage, {Trees, Bushes}, 15, Seven);
        EXPECT_EQ(Trees->GetInstanceCount() + Bushes->GetInstanceCount(), Case.Instances) << Case.Percentage;
    }
    // From 1 up, one instance per cell in order.
    Trees->ClearInstances();
    Bushes->ClearInstances();
    Grid->ScatterFoliage(1.5f, {Trees}, 10, Seven);
    ASSERT_EQ(Trees->GetInstanceCount(), 7);
    for (int32 i = 0; i < 7; ++i)
    {
        FTransform T;
        Trees->GetInstanceTransform(i, T, true);
        EXPECT_TRUE(InsideInnerPart(Grid->SavedQuads[i], T.GetLocation())) << i;
        EXPECT_GE(T.Rotator().Yaw, -180.f - 1e-3f);
        EXPECT_LE(T.Rotator().Yaw, 180.f + 1e-3f);
    }
}

TEST_F(CityFoliage, WeightsShareTheInstancesAndScalesStayInRange)
{
    MakeCells(10);
    TArray<int32> Cells;
    for (int32 i = 0; i < 100; ++i)
    {
        Cells.Add(i);
    }
    FMath::SRandInit(9);
    Grid->ScatterFoliage(1.f, {Trees, Bushes}, 15, Cells);
    EXPECT_EQ(Trees->GetInstanceCount() + Bushes->GetInstanceCount(), 100);
    EXPECT_GT(Trees->GetInstanceCount(), Bushes->GetInstanceCount());
    EXPECT_GT(Bushes->GetInstanceCount(), 0);
    for (int32 i = 0; i < Bushes->GetInstanceCount(); ++i)
    {
        FTransform T;
        Bushes->GetInstanceTransform(i, T, true);
        EXPECT_EQ(T.GetScale3D(), FVector(1.f)) << "MinScale = MaxScale = 1";
    }
    bool bVaried = false;
    for (int32 i = 0; i < Trees->GetInstanceCount(); ++i)
    {
        FTransform T;
        Trees->GetInstanceTransform(i, T, true);
        EXPECT_GE(T.GetScale3D().X, 0.8f - 1e-4f);
        EXPECT_LE(T.GetScale3D().X, 1.2f + 1e-4f);
        // Catches scales that stick at MinScale, which the range check alone would let through.
        bVaried |= T.GetScale3D().X != 0.8f;
    }
    EXPECT_TRUE(bVaried);
}

TEST_F(CityFoliage, UpdateCityOnlyScattersOverWeightedFoliageWithAMesh)
{
    MakeCells(6);
    Grid->MaxBuildings = 8;
    Bushes->Weight = 0.f;
    // A weight of 50 against 10 for the trees would win it most instances if the missing mesh did
    // not rule it out. The instance added by hand shows that a rebuild also clears components it
    // leaves out.
    UCityFoliageComponent* Bare = AddFoliage("Bare", 50.f, 1.f, 1.f);
    Bare->SetStaticMesh(nullptr);
    Bare->AddInstance(FTransform::Identity);
    Grid->SetBuildings(8, 0, 0, false);
    EXPECT_GT(Trees->GetInstanceCount(), 0);
    EXPECT_EQ(Bushes->GetInstanceCount(), 0);
    EXPECT_EQ(Bare->GetInstanceCount(), 0) << "cleared, and left out";
}
