/*
 * Draws a list of Slate elements into a pixel image on the CPU. RenderOver goes through the
 * elements in draw order and hands each to an FElementPainter, which turns boxes, turned glyphs
 * and line segments into transformed rectangles for FRaster::FillBox; upright text is copied pixel
 * by pixel instead. Both routes end in FRaster::Blend, which mixes colours in gamma-encoded space.
 * Brush images come from a resolver shared by the whole process, which has to be set before
 * rendering if images are to appear.
 */
#include "Slate/SoftwareRenderer.h"

#include "Slate/FontServices.h"
#include "Slate/Utf8.h"

#include <map>

namespace
{
// Empty until SetResourceResolver is called; until then GetPixels returns null and boxes are
// filled with their tint.
FSlateSoftwareRenderer::FResourceResolver& Resolver()
{
    static FSlateSoftwareRenderer::FResourceResolver Instance;
    return Instance;
}

struct FRgba
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;
};

// A tint in the image's gamma-encoded space.
FRgba EncodeTint(const FLinearColor& Tint)
{
    // Alpha is left out of the conversion because it is coverage, not light, and needs no gamma
    // curve. A linear 0.5 comes out at about 0.735 in the encoded channels.
    const FColor Encoded = FLinearColor(Tint.R, Tint.G, Tint.B, 1.f).ToFColor(true);
    return {Encoded.R / 255.f, Encoded.G / 255.f, Encoded.B / 255.f, FMath::Clamp(Tint.A, 0.f, 1.f)};
}

FRgba ApplyEffect(FRgba Color, ESlateDrawEffect Effect)
{
    if (Effect == ESlateDrawEffect::DisabledEffect)
    {
        // The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299.
        // Alpha is halved as well, which fades the element.
        const float Grey = 0.299f * Color.R + 0.587f * Color.G + 0.114f * Color.B;
        Color = {Grey, Grey, Grey, Color.A * 0.5f};
    }
    return Color;
}

class FRaster
{
public:
    FRaster(FSlateImagePixels& InImage) : Image(InImage) {}

