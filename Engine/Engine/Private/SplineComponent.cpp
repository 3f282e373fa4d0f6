/*
 * Lets callers edit a list of spline points and query the curve through them by input key,
 * distance, time or nearest world location. SplinePoints is the editable source in component
 * space, and Curve is the evaluated form that UpdateSpline builds from it. Edits made with
 * bUpdateSpline false therefore do not reach curve queries until UpdateSpline runs, which allows
 * many edits for one rebuild. Queries by distance, time or world location are first turned into an
 * input key or a distance, and the result is converted to the requested space last.
 */
#include "SplineComponent.h"

#include "Math/Rotator.h"

USplineComponent::USplineComponent()
{
    SetCollisionProfileName(FName(TEXT("NoCollision")));
    // A new spline is a straight line of 100 units along X, so there is a segment to evaluate from
    // the start.
    SplinePoints.Add(FSplinePoint(0.f, FVector(0.f, 0.f, 0.f)));
    SplinePoints.Add(FSplinePoint(1.f, FVector(100.f, 0.f, 0.f)));
    UpdateSpline();
}

// Rebuilds Curve from SplinePoints and writes back what the curve worked out. It must follow any
// change to the points or to bClosedLoop.
void USplineComponent::UpdateSpline()
{
    TArray<FSplineCurvePoint>& Points = Curve.GetPoints();
    Points.Reset();
    for (int32 i = 0; i < SplinePoints.Num(); ++i)
    {
        FSplinePoint& Source = SplinePoints[i];
        // Keys are renumbered to the array index, so inserting or removing points leaves no gaps,
        // and key 1.5 is halfway in key between points 1 and 2.
        Source.InputKey = static_cast<float>(i);
        // The type is stored as a raw byte, so a value beyond the last known type is treated as
        // Curve instead of being cast to an invalid enumerator.
        const uint8 Type = Source.Type <= ESplinePointType::CurveCustomTangent ? Source.Type : uint8(ESplinePointType::Curve);
        Points.Add({Source.Position, Source.ArriveTangent, Source.LeaveTangent, static_cast<ESplinePointType::Type>(Type)});
    }
    Curve.SetClosedLoop(bClosedLoop);
    Curve.Update();
    // Automatic tangents are kept with the points, as content reads them back.
    for (int32 i = 0; i < SplinePoints.Num(); ++i)
    {
        SplinePoints[i].ArriveTangent = Points[i].ArriveTangent;
        SplinePoints[i].LeaveTangent = Points[i].LeaveTangent;
    }
    // Both come after the curve is updated, because the bounds are sampled from it.
    UpdateBounds();
    MarkRenderStateDirty();
}

// Loading may replace the points set by the constructor, so the curve built there has to be
// rebuilt.
void USplineComponent::PostLoad()
{
    Super::PostLoad();
    UpdateSpline();
}

void USplineComponent::OnRegister()
{
    // Rebuilt before the base class registers, so registration already finds a curve that matches
    // the points.
    UpdateSpline();
    Super::OnRegister();
}

// Positions take the component's full transform, while VectorToSpace leaves out the translation.
// For an unrotated component at (100, 0, 0) with scale 2, a local (10, 0, 0) becomes (120, 0, 0)
// as a position and (20, 0, 0) as a vector.
FVector USplineComponent::ToSpace(const FVector& LocalPosition, ESplineCoordinateSpace Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(LocalPosition) : LocalPosition;
}

FVector USplineComponent::VectorToSpace(const FVector& LocalVector, ESplineCoordinateSpace Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVector(LocalVector) : LocalVector;
}

// Brings caller input into the component space in which points are stored; VectorFromSpace does
// the same for tangents.
FVector USplineComponent::FromSpace(const FVector& Position, ESplineCoordinateSpace Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(Position) : Position;
}

FVector USplineComponent::VectorFromSpace(const FVector& Vector, ESplineCoordinateSpace Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformVector(Vector) : Vector;
}

