/*
 * Decodes and encodes PNG images in memory through libpng's simplified interface. A wrapper is
 * filled with either a compressed file or raw pixels, and each setter first discards what was
 * there. Conversion happens when the other form is asked for: encoded bytes are then kept, decoded
 * pixels are not. Setting a file reads only its header, so damaged pixel data shows up when the
 * pixels are requested. JPEG data is recognised by its first bytes, but no wrapper is created for
 * it.
 */
#include "ImageWrapper.h"

#include <png.h>

#include <cstring>
#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogImageWrapper, Log, All);

namespace
{
constexpr uint8 PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8 JpegSignature[3] = {0xff, 0xd8, 0xff};

// Also the bytes per pixel, as raw data has 8 bits per channel. Invalid would give 4, so callers
// rule it out first.
int32 ChannelCount(ERGBFormat Format)
{
    return Format == ERGBFormat::Gray ? 1 : 4;
}

// The 0 returned for Invalid is also the value of PNG_FORMAT_GRAY, so callers have to exclude
// Invalid beforehand.
uint32 PngFormatOf(ERGBFormat Format)
{
    switch (Format)
    {
    case ERGBFormat::RGBA:
        return PNG_FORMAT_RGBA;
    case ERGBFormat::BGRA:
        return PNG_FORMAT_BGRA;
    case ERGBFormat::Gray:
        return PNG_FORMAT_GRAY;
    case ERGBFormat::Invalid:
        break;
    }
    return 0;
}

// libpng's simplified interface keeps its setjmp/longjmp inside the library and reports
// every failure through the image's message, so no C++ frame is ever jumped over.
struct FPngImage
{
    png_image Image;
    FPngImage()
    {
        // libpng requires the zeroed structure and the version before the first call. Zeroing also
        // lets the destructor run when no read was started.
        std::memset(&Image, 0, sizeof(Image));
        Image.version = PNG_IMAGE_VERSION;
    }
    // Releases libpng's state on every way out, including a return between beginning and finishing
    // a read.
    ~FPngImage() { png_image_free(&Image); }
    // A copy would share libpng's internal pointer and free it twice.
    FPngImage(const FPngImage&) = delete;
    FPngImage& operator=(const FPngImage&) = delete;
};

// Once filled it holds Compressed or Raw, and both after raw pixels have been encoded. Width,
// Height, BitDepth and Format describe the image that was set, not the layout last requested.
class FPngImageWrapper final : public IImageWrapper
{
    TArray<uint8> Compressed;
    TArray<uint8> Raw;
    int32 Width = 0;
    int32 Height = 0;
    int32 BitDepth = 0;
    ERGBFormat Format = ERGBFormat::Invalid;
    // Keeps the latest failure until the next setter clears it; a later successful GetRaw does not
    // reset it.
    FString Error;

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const FString& Message)
    {
        Error = Message;
        UE_LOG(LogImageWrapper, Log, "PNG: %s", *Message);
        return false;
    }

    // Both setters call this before checking their input, so a refused image leaves an empty
    // wrapper rather than the previous picture.
    void Clear()
    {
        Compressed.Reset();
        Raw.Reset();
        Width = Height = BitDepth = 0;
        Format = ERGBFormat::Invalid;
        Error.Empty();
    }

    // Takes 64-bit values so that libpng's unsigned sizes fit and the product is not cut to 32
    // bits. Each side is checked before the product.
    static bool SizeAllowed(int64 InWidth, int64 InHeight)
    {
        return InWidth > 0 && InHeight > 0 && InWidth <= MaxImageDimension && InHeight <= MaxImageDimension &&
               InWidth * InHeight <= MaxImagePixels;
    }