    // Mixes a colour over the pixel in proportion to its alpha times the coverage. White at 0.5
    // over black gives 127.5, stored as 128. The position is not checked here, so callers must
    // keep X and Y inside the image.
    void Blend(int32 X, int32 Y, const FRgba& Color, float Coverage)
    {
        const float A = Color.A * Coverage;
        if (A <= 0.f)
        {
            return;
        }
        FColor& Dst = Image.Pixels[Y * Image.SizeX + X];
        const float Inv = 1.f - A;
        Dst.R = static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Color.R * 255.f * A + Dst.R * Inv), 0, 255));
        Dst.G = static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Color.G * 255.f * A + Dst.G * Inv), 0, 255));
        Dst.B = static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Color.B * 255.f * A + Dst.B * Inv), 0, 255));
        Dst.A = static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(255.f * A + Dst.A * Inv), 0, 255));
    }

    // The pixel rectangle a local box covers through a transform, inside the clip and image.
    bool PixelBounds(const FSlateRenderTransform& T, const FVector2D& Size, const FSlateRect& Clip, int32& X0, int32& Y0,
                     int32& X1, int32& Y1) const
    {
        // All four corners are needed because a rotation can make any of them the outermost.
        const FVector2D C[4] = {T.TransformPoint(FVector2D(0.f, 0.f)), T.TransformPoint(FVector2D(Size.X, 0.f)),
                                T.TransformPoint(FVector2D(0.f, Size.Y)), T.TransformPoint(Size)};
        float MinX = C[0].X, MaxX = C[0].X, MinY = C[0].Y, MaxY = C[0].Y;
        for (const FVector2D& P : C)
        {
            MinX = FMath::Min(MinX, P.X);
            MaxX = FMath::Max(MaxX, P.X);
            MinY = FMath::Min(MinY, P.Y);
            MaxY = FMath::Max(MaxY, P.Y);
        }
        MinX = FMath::Max(MinX, FMath::Max(Clip.Left, 0.f));
        MinY = FMath::Max(MinY, FMath::Max(Clip.Top, 0.f));
        MaxX = FMath::Min(MaxX, FMath::Min(Clip.Right, static_cast<float>(Image.SizeX)));
        MaxY = FMath::Min(MaxY, FMath::Min(Clip.Bottom, static_cast<float>(Image.SizeY)));
        // Written as a negated test so that NaN coordinates, for which every comparison is false,
        // also count as empty.
        if (!(MaxX > MinX && MaxY > MinY))
        {
            return false;
        }
        // Rounds outwards to whole pixels, with X1 and Y1 exclusive: 10.4 to 12.2 gives pixels 10,
        // 11 and 12. FillBox then decides which of them are really covered.
        X0 = FMath::FloorToInt(MinX);
        Y0 = FMath::FloorToInt(MinY);
        X1 = FMath::CeilToInt(MaxX);
        Y1 = FMath::CeilToInt(MaxY);
        return X1 > X0 && Y1 > Y0;
    }

    // Fills a local box through a transform; Sample gives the colour at a local point (or
    // false outside what it draws). Edges of turned boxes are smoothed by 2x2 samples.
    template <typename SampleFn>
    void FillBox(const FSlateRenderTransform& T, const FVector2D& Size, const FSlateRect& Clip, SampleFn Sample)
    {
        // A transform squashed to almost nothing has no usable inverse, and PaintBox's sampler
        // divides by Size, so both cases stop here.
        if (!(FMath::Abs(T.Determinant()) > 1.e-12f) || Size.X <= 0.f || Size.Y <= 0.f)
        {
            return;
        }
        int32 X0, Y0, X1, Y1;
        if (!PixelBounds(T, Size, Clip, X0, Y0, X1, Y1))
        {
            return;
        }
        // Works backwards from each pixel to a local point, so every pixel is visited once and
        // turned boxes get no holes.
        const FSlateRenderTransform Inv = T.Inverse();
        const bool bAxisAligned = T.IsAxisAligned();
        static const FVector2D SubSamples[4] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
        for (int32 Y = Y0; Y < Y1; ++Y)
        {
            for (int32 X = X0; X < X1; ++X)
            {
                const FVector2D Center(static_cast<float>(X) + 0.5f, static_cast<float>(Y) + 0.5f);
                // The clip is tested at the pixel centre for turned boxes too, so clip edges stay
                // hard while box edges are smoothed.
                if (!Clip.ContainsPoint(Center))
                {
                    continue;
                }
                if (bAxisAligned)
                {
                    const FVector2D Local = Inv.TransformPoint(Center);
                    FRgba Color;
                    // The range includes zero and excludes Size, so two boxes that share an edge
                    // do not both paint a pixel whose centre lies on it.
                    if (Local.X >= 0.f && Local.Y >= 0.f && Local.X < Size.X && Local.Y < Size.Y && Sample(Local, Color))
                    {
                        Blend(X, Y, Color, 1.f);
                    }
                    continue;
                }
                FRgba Sum;
                int32 Hits = 0;
                for (const FVector2D& Sub : SubSamples)
                {
                    const FVector2D Local = Inv.TransformPoint(FVector2D(static_cast<float>(X), static_cast<float>(Y)) + Sub);
                    FRgba Color;
                    if (Local.X >= 0.f && Local.Y >= 0.f && Local.X < Size.X && Local.Y < Size.Y && Sample(Local, Color))
                    {
                        // Colours are weighted by alpha, so a nearly transparent sample hardly
                        // shifts the mean.
                        Sum.R += Color.R * Color.A;
                        Sum.G += Color.G * Color.A;
                        Sum.B += Color.B * Color.A;
                        Sum.A += Color.A;
                        ++Hits;
                    }
                }
                if (Hits > 0 && Sum.A > 0.f)
                {
                    // Colour is divided by the summed alpha, but alpha by all four samples, so
                    // misses count as transparent. Two opaque hits out of four give the full
                    // colour at alpha 0.5.
                    const FRgba Mean{Sum.R / Sum.A, Sum.G / Sum.A, Sum.B / Sum.A, Sum.A / 4.f};
                    Blend(X, Y, Mean, 1.f);
                }
            }
        }
    }

    FSlateImagePixels& Image;
};