void USplineComponent::AddSplinePoint(const FVector& Position, ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline)
{
    SplinePoints.Add(FSplinePoint(static_cast<float>(SplinePoints.Num()), FromSpace(Position, CoordinateSpace)));
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::AddSplinePointAtIndex(const FVector& Position, int32 Index, ESplineCoordinateSpace CoordinateSpace,
                                             bool bUpdateSpline)
{
    // An index out of range is moved to the nearest end: with two points, -1 inserts at the front
    // and 10 appends. The keys of the points behind the new one are corrected by UpdateSpline.
    const int32 At = FMath::Clamp(Index, 0, SplinePoints.Num());
    SplinePoints.Insert(FSplinePoint(static_cast<float>(At), FromSpace(Position, CoordinateSpace)), At);
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

// Takes the point as it is, with its position and tangents in component space. It goes to the end
// whatever its InputKey says, and UpdateSpline overwrites that key.
void USplineComponent::AddPoint(const FSplinePoint& Point, bool bUpdateSpline)
{
    SplinePoints.Add(Point);
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

// Replaces the whole list, so the types and tangents of the former points are lost.
void USplineComponent::SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline)
{
    SplinePoints.Reset();
    for (const FVector& Point : Points)
    {
        SplinePoints.Add(FSplinePoint(static_cast<float>(SplinePoints.Num()), FromSpace(Point, CoordinateSpace)));
    }
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::RemoveSplinePoint(int32 Index, bool bUpdateSpline)
{
    // An invalid index removes nothing, but the rebuild below still happens if asked for. The
    // setters that take a point index follow the same pattern.
    if (SplinePoints.IsValidIndex(Index))
    {
        SplinePoints.RemoveAt(Index);
    }
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::ClearSplinePoints(bool bUpdateSpline)
{
    SplinePoints.Reset();
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation,
                                                ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline)
{
    if (SplinePoints.IsValidIndex(PointIndex))
    {
        SplinePoints[PointIndex].Position = FromSpace(InLocation, CoordinateSpace);
    }
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent,
                                               ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline)
{
    SetTangentsAtSplinePoint(PointIndex, InTangent, InTangent, CoordinateSpace, bUpdateSpline);
}

void USplineComponent::SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent,
                                                const FVector& InLeaveTangent, ESplineCoordinateSpace CoordinateSpace,
                                                bool bUpdateSpline)
{
    if (SplinePoints.IsValidIndex(PointIndex))
    {
        FSplinePoint& Point = SplinePoints[PointIndex];
        Point.ArriveTangent = VectorFromSpace(InArriveTangent, CoordinateSpace);
        Point.LeaveTangent = VectorFromSpace(InLeaveTangent, CoordinateSpace);
        // Setting tangents also changes the type, so a point that was linear before does not stay
        // linear.
        Point.Type = ESplinePointType::CurveCustomTangent;
    }
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

void USplineComponent::SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline)
{
    if (SplinePoints.IsValidIndex(PointIndex))
    {
        SplinePoints[PointIndex].Type = Type;
    }
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

// An invalid index reports Constant.
ESplinePointType::Type USplineComponent::GetSplinePointType(int32 PointIndex) const
{
    return SplinePoints.IsValidIndex(PointIndex) && SplinePoints[PointIndex].Type <= ESplinePointType::CurveCustomTangent
               ? static_cast<ESplinePointType::Type>(SplinePoints[PointIndex].Type)
               : ESplinePointType::Constant;
}

namespace
{
// Limits an index to the existing points: with three points, -1 gives 0 and 7 gives 2. For an
// empty list it still returns 0, which is why the callers test for that first.
int32 ClampPoint(int32 PointIndex, int32 Num)
{
    return FMath::Clamp(PointIndex, 0, FMath::Max(0, Num - 1));
}
} // namespace

// Reads the point list rather than the curve, so a moved point shows at once, even before
// UpdateSpline. With no points the result is the component's own origin.
FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const
{
    if (SplinePoints.IsEmpty())
    {
        return ToSpace(FVector::ZeroVector, CoordinateSpace);
    }
    return ToSpace(SplinePoints[ClampPoint(PointIndex, SplinePoints.Num())].Position, CoordinateSpace);
}

// Reads the stored tangent. An automatic one dates from the last UpdateSpline, which writes it
// back to the point.
FVector USplineComponent::GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const
{
    if (SplinePoints.IsEmpty())
    {
        return FVector::ZeroVector;
    }
    return VectorToSpace(SplinePoints[ClampPoint(PointIndex, SplinePoints.Num())].ArriveTangent, CoordinateSpace);
}

FVector USplineComponent::GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const
{
    if (SplinePoints.IsEmpty())
    {
        return FVector::ZeroVector;
    }
    return VectorToSpace(SplinePoints[ClampPoint(PointIndex, SplinePoints.Num())].LeaveTangent, CoordinateSpace);
}

// Where the arriving and leaving tangents differ, the leaving one is reported.
FVector USplineComponent::GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetLeaveTangentAtSplinePoint(PointIndex, CoordinateSpace);
}

float USplineComponent::GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const
{
    // A closed loop has one more segment, from the last point back to the first, so an index equal
    // to the point count stands for the full way round. With three points the highest index is 3
    // when closed and 2 when open.
    const int32 Last = bClosedLoop ? SplinePoints.Num() : SplinePoints.Num() - 1;
    return Curve.GetDistanceAtInputKey(static_cast<float>(FMath::Clamp(PointIndex, 0, FMath::Max(0, Last))));
}

void USplineComponent::SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline)
{
    bClosedLoop = bInClosedLoop;
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

// Turns the tangent into an orientation whose X axis points along the curve, without roll. A zero
// tangent has no direction, so the identity is used.
FQuat USplineComponent::LocalQuatAt(float InKey) const
{
    const FVector Direction = Curve.GetTangent(InKey).GetSafeNormal();
    return Direction.IsZero() ? FQuat::Identity : Direction.Rotation().Quaternion();
}

FVector USplineComponent::GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return ToSpace(Curve.GetPosition(InKey), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return VectorToSpace(Curve.GetTangent(InKey), CoordinateSpace);
}

// Normalized after the conversion to the requested space, so component scale does not change the
// length of the result.
FVector USplineComponent::GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetTangentAtSplineInputKey(InKey, CoordinateSpace).GetSafeNormal();
}

FQuat USplineComponent::GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    if (CoordinateSpace == ESplineCoordinateSpace::Local)
    {
        return LocalQuatAt(InKey);
    }
    // The world direction decides, so scale does not bend the orientation.
    const FVector Direction = GetDirectionAtSplineInputKey(InKey, CoordinateSpace);
    // With no direction to follow, the component's own rotation is used, the world counterpart of
    // the identity in LocalQuatAt.
    return Direction.IsZero() ? GetComponentQuat() : Direction.Rotation().Quaternion();
}

FRotator USplineComponent::GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).Rotator();
}

