/*
 * Maps points and directions from a local space to an outer one with a quaternion, an offset and a
 * scale for each axis. Constructors that take an FRotator convert it to a quaternion at once, and
 * Rotator() converts back on each call, so the angles first given are not kept. Each setter stores
 * its argument as it comes and leaves the other two parts alone.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Scale, then rotation, then translation.
struct FTransform
{
    // The three defaults together leave a point where it is: no turn, no offset, scale 1.
    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;

    static const FTransform Identity;

    FTransform() = default;
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
    {
    }

    FVector GetLocation() const { return Translation; }
    FVector GetTranslation() const { return Translation; }
    FQuat GetRotation() const { return Rotation; }
    FVector GetScale3D() const { return Scale3D; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    void SetLocation(const FVector& V) { Translation = V; }
    void SetTranslation(const FVector& V) { Translation = V; }
    void SetRotation(const FQuat& Q) { Rotation = Q; }
    void SetScale3D(const FVector& V) { Scale3D = V; }

    // Scale acts before rotation, hence along the local axes. With no rotation, scale 2 and
    // translation (10, 0, 0), the point (1, 0, 0) becomes (2, 0, 0) and then (12, 0, 0).
    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
    // Leaves translation out, since a direction or an offset has no position.
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
    // Keeps the length of V as long as Rotation is a unit quaternion.
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    // A zero scale component maps that axis to zero instead of dividing by it.
    FVector InverseTransformPosition(const FVector& V) const;
    FVector InverseTransformVector(const FVector& V) const;
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

    // this * Other applies this first, then Other (the engine's order).
    FTransform operator*(const FTransform& Other) const;
    bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

    // "X,Y,Z|P,Y,R|SX,SY,SZ"
    FString ToString() const;
};