// Blends the four texels nearest to a texture coordinate. Pixels must not be empty; GetPixels
// guarantees this by returning null for images that are not valid.
FRgba SampleBilinear(const FSlateImagePixels& Pixels, float U, float V)
{
    // Texel centres lie at half positions, hence the 0.5. In an image 4 wide, U 0.5 gives X 1.5,
    // an equal mix of texels 1 and 2. Clamping repeats the edge texels instead of wrapping round.
    const float X = FMath::Clamp(U * static_cast<float>(Pixels.SizeX) - 0.5f, 0.f, static_cast<float>(Pixels.SizeX - 1));
    const float Y = FMath::Clamp(V * static_cast<float>(Pixels.SizeY) - 0.5f, 0.f, static_cast<float>(Pixels.SizeY - 1));
    const int32 X0 = FMath::FloorToInt(X);
    const int32 Y0 = FMath::FloorToInt(Y);
    const int32 X1 = FMath::Min(X0 + 1, Pixels.SizeX - 1);
    const int32 Y1 = FMath::Min(Y0 + 1, Pixels.SizeY - 1);
    const float FX = X - static_cast<float>(X0);
    const float FY = Y - static_cast<float>(Y0);
    auto Get = [&](int32 PX, int32 PY) {
        const FColor& C = Pixels.At(PX, PY);
        return FRgba{C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f};
    };
    const FRgba A = Get(X0, Y0), B = Get(X1, Y0), C = Get(X0, Y1), D = Get(X1, Y1);
    auto Lerp2 = [&](float P, float Q, float R, float S) { return (P * (1 - FX) + Q * FX) * (1 - FY) + (R * (1 - FX) + S * FX) * FY; };
    return {Lerp2(A.R, B.R, C.R, D.R), Lerp2(A.G, B.G, C.G, D.G), Lerp2(A.B, B.B, C.B, D.B), Lerp2(A.A, B.A, C.A, D.A)};
}

// Maps a local coordinate to a texture coordinate keeping the margins (fractions of the
// image, drawn at their image size) unstretched. False in the centre of a Border brush.
bool MapMargin(float Local, float Size, float ImageSize, float MarginPre, float MarginPost, bool bSkipCenter, float& OutUV)
{
    // For a box 100 wide, an image 32 wide and margins of 0.25, each margin is 8 units. Local 4
    // maps to 0.125, 50 to 0.5 and 96 to 0.875, so only the 84 units between them stretch.
    const float Pre = MarginPre * ImageSize;
    const float Post = MarginPost * ImageSize;
    // The leading margin is tested first, so it wins where a box too small for both makes them
    // overlap.
    if (Local < Pre)
    {
        OutUV = Pre > 0.f ? Local / Pre * MarginPre : 0.f;
        return true;
    }
    if (Local > Size - Post)
    {
        OutUV = Post > 0.f ? 1.f - (Size - Local) / Post * MarginPost : 1.f;
        return true;
    }
    const float Middle = Size - Pre - Post;
    OutUV = MarginPre + (Middle > 0.f ? (Local - Pre) / Middle : 0.f) * (1.f - MarginPre - MarginPost);
    // OutUV is set even when the result is false, because along a border's edge one axis is in the
    // centre while the other is in a margin, and both coordinates are needed.
    return !bSkipCenter;
}

// Holds the state of one RenderOver call, so the image cache lasts for one render and changed
// resources are picked up by the next.
class FElementPainter
{
public:
    FElementPainter(FSlateImagePixels& Image) : Raster(Image) {}

