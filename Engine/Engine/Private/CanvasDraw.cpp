/*
 * Paints rectangles into an image in software. DrawTile finds the target pixels that a turned tile
 * may cover, maps each pixel centre back into the tile, samples the source there and blends the
 * tinted colour into the target. Colours are floats during the calculation, with 1 standing for a
 * full byte, and no gamma curve is applied.
 */
#include "CanvasDraw.h"

#include <cmath>

void FPixelImage::Init(int32 InSizeX, int32 InSizeY, const FColor& Fill)
{
    // Negative sizes become 0 and give an empty image.
    SizeX = FMath::Max(0, InSizeX);
    SizeY = FMath::Max(0, InSizeY);
    Pixels.Init(Fill, SizeX * SizeY);
}

namespace
{
struct FFloatColor
{
    float R, G, B, A;
};

FFloatColor Fetch(const FPixelImage& Image, int32 X, int32 Y)
{
    // Clamping repeats the edge pixels for coordinates outside the image; nothing wraps round. The
    // image must hold at least one pixel, which Sample checks first.
    const FColor& C = Image.Pixels[FMath::Clamp(Y, 0, Image.SizeY - 1) * Image.SizeX + FMath::Clamp(X, 0, Image.SizeX - 1)];
    return {C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f};
}

FFloatColor Sample(const FPixelImage* Source, float U, float V)
{
    if (!Source || !Source->IsValid())
    {
        // White is neutral when the tint is multiplied in, so a tile without a source comes out in
        // the tint alone.
        return {1.f, 1.f, 1.f, 1.f};
    }
    // Pixel centres lie at half steps. In a source 4 wide, U = 0.5 gives X = 1.5, halfway between
    // pixels 1 and 2.
    const float X = U * Source->SizeX - 0.5f;
    const float Y = V * Source->SizeY - 0.5f;
    const int32 X0 = FMath::FloorToInt(X);
    const int32 Y0 = FMath::FloorToInt(Y);
    const float Fx = X - static_cast<float>(X0);
    const float Fy = Y - static_cast<float>(Y0);
    const FFloatColor C00 = Fetch(*Source, X0, Y0), C10 = Fetch(*Source, X0 + 1, Y0);
    const FFloatColor C01 = Fetch(*Source, X0, Y0 + 1), C11 = Fetch(*Source, X0 + 1, Y0 + 1);
    auto Mix = [&](float FFloatColor::*Channel)
    {
        const float Top = C00.*Channel + (C10.*Channel - C00.*Channel) * Fx;
        const float Bottom = C01.*Channel + (C11.*Channel - C01.*Channel) * Fx;
        return Top + (Bottom - Top) * Fy;
    };
    return {Mix(&FFloatColor::R), Mix(&FFloatColor::G), Mix(&FFloatColor::B), Mix(&FFloatColor::A)};
}

uint8 ToByte(float Value)
{
    // Sums above 1, as additive blending produces, saturate at 255 and do not wrap round.
    return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Value * 255.f), 0, 255));
}

void Blend(FColor& Dst, const FFloatColor& Src, EBlendMode Mode)
{
    const float Dr = Dst.R / 255.f, Dg = Dst.G / 255.f, Db = Dst.B / 255.f, Da = Dst.A / 255.f;
    switch (Mode)
    {
    case BLEND_Opaque:
        Dst = FColor(ToByte(Src.R), ToByte(Src.G), ToByte(Src.B), 255);
        return;
    case BLEND_Masked:
        // All or nothing: from an alpha of one third the pixel is written fully opaque, below that
        // the target stays as it was.
        if (Src.A >= 1.f / 3.f)
        {
            Dst = FColor(ToByte(Src.R), ToByte(Src.G), ToByte(Src.B), 255);
        }
        return;
    case BLEND_Translucent:
        // The source colour is not premultiplied, so it is weighted here. White at alpha 0.5 over
        // opaque black gives 128 in each colour channel and alpha 255.
        Dst = FColor(ToByte(Src.R * Src.A + Dr * (1.f - Src.A)), ToByte(Src.G * Src.A + Dg * (1.f - Src.A)),
                     ToByte(Src.B * Src.A + Db * (1.f - Src.A)), ToByte(Src.A + Da * (1.f - Src.A)));
        return;
    case BLEND_Additive:
        Dst = FColor(ToByte(Dr + Src.R * Src.A), ToByte(Dg + Src.G * Src.A), ToByte(Db + Src.B * Src.A), Dst.A);
        return;
    }
}
} // namespace

