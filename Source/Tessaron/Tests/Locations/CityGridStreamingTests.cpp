/*
 * Covers what a town shows on the map: the castle pieces for its level, the city grid that is
 * loaded or hidden, and the highlight. The castle tests change the list of built rows and let the
 * castle refresh its pieces, which in turn asks the town for a grid update. The streaming tests
 * let the controller rank the towns and decide which grids are loaded, while a grid is built only
 * in the location's own tick. Both fixtures build on the economy fixture, which supplies the
 * world, map and controller.
 */
#include "EconomyFixture.h"
#include "InstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "Misc/ConfigCacheIni.h"
#include "Locations/Castle.h"
#include "Locations/CastrelCityGrid.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"

namespace
{
// The box stands on z = 0 and reaches Half to each side, so a Half of 50 gives a footprint 100
// wide.
UStaticMesh* Block(UObject* Outer, float Half, float Height)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer);
    FKBoxElem Box;
    Box.Center = FVector(0, 0, Height / 2.f);
    Box.X = Box.Y = 2.f * Half;
    Box.Z = Height;
    Mesh->CollisionBoxes.Add(Box);
    return Mesh;
}

class CityGridStreamingTest : public FEconomyTest
{
protected:
    // A started location at X with its own grid, refreshed the base way.
    ALocationBase* Town(const char* Name, float X, bool WithGrid = true)
    {
        ALocationBase* Location = SpawnLocation<ALocationBase>(Name);
        Location->SetActorLocation(FVector(X, 0, 0));
        if (WithGrid)
        {
            ACastrelCityGrid* Grid = World->SpawnActor<ACastrelCityGrid>(ACastrelCityGrid::StaticClass(), FVector(X, 0, 0),
                                                                         FRotator::ZeroRotator);
            // Kept small and known, so that a finished build can be recognised by its count of 4.
            Grid->MaxBuildings = 4;
            // Assigned before Start, so the location already has its grid when it starts.
            Location->CachedCityGrid = Grid;
        }
        Start(Location);
        // The controller is given this map for its ranking, so the town has to be listed there.
        Map->CachedLocations.Add(Location);
        return Location;
    }

    void Tick(ALocationBase* Location) { Location->Tick(0.f); }
};

// A fiefdom whose castle slot has Rows rows with the first Built of them built.
class CastleTest : public CityGridStreamingTest
{
protected:
    AEconomyTestFiefdom* Fiefdom = nullptr;
    UEconomyTestCastle* Data = nullptr;
    ACastle* Castle = nullptr;

    void SetUp() override
    {
        CityGridStreamingTest::SetUp();
        // Shown pieces use the "Castle" collision profile, which the test has to define itself in
        // the engine ini.
        GConfig->SetArray("/Script/Engine.CollisionProfile", "Profiles", {"(Name=\"Castle\",CollisionEnabled=QueryAndPhysics)"}, GEngineIni);
    }

    // Replaces Fiefdom, Data and Castle with new ones, so it can be called once per case. It
    // doesn't initialize the castle; the caller does that once the rows are as it wants them.
    void MakeCastle(int32 Rows, int32 Built)
    {
        static int32 Count = 0;
        Fiefdom = SpawnLocation<AEconomyTestFiefdom>(*FString::Printf(TEXT("Seat%d"), ++Count));
        TArray<FDataTableRowHandle> Handles;
        for (int32 i = 0; i < Rows; ++i)
        {
            Handles.Add(AddRow(*FString::Printf(TEXT("Castle_%d"), i + 1), {}, {}, false));
        }
        Data = AddSlot<UEconomyTestCastle>(Fiefdom, "CastleSlot", Handles, 0);
        for (int32 i = 0; i < Built; ++i)
        {
            // Built rows are stored as zero-based indices, so Built = 3 gives 0, 1 and 2.
            Data->BuiltBuildings.Add(i);
        }
        Castle = World->SpawnActor<ACastle>(ACastle::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
        for (int32 Level = 1; Level <= 4; ++Level)
        {
            FCastlePiece Piece;
            Piece.Level = Level;
            // The width grows with the level, from 100 at level 1 to 400 at level 4, so the
            // footprint tells which piece is shown.
            Piece.Mesh = Block(World, 50.f * Level, 100.f);
            Castle->Pieces.Add(Piece);
        }
    }

    // Levels count from 1 and the array from 0. The result is null until the piece has been shown
    // for the first time.
    UStaticMeshComponent* PieceOf(int32 Level) const { return Castle->Pieces[Level - 1].Component.Get(); }
};
} // namespace