    const FSlateImagePixels* GetPixels(UObject* Resource)
    {
        if (!Resource || !Resolver())
        {
            return nullptr;
        }
        auto Found = Cache.find(Resource);
        if (Found == Cache.end())
        {
            FSlateImagePixels Pixels;
            if (!Resolver()(Resource, Pixels) || !Pixels.IsValid())
            {
                // A failure is stored as an empty image, so the resolver is not asked again for
                // the same resource during this render.
                Pixels = FSlateImagePixels();
            }
            Found = Cache.emplace(Resource, std::move(Pixels)).first;
        }
        // The address stays valid while more images are added, because std::map does not move its
        // entries.
        return Found->second.IsValid() ? &Found->second : nullptr;
    }

    void PaintBox(const FSlateDrawElement& Element)
    {
        const FSlateBrush& Brush = Element.Brush;
        const FRgba Tint = ApplyEffect(EncodeTint(Element.Tint), Element.Effect);
        const FSlateImagePixels* Pixels = GetPixels(Brush.GetResourceObject());
        const FVector2D Size = Element.Geometry.LocalSize;
        // Other draw types, and brushes without margins, stretch the whole image over the box.
        const bool bMargins = (Brush.DrawAs == ESlateBrushDrawType::Box || Brush.DrawAs == ESlateBrushDrawType::Border) &&
                              Brush.Margin != FMargin();
        const bool bBorder = Brush.DrawAs == ESlateBrushDrawType::Border;
        Raster.FillBox(Element.Geometry.Transform, Size, Element.ClipRect, [&](const FVector2D& Local, FRgba& Out) {
            float U = Local.X / Size.X;
            float V = Local.Y / Size.Y;
            if (bMargins)
            {
                const bool bInU = MapMargin(Local.X, Size.X, Brush.ImageSize.X, Brush.Margin.Left, Brush.Margin.Right, bBorder, U);
                const bool bInV = MapMargin(Local.Y, Size.Y, Brush.ImageSize.Y, Brush.Margin.Top, Brush.Margin.Bottom, bBorder, V);
                // Only points in the centre on both axes are left out; a point in the middle of
                // the top edge is still drawn.
                if (bBorder && !bInU && !bInV)
                {
                    return false;
                }
            }
            // Without an image the brush becomes a plain area of the tint colour, which is how
            // solid brushes are painted.
            if (!Pixels)
            {
                Out = Tint;
                return true;
            }
            const FRgba Texel = SampleBilinear(*Pixels, U, V);
            Out = {Texel.R * Tint.R, Texel.G * Tint.G, Texel.B * Tint.B, Texel.A * Tint.A};
            return true;
        });
    }

