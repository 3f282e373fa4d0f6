/*
 * Box and sphere primitives that give the base class their shape in two ways: a trace against the
 * shape and its local bounds. Both work in the component's unscaled local space, so the stored
 * extent and radius stay free of scale. Code that needs the size in the world asks the scaled
 * getters instead.
 */
#pragma once

#include "CoreMinimal.h"
#include "PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

UCLASS(Abstract)
class UShapeComponent : public UPrimitiveComponent
{
    GENERATED_BODY()
};

// A box of half-size BoxExtent around the component's origin.
UCLASS()
class UBoxComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UPROPERTY()
    FVector BoxExtent = FVector(32.f, 32.f, 32.f);

    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    // Scales axis by axis: an extent of (32, 32, 32) at scale (2, 1, 1) gives (64, 32, 32). A
    // negative scale gives a negative extent.
    FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale(); }
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }

    FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                              int32& OutFaceIndex) const override;
    // Left unscaled, as the bounds are local. The extent must not be negative, or min and max
    // swap.
    FBox CalcLocalBounds() const override { return FBox(-BoxExtent, BoxExtent); }
};

// A sphere of SphereRadius around the component's origin, scaled with the component (uneven
// scale makes it an ellipsoid for traces).
UCLASS()
class USphereComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float SphereRadius = 32.f;

    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    float GetScaledSphereRadius() const;
    float GetUnscaledSphereRadius() const { return SphereRadius; }

    FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                              int32& OutFaceIndex) const override;
    FBox CalcLocalBounds() const override { return FBox(FVector(-SphereRadius), FVector(SphereRadius)); }
};
