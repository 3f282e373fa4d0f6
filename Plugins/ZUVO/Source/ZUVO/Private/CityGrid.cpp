/*
 * Rebuilds a walled city on a grid of stored cells. SetBuildings limits and stores the requested
 * counts, then UpdateCity runs the whole pass: old components go, buildings take the first cells,
 * the wall is built from the centers of those cells, and the remaining cells are sorted into
 * inside and outside before outer buildings, ground and foliage follow. That order matters because
 * later steps read what earlier ones left, above all the cell centers and the wall spline.
 * Placement and foliage share one seeded random stream, so adding, removing or moving a draw
 * changes everything placed after it.
 */
#include "CityGrid.h"

#include "CityFoliageComponent.h"
#include "CityGridMath.h"
#include "DeformerMesh.h"
#include "FXSystemComponent.h"
#include "GridBuilding.h"
#include "InstancedStaticMeshComponent.h"
#include "IrregularGrid.h"
#include "Level.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "World.h"

using CityGridMath::RandomIndexBelow;

namespace
{
// Default subobjects can only be created while a constructor runs, so this helper must be called
// from one.
UInstancedStaticMeshComponent* MakeWallInstances(const char* Name, USceneComponent* Parent)
{
    UInstancedStaticMeshComponent* Component = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName(Name));
    Component->SetupAttachment(Parent);
    Component->SetMobility(EComponentMobility::Movable);
    Component->CastShadow = true;
    Component->SetGenerateOverlapEvents(false);
    return Component;
}

UProceduralMeshComponent* MakeCityMesh(const char* Name, USceneComponent* Parent)
{
    UProceduralMeshComponent* Component = CreateDefaultSubobject<UProceduralMeshComponent>(FName(Name));
    Component->SetupAttachment(Parent);
    Component->SetRelativeLocation(FVector::ZeroVector);
    // Simple collision queries use the mesh triangles themselves, so no separate simple shapes are
    // needed.
    Component->bUseComplexAsSimpleCollision = true;
    Component->bUseAsyncCooking = false;
    return Component;
}

// Compares the exact class, so a subclass of AGridBuilding gives false. Such subclasses are the
// game buildings that get a cell of their own; a plain building only lends its mesh while cells
// are filled.
bool IsExactlyGridBuilding(const AGridBuilding* Building)
{
    return Building->GetClass() == AGridBuilding::StaticClass();
}

int32 CountGameBuildings(const TArray<AGridBuilding*>& List)
{
    int32 Count = 0;
    for (const AGridBuilding* Building : List)
    {
        Count += !IsExactlyGridBuilding(Building);
    }
    return Count;
}

// Keeps DestroyComponent from being called on a component that is null or already being destroyed.
bool IsLive(const UActorComponent* Component)
{
    return IsValid(Component) && !Component->IsBeingDestroyed();
}
} // namespace

ACityGrid::ACityGrid()
{
    CityParent = CreateDefaultSubobject<USceneComponent>(FName("CityParent"));
    CityParent->SetMobility(EComponentMobility::Movable);
    SetRootComponent(CityParent);
    GroundMesh = MakeCityMesh("GroundMesh", CityParent);
    OutsideRoadMesh = MakeCityMesh("OutsideRoadMesh", CityParent);
    WallPillarsMesh = MakeWallInstances("WallPillarsMesh", CityParent);
    WallMesh = MakeWallInstances("WallMesh", CityParent);
    GateMesh = MakeWallInstances("GateMesh", CityParent);
    WallSpline = CreateDefaultSubobject<USplineComponent>(FName("WallSpline"));
    WallSpline->SetupAttachment(CityParent);
    // No wall stands before the first rebuild, not even the line a new spline starts with.
    WallSpline->ClearSplinePoints(false);
    // Also updates the spline, which the clear above was told not to do.
    WallSpline->SetClosedLoop(true);
}

bool ACityGrid::FindGatePositions(TArray<FVector>& WallPoints, TArray<FVector>& OutGates)
{
    return false;
}

