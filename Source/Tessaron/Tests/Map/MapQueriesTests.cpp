/*
 * Tests the map manager's lookups on small hand-built worlds: nearest places, hidden places by
 * tag, spaced random picks, positions held inside a province, and the road under a pointer ray. A
 * test spawns its places and provinces first and then calls GatherMapActors where the query reads
 * the manager's registries; queries that are handed their fiefdoms directly skip that step. Random
 * picks are made repeatable by scripting the manager's Draws. The province outline check is also
 * compared with a separate crossing-number calculation.
 */
#include "Families/FamilyBase.h"
#include "Map/Province.h"
#include "MapWorldFixture.h"

#include <random>

class MapQueries : public FMapWorldTest
{
protected:
    ATestMapManager* Manager = nullptr;

    void SetUp() override
    {
        FMapWorldTest::SetUp();
        Manager = World->SpawnActor<ATestMapManager>();
    }

    // A province whose outline runs through the given points (counter-clockwise for inside to
    // be inside), with its bounds.
    AProvince* MakeProvince(const TArray<FVector>& Outline)
    {
        // The outline and the bounds are filled in separately here, and both must describe the
        // same points, because IsVectorInside is expected to reject points outside either of them.
        AProvince* Province = World->SpawnActor<AProvince>();
        Province->SplineComponent->SetSplinePoints(Outline, ESplineCoordinateSpace::World, false);
        for (int32 Index = 0; Index < Outline.Num(); ++Index)
        {
            // Linear points keep the edges straight. With curved ones the outline would bulge
            // between corners and no longer match the polygon the tests reason about.
            Province->SplineComponent->SetSplinePointType(Index, ESplinePointType::Linear, false);
        }
        // The setters above pass false to put off the rebuild, so the spline must be updated once
        // here before anything measures it.
        Province->SplineComponent->UpdateSpline();
        FBox Box(Outline);
        // Origin is the middle and BoxExtent half the size: an outline over x 0 to 60 and y -20 to
        // 20 gives (30, 0, 0) and (30, 20, 0). The height extent is 0 for a flat outline.
        Province->SplineBounds.Origin = Box.GetCenter();
        Province->SplineBounds.BoxExtent = Box.GetExtent();
        return Province;
    }

    static FGameplayTagContainer Tags(std::initializer_list<const char*> Names)
    {
        FGameplayTagContainer Container;
        for (const char* Name : Names)
        {
            Container.AddTagFast(FGameplayTag::FromNameUnchecked(FName(Name)));
        }
        return Container;
    }
};

TEST_F(MapQueries, NearestPlacesByHorizontalDistance)
{
    // Seen from the origin the horizontal distances are 5, 10, 3 and 3. The height of 5000 on Ten
    // must not count, and the two at 3 make the tie.
    AFiefdom* Five = Spawn<AFiefdom>("Five", 5.f, 0.f);
    AFiefdom* Ten = Spawn<AFiefdom>("Ten", 0.f, 10.f, 5000.f);
    AFiefdom* Three = Spawn<AFiefdom>("Three", -3.f, 0.f);
    AFiefdom* AlsoThree = Spawn<AFiefdom>("AlsoThree", 0.f, -3.f);
    Manager->GatherMapActors();
    struct FCase
    {
        FVector Position;
        float Radius;
        AFiefdom* Expected;
    };
    // The last two rows bracket the limit: Five stands at x 5, so 105 is exactly 100 away and
    // fails, while 104 is 99 away and passes.
    const FCase Cases[] = {
        {FVector::ZeroVector, 0.f, Three},       // any distance; a tie goes to the one registered first
        {FVector(0, 10, -9000), 1.f, Ten},       // heights are ignored
        {FVector(105, 0, 0), 100.f, nullptr},    // exactly at the radius is outside it
        {FVector(104, 0, 0), 100.f, Five},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Manager->GetClosestFiefdom(Case.Position, Case.Radius), Case.Expected) << Case.Position.ToString() << " " << Case.Radius;
    }
    // Sorted by distance, with ties in order of registration. The next call cuts the same list to
    // two entries, and a negative count gives an empty list.
    EXPECT_EQ(Manager->GetClosestFiefdoms(FVector::ZeroVector, 3), (TArray<AFiefdom*>{Three, AlsoThree, Five}));
    EXPECT_EQ(Manager->GetClosestFiefdoms(FVector::ZeroVector, 2), (TArray<AFiefdom*>{Three, AlsoThree}));
    EXPECT_TRUE(Manager->GetClosestFiefdoms(FVector::ZeroVector, -1).IsEmpty());
    // Unlike the closest list, this one keeps the order of registration, so Five comes before the
    // nearer Three. Ten, at 10, is beyond the range of 6.
    EXPECT_EQ(Manager->GetFiefdomsInRange(FVector::ZeroVector, 6.f), (TArray<AFiefdom*>{Five, Three, AlsoThree}));
    // The result is an index into the list as passed, null entries included. From Five, Ten is
    // about 11.2 away and Three is 8 away, hence index 2. Without a usable entry or a starting
    // actor the answer is -1.
    EXPECT_EQ(Manager->GetClosestIndexByType(Five, {nullptr, Ten, Three}), 2);
    EXPECT_EQ(Manager->GetClosestIndexByType(Five, {nullptr, nullptr}), -1);
    EXPECT_EQ(Manager->GetClosestIndexByType(nullptr, {Ten}), -1);
    EXPECT_EQ(Manager->GetClosestLocation(FVector(5, 1, 0), 0.f), Five);
    EXPECT_EQ(Manager->GetClosestPopulationCenter(FVector(0, 9, 0), 0.f), Ten);
}

