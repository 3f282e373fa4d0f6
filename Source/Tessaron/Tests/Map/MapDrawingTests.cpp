/*
 * Checks what the map draws: road ribbons, trade route colours, location effects, province states
 * and fading, field foliage and town gates. The fixture adds a map manager with three separate
 * materials, so the material on a mesh section tells how its link was last drawn. Road tests lay
 * their links first, then call Refresh or GatherMapActors, and only then build meshes or search
 * paths. Expected coordinates are worked out by hand from straight links, and several tests repeat
 * a call to show what a second one leaves alone.
 */
#include "CityFoliageComponent.h"
#include "InstancedStaticMeshComponent.h"
#include "Locations/CastrelCityGrid.h"
#include "Map/LocationEffect.h"
#include "Map/Province.h"
#include "Map/Traderoute.h"
#include "MaterialInterface.h"
#include "MapWorldFixture.h"
#include "ProceduralMeshComponent.h"
#include "SpringArmComponent.h"
#include "StaticMesh.h"

class MapDrawing : public FMapWorldTest
{
protected:
    ATestMapManager* Manager = nullptr;
    UMaterialInterface* Road = nullptr;
    UMaterialInterface* Water = nullptr;
    UMaterialInterface* Trade = nullptr;

    void SetUp() override
    {
        FMapWorldTest::SetUp();
        Manager = World->SpawnActor<ATestMapManager>();
        // Three distinct objects, since the tests compare materials by pointer.
        Road = NewObject<UMaterial>(Manager, FName("Road"));
        Water = NewObject<UMaterial>(Manager, FName("Water"));
        Trade = NewObject<UMaterial>(Manager, FName("Trade"));
        Manager->RoadSplineMaterial = Road;
        Manager->WaterSplineMaterial = Water;
        Manager->TraderouteSplineMaterial = Trade;
    }
};

// A straight road of 1000 along X in segments of 500 and half width 10: two quads whose corners
// sit 10 to either side, the side turned to -Y (the direction from a segment's end to its start
// is -X).
TEST_F(MapDrawing, RibbonsOfStraightRoadsHaveTheirClosedForm)
{
    ANodeBase* A = Spawn("A", 0.f, 0.f, 0.f);
    ANodeBase* B = Spawn("B", 1000.f, 0.f, 0.f);
    ANodeBase* Sea = Spawn("Sea", 0.f, 1000.f, 0.f);
    ANodeBase* Stub = Spawn("Stub", 0.f, -1.f, 0.f);
    // The order of these calls fixes the link indices used below: 0 is the road, 1 the water and 2
    // the stub of length 1.
    LinkStraight(A, B);
    LinkStraight(A, Sea, true);
    LinkStraight(A, Stub);
    Refresh();
    TArray<FVector> Vertices, Normals;
    TArray<int32> Triangles;
    TArray<FVector2D> UVs;
    ASSERT_TRUE(A->GenerateLinkMesh(0, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 0.f, 0.f));
    // Each segment has four corners of its own. The pair at x = 500 therefore appears twice,
    // giving 8 vertices and not 6.
    const TArray<FVector> Expected = {{0, -10, 0}, {0, 10, 0}, {500, 10, 0}, {500, -10, 0},
                                      {500, -10, 0}, {500, 10, 0}, {1000, 10, 0}, {1000, -10, 0}};
    ASSERT_EQ(Vertices.Num(), 8);
    for (int32 Index = 0; Index < 8; ++Index)
    {
        EXPECT_TRUE(Vertices[Index].Equals(Expected[Index], 1e-2f)) << Index << " " << Vertices[Index].ToString();
        EXPECT_EQ(Normals[Index], FVector(0, 0, 1));
    }
    // Two triangles per quad; the second quad repeats the first one's pattern with 4 added to each
    // index.
    EXPECT_EQ(Triangles, (TArray<int32>{0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6}));
    // The first coordinate runs along the segment from start to end, the second across it from the
    // -Y side to the +Y side.
    EXPECT_EQ(UVs[1], FVector2D(0, 1));
    EXPECT_EQ(UVs[3], FVector2D(1, 0));

    // Cut at both ends: 1000 - 100 - 300 = 600 in one segment of 600 (600 / 500 + 0.5 rounds to 1).
    ASSERT_TRUE(A->GenerateLinkMesh(0, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 100.f, 300.f));
    ASSERT_EQ(Vertices.Num(), 4);
    // The ribbon runs from 100 to 1000 - 300 = 700.
    EXPECT_TRUE(Vertices[0].Equals(FVector(100, -10, 0), 1e-2f));
    EXPECT_TRUE(Vertices[2].Equals(FVector(700, 10, 0), 1e-2f));
    // Water: 350 of scaled length in one segment spanning the whole spline.
    ASSERT_TRUE(A->GenerateLinkMesh(1, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 0.f, 0.f));
    ASSERT_EQ(Vertices.Num(), 4);
    // This link heads along +Y, so the side that was +Y on the first road is now -X. The end is at
    // the full 1000 although only 350 went into the segment count.
    EXPECT_TRUE(Vertices[2].Equals(FVector(-10, 1000, 0), 1e-2f)) << Vertices[2].ToString();
    // A usable length of 1 still makes one segment; none at all makes nothing.
    ASSERT_TRUE(A->GenerateLinkMesh(2, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 0.f, 0.f));
    EXPECT_EQ(Vertices.Num(), 4);
    // Cutting 1 off the stub's length of 1 leaves nothing. The arrays must then come back empty,
    // not with the previous call's vertices.
    EXPECT_FALSE(A->GenerateLinkMesh(2, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 1.f, 0.f));
    EXPECT_TRUE(Vertices.IsEmpty());
    EXPECT_TRUE(A->GenerateLinkMesh(0, Vertices, Triangles, Normals, UVs, 0.f, 10.f, 0.f, 0.f)) << "no segment length: one segment";
    EXPECT_EQ(Vertices.Num(), 4);
    // A has three links, so index 9 is refused.
    EXPECT_FALSE(A->GenerateLinkMesh(9, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 0.f, 0.f));
    // The borrowed spline is the neighbour's: B finds A's.
    EXPECT_TRUE(B->GenerateLinkMesh(0, Vertices, Triangles, Normals, UVs, 500.f, 10.f, 0.f, 0.f));

    A->BuildRoadMeshes(Road, Water, 500.f, 10.f);
    // One section per link, numbered like the links.
    ASSERT_EQ(A->ProceduralMesh->GetNumSections(), 3);
    EXPECT_EQ(A->ProceduralMesh->GetMaterial(0), Road);
    EXPECT_EQ(A->ProceduralMesh->GetMaterial(1), Water);
    B->BuildRoadMeshes(Road, Water, 500.f, 10.f);
    EXPECT_EQ(B->ProceduralMesh->GetNumSections(), 0) << "the creator draws the road";
    // With segments of 9 nothing is drawn, and the three sections from the earlier build must be
    // gone as well.
    A->BuildRoadMeshes(Road, Water, 9.f, 10.f);
    EXPECT_EQ(A->ProceduralMesh->GetNumSections(), 0);
}