    // Glyphs are rasterised at their final pixel size and the pen advances in those pixels.
    // Upright text is copied onto whole pixels, and other text is drawn as transformed boxes.
    void PaintText(const FSlateDrawElement& Element)
    {
        const FSlateRenderTransform& T = Element.Geometry.Transform;
        // The determinant is the change in area, so its root is the scale: 4 for a doubling gives
        // 2. Rotation does not affect it.
        const float RasterScale = FMath::Sqrt(FMath::Abs(T.Determinant()));
        if (!(RasterScale > 1.e-4f))
        {
            return;
        }
        IFontProvider& Provider = FSlateFontServices::Get().GetProvider();
        const float PixelSize = FSlateFontServices::GetPixelSize(Element.Font, RasterScale);
        FFontFaceMetrics Metrics;
        Provider.GetMetrics(Element.Font, PixelSize, Metrics);
        // Letter spacing is in thousandths of the font size: 100 at 20 pixels adds 2 pixels.
        const float Spacing = static_cast<float>(Element.Font.LetterSpacing) / 1000.f * PixelSize;
        const FRgba Color = ApplyEffect(EncodeTint(Element.Tint), Element.Effect);
        TArray<uint32> CodePoints;
        FUtf8::Decode(Element.Text, 0, Element.Text.Len(), CodePoints);
        // Requires no turn, no mirroring and the same scale both ways, since a straight copy of
        // the glyph can show none of these.
        const bool bUpright = T.IsAxisAligned() && T.M00 > 0.f && T.M11 > 0.f && FMath::IsNearlyEqual(T.M00, T.M11, 1.e-4f);

        float Pen = 0.f;
        const FVector2D Origin = T.TransformPoint(FVector2D(0.f, 0.f));
        // Rounded once for the whole run, so the upright glyphs share one baseline.
        const int32 BaselineY = FMath::RoundToInt(Origin.Y + Metrics.Ascender);
        for (int32 i = 0; i < CodePoints.Num(); ++i)
        {
            const FGlyphImage* Glyph = Provider.GetGlyphImage(Element.Font, PixelSize, CodePoints[i]);
            if (Glyph)
            {
                if (bUpright)
                {
                    // Only the drawn position is rounded; Pen keeps its fraction, so rounding
                    // errors do not add up along the line.
                    BlitGlyph(*Glyph, FMath::RoundToInt(Origin.X + Pen) + Glyph->BearingX, BaselineY - Glyph->BearingY, Color,
                              Element.ClipRect);
                }
                else
                {
                    // Glyph box in local units, drawn through the element's transform.
                    const FVector2D LocalTopLeft((Pen + static_cast<float>(Glyph->BearingX)) / RasterScale,
                                                 (Metrics.Ascender - static_cast<float>(Glyph->BearingY)) / RasterScale);
                    const FVector2D LocalSize(static_cast<float>(Glyph->Width) / RasterScale,
                                              static_cast<float>(Glyph->Height) / RasterScale);
                    const FSlateRenderTransform GlyphT = T.Concatenate(FSlateRenderTransform::MakeTranslation(LocalTopLeft));
                    Raster.FillBox(GlyphT, LocalSize, Element.ClipRect, [&](const FVector2D& Local, FRgba& Out) {
                        const int32 GX = FMath::Clamp(FMath::FloorToInt(Local.X * RasterScale), 0, Glyph->Width - 1);
                        const int32 GY = FMath::Clamp(FMath::FloorToInt(Local.Y * RasterScale), 0, Glyph->Height - 1);
                        const float Coverage = Glyph->Coverage[GY * Glyph->Width + GX] / 255.f;
                        Out = {Color.R, Color.G, Color.B, Color.A * Coverage};
                        return Coverage > 0.f;
                    });
                }
            }
            // The pen advances even when no glyph image was found, so a character without one
            // still takes up its space.
            Pen += Provider.GetAdvance(Element.Font, PixelSize, CodePoints[i]);
            if (i + 1 < CodePoints.Num())
            {
                // Kerning and letter spacing belong between two characters, so nothing is added
                // after the last one.
                Pen += Provider.GetKerning(Element.Font, PixelSize, CodePoints[i], CodePoints[i + 1]) + Spacing;
            }
        }
    }

    // Copies glyph coverage without resampling, which keeps upright text sharp. It checks every
    // pixel against the image and the clip because Blend does not.
    void BlitGlyph(const FGlyphImage& Glyph, int32 Left, int32 Top, const FRgba& Color, const FSlateRect& Clip)
    {
        for (int32 GY = 0; GY < Glyph.Height; ++GY)
        {
            const int32 Y = Top + GY;
            if (Y < 0 || Y >= Raster.Image.SizeY || static_cast<float>(Y) + 0.5f < Clip.Top || static_cast<float>(Y) + 0.5f >= Clip.Bottom)
            {
                continue;
            }
            for (int32 GX = 0; GX < Glyph.Width; ++GX)
            {
                const int32 X = Left + GX;
                if (X < 0 || X >= Raster.Image.SizeX || static_cast<float>(X) + 0.5f < Clip.Left ||
                    static_cast<float>(X) + 0.5f >= Clip.Right)
                {
                    continue;
                }
                Raster.Blend(X, Y, Color, Glyph.Coverage[GY * Glyph.Width + GX] / 255.f);
            }
        }
    }

