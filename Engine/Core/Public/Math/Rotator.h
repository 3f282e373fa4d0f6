/*
 * Stores an orientation as three independent angles and offers arithmetic, wrapping and comparison
 * on them. The operators treat each angle as a plain number and never wrap it, so sums can leave
 * any fixed range until Clamp or GetNormalized brings them back.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"

// A declaration is enough while FQuat appears just as a reference or a return type; callers of
// Quaternion need the full type.
struct FQuat;

// Pitch (about Y), yaw (about Z) and roll (about X) in degrees, single precision.
struct FRotator
{
    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit constexpr FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    explicit constexpr FRotator(EForceInit) {}
    explicit FRotator(const FQuat& Quat);

    // Adds angle by angle, so yaw 350 plus yaw 20 is 370. In general this is not the same as
    // applying one rotation after the other.
    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
    constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
    constexpr FRotator operator*(float Scale) const { return {Pitch * Scale, Yaw * Scale, Roll * Scale}; }
    FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
    FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
    // Compares the stored numbers exactly: yaw 0 and yaw 360 are unequal here though they face the
    // same way.
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    // Angle brought into [0, 360).
    static float ClampAxis(float Angle);
    // Angle brought into (-180, 180].
    static float NormalizeAxis(float Angle);

    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    // Wraps each angle first, so 360 and -720 count as zero, but no rounding error is tolerated.
    bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;
    FRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
    // 270 becomes -90 here, while Clamp leaves it at 270.
    FRotator GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }
    void Normalize() { *this = GetNormalized(); }
    FRotator GetInverse() const;

    // The unit direction this rotation faces (the rotated X axis).
    FVector Vector() const;
    FQuat Quaternion() const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;

    // "P=%f Y=%f R=%f"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};