// Limits the counts so that their sum stays within MaxBuildings, with buildings inside the walls
// served first. Empty spaces and outer buildings exclude each other: outer buildings count only
// when no empty spaces are asked for. With MaxBuildings 100, a request for 80 buildings, 50 empty
// spaces and 10 outer ones gives 80, 20 and 0.
void ACityGrid::SetBuildings(int32 InBuildings, int32 InEmptySpaces, int32 InBuildingsOutsideWalls, bool ForceUpdate)
{
    const int32 Inner = InBuildings < 0 ? 0 : FMath::Min(InBuildings, MaxBuildings);
    const int32 Rest = MaxBuildings - Inner;
    int32 Empty = 0;
    int32 Outer = 0;
    if (InEmptySpaces > 0)
    {
        Empty = FMath::Min(InEmptySpaces, Rest);
    }
    else
    {
        Outer = InBuildingsOutsideWalls < 0 ? 0 : FMath::Min(InBuildingsOutsideWalls, Rest);
    }
    // The limited values are compared, not the raw input, so asking for more than the maximum
    // twice does not rebuild twice.
    if (ForceUpdate || Inner != Buildings || Empty != EmptySpacesInsideWalls || Outer != BuildingOutsideWalls)
    {
        // UpdateCity reads these fields, so they must be stored before the call.
        Buildings = Inner;
        EmptySpacesInsideWalls = Empty;
        BuildingOutsideWalls = Outer;
        UpdateCity();
    }
    else if (GroundMesh && GroundMesh->GetNumSections() == 0)
    {
        BuildGroundMesh();
    }
}

FVector ACityGrid::RootLocation() const
{
    return CityParent ? CityParent->GetComponentLocation() : FVector::ZeroVector;
}

// Whatever is taken out of List during the pass survives it, and whatever is still in List near
// the end is destroyed. A new branch that wants to keep a building must therefore remove it from
// List.
void ACityGrid::UpdateCity()
{
    ClearCityComponents();
    TArray<AGridBuilding*> List;
    AGridBuilding::FindGridBuildings(this, List);

    int32 MaxSector = -1;
    // Runs backwards so that RemoveAt does not shift entries that are still to be visited.
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        AGridBuilding* Building = List[Index];
        if (Building->HasFixedPlacement())
        {
            List.RemoveAt(Index);
            continue;
        }
        // Runs before the grid test below, so a game building that is off the grid still counts
        // towards the number of sectors.
        if (Building->FixedCitySector >= 0 && !IsExactlyGridBuilding(Building))
        {
            MaxSector = FMath::Max(MaxSector, Building->FixedCitySector + 1);
        }
        // A building that is not placed on the grid waits at the city root and leaves the list, so
        // it is neither given a cell nor destroyed.
        if (!Building->IsPlacedOnGrid())
        {
            Building->SetActorLocation(RootLocation());
            List.RemoveAt(Index);
        }
    }
    // A highest fixed sector of 6 gives 7 sectors, and a highest of 0 gives 1, which is raised to
    // 4. With no fixed sector the value stays -1, and PlaceBuildings uses the number of game
    // buildings instead.
    const int32 SectorCount = MaxSector >= 1 ? FMath::Max(MaxSector, 4) : MaxSector;
    const int32 GameCount = CountGameBuildings(List);
    // Game buildings are all counted in, even when fewer buildings were requested.
    const int32 BuildingCount = FMath::Max(Buildings, GameCount);
    // More buildings than stored cells would read past the cells.
    const int32 InnerCount = FMath::Min(FMath::Min(MaxBuildings, EmptySpacesInsideWalls + BuildingCount), SavedQuads.Num());

    // Must come before the first draw, so that the same seed and the same input give the same
    // city.
    FMath::SRandInit(RandomSeed);

    TArray<FVector> Centers;
    // One slot for each inner cell. PlaceBuildings uses up one cell per round and writes its
    // center, so every slot is filled by the time the walls are built.
    Centers.SetNum(FMath::Max(InnerCount, 0));
    TArray<int32> EmptyInner;
    FCityPlacement Inner;
    for (int32 Cell = 0; Cell < InnerCount; ++Cell)
    {
        Inner.Cells.Add(Cell);
    }
    Inner.List = &List;
    Inner.Centers = &Centers;
    Inner.BuildingCount = BuildingCount;
    Inner.SectorCount = SectorCount;
    Inner.Empty = &EmptyInner;
    PlaceBuildings(Inner);

    // Needs the centers from the placement above, and must finish before IsInsideWalls is asked
    // about the remaining cells. Cells left empty have centers here too, so the walls take them
    // into account.
    BuildWalls(Centers);

    TArray<int32> OuterBuilding;
    TArray<int32> OuterFoliage;
    // The first InnerCount cells have been dealt with, so only the later ones are sorted by the
    // wall.
    for (int32 Cell = FMath::Max(InnerCount, 0); Cell < SavedQuads.Num(); ++Cell)
    {
        const FGridQuad& Quad = SavedQuads[Cell];
        bool Inside[4];
        for (int32 k = 0; k < 4; ++k)
        {
            Inside[k] = IsInsideWalls(Quad.Points[k]);
        }
        // A cell counts as inside or outside only when all four corners agree. One that the wall
        // cuts through goes into no list and stays bare.
        if (Inside[0])
        {
            if (Inside[1] && Inside[2] && Inside[3] && CheckPositionForItem(Quad.Points[0], true) &&
                CheckPositionForItem(Quad.Points[1], true) && CheckPositionForItem(Quad.Points[2], true) &&
                CheckPositionForItem(Quad.Points[3], true))
            {
                EmptyInner.AddUnique(Cell);
            }
        }
        else if (!Inside[1] && !Inside[2] && !Inside[3])
        {
            (OuterBuilding.Num() < BuildingOutsideWalls ? OuterBuilding : OuterFoliage).Add(Cell);
        }
    }
    // Uses the same List, so a game building that found no inner cell gets another chance outside.
    FCityPlacement Outer;
    Outer.Cells = OuterBuilding;
    Outer.List = &List;
    PlaceBuildings(Outer);

    // Left over are plain buildings, whose meshes now stand as instances, and game buildings that
    // got no cell.
    for (AGridBuilding* Building : List)
    {
        Building->Destroy();
    }

    // The ground follows the wall spline, so it has to wait for BuildWalls.
    BuildGroundMesh();

    TArray<UCityFoliageComponent*> Foliage;
    int32 TotalWeight = 0;
    if (CityParent)
    {
        TArray<USceneComponent*> Children;
        CityParent->GetChildrenComponents(true, Children);
        for (USceneComponent* Child : Children)
        {
            UCityFoliageComponent* Component = Cast<UCityFoliageComponent>(Child);
            if (!Component)
            {
                continue;
            }
            // Clearing comes before the mesh and weight test, so a component whose weight was set
            // to zero also loses its old instances.
            Component->ClearInstances();
            if (Component->GetStaticMesh() && Component->Weight > 0.f)
            {
                Foliage.Add(Component);
                // Truncates after each addition, exactly as the running sum in ScatterFoliage
                // does, so that both end at the same total. Weights 1.5 and 1.5 give 1 and then 2,
                // not 3.
                TotalWeight = FMath::TruncToInt(static_cast<float>(TotalWeight) + Component->Weight);
            }
        }
    }
    ScatterFoliage(InsideFoliagePercentage, Foliage, TotalWeight, EmptyInner);
    ScatterFoliage(OutsideFoliagePercentage, Foliage, TotalWeight, OuterFoliage);
}

