/*
 * Keeps a render target's pixels as a plain CPU image: the Init calls store size and gamma,
 * UpdateResourceImmediate allocates and clears the image, and ReadPixels copies it out.
 */
#include "TextureRenderTarget2D.h"

#include "ImageWrapper.h"

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
    // The limit is applied while still unsigned, so a huge size cannot turn negative in the cast.
    SizeX = static_cast<int32>(FMath::Min<uint32>(InSizeX, MaxImageDimension));
    SizeY = static_cast<int32>(FMath::Min<uint32>(InSizeY, MaxImageDimension));
    UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat,
                                              bool bInForceLinearGamma)
{
    SRGB = !bInForceLinearGamma;
    InitAutoFormat(InSizeX, InSizeY);
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
    int32 X = FMath::Clamp(SizeX, 0, MaxImageDimension);
    int32 Y = FMath::Clamp(SizeY, 0, MaxImageDimension);
    if (int64(X) * Y > MaxImagePixels)
    {
        X = Y = 0;
    }
    const bool bResized = X != Pixels.SizeX || Y != Pixels.SizeY;
    // With an unchanged size and no clear asked for, the old pixels stay.
    if (bResized || bClearRenderTarget)
    {
        Pixels.Init(X, Y, ClearColor.ToFColor(false));
    }
}

bool UTextureRenderTarget2D::ReadPixels(FPixelImage& OutImage) const
{
    if (!Pixels.IsValid())
    {
        return false;
    }
    OutImage = Pixels;
    return true;
}
