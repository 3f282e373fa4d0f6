#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Texture.h"
#include "TextureRenderTarget2D.generated.h"

UENUM()
enum ETextureRenderTargetFormat : uint8
{
    RTF_R8,
    RTF_RG8,
    RTF_RGBA8,
    RTF_RGBA8_SRGB,
    RTF_R16f,
    RTF_RG16f,
    RTF_RGBA16f,
    RTF_R32f,
    RTF_RG32f,
    RTF_RGBA32f,
    RTF_RGB10A2,
};

// A texture a canvas draws into. Whatever its format, the pixels are kept as 8-bit BGRA.
UCLASS()
class UTextureRenderTarget2D : public UTexture
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 SizeX = 0;

    UPROPERTY()
    int32 SizeY = 0;

    UPROPERTY()
    FLinearColor ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);

    UPROPERTY()
    ETextureRenderTargetFormat RenderTargetFormat = RTF_RGBA16f;

    UPROPERTY()
    bool bAutoGenerateMips = false;

    void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
    void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma);
    // Sizes the pixels to SizeX x SizeY (within the engine's image limits), cleared to
    // ClearColor when asked or when the size changed.
    void UpdateResourceImmediate(bool bClearRenderTarget = true);
    void UpdateResource() override { UpdateResourceImmediate(true); }

    float GetSurfaceWidth() const override { return static_cast<float>(SizeX); }
    float GetSurfaceHeight() const override { return static_cast<float>(SizeY); }
    bool ReadPixels(FPixelImage& OutImage) const override;

    FPixelImage& GetPixels() { return Pixels; }
    const FPixelImage& GetPixels() const { return Pixels; }

private:
    FPixelImage Pixels;
};