// Uses up every cell in Placement.Cells, one per round. Each round picks a building, then a cell,
// and then either records the cell as empty, fills it, or puts a rejected game building back into
// the list for a later cell.
void ACityGrid::PlaceBuildings(FCityPlacement& Placement)
{
    TArray<AGridBuilding*>& List = *Placement.List;
    TArray<int32>& Cells = Placement.Cells;
    const int32 GameCount = CountGameBuildings(List);
    // Degrees of one sector: four game buildings give 90, while none or one gives the full circle.
    const float Width = GameCount < 2 ? 360.f : 360.f / static_cast<float>(GameCount);
    const int32 Sectors = Placement.SectorCount >= 1 ? Placement.SectorCount : GameCount;

    TMap<int32, int32> Levels;
    // Only a placement that collects empty cells gets height levels; others use level 1.
    if (Placement.Empty)
    {
        const FVector HeightCenter = CityParent ? CityParent->GetComponentTransform().TransformPosition(HeightCenterVector) : HeightCenterVector;
        float Farthest = 0.f;
        for (int32 Cell : Cells)
        {
            Farthest = FMath::Max(Farthest, FVector::Dist2D(HeightCenter, SavedQuads[Cell].Center));
        }
        if (Farthest > 0.f)
        {
            for (int32 Cell : Cells)
            {
                const float Distance = FVector::Dist2D(HeightCenter, SavedQuads[Cell].Center);
                // Buildings grow towards the height center. A cell right at it gets 5 (5.5
                // truncated), one halfway out gets 4, and the farthest one gets 2.
                Levels.Add(Cell, FMath::TruncToInt((1.f - Distance / Farthest) * 3.f + 2.5f));
            }
        }
    }

    int32 Counter = 0;
    int32 Placed = 0;
    int32 NextSector = 0;
    // Each round removes exactly one cell, by sector or at random, which is what ends the loop.
    while (Cells.Num() > 0)
    {
        AGridBuilding* Building = nullptr;
        bool bTaken = false;
        // Game buildings go first, and each is taken out of the list so that it is used for one
        // cell only.
        for (int32 Index = 0; Index < List.Num(); ++Index)
        {
            if (!IsExactlyGridBuilding(List[Index]))
            {
                Building = List[Index];
                List.RemoveAt(Index);
                bTaken = true;
                break;
            }
        }
        if (!Building && List.Num() > 0)
        {
            // A plain building stays in the list and can serve many cells, moving to each and
            // leaving an instance of its mesh behind.
            Building = List[0];
        }

        int32 Cell = INDEX_NONE;
        // The sector is only worked out with at least two game buildings, which also keeps the
        // modulo below from dividing by zero.
        if (bTaken && GameCount > 1)
        {
            const int32 Sector = Building->FixedCitySector >= 0 ? Building->FixedCitySector % Sectors : NextSector;
            ++NextSector;
            // A sector is centered on its multiple of Width. With a Width of 90, sector 1 takes
            // yaws from 45 up to but not including 135.
            const float Low = static_cast<float>(Sector) * Width - Width / 2.f;
            const float High = static_cast<float>(Sector) * Width + Width / 2.f;
            const FVector Origin = SavedQuads.Num() > 0 ? SavedQuads[0].Center : FVector::ZeroVector;
            TArray<int32> Candidates;
            for (int32 Candidate : Cells)
            {
                FVector Direction = SavedQuads[Candidate].Center - Origin;
                Direction.Z = 0.f;
                Direction = CityGridMath::NormalizedIfLong(Direction);
                float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X));
                // Atan2 gives -180 to 180, so negative angles are moved into the 0 to 360 range:
                // -90 becomes 270.
                if (Yaw < 0.f)
                {
                    Yaw += 360.f;
                }
                if (Yaw >= Low && Yaw < High)
                {
                    Candidates.Add(Candidate);
                }
            }
            const int32 N = Candidates.Num();
            if (N == 1)
            {
                Cell = Candidates[0];
            }
            else if (N > 1)
            {
                // Odd sectors draw from the later half of the candidates and even ones from the
                // earlier half, both including the middle. With 5 candidates, odd sectors pick
                // from 2 to 4 and even ones from 0 to 2.
                const int32 Middle = (N - 1) / 2;
                const int32 Lo = (Sector % 2 != 0) ? Middle : 0;
                const int32 Hi = (Sector % 2 != 0) ? N - 1 : Middle;
                const int32 Pick = Hi == Lo ? Lo : Lo + FMath::Min(FMath::TruncToInt(FMath::SRand() * static_cast<float>(Hi - Lo + 1)), Hi - Lo);
                Cell = Candidates[Pick];
            }
            if (Cell != INDEX_NONE)
            {
                Cells.Remove(Cell);
            }
        }
        // Reached by buildings without a sector, and by those whose sector has no free cell left.
        if (Cell == INDEX_NONE)
        {
            const int32 Index = RandomIndexBelow(Cells.Num());
            Cell = Cells[Index];
            Cells.RemoveAt(Index);
        }

        const FGridQuad& Quad = SavedQuads[Cell];
        // Filled in the order cells are used, before it is known whether anything can stand there.
        if (Placement.Centers && Placement.Centers->IsValidIndex(Counter))
        {
            (*Placement.Centers)[Counter] = Quad.Center;
        }
        ++Counter;

        // Once enough cells have been handled, the rest become empty spaces. A game building is
        // exempt, so one that was put back can still be placed after the count is reached.
        if (Placement.BuildingCount >= 0 && Placed >= Placement.BuildingCount && !bTaken)
        {
            if (Placement.Empty)
            {
                Placement.Empty->Add(Cell);
            }
        }
        else if (CheckPositionForItem(Quad.Points[0], true) && CheckPositionForItem(Quad.Points[1], true) &&
                 CheckPositionForItem(Quad.Points[2], true) && CheckPositionForItem(Quad.Points[3], true))
        {
            UStaticMesh* Mesh = nullptr;
            if (Building)
            {
                if (CityParent)
                {
                    Building->AttachToComponent(CityParent, FAttachmentTransformRules::KeepWorldTransform);
                }
                // The corners go in as 0, 3, 2, 1, which is the reverse of the order in which the
                // cell stores them.
                Building->SnapToPoints(Quad.Points[0], Quad.Points[3], Quad.Points[2], Quad.Points[1]);
                Building->SetActorHiddenInGame(false);
                // The deformer's mesh has priority over the plain building mesh, and a random one
                // is used only if both are missing.
                if (Building->DeformerMesh && Building->DeformerMesh->StaticMesh)
                {
                    Mesh = Building->DeformerMesh->StaticMesh;
                }
                else if (Building->BuildingMesh && Building->BuildingMesh->GetStaticMesh())
                {
                    Mesh = Building->BuildingMesh->GetStaticMesh();
                }
            }
            if (!Mesh)
            {
                // Centers is set for the inner placement, so its presence also selects the list of
                // meshes for inside the walls.
                Mesh = PickRandomBuildingMesh(Placement.Centers != nullptr);
            }
            if (Mesh)
            {
                const int32* Level = Levels.Find(Cell);
                AddBuildingInstance(Mesh, Quad, Level ? *Level : 1);
            }
        }
        else if (bTaken)
        {
            // The cell is used up, but the building returns to the list and is tried again on a
            // later cell.
            List.Add(Building);
        }
        // Counts each cell handled, even if its corners were rejected, so a blocked cell still
        // uses up one of the requested buildings.
        ++Placed;
    }
}

