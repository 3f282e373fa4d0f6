#pragma once

#include "CoreMinimal.h"

#include <memory>

enum class EImageFormat : int8
{
    Invalid = -1,
    PNG = 0,
    JPEG,
};

enum class ERGBFormat : int8
{
    Invalid = -1,
    RGBA = 0,
    BGRA,
    Gray,
};

// A codec for one compressed image format. SetCompressed reads and checks the header only;
// the pixels are decoded by GetRaw. A refused input leaves the reason in GetError.
class IImageWrapper
{
public:
    virtual ~IImageWrapper() = default;

    virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;
    virtual bool SetRaw(const void* InRawData, int64 InRawSize, int32 InWidth, int32 InHeight, ERGBFormat InFormat,
                        int32 InBitDepth) = 0;
    // The raw image set last, compressed. Quality is a hint the lossless formats ignore.
    virtual TArray<uint8> GetCompressed(int32 Quality = 0) = 0;
    virtual bool GetRaw(ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) = 0;

    virtual int32 GetWidth() const = 0;
    virtual int32 GetHeight() const = 0;
    virtual int32 GetBitDepth() const = 0;
    virtual ERGBFormat GetFormat() const = 0;
    virtual const FString& GetError() const = 0;
};

// Images larger than this in either direction, or with more pixels in all, are refused
// before any pixel memory is taken.
inline constexpr int32 MaxImageDimension = 16384;
inline constexpr int64 MaxImagePixels = int64(8192) * 8192;

// The image codecs (the engine's "ImageWrapper" module).
class IImageWrapperModule
{
public:
    static IImageWrapperModule& Get();

    // Null for a format without a codec here.
    std::shared_ptr<IImageWrapper> CreateImageWrapper(EImageFormat InFormat) const;
    // Recognises a format by its signature bytes.
    EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) const;
};
