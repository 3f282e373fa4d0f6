/*
 * Paints mesh proxies on the CPU into an image with a depth value per pixel. Sections go through
 * material lookup, transform to view space, clipping at the near plane and projection, and end in
 * a fixed point rasterizer. Restart sets the view and clears the image, depth and texture cache
 * that the draw calls then share, so what is drawn between two restarts adds up in one picture.
 * Opaque and masked sections are drawn before translucent and additive ones, which test depth but
 * do not write it.
 */
#include "MeshPainter.h"

#include "Actor.h"
#include "MaterialInterface.h"
#include "PrimitiveComponent.h"
#include "Texture.h"
#include "World.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float MaskClip = 1.f / 3.f;
// Times 256 this is about 1.02e9, so differences reach 2.05e9 and a product of two 4.2e18. The
// area subtracts two such products, at most about 8.4e18, still below the int64 limit of 9.22e18.
// A larger clamp or finer fixed point would use up that margin.
constexpr float MaxScreenCoordinate = 4.0e6f;

// Decides both the pass a section is drawn in and whether it writes depth, so the two always
// agree. Masked counts as solid.
bool IsTranslucent(EBlendMode Mode)
{
    return Mode == BLEND_Translucent || Mode == BLEND_Additive;
}

// Bilinear, clamped at the edges, texel centres at half texels; channels 0 to 1.
void Sample(const FPixelImage& Texture, float U, float V, float Out[4])
{
    // With 4 texels, U = 0.5 gives X = 1.5: texels 1 and 2 in equal parts.
    const float X = U * Texture.SizeX - 0.5f;
    const float Y = V * Texture.SizeY - 0.5f;
    const float FloorX = std::floor(X);
    const float FloorY = std::floor(Y);
    const float FracX = X - FloorX;
    const float FracY = Y - FloorY;
    const auto Clamp = [](float Value, int32 Size) {
        // Only the indices are clamped. Past an edge both neighbours become the same texel, so the
        // fraction no longer matters: U = 0 gives X = -0.5 and texel 0 twice. An image without
        // pixels must not get here; PixelsOf returns null for those.
        return FMath::Clamp(static_cast<int32>(Value), 0, Size - 1);
    };
    const int32 X0 = Clamp(FloorX, Texture.SizeX);
    const int32 X1 = Clamp(FloorX + 1.f, Texture.SizeX);
    const int32 Y0 = Clamp(FloorY, Texture.SizeY);
    const int32 Y1 = Clamp(FloorY + 1.f, Texture.SizeY);
    const FColor& C00 = Texture.Pixels[Y0 * Texture.SizeX + X0];
    const FColor& C10 = Texture.Pixels[Y0 * Texture.SizeX + X1];
    const FColor& C01 = Texture.Pixels[Y1 * Texture.SizeX + X0];
    const FColor& C11 = Texture.Pixels[Y1 * Texture.SizeX + X1];
    const auto Mix = [&](uint8 A, uint8 B, uint8 C, uint8 D) {
        const float Top = A + (B - A) * FracX;
        const float Bottom = C + (D - C) * FracX;
        return (Top + (Bottom - Top) * FracY) / 255.f;
    };
    Out[0] = Mix(C00.R, C10.R, C01.R, C11.R);
    Out[1] = Mix(C00.G, C10.G, C01.G, C11.G);
    Out[2] = Mix(C00.B, C10.B, C01.B, C11.B);
    Out[3] = Mix(C00.A, C10.A, C01.A, C11.A);
}

// Rounds half up; below zero (and NaN) is 0. Called for every channel of every pixel, so no
// library rounding call.
uint8 ToByte(float Value)
{
    const float Scaled = Value * 255.f + 0.5f;
    // Written as a negation because every comparison with NaN is false, so NaN ends up here too.
    if (!(Scaled > 0.f))
    {
        return 0;
    }
    // The limit is tested before the cast, since converting a float beyond the byte range is
    // undefined. 0.5 scales to 128.0 and gives 128.
    return Scaled >= 255.f ? 255 : static_cast<uint8>(Scaled);
}
} // namespace