UStaticMesh* ACityGrid::PickRandomBuildingMesh(bool bInside) const
{
    if (!CityRandomization)
    {
        return nullptr;
    }
    const TArray<TSoftObjectPtr<UStaticMesh>>& Meshes =
        bInside ? CityRandomization->InsideWallsBuildings : CityRandomization->OutsideWallsBuildings;
    if (Meshes.Num() == 0)
    {
        return nullptr;
    }
    // The soft reference is loaded on the spot, so this call can block while the mesh is read.
    return Meshes[RandomIndexBelow(Meshes.Num())].LoadSynchronous();
}

// Keeps one instanced component per mesh, so all buildings with the same mesh share it. A
// component that is being destroyed is not reused; a new one takes its place.
UInstancedStaticMeshComponent* ACityGrid::FindOrAddBuildingsMesh(UStaticMesh* Mesh)
{
    for (UInstancedStaticMeshComponent* Component : BuildingsMeshes)
    {
        if (IsValid(Component) && Component->GetStaticMesh() == Mesh)
        {
            if (!Component->IsBeingDestroyed())
            {
                return Component;
            }
            break;
        }
    }
    UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(this);
    BuildingsMeshes.Add(Component);
    if (CityParent)
    {
        Component->SetupAttachment(CityParent);
    }
    Component->RegisterComponent();
    Component->SetStaticMesh(Mesh);
    Component->SetCollisionProfileName(FName("NoCollision"));
    Component->SetGenerateOverlapEvents(false);
    return Component;
}