TEST_F(CastleTest, LevelFollowsTheBuiltRowsAndShowsOnlyThatLevelsPieces)
{
    // The level equals the number of built rows, held between 1 and 4: no row built still reads as
    // 1, and six read as 4.
    struct
    {
        int32 Rows;
        int32 Built;
        int32 Level;
    } const Cases[] = {{4, 0, 1}, {4, 1, 1}, {4, 3, 3}, {6, 6, 4}};
    for (const auto& Case : Cases)
    {
        MakeCastle(Case.Rows, Case.Built);
        Castle->InitializeBuilding(Fiefdom, Data);
        SCOPED_TRACE(Case.Built);
        EXPECT_EQ(Castle->GetCastleLevel(), Case.Level);
        EXPECT_EQ(Castle->GetShownLevel(), Case.Level);
        ASSERT_NE(PieceOf(Case.Level), nullptr);
        EXPECT_TRUE(PieceOf(Case.Level)->IsVisible());
        EXPECT_EQ(PieceOf(Case.Level)->GetCollisionProfileName(), FName("Castle"));
        EXPECT_EQ(Castle->BuildingMesh->GetStaticMesh(), nullptr);
        EXPECT_TRUE(Fiefdom->LocationFlags & ELocationFlags::RefreshGrid) << "the town rebuilds around the footprint";
        for (int32 Other = 1; Other <= 4; ++Other)
        {
            // True for the case's own level by the first half; any other level must have no
            // component at all, not merely a hidden one.
            EXPECT_TRUE(Other == Case.Level || PieceOf(Other) == nullptr) << "pieces are made when first shown";
        }
    }
}

TEST_F(CastleTest, ALowerLevelHidesThePiecesShownBeforeAndTheSameLevelDoesNothing)
{
    MakeCastle(4, 3);
    Castle->InitializeBuilding(Fiefdom, Data);
    UStaticMeshComponent* Third = PieceOf(3);
    // InitializeBuilding has just asked for a grid update. Clearing the flags means that any flag
    // seen after the refresh was set by that refresh.
    Fiefdom->LocationFlags = 0;
    Castle->RefreshBuildingLevel();
    EXPECT_EQ(Fiefdom->LocationFlags, 0) << "same level: no work, no grid update";

    // One built row brings the level from 3 down to 1.
    Data->BuiltBuildings = {0};
    Castle->RefreshBuildingLevel();
    EXPECT_EQ(Castle->GetShownLevel(), 1);
    EXPECT_FALSE(Third->IsVisible());
    EXPECT_EQ(Third->GetCollisionProfileName(), FName("NoCollision"));
    EXPECT_TRUE(PieceOf(1)->IsVisible());

    Data->BuiltBuildings = {0, 1, 2};
    Castle->RefreshBuildingLevel();
    EXPECT_EQ(PieceOf(3), Third) << "a piece shown again keeps its component";
    EXPECT_TRUE(Third->IsVisible());
    EXPECT_FALSE(PieceOf(1)->IsVisible());
}