TEST_F(MapQueries, HiddenLocationsByTag)
{
    AHiddenLocation* Ruins = Spawn<AHiddenLocation>("Ruins", 100.f, 0.f);
    Ruins->LocationTags = Tags({"Location.Ruins"});
    AHiddenLocation* Camp = Spawn<AHiddenLocation>("Camp", 10.f, 0.f);
    Camp->LocationTags = Tags({"Location.Bandits"});
    AHiddenLocation* Hall = Spawn<AHiddenLocation>("Hall", 50.f, 0.f);
    Hall->LocationTags = Tags({"Location.Ruins", "Location.Rank"});
    Manager->GatherMapActors();

    // Camp at 10 is nearest but lacks the tag, so Hall at 50 wins over Ruins at 100.
    EXPECT_EQ(Manager->GetClosestHiddenLocation(FVector::ZeroVector, Tags({"Location.Ruins"}), 0.f), Hall);
    EXPECT_EQ(Manager->GetClosestHiddenLocation(FVector::ZeroVector, Tags({"Location.Unknown"}), 0.f), Camp) << "any tags then";
    EXPECT_EQ(Manager->GetClosestHiddenLocation(FVector::ZeroVector, FGameplayTagContainer(), 0.f), Camp);
    // The lookup by tag alone has no fallback: an empty container or an unmatched tag gives null,
    // where the closest search above still returned Camp.
    EXPECT_EQ(Manager->GetHiddenLocationByTag(FGameplayTagContainer()), nullptr);
    EXPECT_EQ(Manager->GetHiddenLocationByTag(Tags({"Location.Unknown"})), nullptr);
    // Two places match, Ruins and then Hall in order of registration. A draw of 0 picks the first
    // and 32767 the last.
    Manager->Draws.Values = {0};
    EXPECT_EQ(Manager->GetHiddenLocationByTag(Tags({"Location.Ruins"})), Ruins);
    Manager->Draws = {{32767}};
    EXPECT_EQ(Manager->GetHiddenLocationByTag(Tags({"Location.Ruins"})), Hall);

    // The rectangle spans x 0 to 60, so it holds Camp at 10 and Hall at 50 but not Ruins at 100.
    AProvince* Around = MakeProvince({FVector(0, -20, 0), FVector(60, -20, 0), FVector(60, 20, 0), FVector(0, 20, 0)});
    TArray<AHiddenLocation*> Found;
    EXPECT_TRUE(Manager->GetHiddenLocationsInProvince(Around, FGameplayTagContainer(), Found));
    EXPECT_EQ(Found, (TArray<AHiddenLocation*>{Camp, Hall}));
    EXPECT_FALSE(Manager->GetHiddenLocationsInProvince(Around, Tags({"Location.Unknown"}), Found));
    EXPECT_FALSE(Manager->GetHiddenLocationsInProvince(nullptr, FGameplayTagContainer(), Found));
}

TEST_F(MapQueries, RandomFiefdomsKeepTheirDistance)
{
    AFiefdom* A = Spawn<AFiefdom>("A", 0.f);
    AFiefdom* B = Spawn<AFiefdom>("B", 10.f);
    AFiefdom* C = Spawn<AFiefdom>("C", 1000.f);
    // With a draw of 0 the first candidate leads. B is only 10 from A and drops out, while C is
    // 1000 away and stays. From A and B alone just one can remain.
    Manager->Draws.Values = {0};
    EXPECT_EQ(Manager->GetRandomFiefdomsDistanceAwayEachOther({A}, 100.f), (TArray<AFiefdom*>{A}));
    EXPECT_EQ(Manager->GetRandomFiefdomsDistanceAwayEachOther({A, B}, 100.f).Num(), 1);
    EXPECT_EQ(Manager->GetRandomFiefdomsDistanceAwayEachOther({A, B, C}, 100.f), (TArray<AFiefdom*>{A, C}));
    EXPECT_TRUE(Manager->GetRandomFiefdomsDistanceAwayEachOther({}, 100.f).IsEmpty());
    // The last entry drawn first: C leads, A is far from it, B too near A.
    Manager->Draws = {{32767}};
    EXPECT_EQ(Manager->GetRandomFiefdomsDistanceAwayEachOther({A, B, C}, 100.f), (TArray<AFiefdom*>{C, A}));
}

