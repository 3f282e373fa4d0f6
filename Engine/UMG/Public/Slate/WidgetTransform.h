#pragma once

#include "CoreMinimal.h"
#include "Slate/Geometry.h"
#include "UObject/ObjectMacros.h"
#include "WidgetTransform.generated.h"

// A widget's render transform: applied to its painting and hit-testing about its pivot,
// without changing its layout. A negative scale mirrors the widget.
USTRUCT(BlueprintType)
struct FWidgetTransform
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Translation = FVector2D(0.f, 0.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Scale = FVector2D(1.f, 1.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Shear = FVector2D(0.f, 0.f);

    // Degrees, clockwise on screen.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Angle = 0.f;

    FWidgetTransform() = default;
    FWidgetTransform(const FVector2D& InTranslation, const FVector2D& InScale, const FVector2D& InShear, float InAngle)
        : Translation(InTranslation), Scale(InScale), Shear(InShear), Angle(InAngle)
    {
    }

    bool IsIdentity() const
    {
        return Translation.IsZero() && Scale == FVector2D(1.f, 1.f) && Shear.IsZero() && Angle == 0.f;
    }
    // Scale, then shear, then rotation, then translation.
    FSlateRenderTransform ToSlateRenderTransform() const;
    bool operator==(const FWidgetTransform& Other) const
    {
        return Translation == Other.Translation && Scale == Other.Scale && Shear == Other.Shear && Angle == Other.Angle;
    }
};

// Where a canvas child is anchored, as fractions of the canvas size. Equal minimum and maximum
// on an axis pin the child to a point; different ones stretch it between them.
USTRUCT(BlueprintType)
struct FAnchors
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Minimum = FVector2D(0.f, 0.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Maximum = FVector2D(0.f, 0.f);

    FAnchors() = default;
    FAnchors(float UniformAnchor) : Minimum(UniformAnchor, UniformAnchor), Maximum(UniformAnchor, UniformAnchor) {}
    FAnchors(float X, float Y) : Minimum(X, Y), Maximum(X, Y) {}
    FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

    bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
    bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }
    bool operator==(const FAnchors& Other) const { return Minimum == Other.Minimum && Maximum == Other.Maximum; }
};