TEST_F(CastleTest, WithoutDataEveryPieceHidesAndWithoutAFiefdomNothingIsTouched)
{
    MakeCastle(4, 2);
    Castle->InitializeBuilding(Fiefdom, Data);
    // Missing data gives level 0, below the lowest real level, so no piece matches and the one
    // shown for level 2 is hidden.
    Castle->BuildingData = nullptr;
    EXPECT_EQ(Castle->GetCastleLevel(), 0);
    Castle->RefreshBuildingLevel();
    EXPECT_FALSE(PieceOf(2)->IsVisible());

    AEconomyTestLocation* NotAFiefdom = SpawnLocation<AEconomyTestLocation>("Camp");
    ACastle* Other = World->SpawnActor<ACastle>(ACastle::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    Other->Pieces = Castle->Pieces;
    // Copying the array also copied the pointers to the first castle's components. They are
    // cleared so that a component found below could only have been made by Other.
    for (FCastlePiece& Piece : Other->Pieces)
    {
        Piece.Component = nullptr;
    }
    Other->InitializeBuilding(NotAFiefdom, Data);
    EXPECT_EQ(Other->GetShownLevel(), 0);
    // Index 1 is level 2, the piece that this data's two built rows would have called for.
    EXPECT_EQ(Other->Pieces[1].Component.Get(), nullptr);
}

TEST_F(CastleTest, SetCastleLevelBuildsOrTearsDownRowsUntilTheLevelAndShowsWhatItReached)
{
    // Reached is the expected return value. It is false both when the rows run out early, as with
    // 2 rows and 4 wanted, and when the level was right from the start. BuiltAfter shows that rows
    // are really added or removed: from 6 built, a wanted 3 leaves 3.
    struct
    {
        int32 Rows;
        int32 Built;
        int32 Wanted;
        bool Reached;
        int32 Level;
        int32 BuiltAfter;
    } const Cases[] = {
        {4, 1, 4, true, 4, 4},  // the last row counts as well
        {4, 1, 9, true, 4, 4},  // above 4 wants 4
        {4, 3, 0, true, 1, 1},  // below 1 wants 1
        {4, 0, 2, true, 2, 2},  // no row built reads as level 1
        {6, 6, 3, true, 3, 3},  // more than four built
        {2, 1, 4, false, 2, 2}, // the rows run out: the pieces show the level reached
        {4, 2, 2, false, 2, 2}, // already there
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << Case.Rows << " rows, " << Case.Built << " built, " << Case.Wanted << " wanted");
        // Made with no rows built; they are added only after Start, so the fiefdom starts without
        // any.
        MakeCastle(Case.Rows, 0);
        Start(Fiefdom);
        for (int32 i = 0; i < Case.Built; ++i)
        {
            Data->BuiltBuildings.Add(i);
        }
        Castle->InitializeBuilding(Fiefdom, Data);
        EXPECT_EQ(Castle->SetCastleLevel(Case.Wanted), Case.Reached);
        EXPECT_EQ(Castle->GetCastleLevel(), Case.Level);
        EXPECT_EQ(Castle->GetShownLevel(), Case.Level);
        EXPECT_EQ(Data->BuiltBuildings.Num(), Case.BuiltAfter);
    }
    // Uses the castle left over from the last case, which is at level 2, so asking for 3 would
    // otherwise be a change.
    Castle->BuildingData = nullptr;
    EXPECT_FALSE(Castle->SetCastleLevel(3)) << "no data: refused";
}

