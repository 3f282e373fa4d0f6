/*
 * Holds four side widths with the arithmetic layout needs on them: totals per axis, the top-left
 * offset, sums and scaling. The operators return a new margin and clamp nothing, so negative sides
 * carry through to the totals.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SlateEnums.h"
#include "UObject/ObjectMacros.h"
#include "Margin.generated.h"

// Space around a widget, in layout units; negative values pull the content outwards.
USTRUCT(BlueprintType)
struct FMargin
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Left = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Top = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Right = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Bottom = 0.f;

    constexpr FMargin() = default;
    // Not explicit, so a float can stand where a margin is expected: 4 gives 4 on each side.
    constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
    // Horizontal comes first: (4, 2) gives left and right 4, top and bottom 2.
    constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical)
    {
    }
    constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
        : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
    {
    }

    // Total space taken on both axes: sides 4, 2, 4, 2 give (8, 4).
    FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
    float GetTotalSpaceAlong(EOrientation Orientation) const
    {
        // Each value other than Orient_Horizontal counts as vertical.
        return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom;
    }
    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }

    constexpr FMargin operator+(const FMargin& Other) const
    {
        return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom);
    }
    constexpr FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
    constexpr bool operator==(const FMargin& Other) const
    {
        // Exact float comparison, with no tolerance.
        return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }
    constexpr bool operator!=(const FMargin& Other) const { return !(*this == Other); }
};