// Scales the mesh so that its X length fits the edge from point 0 to point 1, and sinks it until
// the socket of the wanted level is at the height of the cell. An edge of 900 and a mesh length of
// 600 give scale 1.5, so a socket at height 300 lowers the building by 450.
void ACityGrid::AddBuildingInstance(UStaticMesh* Mesh, const FGridQuad& Cell, int32 Level)
{
    // A mesh with no length cannot be scaled to the cell's front edge.
    const float MeshLength = Mesh->GetBoundingBox().GetSize().X;
    if (!(MeshLength > 0.f))
    {
        return;
    }
    UInstancedStaticMeshComponent* Component = FindOrAddBuildingsMesh(Mesh);
    int32 LevelSockets = 0;
    // Sockets must be numbered from 1 without a gap, since counting stops at the first missing
    // name.
    while (Mesh->FindSocket(FName(*FString::Printf("Level_0%d", LevelSockets + 1))))
    {
        ++LevelSockets;
    }
    float SocketZ = 0.f;
    if (LevelSockets > 0)
    {
        // A level above the last socket uses the last one: level 5 on a mesh with three sockets
        // becomes Level_03.
        const FName Socket(*FString::Printf("Level_0%d", FMath::Clamp(Level, 1, LevelSockets)));
        if (const FStaticMeshSocketData* Data = Mesh->FindSocket(Socket))
        {
            SocketZ = Data->RelativeLocation.Z;
        }
    }
    const float Scale = FVector::Dist(Cell.Points[0], Cell.Points[1]) / MeshLength;
    const FRotator Rotation = CityGridMath::NormalizedIfLong(Cell.Points[1] - Cell.Points[0]).Rotation();
    const FVector Location(Cell.Center.X, Cell.Center.Y, Cell.Center.Z - Scale * SocketZ);
    Component->AddInstance(FTransform(Rotation, Location, FVector(Scale)), true);
}