    FString SizeRefusal(int64 InWidth, int64 InHeight) const
    {
        return FString::Printf("image of %lld x %lld pixels refused (at most %d in each direction and %lld pixels)",
                               static_cast<long long>(InWidth), static_cast<long long>(InHeight), MaxImageDimension,
                               static_cast<long long>(MaxImagePixels));
    }

public:
    bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) override
    {
        Clear();
        // The length test has to precede the comparison, which reads the full signature.
        if (!InCompressedData || InCompressedSize < static_cast<int64>(sizeof(PngSignature)) ||
            std::memcmp(InCompressedData, PngSignature, sizeof(PngSignature)) != 0)
        {
            return Fail("the data is not a PNG file");
        }
        if (InCompressedSize > INT32_MAX)
        {
            return Fail("the file is too large");
        }
        FPngImage Png;
        if (!png_image_begin_read_from_memory(&Png.Image, InCompressedData, static_cast<size_t>(InCompressedSize)))
        {
            return Fail(FString::Printf("bad file: %s", Png.Image.message));
        }
        // Comes before any pixel buffer is allocated, so a small file that claims huge dimensions
        // is refused by its header alone.
        if (!SizeAllowed(Png.Image.width, Png.Image.height))
        {
            return Fail(SizeRefusal(Png.Image.width, Png.Image.height));
        }
        Width = static_cast<int32>(Png.Image.width);
        Height = static_cast<int32>(Png.Image.height);
        const bool bColor = (Png.Image.format & PNG_FORMAT_FLAG_COLOR) != 0;
        const bool bAlpha = (Png.Image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        // Colour without alpha and gray with alpha are both reported as RGBA; only plain gray
        // stays Gray.
        Format = bColor || bAlpha ? ERGBFormat::RGBA : ERGBFormat::Gray;
        // libpng marks 16-bit files as linear. The depth reported is the file's; GetRaw still
        // delivers 8 bits.
        BitDepth = (Png.Image.format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 16 : 8;
        Compressed = TArray<uint8>(static_cast<const uint8*>(InCompressedData), static_cast<int32>(InCompressedSize));
        return true;
    }

    bool SetRaw(const void* InRawData, int64 InRawSize, int32 InWidth, int32 InHeight, ERGBFormat InFormat,
                int32 InBitDepth) override
    {
        Clear();
        if (InFormat == ERGBFormat::Invalid || InBitDepth != 8)
        {
            return Fail("raw pixels must be RGBA, BGRA or gray with 8 bits per channel");
        }
        if (!SizeAllowed(InWidth, InHeight))
        {
            return Fail(SizeRefusal(InWidth, InHeight));
        }
        // Rows are tightly packed, without padding: 2 x 3 pixels need 24 bytes as RGBA and 6 as
        // gray. The size has to match exactly. Starting with int64 keeps the whole product in 64
        // bits.
        const int64 Expected = int64(InWidth) * InHeight * ChannelCount(InFormat);
        if (!InRawData || InRawSize != Expected)
        {
            return Fail(FString::Printf("raw data of %lld bytes given for %d x %d pixels (%lld bytes expected)",
                                        static_cast<long long>(InRawSize), InWidth, InHeight,
                                        static_cast<long long>(Expected)));
        }
        Raw = TArray<uint8>(static_cast<const uint8*>(InRawData), static_cast<int32>(InRawSize));
        Width = InWidth;
        Height = InHeight;
        BitDepth = InBitDepth;
        Format = InFormat;
        return true;
    }

    // Quality has no effect here, as PNG is lossless. Raw pixels are encoded on the first call and
    // the bytes reused afterwards. An empty wrapper or a failed encoding gives an empty array; the
    // latter also sets the error.
    TArray<uint8> GetCompressed(int32 Quality) override
    {
        if (!Compressed.IsEmpty() || Raw.IsEmpty())
        {
            return Compressed;
        }
        FPngImage Png;
        Png.Image.width = static_cast<png_uint_32>(Width);
        Png.Image.height = static_cast<png_uint_32>(Height);
        Png.Image.format = PngFormatOf(Format);
        png_alloc_size_t Size = 0;
        // With a null buffer libpng only works out the size; the second call writes the data. The
        // stride of 0 means tightly packed rows.
        if (!png_image_write_to_memory(&Png.Image, nullptr, &Size, 0, Raw.GetData(), 0, nullptr))
        {
            Fail(FString::Printf("encoding failed: %s", Png.Image.message));
            return Compressed;
        }
        TArray<uint8> Bytes;
        Bytes.SetNum(static_cast<int32>(Size));
        if (!png_image_write_to_memory(&Png.Image, Bytes.GetData(), &Size, 0, Raw.GetData(), 0, nullptr))
        {
            Fail(FString::Printf("encoding failed: %s", Png.Image.message));
            return Compressed;
        }
        // The second call stores the number of bytes really written in Size, so the array is cut
        // to that.
        Bytes.SetNum(static_cast<int32>(Size));
        Compressed = std::move(Bytes);
        return Compressed;
    }

    // The output is emptied first and filled only on success, so a failure never leaves partial
    // pixels in it. Compressed data takes precedence over raw pixels.
    bool GetRaw(ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) override
    {
        OutRawData.Reset();
        if (InFormat == ERGBFormat::Invalid || InBitDepth != 8)
        {
            return Fail("pixels are given as RGBA, BGRA or gray with 8 bits per channel only");
        }
        if (Compressed.IsEmpty())
        {
            if (Raw.IsEmpty())
            {
                return Fail("no image was set");
            }
            // Applies to raw pixels only; with compressed data libpng does the conversion to the
            // requested format.
            if ((InFormat == ERGBFormat::Gray) != (Format == ERGBFormat::Gray))
            {
                return Fail("gray and colour pixels are not converted into each other");
            }
            OutRawData = Raw;
            if (InFormat != Format)
            {
                // RGBA and BGRA differ only in the first and third byte, so one swap serves both
                // directions: 1,2,3,4 becomes 3,2,1,4. It works on the output, and Raw stays as
                // set.
                for (int32 i = 0; i + 3 < OutRawData.Num(); i += 4)
                {
                    std::swap(OutRawData[i], OutRawData[i + 2]);
                }
            }
            return true;
        }
        FPngImage Png;
        if (!png_image_begin_read_from_memory(&Png.Image, Compressed.GetData(), static_cast<size_t>(Compressed.Num())))
        {
            return Fail(FString::Printf("bad file: %s", Png.Image.message));
        }
        // Has to come between beginning and finishing the read: it tells libpng what to convert
        // to, and PNG_IMAGE_SIZE below derives the buffer size from it.
        Png.Image.format = PngFormatOf(InFormat);
        TArray<uint8> Pixels;
        Pixels.SetNum(static_cast<int32>(PNG_IMAGE_SIZE(Png.Image)));
        if (!png_image_finish_read(&Png.Image, nullptr, Pixels.GetData(), 0, nullptr))
        {
            return Fail(FString::Printf("bad file: %s", Png.Image.message));
        }
        OutRawData = std::move(Pixels);
        return true;
    }

    int32 GetWidth() const override { return Width; }
    int32 GetHeight() const override { return Height; }
    int32 GetBitDepth() const override { return BitDepth; }
    ERGBFormat GetFormat() const override { return Format; }
    const FString& GetError() const override { return Error; }
};
} // namespace

IImageWrapperModule& IImageWrapperModule::Get()
{
    static IImageWrapperModule Module;
    return Module;
}

// Each call gives a new, empty wrapper. Formats other than PNG give null, including JPEG, so
// callers have to test the result.
std::shared_ptr<IImageWrapper> IImageWrapperModule::CreateImageWrapper(EImageFormat InFormat) const
{
    if (InFormat == EImageFormat::PNG)
    {
        return std::make_shared<FPngImageWrapper>();
    }
    return nullptr;
}

// Looks at the leading bytes only, so a match does not show that the rest of the file can be read.
// Each length test guards its comparison; null or too short data gives Invalid.
EImageFormat IImageWrapperModule::DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) const
{
    if (InCompressedData && InCompressedSize >= static_cast<int64>(sizeof(PngSignature)) &&
        std::memcmp(InCompressedData, PngSignature, sizeof(PngSignature)) == 0)
    {
        return EImageFormat::PNG;
    }
    if (InCompressedData && InCompressedSize >= static_cast<int64>(sizeof(JpegSignature)) &&
        std::memcmp(InCompressedData, JpegSignature, sizeof(JpegSignature)) == 0)
    {
        return EImageFormat::JPEG;
    }
    return EImageFormat::Invalid;
}