// Reduces a material to what the painter uses: a blend mode and at most one texture. A usable font
// page comes before the parameter named Texture; with neither, Texture stays unset and vertex
// colours are drawn alone.
FMeshPaintMaterial FMeshPaintMaterial::Resolve(const UMaterialInterface* Material)
{
    FMeshPaintMaterial Out;
    if (!IsValid(Material))
    {
        // Meshes without a material, such as splines, take this path.
        Material = UMaterial::GetDefaultMaterial(MD_Surface);
    }
    if (!Material)
    {
        return Out;
    }
    if (const UMaterial* Base = Material->GetMaterial())
    {
        Out.BlendMode = Base->BlendMode;
    }
    TArray<FName> FontNames;
    Material->GetAllFontParameterNames(FontNames);
    for (const FName& Name : FontNames)
    {
        UFont* Font = nullptr;
        int32 Page = 0;
        // The page is checked before it indexes Textures. A font that fails any test is passed
        // over, and the next name is tried.
        if (Material->GetFontParameterValue(Name, Font, Page) && IsValid(Font) && Page >= 0 && Page < Font->Textures.Num() &&
            IsValid(Font->Textures[Page]))
        {
            Out.Texture = Font->Textures[Page];
            return Out;
        }
    }
    UTexture* Texture = nullptr;
    if (Material->GetTextureParameterValue("Texture", Texture) && IsValid(Texture))
    {
        Out.Texture = Texture;
    }
    return Out;
}

FMeshPainter::FMeshPainter(const FViewProjection& InView, const FColor& Background)
{
    Restart(InView, Background);
}

// Makes the painter ready for a new picture, so one object can be used again for many. The
// constructor runs the same code.
void FMeshPainter::Restart(const FViewProjection& InView, const FColor& Background)
{
    View = InView;
    PixelsWritten = 0;
    // A texture freed since may have left its address to another.
    TextureCache.clear();
    // A negative size becomes 0, which gives an empty image and an invalid view, not a negative
    // allocation.
    const int32 SizeX = FMath::Max(0, View.ViewportSize.X);
    const int32 SizeY = FMath::Max(0, View.ViewportSize.Y);
    Image.Init(SizeX, SizeY, Background);
    // Starts as far away as a float allows, so the first surface at a pixel passes the depth test.
    Depth.Init(std::numeric_limits<float>::max(), SizeX * SizeY);
    // GetViewRect fills the rectangle and tangents that Project uses. While this is false
    // DrawSection returns at once, so they are not read unset.
    bValidView = SizeX > 0 && SizeY > 0 && View.GetViewRect(RectMin, RectSize, TanX, TanY);
}

// Reads a texture once per picture. The returned pointer is into the cache and must not be kept
// past the next Restart.
const FPixelImage* FMeshPainter::PixelsOf(const UTexture* Texture)
{
    if (!Texture)
    {
        return nullptr;
    }
    auto Found = TextureCache.find(Texture);
    if (Found == TextureCache.end())
    {
        FPixelImage Pixels;
        if (!Texture->ReadPixels(Pixels) || !Pixels.IsValid())
        {
            // A failed read is cached as an empty image, so it is not tried again for each section
            // that uses the texture; callers get null and draw untextured.
            Pixels = FPixelImage();
        }
        Found = TextureCache.emplace(Texture, std::move(Pixels)).first;
    }
    return Found->second.IsValid() ? &Found->second : nullptr;
}