FVector USplineComponent::GetUpVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).GetUpVector();
}

FVector USplineComponent::GetRightVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).GetRightVector();
}

// This and the other distance getters look up the key for the distance and leave the rest to the
// key versions. The curve is built from component-space points, so Distance does not include the
// component's scale, even when a world result is asked for.
FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetLocationAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetTangentAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetDirectionAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FRotator USplineComponent::GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetRotationAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetUpVectorAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const
{
    return GetRightVectorAtSplineInputKey(Curve.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

// Spreads the keys evenly over Duration: with a duration of 5 and 4 segments, time 2.5 gives key
// 2. Time is not limited to the duration here. A zero duration gives key 0 and avoids the
// division.
float USplineComponent::TimeToInputKey(float Time) const
{
    if (Duration == 0.f)
    {
        return 0.f;
    }
    return Time / Duration * static_cast<float>(Curve.NumSegments());
}

// Defines a getter by time on top of its distance and key versions. Constant velocity takes the
// fraction of the length, otherwise the fraction of the keys. With segments 100 and 300 long, half
// the duration gives distance 200 in the first case, and in the second key 1, the middle point at
// distance 100.
#define TESSARON_SPLINE_AT_TIME(Getter, Result)                                                                          \
    Result USplineComponent::Getter##AtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity) \
        const                                                                                                            \
    {                                                                                                                    \
        if (bUseConstantVelocity)                                                                                        \
        {                                                                                                                \
            const float Distance = Duration == 0.f ? 0.f : Time / Duration * GetSplineLength();                          \
            return Getter##AtDistanceAlongSpline(Distance, CoordinateSpace);                                             \
        }                                                                                                                \
        return Getter##AtSplineInputKey(TimeToInputKey(Time), CoordinateSpace);                                          \
    }

// Each line defines one member, here GetLocationAtTime. The getter name is pasted together, so a
// text search for the full name does not lead here, and both a distance and a key version must
// exist under the same prefix.
TESSARON_SPLINE_AT_TIME(GetLocation, FVector)
TESSARON_SPLINE_AT_TIME(GetTangent, FVector)
TESSARON_SPLINE_AT_TIME(GetDirection, FVector)
TESSARON_SPLINE_AT_TIME(GetRotation, FRotator)
TESSARON_SPLINE_AT_TIME(GetUpVector, FVector)
TESSARON_SPLINE_AT_TIME(GetRightVector, FVector)
#undef TESSARON_SPLINE_AT_TIME

float USplineComponent::FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const
{
    // The curve knows only component space, so the location is converted before the search.
    return Curve.FindInputKeyClosestTo(GetComponentTransform().InverseTransformPosition(WorldLocation));
}

// This and the finders below share one key search and differ only in what they evaluate at that
// key.
FVector USplineComponent::FindLocationClosestToWorldLocation(const FVector& WorldLocation,
                                                             ESplineCoordinateSpace CoordinateSpace) const
{
    return GetLocationAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindDirectionClosestToWorldLocation(const FVector& WorldLocation,
                                                              ESplineCoordinateSpace CoordinateSpace) const
{
    return GetDirectionAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindTangentClosestToWorldLocation(const FVector& WorldLocation,
                                                            ESplineCoordinateSpace CoordinateSpace) const
{
    return GetTangentAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FRotator USplineComponent::FindRotationClosestToWorldLocation(const FVector& WorldLocation,
                                                              ESplineCoordinateSpace CoordinateSpace) const
{
    return GetRotationAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindRightVectorClosestToWorldLocation(const FVector& WorldLocation,
                                                                ESplineCoordinateSpace CoordinateSpace) const
{
    return GetRightVectorAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindUpVectorClosestToWorldLocation(const FVector& WorldLocation,
                                                             ESplineCoordinateSpace CoordinateSpace) const
{
    return GetUpVectorAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

// Encloses positions sampled along the curve, in component space.
FBox USplineComponent::CalcLocalBounds() const
{
    FBox Box(ForceInit);
    const int32 Segments = Curve.NumSegments();
    // Without a segment there is nothing to step along, so the box holds the single position at
    // key 0.
    if (Segments == 0)
    {
        Box += Curve.GetPosition(0.f);
        return Box;
    }
    // Eight steps per segment, with the end included so that the last position counts: two
    // segments give steps 0 to 16, which are keys 0 to 2 in steps of 0.125.
    for (int32 Step = 0; Step <= Segments * 8; ++Step)
    {
        Box += Curve.GetPosition(static_cast<float>(Step) / 8.f);
    }
    return Box;
}
