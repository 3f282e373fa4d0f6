/*
 * Checks the PNG wrapper through its two stages: SetCompressed reads the header and makes the size
 * known, and GetRaw then unpacks the pixels in a chosen channel order. Reference files on disk
 * cover good and broken input, while generated pixels go through SetRaw and GetCompressed and
 * back. A call that refuses its input returns false and leaves a message in GetError. Format
 * detection and codec creation go through the shared module object.
 */
#include "ImageWrapper.h"
#include "MediaTestPaths.h"

#include <gtest/gtest.h>

namespace
{
// Each caller gets a wrapper of its own, so no pixels or error text carry over from one case to
// the next.
std::shared_ptr<IImageWrapper> MakePng()
{
    return IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
}

// A function that returns a value cannot use the fatal ASSERT checks of gtest, so a failure here
// is recorded and the function runs on. Callers still have to compare the returned bytes and size.
TArray<uint8> Decode(const char* File, ERGBFormat Format, int32& OutWidth, int32& OutHeight)
{
    const TArray<uint8> Bytes = MediaTest::ReadReference(File);
    EXPECT_FALSE(Bytes.IsEmpty()) << File;
    auto Png = MakePng();
    TArray<uint8> Raw;
    EXPECT_TRUE(Png->SetCompressed(Bytes.GetData(), Bytes.Num())) << File << ": " << *Png->GetError();
    EXPECT_TRUE(Png->GetRaw(Format, 8, Raw)) << File << ": " << *Png->GetError();
    OutWidth = Png->GetWidth();
    OutHeight = Png->GetHeight();
    return Raw;
}
} // namespace