TEST_F(MapQueries, PositionsStayInTheFiefdomsProvince)
{
    AProvince* Province = MakeProvince({FVector(-100, -100, 0), FVector(100, -100, 0), FVector(100, 100, 0), FVector(-100, 100, 0)});
    AFiefdom* Seat = Spawn<AFiefdom>("Seat", 0.f, 0.f);
    Seat->Province = Province;
    FVector Out;
    // The walk goes from the seat towards the target in steps of 30: 30, 60 and 90 are inside the
    // square, 120 is not, so 90 is kept. The last argument scales that distance, which gives 45
    // for 0.5 below.
    Manager->LimitPositionToProvince(Seat, FVector(1000, 0, 0), Out, 30.f, 1.f);
    EXPECT_TRUE(Out.Equals(FVector(90, 0, 0), 1e-3f)) << Out.ToString();
    Manager->LimitPositionToProvince(Seat, FVector(1000, 0, 0), Out, 30.f, 0.5f);
    EXPECT_TRUE(Out.Equals(FVector(45, 0, 0), 1e-3f)) << Out.ToString();
    Manager->LimitPositionToProvince(Seat, FVector(1000, 0, 0), Out, 0.f, 0.5f);
    EXPECT_TRUE(Out.Equals(FVector::ZeroVector)) << "no steps: the fiefdom's own position";
    // A recognisable value shows that Out is left untouched when there is no fiefdom.
    Out = FVector(7, 7, 7);
    Manager->LimitPositionToProvince(nullptr, FVector(1000, 0, 0), Out, 30.f, 1.f);
    EXPECT_TRUE(Out.Equals(FVector(7, 7, 7)));
    // A target past 2^24 steps of 1: the steps are counted, not summed, so the walk ends.
    Manager->LimitPositionToProvince(Seat, FVector(16777216.f + 64.f, 0, 0), Out, 1.f, 1.f);
    // Step 100 falls on the outline, which does not count as inside, so the walk ends at 99.
    EXPECT_TRUE(Out.Equals(FVector(99, 0, 0), 1e-3f)) << Out.ToString();
    // Without a province there is nothing to walk in, and the seat's own position comes back.
    Seat->Province = nullptr;
    Manager->LimitPositionToProvince(Seat, FVector(1000, 0, 0), Out, 30.f, 1.f);
    EXPECT_TRUE(Out.Equals(FVector::ZeroVector));
}