TEST_F(MapDrawing, NodesThatTravelCannotPassDrawNoRoads)
{
    auto* A = Spawn<ATestNode>("A", 0.f);
    auto* B = Spawn<ATestNode>("B", 1000.f);
    LinkStraight(A, B);
    Refresh();
    // The far node is the one excluded, though A draws the road: both ends have to be passable.
    // The flag is read at each build, so clearing it and building again brings the road back.
    B->Excluded = true;
    A->BuildRoadMeshes(Road, Water, 500.f, 10.f);
    EXPECT_EQ(A->ProceduralMesh->GetNumSections(), 0);
    B->Excluded = false;
    A->BuildRoadMeshes(Road, Water, 500.f, 10.f);
    EXPECT_EQ(A->ProceduralMesh->GetNumSections(), 1);
}

// On A, B, C where A and C created their roads to B, the route's segments name the creators.
TEST_F(MapDrawing, TradeRoutesRecolourTheRoadsOfTheirPathOnce)
{
    auto* From = Spawn<AFiefdom>("From", 0.f);
    ANodeBase* Middle = Spawn("Middle", 500.f);
    auto* To = Spawn<AFiefdom>("To", 1000.f);
    LinkStraight(From, Middle);
    // Created from To, so this section belongs to To's mesh although the route travels it from
    // Middle.
    LinkStraight(To, Middle, true);
    Manager->GatherMapActors();
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    ASSERT_TRUE(From->FindPathTo(To, Path, Length, true));
    auto* Route = World->SpawnActor<ATraderoute>();
    Route->SetLocations(From, To, Path);
    EXPECT_FLOAT_EQ(Route->SpringArmComponent->TargetArmLength, 2000.f);
    EXPECT_TRUE(Route->GetActorLocation().Equals(FVector(500, 0, 0)));
    // Three nodes on the path make two links, each remembered with the node that holds its mesh
    // section and whether it is water.
    ASSERT_EQ(Route->CachedPath.Num(), 2);
    EXPECT_EQ(Route->CachedPath[0].Node.Get(), From);
    EXPECT_EQ(Route->CachedPath[1].Node.Get(), To);
    EXPECT_TRUE(Route->CachedPath[1].isWater);
    EXPECT_EQ(From->ProceduralMesh->GetMaterial(0), Trade);
    // The route already coloured its roads in SetLocations; activating it again must not require a
    // second deactivation to undo.
    Route->SetActive(true);
    Route->SetActive(false);
    EXPECT_EQ(From->ProceduralMesh->GetMaterial(0), Road);
    EXPECT_EQ(To->ProceduralMesh->GetMaterial(0), Water);
    // Coloured by hand as a probe: if the second deactivation restored again, this would turn back
    // to Road.
    From->ProceduralMesh->SetMaterial(0, Trade);
    Route->SetActive(false);
    EXPECT_EQ(From->ProceduralMesh->GetMaterial(0), Trade) << "a second deactivation restores nothing";
    // A missing end is refused, and the cached path of two links stays as it was.
    Route->SetLocations(nullptr, To, Path);
    EXPECT_EQ(Route->CachedPath.Num(), 2);
}

