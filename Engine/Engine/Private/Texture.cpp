/*
 * Holds texture pixels on the CPU and fills them from given sizes or from a PNG file. Both
 * CreateTransient and LoadFromPngFile go through SetPlatformData, which throws away the old
 * platform data and builds a single zeroed mip of 4 bytes per pixel; the PNG path then copies the
 * decoded bytes over it. ReadPixels turns that first mip back into colours, and PostLoad starts
 * the PNG load for an asset that names a source file but has no pixels yet.
 */
#include "Texture.h"

#include "ImageWrapper.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "Misc/Paths.h"

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogTexture, Log, All);

void* FByteBulkData::Lock(EBulkDataLockFlags LockFlags)
{
    bLocked = true;
    return Bytes.GetData();
}

void* FByteBulkData::Realloc(int64 InElementCount)
{
    // A negative count empties the array, and a count above INT32_MAX is cut to it before the
    // narrowing cast.
    Bytes.SetNum(static_cast<int32>(FMath::Clamp<int64>(InElementCount, 0, INT32_MAX)));
    return Bytes.GetData();
}

UTexture2D::UTexture2D() = default;

UTexture2D::~UTexture2D()
{
    delete PlatformData;
}

void UTexture2D::SetPlatformData(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat)
{
    delete PlatformData;
    PlatformData = new FTexturePlatformData();
    PlatformData->SizeX = InSizeX;
    PlatformData->SizeY = InSizeY;
    PlatformData->PixelFormat = InFormat;
    FTexture2DMipMap& Mip = PlatformData->Mips.AddDefaulted_GetRef();
    Mip.SizeX = InSizeX;
    Mip.SizeY = InSizeY;
    // Zeroing makes a new texture transparent black until something writes to it; a 2 x 2 texture
    // clears 16 bytes.
    std::memset(Mip.BulkData.Realloc(int64(InSizeX) * InSizeY * 4), 0, size_t(InSizeX) * size_t(InSizeY) * 4);
}

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, FName InName)
{
    // The product is widened to int64 first, so two large sides cannot overflow before the pixel
    // limit is tested. Only the two formats with 4 bytes per pixel pass, as SetPlatformData allots
    // exactly that.
    if (InSizeX <= 0 || InSizeY <= 0 || InSizeX > MaxImageDimension || InSizeY > MaxImageDimension ||
        int64(InSizeX) * InSizeY > MaxImagePixels || (InFormat != PF_B8G8R8A8 && InFormat != PF_R8G8B8A8))
    {
        UE_LOG(LogTexture, Warning, "Invalid parameters specified for UTexture2D::CreateTransient()");
        return nullptr;
    }
    UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
    Texture->SetPlatformData(InSizeX, InSizeY, InFormat);
    return Texture;
}

bool UTexture2D::ReadPixels(FPixelImage& OutImage) const
{
    if (!PlatformData || PlatformData->Mips.IsEmpty())
    {
        return false;
    }
    const FTexture2DMipMap& Mip = PlatformData->Mips[0];
    const int64 Count = int64(Mip.SizeX) * Mip.SizeY;
    // The mip must hold 4 bytes for each pixel, or the loop below would read past its end.
    if (Count <= 0 || Mip.BulkData.GetBulkDataSize() < Count * 4)
    {
        return false;
    }
    const uint8* Bytes = Mip.BulkData.GetBytes().GetData();
    OutImage.SizeX = Mip.SizeX;
    OutImage.SizeY = Mip.SizeY;
    OutImage.Pixels.SetNum(static_cast<int32>(Count));
    const bool bRgba = PlatformData->PixelFormat == PF_R8G8B8A8;
    for (int64 i = 0; i < Count; ++i)
    {
        const uint8* P = Bytes + i * 4;
        // FColor takes red first, so a BGRA pixel has bytes 0 and 2 swapped.
        OutImage.Pixels[static_cast<int32>(i)] = bRgba ? FColor(P[0], P[1], P[2], P[3]) : FColor(P[2], P[1], P[0], P[3]);
    }
    return true;
}

bool UTexture2D::LoadFromPngFile(const FString& Path, FString& OutError)
{
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Path))
    {
        OutError = FString::Printf("cannot read the image file \"%s\"", *Path);
        return false;
    }
    auto Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    TArray<uint8> Raw;
    if (!Png->SetCompressed(Bytes.GetData(), Bytes.Num()) || !Png->GetRaw(ERGBFormat::BGRA, 8, Raw))
    {
        OutError = FString::Printf("the image file \"%s\" is refused: %s", *Path, *Png->GetError());
        return false;
    }
    // Reached only after decoding succeeded, so a failed load leaves the existing pixels alone.
    // The format must match the BGRA order asked of GetRaw.
    SetPlatformData(Png->GetWidth(), Png->GetHeight(), PF_B8G8R8A8);
    std::memcpy(PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE), Raw.GetData(), static_cast<size_t>(Raw.Num()));
    PlatformData->Mips[0].BulkData.Unlock();
    return true;
}

void UTexture2D::PostLoad()
{
    Super::PostLoad();
    if (SourceFile.IsEmpty() || PlatformData)
    {
        return;
    }
    // A texture asset keeps its pixels in a PNG beside the content, never outside it.
    if (SourceFile.Contains("..") || SourceFile.StartsWith("/") || SourceFile.Contains("\\") || SourceFile.Contains(":"))
    {
        UE_LOG(LogTexture, Warning, "%s: image file \"%s\" refused: it must be a path inside the content folder",
               *GetPathName(), *QuoteForMessage(SourceFile, MaxQuotedPathBytes));
        return;
    }
    FString Error;
    if (!LoadFromPngFile(FPaths::Combine(FPaths::ProjectContentDir(), SourceFile), Error))
    {
        UE_LOG(LogTexture, Warning, "%s: %s", *GetPathName(), *Error);
    }
}
