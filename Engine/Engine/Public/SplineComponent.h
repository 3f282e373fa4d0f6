/*
 * Keeps an editable list of spline points next to a curve built from it, and answers position,
 * direction and distance queries from that curve. Edits go to the points, and UpdateSpline brings
 * the curve up to date, at once or after a batch of edits. Queries by distance or time come down
 * to an input key on the curve, and the caller chooses whether results are in local or world
 * space.
 */
#pragma once

#include "CoreMinimal.h"
#include "Math/Quat.h"
#include "PrimitiveComponent.h"
#include "SplineCurve.h"
#include "SplineComponent.generated.h"

// The space in which a caller gives or receives positions and vectors. The stored points stay in
// the local one.
UENUM()
enum class ESplineCoordinateSpace : uint8
{
    Local,
    World,
};

// One point of a spline as content stores it (the spline's own space).
USTRUCT()
struct FSplinePoint
{
    GENERATED_BODY()

    UPROPERTY()
    float InputKey = 0.f;

    UPROPERTY()
    FVector Position = FVector::ZeroVector;

    UPROPERTY()
    FVector ArriveTangent = FVector::ZeroVector;

    UPROPERTY()
    FVector LeaveTangent = FVector::ZeroVector;

    // Holds the number of an ESplinePointType value (Curve is 1), so reordering that enum changes
    // what a stored number means.
    UPROPERTY()
    uint8 Type = ESplinePointType::Curve;

    FSplinePoint() = default;
    // Leaves both tangents at zero. A CurveCustomTangent point needs them set afterwards, since
    // automatic tangents are not meant for it.
    FSplinePoint(float InInputKey, const FVector& InPosition, ESplinePointType::Type InType = ESplinePointType::Curve)
        : InputKey(InInputKey), Position(InPosition), Type(InType)
    {
    }
};