TEST_F(MapDrawing, LocationEffectsRunByTheirType)
{
    auto* Effect = World->SpawnActor<ALocationEffect>();
    auto* Particles = NewObject<ULocationEffectComponent>(Effect);
    Effect->Effects.Add(Particles);
    // An empty slot in the list must be skipped, not dereferenced.
    Effect->Effects.Add(nullptr);
    Effect->OnActivate();
    EXPECT_TRUE(Particles->IsActive());
    Effect->OnMouseLeave();
    EXPECT_FALSE(Particles->IsActive());
    struct FCase
    {
        ELocationEffectType Type;
        bool Activation;
        bool Hover;
    };
    for (const FCase& Case : {FCase{ELocationEffectType::OnActivation, true, false}, FCase{ELocationEffectType::OnHover, false, true},
                              FCase{ELocationEffectType::Both, true, true}})
    {
        Effect->Type = Case.Type;
        EXPECT_EQ(Effect->RunsOnActivation(), Case.Activation);
        EXPECT_EQ(Effect->RunsOnHover(), Case.Hover);
    }
}

TEST_F(MapDrawing, ProvincesFadeAndTakeTheirMapModeState)
{
    struct FCase
    {
        EProvinceState Answer;
        EProvinceState Stored;
        EProvinceState Passed;
    };
    // Only Disabled splits in two: the province keeps Disabled but passes on the map mode variant.
    // The last row is a value outside those the other rows use, and it falls back to Normal.
    const FCase Cases[] = {
        {EProvinceState::Disabled, EProvinceState::Disabled, EProvinceState::MapMode_Disabled},
        {EProvinceState::MapMode_Green, EProvinceState::MapMode_Green, EProvinceState::MapMode_Green},
        {EProvinceState::MapMode_BrightOrange, EProvinceState::MapMode_BrightOrange, EProvinceState::MapMode_BrightOrange},
        {EProvinceState::Normal, EProvinceState::Normal, EProvinceState::Normal},
        {static_cast<EProvinceState>(200), EProvinceState::Normal, EProvinceState::Normal},
    };
    for (const FCase& Case : Cases)
    {
        EProvinceState Stored, Passed;
        AProvince::MapModeStates(Case.Answer, Stored, Passed);
        EXPECT_EQ(Stored, Case.Stored) << static_cast<int32>(Case.Answer);
        EXPECT_EQ(Passed, Case.Passed) << static_cast<int32>(Case.Answer);
    }

    AProvince* Province = World->SpawnActor<AProvince>();
    // The map mode variant counts as disabled too.
    Province->State = EProvinceState::MapMode_Disabled;
    EXPECT_TRUE(Province->IsDisabled());
    Province->CurrentAlpha = 1.f;
    Province->SetProvinceHidden(true);
    Province->Tick(0.f);
    EXPECT_EQ(Province->CurrentAlpha, 1.f) << "no time, no fade";
    Province->Tick(0.25f);
    // The fade runs at 2 per second, so a quarter second takes off 0.5 and two of them take 1 to
    // 0.
    EXPECT_FLOAT_EQ(Province->CurrentAlpha, 0.5f);
    Province->Tick(0.25f);
    EXPECT_EQ(Province->CurrentAlpha, 0.f);
    EXPECT_TRUE(Province->ProceduralMesh->bHiddenInGame);
    // A finished fade-out also hides the mesh and switches the tick off, so a hidden province
    // costs no further ticks.
    EXPECT_FALSE(Province->IsActorTickEnabled());
    Province->SeenByPlayer = true;
    Province->SetProvinceHidden(false);
    // Two seconds would add 4; the alpha stops at 1.
    Province->Tick(2.f);
    EXPECT_EQ(Province->CurrentAlpha, 1.f);
    EXPECT_EQ(Province->StencilAlpha, 1.f);

    Manager->GatherMapActors();
    Manager->OnZoomLevelChanged(-1);
    // A negative level is stored as it is, not clamped to 0.
    EXPECT_EQ(Manager->PreviousZoomLevel, -1);
    Manager->OnZoomLevelChanged(2);
    EXPECT_EQ(Manager->PreviousZoomLevel, 2);
    EXPECT_TRUE(Province->IsProvinceHiding) << "without a screen the overlay hides the provinces";
    Manager->SetShowAllProvinces(false);
    EXPECT_FALSE(Manager->ShouldUpdateVisibility);
    Manager->SetShowAllProvinces(true);
    EXPECT_TRUE(Manager->ShouldUpdateVisibility);
}