void FMeshPainter::DrawSection(const FDynamicMeshData& Mesh, const FDynamicMeshSection& Section, const FTransform& LocalToWorld,
                               const FMeshPaintMaterial& Material)
{
    // The sum is done in 64 bits because two large int32 values could overflow and pass the test.
    if (!bValidView || Section.FirstIndex < 0 || Section.NumIndices < 3 ||
        int64(Section.FirstIndex) + Section.NumIndices > Mesh.Indices.Num() || Section.FirstVertex < 0)
    {
        return;
    }
    const FPixelImage* Texture = PixelsOf(Material.Texture);
    // Turns a section index into a view space vertex, or returns false if it lies outside the
    // section or the mesh.
    const auto ViewVertexAt = [&](uint16 Index, FViewVertex& Out) {
        const int64 VertexIndex = int64(Section.FirstVertex) + Index;
        if (VertexIndex >= Mesh.Vertices.Num() || Index >= Section.NumVertices)
        {
            return false;
        }
        const FDynamicMeshVertex& Vertex = Mesh.Vertices[static_cast<int32>(VertexIndex)];
        const FVector World = LocalToWorld.TransformPosition(Vertex.Position);
        // In view space X is the distance ahead, Y points right and Z up; clipping and projection
        // rely on this.
        Out.View = View.View.Rotation.UnrotateVector(World - View.View.Location);
        Out.UV = Vertex.TextureCoordinate[0];
        // Plain division by 255 without an sRGB curve, which ToByte reverses at the end.
        Out.Color = Vertex.Color.ReinterpretAsLinear();
        return true;
    };
    for (int32 i = 0; i + 2 < Section.NumIndices; i += 3)
    {
        FViewVertex A, B, C;
        const int32 First = Section.FirstIndex + i;
        // A bad index costs only its own triangle; the rest of the section is still drawn.
        if (ViewVertexAt(Mesh.Indices[First], A) && ViewVertexAt(Mesh.Indices[First + 1], B) &&
            ViewVertexAt(Mesh.Indices[First + 2], C))
        {
            DrawViewTriangle(A, B, C, Texture, Material.BlendMode);
        }
    }
}

// Clipping happens before projection because Project divides by X. The near distance is at least
// 0.01, so that divisor is neither zero nor negative.
void FMeshPainter::DrawViewTriangle(const FViewVertex& A, const FViewVertex& B, const FViewVertex& C,
                                    const FPixelImage* Texture, EBlendMode BlendMode)
{
    // Clip to the near plane: up to four vertices remain, a fan of at most two triangles.
    const float Near = FMath::Max(View.NearClipPlane, 0.01f);
    const FViewVertex In[3] = {A, B, C};
    FViewVertex Out[4];
    int32 Count = 0;
    // Each step keeps P if it is in front and adds a cut where the edge P to Q crosses the plane.
    // One corner in front leaves 3 vertices, two leave 4, none leaves 0.
    for (int32 i = 0; i < 3; ++i)
    {
        const FViewVertex& P = In[i];
        const FViewVertex& Q = In[(i + 1) % 3];
        const bool bPIn = P.View.X >= Near;
        const bool bQIn = Q.View.X >= Near;
        if (bPIn)
        {
            Out[Count++] = P;
        }
        if (bPIn != bQIn)
        {
            // With the plane at 10, P at 5 and Q at 15, T is 0.5. The sides differ, so the divisor
            // is not 0. Position, UV and colour are all linear in view space, so one T serves them
            // all.
            const float T = (Near - P.View.X) / (Q.View.X - P.View.X);
            FViewVertex& Cut = Out[Count++];
            Cut.View = P.View + (Q.View - P.View) * T;
            Cut.UV = P.UV + (Q.UV - P.UV) * T;
            Cut.Color = P.Color + (Q.Color - P.Color) * T;
        }
    }
    if (Count < 3)
    {
        return;
    }
    // Content may hold anything: a point that is not a finite number draws nothing.
    for (int32 i = 0; i < Count; ++i)
    {
        const FViewVertex& V = Out[i];
        // The clamp in Project does not reliably stop NaN, and rounding it to an integer has no
        // defined value. Colours need no test, as they come from bytes.
        if (!std::isfinite(V.View.X) || !std::isfinite(V.View.Y) || !std::isfinite(V.View.Z) || !std::isfinite(V.UV.X) ||
            !std::isfinite(V.UV.Y))
        {
            return;
        }
    }
    // All triangles of the fan start at the first vertex: 0, 1, 2 and, with four vertices, 0, 2,
    // 3.
    const FScreenVertex S0 = Project(Out[0]);
    for (int32 i = 1; i + 1 < Count; ++i)
    {
        Rasterize(S0, Project(Out[i]), Project(Out[i + 1]), Texture, BlendMode);
    }
}