void FCanvasDraw::DrawTile(FPixelImage& Target, const FPixelImage* Source, const FCanvasTile& Tile)
{
    // The negated comparisons refuse NaN sizes too, and they keep the division by ScreenSize below
    // away from zero.
    if (!Target.IsValid() || !(Tile.ScreenSize.X > 0.f) || !(Tile.ScreenSize.Y > 0.f))
    {
        return;
    }
    // The pivot is a fraction of the tile: (0.5, 0.5) turns it about its centre.
    const FVector2D Pivot = Tile.ScreenPosition + Tile.ScreenSize * Tile.PivotPoint;
    const float Radians = FMath::DegreesToRadians(Tile.Rotation);
    const float Cos = std::cos(Radians), Sin = std::sin(Radians);

    // The target pixels the (possibly turned) rectangle can cover.
    float MinX = MAX_flt, MinY = MAX_flt, MaxX = -MAX_flt, MaxY = -MAX_flt;
    for (const FVector2D Corner : {FVector2D(0.f, 0.f), FVector2D(1.f, 0.f), FVector2D(0.f, 1.f), FVector2D(1.f, 1.f)})
    {
        const FVector2D P = Tile.ScreenPosition + Tile.ScreenSize * Corner - Pivot;
        // A positive angle turns +X towards +Y: at 90 degrees the offset (10, 0) becomes (0, 10).
        const FVector2D Turned(Pivot.X + P.X * Cos - P.Y * Sin, Pivot.Y + P.X * Sin + P.Y * Cos);
        MinX = FMath::Min(MinX, Turned.X);
        MinY = FMath::Min(MinY, Turned.Y);
        MaxX = FMath::Max(MaxX, Turned.X);
        MaxY = FMath::Max(MaxY, Turned.Y);
    }
    // Clipping to the target keeps the pixel index in the loop within the array.
    const int32 X0 = FMath::Max(0, FMath::FloorToInt(MinX));
    const int32 Y0 = FMath::Max(0, FMath::FloorToInt(MinY));
    const int32 X1 = FMath::Min(Target.SizeX, FMath::CeilToInt(MaxX));
    const int32 Y1 = FMath::Min(Target.SizeY, FMath::CeilToInt(MaxY));
    for (int32 Y = Y0; Y < Y1; ++Y)
    {
        for (int32 X = X0; X < X1; ++X)
        {
            // Back from the pixel centre into the unturned rectangle.
            const FVector2D P = FVector2D(X + 0.5f, Y + 0.5f) - Pivot;
            // The inverse rotation, with the signs of the sine terms swapped.
            const FVector2D Local(Pivot.X + P.X * Cos + P.Y * Sin, Pivot.Y - P.X * Sin + P.Y * Cos);
            const FVector2D Fraction = (Local - Tile.ScreenPosition) / Tile.ScreenSize;
            // The far edges are excluded, so two unturned tiles that share an edge do not both
            // paint a pixel centred on it.
            if (Fraction.X < 0.f || Fraction.X >= 1.f || Fraction.Y < 0.f || Fraction.Y >= 1.f)
            {
                continue;
            }
            const FVector2D Coordinate = Tile.CoordinatePosition + Tile.CoordinateSize * Fraction;
            FFloatColor Color = Sample(Source, Coordinate.X, Coordinate.Y);
            // Only alpha is limited here; a tint above 1 may brighten the colour until ToByte cuts
            // it off.
            Color = {Color.R * Tile.Tint.R, Color.G * Tile.Tint.G, Color.B * Tile.Tint.B,
                     FMath::Clamp(Color.A * Tile.Tint.A, 0.f, 1.f)};
            Blend(Target.Pixels[Y * Target.SizeX + X], Color, Tile.BlendMode);
        }
    }
}