// A curve through points, in the component's space. Point i is at input key i; "time" runs
// from 0 to Duration over the whole curve by input key, or by distance with constant velocity.
// Orientations follow the curve's direction with no roll. A spline has no collision; it is drawn
// as a flat line of LineWidth along it, facing up, when that width is above 0.
UCLASS()
class USplineComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    USplineComponent();

    // Changing this array directly does not touch the curve; call UpdateSpline afterwards or
    // queries answer from the old shape.
    UPROPERTY()
    TArray<FSplinePoint> SplinePoints;

    // The curve has its own copy of this flag, so writing the field alone does not close the loop.
    UPROPERTY()
    bool bClosedLoop = false;

    UPROPERTY()
    float Duration = 1.f;

    UPROPERTY()
    float LineWidth = 0.f;

    UPROPERTY()
    FColor LineColor = FColor(58, 46, 34, 255);

    FPrimitiveSceneProxy* CreateSceneProxy() override;

    // Points.
    int32 GetNumberOfSplinePoints() const { return SplinePoints.Num(); }
    // Counted on the curve, not on SplinePoints, so it lags behind a direct change of the array
    // until UpdateSpline. Four points make three segments when open and four when closed.
    int32 GetNumberOfSplineSegments() const { return Curve.NumSegments(); }
    // Pass false for bUpdateSpline when adding many points, then call UpdateSpline once; otherwise
    // tangents and lengths are recomputed for each point added.
    void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline = true);
    void AddSplinePointAtIndex(const FVector& Position, int32 Index, ESplineCoordinateSpace CoordinateSpace,
                               bool bUpdateSpline = true);
    // Takes no coordinate space: the point's position and tangents are already in the spline's own
    // space.
    void AddPoint(const FSplinePoint& Point, bool bUpdateSpline = true);
    void SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline = true);
    // Later points move down one input key: with point 1 removed, the old point 2 is found at key
    // 1. Keys and indices kept by callers go stale.
    void RemoveSplinePoint(int32 Index, bool bUpdateSpline = true);
    void ClearSplinePoints(bool bUpdateSpline = true);
    void SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation, ESplineCoordinateSpace CoordinateSpace,
                                  bool bUpdateSpline = true);
    // Sets both tangents and makes the point keep them.
    void SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent, ESplineCoordinateSpace CoordinateSpace,
                                 bool bUpdateSpline = true);
    // Different arrive and leave tangents make a corner or a change of speed at the point.
    // Tangents are per unit of input key: a straight segment of 100 units run at even speed has
    // tangents 100 long at both ends.
    void SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent, const FVector& InLeaveTangent,
                                  ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline = true);
    void SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline = true);
    ESplinePointType::Type GetSplinePointType(int32 PointIndex) const;
    FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const;
    float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const;
    void SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline = true);
    bool IsClosedLoop() const { return bClosedLoop; }
    // Needs no UpdateSpline, because the curve is laid out by input key and knows nothing of time.
    void SetDuration(float InDuration) { Duration = InDuration; }
    // Recomputes automatic tangents and lengths after point changes made without an update.
    void UpdateSpline();

    // Measured in the spline's own space, without the component's scale: a straight 300 unit
    // spline at scale 2 spans 600 units in the world but still returns 300.
    float GetSplineLength() const { return Curve.GetLength(); }
    // Distance is in the same unscaled units as GetSplineLength, so a world distance has to be
    // divided by the scale first.
    float GetInputKeyAtDistanceAlongSpline(float Distance) const { return Curve.GetInputKeyAtDistance(Distance); }

    // By input key.
    FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    // Not normalised: its length is the speed along the curve per unit of input key.
    FVector GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FQuat GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FRotator GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetUpVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetRightVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;

    // By distance from the start.
    FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FRotator GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;

    // By time.
    FVector GetLocationAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;
    // Without constant velocity each segment takes equal time. With Duration 1 and straight,
    // evenly run segments of 100 and 300 units, time 0.5 is at key 1, 100 units along; with
    // constant velocity it is 200 units along, at about key 1.33.
    FVector GetTangentAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;
    FVector GetDirectionAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;
    FRotator GetRotationAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;
    FVector GetUpVectorAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;
    FVector GetRightVectorAtTime(float Time, ESplineCoordinateSpace CoordinateSpace, bool bUseConstantVelocity = false) const;

    // Nearest to a world location.
    float FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const;
    // The location passed in is in world space whatever CoordinateSpace says; that argument sets
    // the space of the result.
    FVector FindLocationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;
    FVector FindDirectionClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;
    FVector FindTangentClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;
    FRotator FindRotationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;
    FVector FindRightVectorClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;
    FVector FindUpVectorClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace CoordinateSpace) const;

    const FSplineCurve& GetCurve() const { return Curve; }
    FBox CalcLocalBounds() const override;
    void PostLoad() override;
    void OnRegister() override;

private:
    // Derived from SplinePoints and not a reflected property, so it has to be rebuilt after
    // loading. Its points carry no key of their own: their index is the key.
    FSplineCurve Curve;

    // Spreads Duration evenly over the segments: with Duration 2 and three points on an open
    // spline, time 1 is key 1.
    float TimeToInputKey(float Time) const;
    FVector ToSpace(const FVector& LocalPosition, ESplineCoordinateSpace Space) const;
    // Kept apart from ToSpace because a tangent must not pick up the component's location. With
    // the component at (100, 0, 0), unrotated and unscaled, local position (50, 0, 0) becomes
    // (150, 0, 0) in the world, while a tangent of (50, 0, 0) stays as it is.
    FVector VectorToSpace(const FVector& LocalVector, ESplineCoordinateSpace Space) const;
    // The inverse of ToSpace, for positions that callers hand in.
    FVector FromSpace(const FVector& Position, ESplineCoordinateSpace Space) const;
    FVector VectorFromSpace(const FVector& Vector, ESplineCoordinateSpace Space) const;
    FQuat LocalQuatAt(float InKey) const;
};