// Stores UV and colour divided by depth, because those quotients, like 1 / depth, are linear
// across the screen and the raw values are not. Halfway between depths 2 and 4, 1 / depth is
// 0.375, so the depth there is about 2.67, not 3.
FMeshPainter::FScreenVertex FMeshPainter::Project(const FViewVertex& Vertex) const
{
    FScreenVertex Out;
    const float NdcX = Vertex.View.Y / (Vertex.View.X * TanX);
    const float NdcY = Vertex.View.Z / (Vertex.View.X * TanY);
    // Far outside the view a point only needs to stay outside it: the clamp keeps the fixed
    // point edge arithmetic of the rasterizer within 64 bits.
    Out.X = FMath::Clamp(RectMin.X + (NdcX + 1.f) * 0.5f * RectSize.X, -MaxScreenCoordinate, MaxScreenCoordinate);
    // Image rows count downwards while view Z points up, hence 1 - NdcY: the top of the view, 1,
    // lands on RectMin.Y.
    Out.Y = FMath::Clamp(RectMin.Y + (1.f - NdcY) * 0.5f * RectSize.Y, -MaxScreenCoordinate, MaxScreenCoordinate);
    Out.InvDepth = 1.f / Vertex.View.X;
    Out.UVOverDepth = Vertex.UV * Out.InvDepth;
    Out.R = Vertex.Color.R * Out.InvDepth;
    Out.G = Vertex.Color.G * Out.InvDepth;
    Out.B = Vertex.Color.B * Out.InvDepth;
    Out.A = Vertex.Color.A * Out.InvDepth;
    return Out;
}