TEST_F(MapDrawing, AScreenThatPicksProvincesDecidesHowTheSelectableOnesLook)
{
    AProvince* Province = World->SpawnActor<AProvince>();
    ATestProvinceScreen* Screen = World->SpawnActor<ATestProvinceScreen>();
    Screen->Answer = EProvinceState::MapMode_Red;
    Province->UpdateProvinceState(Screen, nullptr);
    EXPECT_EQ(Province->State, EProvinceState::Normal) << "a screen that picks no provinces leaves them plain";
    // AskedWith changes only when the screen is asked, so its starting value proves that it was
    // not.
    EXPECT_EQ(Screen->AskedWith, EProvinceState::Disabled) << "and is not asked";

    Screen->CanSelectProvinces = true;
    Province->UpdateProvinceState(Screen, nullptr);
    EXPECT_EQ(Province->State, EProvinceState::MapMode_Red);
    EXPECT_EQ(Screen->AskedWith, EProvinceState::Normal);

    // The screen still answers red, so the greyed result shows that refusal takes precedence.
    Screen->Refused.Add(Province);
    Province->UpdateProvinceState(Screen, nullptr);
    EXPECT_EQ(Province->State, EProvinceState::Disabled) << "a refused province is greyed out, whatever the screen would draw";
}

// The placement of (10, 20): k = 130, yaw 110 degrees, scale fraction 0.5.
TEST_F(MapDrawing, FarmFieldFoliageIsPlacedFromThePositionAlone)
{
    int32 Pick = 0;
    float Yaw = 0.f;
    float Scale = 0.f;
    ASSERT_TRUE(AFarmField::FoliagePlacement(FVector(10, 20, 0), 1000, Pick, Yaw, Scale));
    // The pick is the remainder of k by the total weight: 130 by 1000 is 130, and 130 by 20 below
    // is 10.
    EXPECT_EQ(Pick, 130);
    EXPECT_FLOAT_EQ(Yaw, 110.f);
    EXPECT_FLOAT_EQ(Scale, 0.5f);
    ASSERT_TRUE(AFarmField::FoliagePlacement(FVector(10, 20, 0), 20, Pick, Yaw, Scale));
    EXPECT_EQ(Pick, 10);
    // Negating the position negates k and the yaw: -130 by 20 leaves -10, and -110 degrees is not
    // wrapped to 250. A caller must expect negative picks.
    ASSERT_TRUE(AFarmField::FoliagePlacement(FVector(-10, -20, 0), 20, Pick, Yaw, Scale));
    EXPECT_EQ(Pick, -10) << "remainders of negative values stay negative";
    EXPECT_FLOAT_EQ(Yaw, -110.f);
    EXPECT_EQ(Scale, 0.f);
    ASSERT_TRUE(AFarmField::FoliagePlacement(FVector(100, 0, 0), 20, Pick, Yaw, Scale));
    EXPECT_FLOAT_EQ(Yaw, 140.f) << "500 degrees brought into range";
    EXPECT_FALSE(AFarmField::FoliagePlacement(FVector(10, 20, 0), 0, Pick, Yaw, Scale)) << "weights summing to 0";
    EXPECT_FALSE(AFarmField::FoliagePlacement(FVector(std::numeric_limits<float>::quiet_NaN(), 0, 0), 20, Pick, Yaw, Scale));
    // Each coordinate fits a float, but combining two this large overflows, and the placement is
    // refused as it is for NaN.
    EXPECT_FALSE(AFarmField::FoliagePlacement(FVector(3.0e38f, 3.0e38f, 0), 20, Pick, Yaw, Scale));

    AFarmField* Field = World->SpawnActor<AFarmField>();
    auto* Wheat = NewObject<UCityFoliageComponent>(Field);
    Field->AddOwnedComponent(Wheat);
    Wheat->AttachToComponent(Field->SplineComponent, FAttachmentTransformRules::KeepRelativeTransform);
    Wheat->RegisterComponent();
    Wheat->SetStaticMesh(NewObject<UStaticMesh>(Wheat));
    // With these limits the scale fraction of 0.5 at (10, 20) becomes 1 + 0.5 x (3 - 1) = 2, the
    // value checked on the placed instance.
    Wheat->MinScale = 1.f;
    Wheat->MaxScale = 3.f;
    Field->FieldPositions = {FVector(10, 20, 0), FVector(1, 1, 0)};
    Field->ForestPositions = {FVector(5, 5, 0)};
    Field->Enable(true);
    // Two field positions and one forest position give two instances, so the forest position adds
    // none to this component.
    ASSERT_EQ(Wheat->GetInstanceCount(), 2);
    FTransform Placed;
    ASSERT_TRUE(Wheat->GetInstanceTransform(0, Placed, true));
    EXPECT_TRUE(Placed.GetLocation().Equals(FVector(10, 20, 0), 1e-3f));
    EXPECT_NEAR(Placed.GetScale3D().X, 2.f, 1e-4f);
    // An instance the field did not place, added as a marker: a rebuild or a full clear would
    // change the count expected below.
    Wheat->AddInstance(FTransform());
    Field->Enable(true);
    EXPECT_EQ(Wheat->GetInstanceCount(), 3) << "enabling an enabled field rebuilds nothing";
    Field->Enable(false);
    // Disabling removes the two instances the field placed and leaves the marker.
    EXPECT_EQ(Wheat->GetInstanceCount(), 1);
    Wheat->Weight = 0.f;
    Field->Enable(true);
    EXPECT_EQ(Wheat->GetInstanceCount(), 1) << "no weighted foliage: nothing placed, nothing cleared";
}