// The outline test against a textbook crossing-number test, on convex counter-clockwise
// outlines of random size and turn; points right on the outline are left out.
TEST_F(MapQueries, InsideMatchesAPointInPolygonReference)
{
    // The fixed seed repeats the same shapes and points on each run, so a failure can be
    // reproduced.
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Unit(0.f, 1.f);
    for (int32 Shape = 0; Shape < 8; ++Shape)
    {
        // Gives 3 to 7 corners; shapes 5 to 7 start again at 3.
        const int32 Corners = 3 + Shape % 5;
        const float Radius = 500.f + 3000.f * Unit(Random);
        const float Turn = 6.2831853f * Unit(Random);
        TArray<FVector> Outline;
        for (int32 Index = 0; Index < Corners; ++Index)
        {
            // Angles grow with the index, which gives the counter-clockwise order that
            // IsVectorInside relies on.
            const float Angle = Turn + 6.2831853f * Index / Corners;
            Outline.Add(FVector(1000.f + Radius * FMath::Cos(Angle), -500.f + Radius * FMath::Sin(Angle), 0.f));
        }
        AProvince* Province = MakeProvince(Outline);
        for (int32 Sample = 0; Sample < 200; ++Sample)
        {
            // Samples reach 1.2 radii from the centre on each axis, so some fall outside the
            // outline and its bounds. The height of 50 lies off the flat outline and must not
            // matter.
            const FVector Point(1000.f + (Unit(Random) * 2.4f - 1.2f) * Radius, -500.f + (Unit(Random) * 2.4f - 1.2f) * Radius, 50.f);
            bool Inside = false;
            float Nearest = std::numeric_limits<float>::max();
            for (int32 I = 0, J = Corners - 1; I < Corners; J = I++)
            {
                const FVector& A = Outline[I];
                const FVector& B = Outline[J];
                // An edge counts only if its ends lie on different sides of the point's Y. That
                // also skips level edges, so the division never meets zero, and a shared corner is
                // not counted twice.
                if ((A.Y > Point.Y) != (B.Y > Point.Y) && Point.X < (B.X - A.X) * (Point.Y - A.Y) / (B.Y - A.Y) + A.X)
                {
                    Inside = !Inside;
                }
                const FVector Edge = B - A;
                // Clamping T keeps the closest point on the edge itself rather than on its endless
                // line.
                const float T = FMath::Clamp(FVector::DotProduct(Point - A, Edge) / Edge.SizeSquared(), 0.f, 1.f);
                Nearest = FMath::Min(Nearest, FVector2D(Point.X - (A.X + Edge.X * T), Point.Y - (A.Y + Edge.Y * T)).Size());
            }
            // This close to an edge, rounding may tip either calculation, so the two need not
            // agree.
            if (Nearest < 1.f)
            {
                continue;
            }
            EXPECT_EQ(Province->IsVectorInside(Point), Inside) << Shape << " " << Point.ToString();
        }
    }
    const FVector Far(100000, 0, 0);
    AProvince* Square = MakeProvince({Far, Far + FVector(100, 0, 0), Far + FVector(100, 100, 0), Far + FVector(0, 100, 0)});
    EXPECT_FALSE(Square->IsVectorInside(Far + FVector(50, 0, 0))) << "on the outline";
    EXPECT_FALSE(Square->IsVectorInside(Far + FVector(500, 50, 0))) << "outside the bounds";
    // This registers the random provinces as well. They reach at most 4500 along x, so none of
    // them can claim a point near 100000.
    Manager->GatherMapActors();
    EXPECT_EQ(Manager->GetProvinceForVector(Far + FVector(50, 50, 0)), Square);
    EXPECT_EQ(Manager->GetProvinceFor(nullptr), nullptr);
}

TEST_F(MapQueries, TheRoadUnderThePointer)
{
    ANodeBase* A = Spawn("A", 0.f, 0.f);
    ANodeBase* B = Spawn("B", 1000.f, 0.f);
    auto* Dead = Spawn<AHiddenLocation>("Dead", 0.f, 1000.f);
    ANodeBase* Dot = Spawn("Dot", 5000.f, 5000.f);
    ANodeBase* DotOther = Spawn("DotOther", 5100.f, 5000.f);
    LinkStraight(A, B);
    LinkStraight(A, Dead);
    LinkStraight(Dot, DotOther);
    // Shrinks the finished link's spline to a single point, after LinkStraight has laid it out.
    Dot->Links[0].SplineComponent->SetSplinePoints({FVector::ZeroVector}, ESplineCoordinateSpace::Local, true);
    Manager->GatherMapActors();

    ANodeBase* Start = nullptr;
    ANodeBase* End = nullptr;
    USplineComponent* Spline = nullptr;
    float Distance = 0.f;
    // Starts as true so that the false expected below shows the call wrote it.
    bool Water = true;
    // The ray drops to (250, 30) on the ground, 30 beside the road and within the limit of 50. The
    // distance is measured along the road from A, hence 250.
    ASSERT_TRUE(Manager->FindRoadAtPosition(FVector(250, 30, 1000), FVector(0, 0, -1), 50.f, Start, End, Distance, Spline, Water, true));
    EXPECT_EQ(Start, A);
    EXPECT_EQ(End, B);
    EXPECT_FALSE(Water);
    EXPECT_NEAR(Distance, 250.f, 1.f);
    EXPECT_FALSE(Manager->FindRoadAtPosition(FVector(250, 30, 1000), FVector(0, 0, 1), 50.f, Start, End, Distance, Spline, Water, true))
        << "a ray that points up meets no ground";
    EXPECT_FALSE(Manager->FindRoadAtPosition(FVector(0, 500, 1000), FVector(0, 0, -1), 50.f, Start, End, Distance, Spline, Water, true))
        << "a dead end to a hidden place is skipped";
    // The same ray finds the road once the last argument no longer asks for dead ends to be
    // skipped.
    EXPECT_TRUE(Manager->FindRoadAtPosition(FVector(0, 500, 1000), FVector(0, 0, -1), 50.f, Start, End, Distance, Spline, Water, false));
    EXPECT_FALSE(Manager->FindRoadAtPosition(FVector(5000, 5000, 1000), FVector(0, 0, -1), 50.f, Start, End, Distance, Spline, Water, true))
        << "a spline of one point has no length to measure along";
}
