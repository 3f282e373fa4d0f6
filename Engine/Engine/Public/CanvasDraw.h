#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

enum EBlendMode : uint8
{
    BLEND_Opaque,
    BLEND_Masked,
    BLEND_Translucent,
    BLEND_Additive,
};

// A pixel image in the engine's 8-bit BGRA order, as render targets and textures keep it.
struct FPixelImage
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    TArray<FColor> Pixels;

    bool IsValid() const { return SizeX > 0 && SizeY > 0 && Pixels.Num() == SizeX * SizeY; }
    void Init(int32 InSizeX, int32 InSizeY, const FColor& Fill);
};

// One textured rectangle for FCanvasDraw::DrawTile. Positions are pixels of the target; the
// texture part is given in texture coordinates (0 to 1). Rotation is in degrees about the
// pivot, a fraction of the rectangle; the rectangle itself starts at ScreenPosition.
struct FCanvasTile
{
    FVector2D ScreenPosition = FVector2D(0.f, 0.f);
    FVector2D ScreenSize = FVector2D(0.f, 0.f);
    FVector2D CoordinatePosition = FVector2D(0.f, 0.f);
    FVector2D CoordinateSize = FVector2D(1.f, 1.f);
    FLinearColor Tint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    EBlendMode BlendMode = BLEND_Translucent;
    float Rotation = 0.f;
    FVector2D PivotPoint = FVector2D(0.5f, 0.5f);
};

namespace FCanvasDraw
{
// Draws Source (bilinear, clamped at its edges) into Target. A missing or empty source draws
// as plain white, as a canvas without a texture does. A tile of no size draws nothing.
void DrawTile(FPixelImage& Target, const FPixelImage* Source, const FCanvasTile& Tile);
} // namespace FCanvasDraw