// Tests pixel centres against three edge functions, each zero on its edge and positive inside.
// Divided by the area they are the weights of the opposite corners, used to interpolate depth, UV
// and colour.
void FMeshPainter::Rasterize(const FScreenVertex& A, const FScreenVertex& B, const FScreenVertex& C,
                             const FPixelImage* Texture, EBlendMode BlendMode)
{
    // Edges are walked in fixed point (1/256 pixel), exactly: two triangles that share an
    // edge never both cover, nor both miss, a pixel on it, so translucent seams are not
    // blended twice.
    const auto Fixed = [](float Value) { return static_cast<int64>(std::llround(Value * 256.f)); };
    const int64 AX = Fixed(A.X), AY = Fixed(A.Y), BX = Fixed(B.X), BY = Fixed(B.Y), CX = Fixed(C.X), CY = Fixed(C.Y);
    // Twice the signed area. Zero means the corners lie on one line after rounding: nothing to
    // fill, and InvArea would divide by zero.
    int64 Area = (BX - AX) * (CY - AY) - (BY - AY) * (CX - AX);
    if (Area == 0)
    {
        return;
    }
    // Multiplying by the sign makes both windings positive inside, so triangles are drawn from
    // either side.
    const int64 Sign = Area > 0 ? 1 : -1;
    Area *= Sign;
    // An edge owns the pixels exactly on it when it runs down, or right along a row; its
    // reverse (the neighbour's) then does not.
    const auto Owns = [Sign](int64 DX, int64 DY) {
        DX *= Sign;
        DY *= Sign;
        return DY > 0 || (DY == 0 && DX > 0);
    };
    const bool bOwnsBC = Owns(CX - BX, CY - BY);
    const bool bOwnsCA = Owns(AX - CX, AY - CY);
    const bool bOwnsAB = Owns(BX - AX, BY - AY);
    // The box is cut to the image, which keeps every later index into Pixels and Depth in range.
    const int32 MinX = FMath::Max(0, static_cast<int32>(std::floor(FMath::Min3(A.X, B.X, C.X))));
    const int32 MaxX = FMath::Min(Image.SizeX - 1, static_cast<int32>(std::ceil(FMath::Max3(A.X, B.X, C.X))));
    const int32 MinY = FMath::Max(0, static_cast<int32>(std::floor(FMath::Min3(A.Y, B.Y, C.Y))));
    const int32 MaxY = FMath::Min(Image.SizeY - 1, static_cast<int32>(std::ceil(FMath::Max3(A.Y, B.Y, C.Y))));
    const float InvArea = 1.f / static_cast<float>(Area);
    const bool bWriteDepth = !IsTranslucent(BlendMode);
    // An opaque untextured triangle of one colour (a province's area, a road) is that colour at
    // every pixel: only its depth needs interpolating.
    const auto Unprojected = [](const FScreenVertex& V) {
        return FLinearColor(V.R / V.InvDepth, V.G / V.InvDepth, V.B / V.InvDepth, V.A / V.InvDepth);
    };
    const FLinearColor ColourA = Unprojected(A);
    const auto Near = [](const FLinearColor& P, const FLinearColor& Q) {
        constexpr float Tolerance = 1.f / 4096.f;
        return std::abs(P.R - Q.R) < Tolerance && std::abs(P.G - Q.G) < Tolerance && std::abs(P.B - Q.B) < Tolerance;
    };
    // Alpha is not compared, since an opaque pixel is written with 255 anyway. The tolerance of
    // 1/4096 is well below one byte step of 1/255.
    const bool bFlat = !Texture && BlendMode == BLEND_Opaque && Near(ColourA, Unprojected(B)) && Near(ColourA, Unprojected(C));
    const FColor FlatColour(ToByte(ColourA.R), ToByte(ColourA.G), ToByte(ColourA.B), 255);
    // Each edge function is linear along a row: E = Slope * PX + Offset. Only the columns where
    // all three can be non-negative are tested, so a long thin triangle costs its own pixels
    // rather than its bounding box; a column more on each side keeps the exact test in charge.
    const int64 Slopes[3] = {-(CY - BY) * Sign, -(AY - CY) * Sign, -(BY - AY) * Sign};
    for (int32 Y = MinY; Y <= MaxY; ++Y)
    {
        // Pixel centres lie half a pixel in: row 2 is at 2 * 256 + 128 = 640.
        const int64 PY = int64(Y) * 256 + 128;
        const int64 Offsets[3] = {((CX - BX) * (PY - BY) + (CY - BY) * BX) * Sign, ((AX - CX) * (PY - CY) + (AY - CY) * CX) * Sign,
                                  ((BX - AX) * (PY - AY) + (BY - AY) * AX) * Sign};
        double Low = MinX;
        double High = MaxX;
        for (int32 Edge = 0; Edge < 3; ++Edge)
        {
            // A horizontal edge has one value for the whole row and no crossing to divide for. If
            // it is negative the row is made empty, and it stays so, because later edges can only
            // raise Low or lower High.
            if (Slopes[Edge] == 0)
            {
                if (Offsets[Edge] < 0)
                {
                    High = Low - 1.0;
                }
                continue;
            }
            // The column whose centre PX = X * 256 + 128 meets E = 0.
            const double Crossing = (-static_cast<double>(Offsets[Edge]) / static_cast<double>(Slopes[Edge]) - 128.0) / 256.0;
            // A rising edge function limits the row on the left, a falling one on the right. Slope
            // 4 and offset -2560 meet zero at PX = 640, column 2, so Low becomes 1.
            if (Slopes[Edge] > 0)
            {
                Low = FMath::Max(Low, std::floor(Crossing) - 1.0);
            }
            else
            {
                High = FMath::Min(High, std::ceil(Crossing) + 1.0);
            }
        }
        if (Low > High)
        {
            continue;
        }
        // Converted after the empty test: now MinX <= Low <= High <= MaxX, so both fit an int32.
        // The crossing itself may be far outside that range.
        const int32 FirstX = static_cast<int32>(Low);
        const int32 LastX = static_cast<int32>(High);
        const int64 FirstPX = int64(FirstX) * 256 + 128;
        // Starts one column early because the loop adds the step first; that way each continue
        // below still moves on to the right value for the next column.
        int64 E0 = Slopes[0] * FirstPX + Offsets[0] - Slopes[0] * 256;
        int64 E1 = Slopes[1] * FirstPX + Offsets[1] - Slopes[1] * 256;
        int64 E2 = Slopes[2] * FirstPX + Offsets[2] - Slopes[2] * 256;
        for (int32 X = FirstX; X <= LastX; ++X)
        {
            E0 += Slopes[0] * 256;
            E1 += Slopes[1] * 256;
            E2 += Slopes[2] * 256;
            // The exact integer test. A value of 0 is on the edge, and the pixel counts only if
            // this triangle owns that edge.
            if (E0 < 0 || E1 < 0 || E2 < 0 || (E0 == 0 && !bOwnsBC) || (E1 == 0 && !bOwnsCA) || (E2 == 0 && !bOwnsAB))
            {
                continue;
            }
            const float W0 = static_cast<float>(E0) * InvArea;
            const float W1 = static_cast<float>(E1) * InvArea;
            const float W2 = static_cast<float>(E2) * InvArea;
            const float InvDepth = W0 * A.InvDepth + W1 * B.InvDepth + W2 * C.InvDepth;
            if (!(InvDepth > 0.f))
            {
                continue;
            }
            const float PixelDepth = 1.f / InvDepth;
            float& Stored = Depth[Y * Image.SizeX + X];
            // Equal depth passes, so of two surfaces at the same depth the one drawn later wins.
            if (PixelDepth > Stored)
            {
                continue;
            }
            if (bFlat)
            {
                Image.Pixels[Y * Image.SizeX + X] = FlatColour;
                Stored = PixelDepth;
                ++PixelsWritten;
                continue;
            }
            // Multiplying by the pixel's depth undoes the division made in Project.
            float Colour[4] = {(W0 * A.R + W1 * B.R + W2 * C.R) * PixelDepth, (W0 * A.G + W1 * B.G + W2 * C.G) * PixelDepth,
                               (W0 * A.B + W1 * B.B + W2 * C.B) * PixelDepth, (W0 * A.A + W1 * B.A + W2 * C.A) * PixelDepth};
            if (Texture)
            {
                const FVector2D UV = (A.UVOverDepth * W0 + B.UVOverDepth * W1 + C.UVOverDepth * W2) * PixelDepth;
                float Texel[4];
                Sample(*Texture, UV.X, UV.Y, Texel);
                for (int32 Channel = 0; Channel < 4; ++Channel)
                {
                    Colour[Channel] *= Texel[Channel];
                }
            }
            FColor& Target = Image.Pixels[Y * Image.SizeX + X];
            switch (BlendMode)
            {
            case BLEND_Masked:
                // This continue goes to the next pixel, so a cut out pixel writes neither colour
                // nor depth and what lies behind can still show.
                if (Colour[3] < MaskClip)
                {
                    continue;
                }
                [[fallthrough]];
            case BLEND_Opaque:
                Target = FColor(ToByte(Colour[0]), ToByte(Colour[1]), ToByte(Colour[2]), 255);
                break;
            case BLEND_Translucent:
            {
                const float Alpha = FMath::Clamp(Colour[3], 0.f, 1.f);
                // Mixes with what is already in the image, so the result depends on draw order.
                // Colour 1 at alpha 0.25 over black gives byte 64. The target keeps its own alpha.
                Target = FColor(ToByte(Colour[0] * Alpha + Target.R / 255.f * (1.f - Alpha)),
                                ToByte(Colour[1] * Alpha + Target.G / 255.f * (1.f - Alpha)),
                                ToByte(Colour[2] * Alpha + Target.B / 255.f * (1.f - Alpha)), Target.A);
                break;
            }
            case BLEND_Additive:
            {
                const float Alpha = FMath::Clamp(Colour[3], 0.f, 1.f);
                // Adds to the target without dimming it; ToByte stops sums above 1 at 255.
                Target = FColor(ToByte(Colour[0] * Alpha + Target.R / 255.f), ToByte(Colour[1] * Alpha + Target.G / 255.f),
                                ToByte(Colour[2] * Alpha + Target.B / 255.f), Target.A);
                break;
            }
            }
            // Translucent pixels leave the depth alone, so a translucent surface drawn later is
            // not hidden by them, even if it lies behind.
            if (bWriteDepth)
            {
                Stored = PixelDepth;
            }
            ++PixelsWritten;
        }
    }
}