    void PaintLines(const FSlateDrawElement& Element)
    {
        const FRgba Color = ApplyEffect(EncodeTint(Element.Tint), Element.Effect);
        // Keeps lines at least one pixel thick: at scale 2 the minimum is 0.5 local units. The
        // 0.01 floor avoids dividing by zero.
        const float Thickness = FMath::Max(Element.Thickness, 1.f / FMath::Max(Element.Geometry.Scale, 0.01f));
        for (int32 i = 0; i + 1 < Element.Points.Num(); ++i)
        {
            const FVector2D A = Element.Points[i];
            const FVector2D B = Element.Points[i + 1];
            const float Length = FVector2D::Distance(A, B);
            // Repeated points give no direction to draw in.
            if (Length <= 0.f)
            {
                continue;
            }
            const float Angle = FMath::RadiansToDegrees(FMath::Atan2(B.Y - A.Y, B.X - A.X));
            // The last transform applies first: the box is shifted up by half its thickness to
            // centre it on the line, turned to the segment's angle, moved to A, and then placed by
            // the element's transform.
            const FSlateRenderTransform Segment = Element.Geometry.Transform.Concatenate(FSlateRenderTransform::MakeTranslation(A))
                                                      .Concatenate(FSlateRenderTransform::MakeRotation(Angle))
                                                      .Concatenate(FSlateRenderTransform::MakeTranslation(FVector2D(0.f, -Thickness * 0.5f)));
            Raster.FillBox(Segment, FVector2D(Length, Thickness), Element.ClipRect, [&](const FVector2D&, FRgba& Out) {
                Out = Color;
                return true;
            });
        }
    }

private:
    FRaster Raster;
    std::map<UObject*, FSlateImagePixels> Cache;
};
} // namespace

// Negative sizes become zero, which leaves an empty pixel array. Existing pixels are replaced by
// the fill colour.
void FSlateImagePixels::Init(int32 InSizeX, int32 InSizeY, const FColor& Fill)
{
    SizeX = FMath::Max(0, InSizeX);
    SizeY = FMath::Max(0, InSizeY);
    Pixels.Init(Fill, SizeX * SizeY);
}

void FSlateSoftwareRenderer::SetResourceResolver(FResourceResolver InResolver)
{
    Resolver() = std::move(InResolver);
}

// Starts from a fresh background of the given size; use RenderOver to keep what the image already
// holds.
void FSlateSoftwareRenderer::Render(const FSlateWindowElementList& Elements, int32 SizeX, int32 SizeY,
                                    FSlateImagePixels& OutImage, const FColor& Background)
{
    OutImage.Init(SizeX, SizeY, Background);
    RenderOver(Elements, OutImage);
}

void FSlateSoftwareRenderer::RenderOver(const FSlateWindowElementList& Elements, FSlateImagePixels& InOutImage)
{
    if (!InOutImage.IsValid())
    {
        return;
    }
    // One painter serves the whole list, so elements that use the same image share a single
    // lookup.
    FElementPainter Painter(InOutImage);
    // Draw order matters because each element is blended over the result of those before it.
    for (const FSlateDrawElement* Element : Elements.GetElementsInDrawOrder())
    {
        if (Element->ClipRect.IsEmpty())
        {
            continue;
        }
        switch (Element->Type)
        {
        case ESlateDrawElementType::Box:
            Painter.PaintBox(*Element);
            break;
        case ESlateDrawElementType::Text:
            Painter.PaintText(*Element);
            break;
        case ESlateDrawElementType::Lines:
            Painter.PaintLines(*Element);
            break;
        }
    }
}
