#pragma once

#include "CanvasDraw.h"
#include "CoreMinimal.h"
#include "PrimitiveSceneProxy.h"
#include "ViewProjection.h"

#include <unordered_map>

class UMaterialInterface;
class UPrimitiveComponent;
class UTexture;
class UWorld;

// How a material paints: its blend mode and the texture it samples (none samples white).
struct FMeshPaintMaterial
{
    EBlendMode BlendMode = BLEND_Opaque;
    const UTexture* Texture = nullptr;

    // A font parameter's page when the material has one (world text), else its "Texture"
    // parameter; the blend mode of its base material. A null material paints as the default
    // surface material.
    static FMeshPaintMaterial Resolve(const UMaterialInterface* Material);
};

// Paints world geometry into an image without a graphics device, the counterpart of the
// interface's software renderer: textured, vertex-coloured triangles seen through a camera,
// with a depth buffer, clipped at the view's near plane, texture coordinates interpolated
// with perspective and sampled bilinearly. Colour is vertex colour times texel, blended in the
// image's gamma-encoded 8-bit space: Opaque writes, Masked writes where alpha reaches a third,
// Translucent blends over (testing depth, not writing it), Additive adds. Triangles are
// two-sided.
class FMeshPainter
{
public:
    FMeshPainter(const FViewProjection& InView, const FColor& Background = FColor(0, 0, 0, 255));

    // One section of a mesh in local space, through LocalToWorld.
    void DrawSection(const FDynamicMeshData& Mesh, const FDynamicMeshSection& Section, const FTransform& LocalToWorld,
                     const FMeshPaintMaterial& Material);
    // Every section of a proxy with its section's material, through its render matrix.
    void DrawProxy(const FPrimitiveSceneProxy& Proxy);
    // The component's current render state; nothing when it has none, or when it or its
    // actor is hidden now.
    void DrawPrimitive(const UPrimitiveComponent* Component);
    // Every primitive of the world's actors: opaque and masked sections first, then the
    // translucent and additive ones, in actor order.
    void DrawWorld(const UWorld* World);

    // Starts a new image through another view, keeping the storage of the last one (a
    // window's painter, every frame).
    void Restart(const FViewProjection& InView, const FColor& Background = FColor(0, 0, 0, 255));

    const FPixelImage& GetImage() const { return Image; }
    // Pixels written by the last draws (for tests and statistics).
    int64 GetPixelsWritten() const { return PixelsWritten; }

private:
    struct FScreenVertex
    {
        float X = 0.f;
        float Y = 0.f;
        float InvDepth = 0.f;
        FVector2D UVOverDepth;
        float R = 0.f, G = 0.f, B = 0.f, A = 0.f;
    };
    struct FViewVertex
    {
        FVector View;
        FVector2D UV;
        FLinearColor Color;
    };

    FViewProjection View;
    FPixelImage Image;
    TArray<float> Depth;
    FVector2D RectMin;
    FVector2D RectSize;
    float TanX = 1.f;
    float TanY = 1.f;
    bool bValidView = false;
    int64 PixelsWritten = 0;
    std::unordered_map<const UTexture*, FPixelImage> TextureCache;

    const FPixelImage* PixelsOf(const UTexture* Texture);
    void DrawViewTriangle(const FViewVertex& A, const FViewVertex& B, const FViewVertex& C, const FPixelImage* Texture,
                          EBlendMode BlendMode);
    FScreenVertex Project(const FViewVertex& Vertex) const;
    void Rasterize(const FScreenVertex& A, const FScreenVertex& B, const FScreenVertex& C, const FPixelImage* Texture,
                   EBlendMode BlendMode);
    void DrawSectionsOf(const FPrimitiveSceneProxy& Proxy, bool bTranslucentPass);
};