// Places one plant per drawn cell. Percentage is a fraction, so 0.25 of 40 cells gives 10 plants,
// and a value of 1 or more gives every cell exactly one.
void ACityGrid::ScatterFoliage(float Percentage, const TArray<UCityFoliageComponent*>& Foliage, int32 TotalWeight,
                               const TArray<int32>& CellList)
{
    if (Percentage <= 0.f || Foliage.Num() == 0)
    {
        return;
    }
    const int32 Count = FMath::Clamp(FMath::TruncToInt(static_cast<float>(CellList.Num()) * Percentage), 0, CellList.Num());
    for (int32 i = 0; i < Count; ++i)
    {
        // Below 1 the cells are drawn without being removed, so one cell can receive several
        // plants while another gets none.
        const int32 Cell = Percentage >= 1.f ? CellList[i] : CellList[RandomIndexBelow(CellList.Num())];
        const FGridQuad& Quad = SavedQuads[Cell];
        const float G = FMath::SRand();
        const float H = FMath::SRand();
        // Gives 0.10 to 0.90 in steps of 0.01, which keeps plants away from the cell's edges. G is
        // drawn before H although it is used second, and swapping the draws would move every
        // plant.
        const float U = static_cast<float>(FMath::Min(FMath::TruncToInt(H * 81.f), 80) + 10) / 100.f;
        const float V = static_cast<float>(FMath::Min(FMath::TruncToInt(G * 81.f), 80) + 10) / 100.f;
        const FVector A = FMath::Lerp(Quad.Points[3], Quad.Points[2], U);
        const FVector B = FMath::Lerp(Quad.Points[0], Quad.Points[1], U);
        const FVector Position = FMath::Lerp(A, B, V);

        // With running sums of 2 and 5, draws 0 and 1 go to the first component and 2 to 4 to the
        // second. A component that does not raise the whole-number sum is never picked.
        const int32 Pick = RandomIndexBelow(TotalWeight);
        UCityFoliageComponent* Receiver = nullptr;
        int32 Running = 0;
        for (UCityFoliageComponent* Component : Foliage)
        {
            Running = FMath::TruncToInt(static_cast<float>(Running) + Component->Weight);
            if (Pick < Running)
            {
                Receiver = Component;
                break;
            }
        }
        const int32 YawStep = FMath::TruncToInt(FMath::SRand() * 361.f);
        // Steps 0 to 359 become -180 to 179, and anything higher becomes 180.
        const float Yaw = YawStep < 360 ? static_cast<float>(YawStep - 180) : 180.f;
        if (!Receiver)
        {
            continue;
        }
        int32 Low = FMath::TruncToInt(Receiver->MinScale * 1000.f);
        // Scales are drawn in thousandths with both ends included. A range of 0.5 to 1.5 gives Low
        // 500 and 1001 steps, so 500 to 1500. If the maximum is not above the minimum, the minimum
        // is used without a draw.
        const int32 Steps = 1 - FMath::TruncToInt(-Receiver->MaxScale * 1000.f) - Low;
        if (Steps > 1)
        {
            Low += FMath::Min(FMath::TruncToInt(FMath::SRand() * static_cast<float>(Steps)), Steps - 1);
        }
        Receiver->AddInstance(FTransform(FRotator(0.f, Yaw, 0.f), Position, FVector(static_cast<float>(Low) * 0.001f)), true);
    }
}

