#pragma once

#include "CanvasDraw.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

UENUM()
enum EPixelFormat : uint8
{
    PF_Unknown,
    PF_B8G8R8A8,
    PF_R8G8B8A8,
};

enum EBulkDataLockFlags : uint8
{
    LOCK_READ_ONLY = 1,
    LOCK_READ_WRITE = 2,
};

// The bytes of one mip level, locked for reading or writing as the engine's bulk data is.
class FByteBulkData
{
    TArray<uint8> Bytes;
    bool bLocked = false;

public:
    void* Lock(EBulkDataLockFlags LockFlags);
    const void* LockReadOnly() const { return Bytes.GetData(); }
    void Unlock() { bLocked = false; }
    bool IsLocked() const { return bLocked; }
    // Resizes while locked; returns the new memory.
    void* Realloc(int64 InElementCount);
    int64 GetBulkDataSize() const { return Bytes.Num(); }
    const TArray<uint8>& GetBytes() const { return Bytes; }
};

struct FTexture2DMipMap
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    FByteBulkData BulkData;
};

struct FTexturePlatformData
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    EPixelFormat PixelFormat = PF_Unknown;
    TArray<FTexture2DMipMap> Mips;
};

// Anything a material or a canvas can sample.
UCLASS(Abstract)
class UTexture : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool SRGB = true;

    virtual float GetSurfaceWidth() const { return 0.f; }
    virtual float GetSurfaceHeight() const { return 0.f; }
    // The pixels in the engine's BGRA order; false when there are none.
    virtual bool ReadPixels(FPixelImage& OutImage) const { return false; }
    // Rendering resources are not modelled: a no-op kept for the callers.
    virtual void UpdateResource() {}
};

// A texture with its pixels in memory (mip 0 only). A texture asset names a PNG file relative
// to the content folder in SourceFile; its pixels are read when it is loaded.
UCLASS()
class UTexture2D : public UTexture
{
    GENERATED_BODY()

public:
    UTexture2D();
    ~UTexture2D() override;

    UPROPERTY()
    FString SourceFile;

    // Null until the texture has pixels.
    FTexturePlatformData* PlatformData = nullptr;

    // A texture of the given size and format with zeroed pixels; null for a bad size or format.
    static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
                                       FName InName = NAME_None);

    int32 GetSizeX() const { return PlatformData ? PlatformData->SizeX : 0; }
    int32 GetSizeY() const { return PlatformData ? PlatformData->SizeY : 0; }
    EPixelFormat GetPixelFormat() const { return PlatformData ? PlatformData->PixelFormat : PF_Unknown; }
    float GetSurfaceWidth() const override { return static_cast<float>(GetSizeX()); }
    float GetSurfaceHeight() const override { return static_cast<float>(GetSizeY()); }
    bool ReadPixels(FPixelImage& OutImage) const override;

    // Replaces the pixels with a PNG file's; false with a message for an unreadable or bad file.
    bool LoadFromPngFile(const FString& Path, FString& OutError);
    void PostLoad() override;

private:
    void SetPlatformData(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat);
};