TEST_F(CastleTest, CityItemsStayOffTheShownPiecesOnly)
{
    MakeCastle(4, 1);
    Castle->InitializeBuilding(Fiefdom, Data);
    // These links lead the grid to the castle: the grid's location, that location's castle data,
    // and the data's building. With one missing, the grid would have no footprint to check.
    Data->BuildingBase = Castle;
    ACastrelCityGrid* Grid = World->SpawnActor<ACastrelCityGrid>(ACastrelCityGrid::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    Grid->CachedLocation = Fiefdom;
    Fiefdom->Castle = Data;
    // Level 1's piece is 100 wide, level 2's 200.
    EXPECT_FALSE(Grid->CheckPositionForItem(FVector(40, 0, 0), true));
    // 80 lies beyond level 1's edge at 50 but within level 2's edge at 100, so the same point
    // turns from free to blocked once the second row is built.
    EXPECT_TRUE(Grid->CheckPositionForItem(FVector(80, 0, 0), true));
    Data->BuiltBuildings = {0, 1};
    Castle->RefreshBuildingLevel();
    EXPECT_FALSE(Grid->CheckPositionForItem(FVector(80, 0, 0), true));
}

TEST_F(CityGridStreamingTest, TheNearestTownsLoadEveryHalfSecondAndTheActiveOneAlways)
{
    TArray<ALocationBase*> Towns;
    for (int32 i = 0; i < 8; ++i)
    {
        Towns.Add(Town(*FString::Printf(TEXT("Town%d"), i), 100.f * (i + 1)));
    }
    // Nearer than all the other towns but without a grid. Town3 still loads below, so a bare
    // location takes up none of the places.
    ALocationBase* Bare = Town("Bare", 50.f, false);
    Towns[7]->IsActive = true;
    Controller->WasInitialized = true;
    Controller->MapManager = Map;

    Controller->UpdateLocations(0.5f);
    for (int32 i = 0; i < 8; ++i)
    {
        // Five towns are loaded in all. The active one at 800 takes one place, which leaves four
        // for the nearest, at 100 to 400.
        EXPECT_EQ(Towns[i]->GetIsLoadedIn(), i < 4 || i == 7) << i;
        EXPECT_TRUE(Towns[i]->HasInitializedCityGrid == (i < 4 || i == 7)) << "bound on its first load";
    }
    EXPECT_FALSE(Bare->HasInitializedCityGrid);
    EXPECT_FALSE(Bare->GetIsLoadedIn());

    Towns[7]->IsActive = false;
    // 0.3 and then 0.2 seconds add up to the half second between rankings, so only the second call
    // ranks again.
    Controller->UpdateLocations(0.3f);
    EXPECT_TRUE(Towns[7]->GetIsLoadedIn()) << "the next ranking waits half a second";
    Controller->UpdateLocations(0.2f);
    EXPECT_FALSE(Towns[7]->GetIsLoadedIn());
    // With no active town, the freed fifth place goes to the next nearest, at 500.
    EXPECT_TRUE(Towns[4]->GetIsLoadedIn());

    Controller->IsLoading = true;
    Towns[7]->IsActive = true;
    // Five seconds would be enough for many rankings, but the time is ignored while loading.
    // Afterwards 0.1 and 0.4 seconds are needed to make up the half second.
    Controller->UpdateLocations(5.f);
    EXPECT_FALSE(Towns[7]->GetIsLoadedIn()) << "nothing changes while loading";
    Controller->IsLoading = false;
    Controller->UpdateLocations(0.1f);
    EXPECT_FALSE(Towns[7]->GetIsLoadedIn()) << "the countdown did not run while loading";
    Controller->UpdateLocations(0.4f);
    EXPECT_TRUE(Towns[7]->GetIsLoadedIn());
}

TEST_F(CityGridStreamingTest, APendingUpdateWaitsWhileUnloadedAndRunsOnTheFirstTickAfterLoading)
{
    ALocationBase* Location = Town("Town", 0.f);
    ACastrelCityGrid* Grid = Location->GetCityGrid();
    // Clears whatever starting the town has set, so the pending flag seen below comes from
    // UpdateLocationGrid.
    Location->LocationFlags = 0;
    Location->UpdateLocationGrid();
    Tick(Location);
    // -1 is the count of a grid that was never built, as distinct from one built with no
    // buildings.
    EXPECT_EQ(Grid->Buildings, -1) << "not loaded: nothing is built";
    EXPECT_TRUE(Location->LocationFlags & ELocationFlags::RefreshGrid) << "the update stays pending";

    Location->LoadCityGrid();
    EXPECT_FALSE(Grid->IsHidden());
    Tick(Location);
    EXPECT_EQ(Grid->Buildings, 4);
    // A finished build clears both flags; a flag left set would keep the update pending.
    EXPECT_EQ(Location->LocationFlags & (ELocationFlags::RefreshGrid | ELocationFlags::RefreshGridBuildings), 0);

    Location->LoadCityGrid();
    EXPECT_EQ(Location->LocationFlags & ELocationFlags::RefreshGrid, 0) << "loading a loaded town asks for nothing";
    Location->UnloadCityGrid();
    EXPECT_TRUE(Grid->IsHidden());
}

TEST_F(CityGridStreamingTest, AHighlightMarksTheTownsMeshesWhereThereIsATownAndBecomingActiveShowsIt)
{
    ALocationBase* Location = Town("Town", 0.f);
    ALocationBase* Bare = Town("Bare", 500.f, false);
    ACastrelCityGrid* Grid = Location->GetCityGrid();
    ASSERT_TRUE(Location->LocationMesh && Bare->LocationMesh);
    // A mesh counts as marked only if it is drawn to the custom depth buffer and carries the
    // stencil value 1; one without the other is not enough.
    const auto Marked = [](const UPrimitiveComponent* Component) {
        return Component->bRenderCustomDepth && Component->CustomDepthStencilValue == 1;
    };

    Location->EnableHilight(true);
    Bare->EnableHilight(true);
    // The grid's four meshes and the location's own must all be marked. Bare has no grid, so only
    // its location mesh can be.
    const UPrimitiveComponent* TownMeshes[] = {Grid->GroundMesh, Grid->WallPillarsMesh, Grid->WallMesh, Grid->GateMesh,
                                               Location->LocationMesh};
    for (const UPrimitiveComponent* Component : TownMeshes)
    {
        EXPECT_TRUE(Marked(Component)) << *Component->GetName();
    }
    EXPECT_TRUE(Marked(Bare->LocationMesh));
    Location->EnableHilight(false);
    EXPECT_FALSE(Marked(Grid->WallMesh));
    EXPECT_EQ(Grid->WallMesh->CustomDepthStencilValue, 0);

    // No controller update has run in this test, so nothing has loaded the town yet. SetActive
    // loads it directly, without waiting for a ranking.
    EXPECT_FALSE(Location->GetIsLoadedIn());
    Location->SetActive(true);
    EXPECT_TRUE(Location->GetIsLoadedIn());
    EXPECT_FALSE(Grid->IsHidden());
}

TEST_F(CityGridStreamingTest, TheMapHighlightsOneLocationAtATime)
{
    ALocationBase* First = Town("First", 0.f, false);
    ALocationBase* Second = Town("Second", 500.f, false);
    // Without a grid the location mesh is the only one to look at, and its depth flag is enough to
    // tell on from off.
    const auto Marked = [](const ALocationBase* Location) { return Location->LocationMesh->bRenderCustomDepth; };

    Map->EnableHilightFor(First);
    EXPECT_TRUE(Marked(First));
    Map->EnableHilightFor(Second);
    EXPECT_FALSE(Marked(First)) << "the previous one goes dark";
    EXPECT_TRUE(Marked(Second));
    EXPECT_EQ(Map->HighlightLocation.Get(), Second);

    // First is no longer the highlighted location. Clearing has to compare the location with the
    // current one, or this late call would turn off Second.
    Map->ClearHilightFor(First);
    EXPECT_TRUE(Marked(Second)) << "clearing another location leaves the highlight";
    Map->ClearHilightFor(Second);
    EXPECT_FALSE(Marked(Second));
    EXPECT_FALSE(Map->HighlightLocation.IsValid());

    Map->EnableHilightFor(First);
    // Null still ends the previous highlight and leaves the map with no current location.
    Map->EnableHilightFor(nullptr);
    EXPECT_FALSE(Marked(First)) << "highlighting nothing clears the last one";
    EXPECT_FALSE(Map->HighlightLocation.IsValid());
}
