#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

namespace EAxis
{
enum Type : uint8
{
    None,
    X,
    Y,
    Z,
};
}

// A rotation frame given by its three axes (left-handed, Z up, like the rest of the engine).
struct FRotationMatrix
{
    FVector XAxis = FVector(1.f, 0.f, 0.f);
    FVector YAxis = FVector(0.f, 1.f, 0.f);
    FVector ZAxis = FVector(0.f, 0.f, 1.f);

    // The frame whose X axis points along X: Y = normalise(up x X) with Z as up, or with world X
    // as up when X is nearly vertical; Z completes the frame. A zero X gives a zero frame.
    static FRotationMatrix MakeFromX(const FVector& X)
    {
        FRotationMatrix Frame;
        Frame.XAxis = X.GetSafeNormal();
        const FVector Up = FMath::Abs(Frame.XAxis.Z) < (1.f - KINDA_SMALL_NUMBER) ? FVector(0.f, 0.f, 1.f) : FVector(1.f, 0.f, 0.f);
        Frame.YAxis = (Up ^ Frame.XAxis).GetSafeNormal();
        Frame.ZAxis = Frame.XAxis ^ Frame.YAxis;
        return Frame;
    }

    FVector GetScaledAxis(EAxis::Type Axis) const
    {
        return Axis == EAxis::X ? XAxis : Axis == EAxis::Y ? YAxis : Axis == EAxis::Z ? ZAxis : FVector::ZeroVector;
    }
    // The axis made unit length again: unchanged when it already is, zero when it is too short.
    FVector GetUnitAxis(EAxis::Type Axis) const
    {
        const FVector V = GetScaledAxis(Axis);
        const float SizeSquared = V.SizeSquared();
        if (SizeSquared == 1.f)
        {
            return V;
        }
        return SizeSquared < SMALL_NUMBER ? FVector::ZeroVector : V * FMath::InvSqrt(SizeSquared);
    }
};