// Returns the first city grid in the same level as the given actor or as the owner of the given
// component. Other objects, and components without an owner, use the world's current level. The
// result is null if there is no world or no match.
ACityGrid* ACityGrid::FindCityGrid(UObject* Actor)
{
    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    if (!World)
    {
        return nullptr;
    }
    const AActor* AsActor = Cast<AActor>(Actor);
    if (!AsActor)
    {
        if (const UActorComponent* Component = Cast<UActorComponent>(Actor))
        {
            AsActor = Component->GetOwner();
        }
    }
    const ULevel* Level = AsActor ? AsActor->GetLevel() : World->GetCurrentLevel();
    for (AActor* Candidate : World->GetActors())
    {
        ACityGrid* Grid = Cast<ACityGrid>(Candidate);
        if (Grid && !Grid->IsPendingKillPending() && Grid->GetLevel() == Level)
        {
            return Grid;
        }
    }
    return nullptr;
}

void ACityGrid::GenerateGridForProceduralMesh(UProceduralMeshComponent* Component, UMaterialInterface* Material, int32 Seed,
                                              int32 RingCount, float RingRadius, bool Trace, float TraceHeight,
                                              int32 EaseIterations, float InMaxZHeightDifference)
{
    if (!IsLive(Component) || !IsValid(Material))
    {
        return;
    }
    // Clearing comes first, so a run that yields no cells leaves the component empty instead of
    // showing its old grid.
    Component->ClearAllMeshSections();
    FIrregularGridParams Params;
    Params.Seed = Seed;
    Params.Center = Component->GetComponentLocation();
    Params.RingCount = RingCount;
    Params.RingRadius = RingRadius;
    Params.bTrace = Trace;
    Params.TraceHeight = TraceHeight;
    Params.EaseIterations = EaseIterations;
    Params.MaxZHeightDifference = InMaxZHeightDifference;
    const TArray<FGridQuad> Cells = IrregularGrid::Generate(Component->GetOwner(), Params);

    TArray<FVector> Vertices, Normals;
    TArray<int32> Triangles;
    TArray<FVector2D> UVs;
    IrregularGrid::MakeCellMeshData(Cells, Vertices, Triangles, Normals, UVs);
    const FTransform& ToWorld = Component->GetComponentTransform();
    for (FVector& Vertex : Vertices)
    {
        // The cells are generated around the component's world location, while a mesh section
        // expects local positions.
        Vertex = ToWorld.InverseTransformPosition(Vertex);
    }
    if (Triangles.Num() == 0)
    {
        return;
    }
    Component->CreateMeshSection(0, Vertices, Triangles, Normals, UVs, TArray<FColor>(), TArray<FProcMeshTangent>(), false);
    Component->SetMaterial(0, Material);
    Component->MarkRenderStateDirty();
    Component->bUseAsyncCooking = false;
    Component->ClearCollisionConvexMeshes();
}

// Both arrays are emptied after the components are destroyed, so a second call does nothing and
// FindOrAddBuildingsMesh cannot find an old entry. EndPlay and Destroyed can therefore both call
// it.
void ACityGrid::ClearCityComponents()
{
    for (UFXSystemComponent* Component : ParticleComponents)
    {
        if (IsLive(Component))
        {
            Component->DestroyComponent();
        }
    }
    for (UInstancedStaticMeshComponent* Component : BuildingsMeshes)
    {
        if (IsLive(Component))
        {
            Component->DestroyComponent();
        }
    }
    ParticleComponents.Empty();
    BuildingsMeshes.Empty();
}

// Finds the nearest wall point and tests which side of it the position is on. Inside is to the
// right of the spline's direction, so the result depends on the order of the wall points.
bool ACityGrid::IsInsideWalls(FVector Point) const
{
    // An empty wall encloses nothing.
    if (!WallSpline || WallSpline->GetNumberOfSplinePoints() == 0)
    {
        return false;
    }
    const float Key = WallSpline->FindInputKeyClosestToWorldLocation(Point);
    const FVector Closest = WallSpline->GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    // Positions within 5 units of the wall count as inside, whichever side they are on.
    if (FVector::Dist2D(Point, Closest) < 5.f)
    {
        return true;
    }
    const FVector Right = WallSpline->GetRightVectorAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    return ((Closest - Point) | Right) < 0.f;
}

bool ACityGrid::IsWaterObject(UObject* Object)
{
    return CityGridMath::IsWaterObject(Object);
}

void ACityGrid::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ClearCityComponents();
    Super::EndPlay(EndPlayReason);
}

void ACityGrid::Destroyed()
{
    ClearCityComponents();
    Super::Destroyed();
}