TEST(MediaImageWrapper, DecodesReferenceFilesOfEveryColourType)
{
    struct FCase
    {
        const char* File;
        ERGBFormat Format;
        int32 Width, Height;
        TArray<uint8> Pixels;
    };
    // Bytes run pixel by pixel, row by row: 3 x 2 pixels of 4 channels make 24 bytes. BGRA swaps
    // the first and third byte, files without alpha read as 255, and grey is repeated into the
    // three colours. A fully transparent pixel keeps its colour (10, 20, 30, 0), so colours are
    // not multiplied by alpha.
    const FCase Cases[] = {
        {"Rgba8_3x2.png", ERGBFormat::RGBA, 3, 2,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 255, 10, 20, 30, 0}},
        {"Rgba8_3x2.png", ERGBFormat::BGRA, 3, 2,
         {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 0, 255, 30, 20, 10, 0}},
        {"Rgb8_2x2.png", ERGBFormat::BGRA, 2, 2, {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 252, 251, 250, 255}},
        {"Gray8_4x1.png", ERGBFormat::Gray, 4, 1, {0, 64, 128, 255}},
        {"Gray8_4x1.png", ERGBFormat::RGBA, 4, 1, {0, 0, 0, 255, 64, 64, 64, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        {"Palette_2x1.png", ERGBFormat::RGBA, 2, 1, {255, 128, 0, 255, 0, 0, 255, 0}},
        {"Rgba16_2x1.png", ERGBFormat::RGBA, 2, 1, {255, 255, 255, 255, 0, 0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        int32 Width = 0, Height = 0;
        const TArray<uint8> Raw = Decode(Case.File, Case.Format, Width, Height);
        EXPECT_EQ(Width, Case.Width) << Case.File;
        EXPECT_EQ(Height, Case.Height) << Case.File;
        EXPECT_EQ(Raw, Case.Pixels) << Case.File;
    }
}

TEST(MediaImageWrapper, ReadsTheSizeFromTheHeaderSoCallersCanCheckItBeforeDecoding)
{
    struct FCase
    {
        const char* File;
        int32 Width, Height;
    };
    for (const FCase& Case : {FCase{"Rgba8_512x512.png", 512, 512}, FCase{"Rgba8_513x1.png", 513, 1}})
    {
        const TArray<uint8> Bytes = MediaTest::ReadReference(Case.File);
        auto Png = MakePng();
        // GetRaw is not called here, so the size has to come from the header alone.
        ASSERT_TRUE(Png->SetCompressed(Bytes.GetData(), Bytes.Num())) << Case.File;
        EXPECT_EQ(Png->GetWidth(), Case.Width);
        EXPECT_EQ(Png->GetHeight(), Case.Height);
    }
    int32 Width = 0, Height = 0;
    const TArray<uint8> Big = Decode("Rgba8_512x512.png", ERGBFormat::BGRA, Width, Height);
    ASSERT_EQ(Big.Num(), 512 * 512 * 4);
    EXPECT_EQ(Big[0], 120);
    // The last pixel starts 4 bytes before the end. In BGRA order that byte is its blue, and the
    // one 2 bytes before the end is its red.
    EXPECT_EQ(Big[Big.Num() - 4], 120);
    EXPECT_EQ(Big[Big.Num() - 2], 40);
}

TEST(MediaImageWrapper, RefusesBadFilesWithAMessage)
{
    // Broken headers and oversized images are refused by SetCompressed; broken pixel data by GetRaw.
    struct FCase
    {
        const char* File;
        bool bHeaderRefused;
        const char* MessagePart;
    };
    // The second column tells which stage refuses the file. The message for an oversized image
    // must name its size, and a single side of 16385 is too long even when the other is 1.
    const FCase Cases[] = {
        {"JpegNamedPng.png", true, "not a PNG"},
        {"BadHeaderCrc.png", true, "bad file"},
        {"HugeDimensions.png", true, "100000 x 100000"},
        {"Gray8_16385x1.png", true, "16385 x 1"},
        {"ZeroWidth.png", true, "bad file"},
        {"Truncated.png", false, "bad file"},
        {"ShortPixelData.png", false, "bad file"},
        {"BadDeflate.png", false, "bad file"},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<uint8> Bytes = MediaTest::ReadReference(Case.File);
        ASSERT_FALSE(Bytes.IsEmpty()) << Case.File;
        auto Png = MakePng();
        const bool bHeader = Png->SetCompressed(Bytes.GetData(), Bytes.Num());
        EXPECT_EQ(bHeader, !Case.bHeaderRefused) << Case.File;
        if (bHeader)
        {
            TArray<uint8> Raw;
            EXPECT_FALSE(Png->GetRaw(ERGBFormat::BGRA, 8, Raw)) << Case.File;
            // A failed decode must not hand back partly filled pixels.
            EXPECT_TRUE(Raw.IsEmpty()) << Case.File;
        }
        EXPECT_TRUE(Png->GetError().Contains(Case.MessagePart)) << Case.File << ": " << *Png->GetError();
    }
}

TEST(MediaImageWrapper, RefusesEveryPrefixOfAValidFile)
{
    const TArray<uint8> Bytes = MediaTest::ReadReference("Rgba8_3x2.png");
    // A valid PNG ends with a 12-byte IEND chunk that carries no pixels. The loop stops short of
    // it, so even the longest prefix tried has lost at least one byte of what comes before.
    for (int32 Length = 0; Length < Bytes.Num() - 12; ++Length)
    {
        auto Png = MakePng();
        TArray<uint8> Raw;
        // GetRaw runs if the header was accepted, so short prefixes fail in the first stage and
        // longer ones in the second. Either way a message must be left.
        const bool bDecoded = Png->SetCompressed(Bytes.GetData(), Length) && Png->GetRaw(ERGBFormat::RGBA, 8, Raw);
        EXPECT_FALSE(bDecoded) << "prefix of " << Length << " bytes";
        EXPECT_FALSE(Png->GetError().IsEmpty());
    }
}

TEST(MediaImageWrapper, EncodeThenDecodeGivesThePixelsBack)
{
    TArray<uint8> Bgra;
    const int32 Width = 37, Height = 11;
    // The 407 pixels use a different step in each channel, so swapped channels or shifted rows
    // would show. The casts wrap at 256 on purpose: blue at pixel 37 is 259, stored as 3.
    for (int32 i = 0; i < Width * Height; ++i)
    {
        Bgra.Add(static_cast<uint8>(i * 7));
        Bgra.Add(static_cast<uint8>(i * 13 + 1));
        Bgra.Add(static_cast<uint8>(255 - i));
        Bgra.Add(static_cast<uint8>(i % 3 == 0 ? 255 : i * 5));
    }
    auto Encoder = MakePng();
    ASSERT_TRUE(Encoder->SetRaw(Bgra.GetData(), Bgra.Num(), Width, Height, ERGBFormat::BGRA, 8));
    const TArray<uint8> Compressed = Encoder->GetCompressed(100);
    // The PNG signature alone takes 8 bytes, so a real file must be longer.
    ASSERT_GT(Compressed.Num(), 8);
    EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Compressed.GetData(), Compressed.Num()), EImageFormat::PNG);

    auto Decoder = MakePng();
    ASSERT_TRUE(Decoder->SetCompressed(Compressed.GetData(), Compressed.Num()));
    EXPECT_EQ(Decoder->GetWidth(), Width);
    EXPECT_EQ(Decoder->GetHeight(), Height);
    TArray<uint8> Back;
    ASSERT_TRUE(Decoder->GetRaw(ERGBFormat::BGRA, 8, Back));
    // PNG is lossless, so the bytes must match exactly.
    EXPECT_EQ(Back, Bgra);
    TArray<uint8> Rgba;
    ASSERT_TRUE(Decoder->GetRaw(ERGBFormat::RGBA, 8, Rgba));
    ASSERT_EQ(Rgba.Num(), Bgra.Num());
    EXPECT_EQ(Rgba[0], Bgra[2]);
    EXPECT_EQ(Rgba[2], Bgra[0]);
}

TEST(MediaImageWrapper, RefusesRawDataThatDoesNotMatchItsSize)
{
    const TArray<uint8> Pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    struct FCase
    {
        int64 Size;
        int32 Width, Height, BitDepth;
        ERGBFormat Format;
    };
    // Eight bytes fit exactly 2 x 1 pixels of 4 channels at 8 bits, and each row breaks one part
    // of that. The sides -2 and -1 multiply to a positive 2 and would match the byte count, so the
    // signs need a check of their own.
    const FCase Cases[] = {
        {8, 3, 1, 8, ERGBFormat::BGRA},  {7, 2, 1, 8, ERGBFormat::BGRA},        {8, 2, 1, 16, ERGBFormat::BGRA},
        {8, 0, 2, 8, ERGBFormat::RGBA},  {8, -2, -1, 8, ERGBFormat::RGBA},      {8, 2, 1, 8, ERGBFormat::Invalid},
        {8, 16385, 1, 8, ERGBFormat::Gray},
    };
    for (const FCase& Case : Cases)
    {
        auto Png = MakePng();
        EXPECT_FALSE(Png->SetRaw(Pixels.GetData(), Case.Size, Case.Width, Case.Height, Case.Format, Case.BitDepth));
        EXPECT_FALSE(Png->GetError().IsEmpty());
        // Refused pixels must not be kept, so there is nothing to compress afterwards.
        EXPECT_TRUE(Png->GetCompressed(100).IsEmpty());
    }
}

TEST(MediaImageWrapper, DetectsFormatsAndHasNoJpegCodec)
{
    const TArray<uint8> Jpeg = MediaTest::ReadReference("JpegNamedPng.png");
    const TArray<uint8> Png = MediaTest::ReadReference("Rgba8_3x2.png");
    // Detection goes by the leading bytes and not by the file name. Four bytes are half of the PNG
    // signature and not enough to decide.
    EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Jpeg.GetData(), Jpeg.Num()), EImageFormat::JPEG);
    EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Png.GetData(), Png.Num()), EImageFormat::PNG);
    EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Png.GetData(), 4), EImageFormat::Invalid);
    // JPEG is recognised but has no decoder, so callers must check the returned pointer for null.
    EXPECT_EQ(IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::JPEG), nullptr);
}