// Draws the sections whose blend mode belongs to the given pass. Two calls, one per pass, cover
// each section once.
void FMeshPainter::DrawSectionsOf(const FPrimitiveSceneProxy& Proxy, bool bTranslucentPass)
{
    const FDynamicMeshData& Mesh = Proxy.GetMeshData();
    const FTransform RenderMatrix = Proxy.GetRenderMatrix();
    for (const FDynamicMeshSection& Section : Mesh.Sections)
    {
        const FMeshPaintMaterial Material = FMeshPaintMaterial::Resolve(Section.Material.Get());
        if (IsTranslucent(Material.BlendMode) == bTranslucentPass)
        {
            DrawSection(Mesh, Section, RenderMatrix, Material);
        }
    }
}

void FMeshPainter::DrawProxy(const FPrimitiveSceneProxy& Proxy)
{
    // Solid sections go first: translucent ones blend with what is already there, and with no
    // depth written they would be painted over by solid sections behind them.
    DrawSectionsOf(Proxy, false);
    DrawSectionsOf(Proxy, true);
}

namespace
{
// Visibility is read when painting: changing it does not rebuild a render state.
bool IsShown(const UPrimitiveComponent* Component)
{
    // The validity test must come first, as it also stops the null that a failed cast passes in. A
    // component without a proxy has nothing to draw.
    if (!IsValid(Component) || !Component->GetSceneProxy() || !Component->IsVisible() || Component->bHiddenInGame)
    {
        return false;
    }
    const AActor* Owner = Component->GetOwner();
    // A component without an owner counts as shown.
    return !Owner || !Owner->IsHidden();
}
} // namespace

void FMeshPainter::DrawPrimitive(const UPrimitiveComponent* Component)
{
    if (IsShown(Component))
    {
        DrawProxy(*Component->GetSceneProxy());
    }
}

void FMeshPainter::DrawWorld(const UWorld* World)
{
    if (!IsValid(World))
    {
        return;
    }
    // Collected once so that both passes go over the same proxies in the same order. These are
    // plain pointers, used only within this call.
    TArray<const FPrimitiveSceneProxy*> Proxies;
    for (AActor* Actor : World->GetActors())
    {
        if (!IsValid(Actor))
        {
            continue;
        }
        for (UActorComponent* Component : Actor->GetComponents())
        {
            const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
            if (IsShown(Primitive))
            {
                Proxies.Add(Primitive->GetSceneProxy());
            }
        }
    }
    // The passes are the outer loop, so all solid sections of the world come before the first
    // translucent one. Calling DrawProxy for each would finish one actor's glass before the next
    // actor's walls. Translucent sections are not sorted by distance; they follow the order of
    // actors and components.
    for (const bool bTranslucentPass : {false, true})
    {
        for (const FPrimitiveSceneProxy* Proxy : Proxies)
        {
            DrawSectionsOf(*Proxy, bTranslucentPass);
        }
    }
}