// A square wall of side 400 round the location and one road leaving east: the gate opens the
// east edge where the road crosses it.
TEST_F(MapDrawing, GatesOpenWhereTheRoadsMeetTheWall)
{
    auto* Town = Spawn<AFiefdom>("Town", 0.f, 0.f);
    ANodeBase* East = Spawn("East", 2000.f, 0.f);
    LinkStraight(Town, East);
    Refresh();
    auto* Grid = World->SpawnActor<ACastrelCityGrid>();
    Grid->BuildingSize = 100.f;
    // The corners run in order round the square, and the last edge closes back to the first point.
    // East is the edge from the second corner to the third.
    TArray<FVector> Outline = {{-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}};
    TArray<FVector> Gates;
    EXPECT_FALSE(Grid->PlaceRoadGates(Outline, Gates)) << "no location yet";
    Grid->CachedLocation = Town;
    ASSERT_TRUE(Grid->PlaceRoadGates(Outline, Gates));
    ASSERT_EQ(Gates.Num(), 1);
    EXPECT_TRUE(Gates[0].Equals(FVector(200, 0, 0), 1e-2f)) << Gates[0].ToString();
    // The gate is centred on the crossing at y = 0 and, with a BuildingSize of 100, reaches 25 to
    // each side. Its two ends are inserted in the direction of the outline, so four points become
    // six.
    EXPECT_EQ(Outline, (TArray<FVector>{{-200, -200, 0}, {200, -200, 0}, {200, -25, 0}, {200, 25, 0}, {200, 200, 0}, {-200, 200, 0}}));

    // A gate whose start lies within twice the half width of the edge's first point takes its place.
    TArray<FVector> Near = {{-200, -200, 0}, {200, -200, 0}, {200, -40, 0}, {200, 200, 0}, {-200, 200, 0}};
    ASSERT_TRUE(Grid->PlaceRoadGates(Near, Gates));
    // The gate starts at y = -25, only 15 from the edge's first point at -40 and within 2 x 25 =
    // 50. That point is replaced and one is added, so five become six and not seven.
    EXPECT_EQ(Near.Num(), 6);
    EXPECT_TRUE(Near[2].Equals(FVector(200, -25, 0), 1e-2f)) << Near[2].ToString();

    // Gates still holds the gate from the call before, so this also shows that a refused call
    // empties the list.
    TArray<FVector> Point = {{0, 0, 0}};
    EXPECT_FALSE(Grid->PlaceRoadGates(Point, Gates)) << "one point has no edge";
    EXPECT_TRUE(Gates.IsEmpty());
}
