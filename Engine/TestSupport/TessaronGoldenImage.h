#pragma once

#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "DisplayDevice.h"
#include "ImageWrapper.h"
#include "Misc/FileHelper.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "Slate/SoftwareRenderer.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Painted frames checked against PNG files kept in the source tree. Only test targets that
// link the interface module include this.
namespace TessaronTest
{
// Golden screens use the installed fonts on a small window at a DPI scale of 1, so that they do
// not follow the machine's display. The interface frame must be up; the fonts stay until
// ForgetRealFonts.
inline void UseRealFontsOnScreen(FInterfaceTestDriver& Driver, FIntPoint Size)
{
    FSlateFontServices::Get().SetProvider(MakeShared<FFreeTypeFontProvider>());
    FDisplayDevice::Get().SetWindow(Size, EWindowMode::Windowed);
    Driver.AdvanceFrames(1);
    FSlateApplication::Get().GetWindow()->SetDPIScale(1.f);
}

inline void ForgetRealFonts()
{
    FSlateFontServices::Get().SetProvider(nullptr);
}

// The screen as its second paint leaves it: the first lays out what the last frame changed.
inline FSlateImagePixels PaintSettledScreen()
{
    FInterfaceFrame::PaintScreen();
    return FInterfaceFrame::PaintScreen();
}

inline bool EncodePng(const FSlateImagePixels& Image, TArray<uint8>& OutPng)
{
    std::shared_ptr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    if (!Png || !Png->SetRaw(Image.Pixels.GetData(), int64(Image.Pixels.Num()) * 4, Image.SizeX, Image.SizeY,
                             ERGBFormat::BGRA, 8))
    {
        return false;
    }
    OutPng = Png->GetCompressed();
    return !OutPng.IsEmpty();
}

inline bool DecodePng(const TArray<uint8>& Png, FSlateImagePixels& OutImage)
{
    std::shared_ptr<IImageWrapper> Reader = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    TArray<uint8> Raw;
    if (!Reader || !Reader->SetCompressed(Png.GetData(), Png.Num()) || !Reader->GetRaw(ERGBFormat::BGRA, 8, Raw))
    {
        return false;
    }
    OutImage.Init(Reader->GetWidth(), Reader->GetHeight(), FColor());
    if (Raw.Num() != OutImage.Pixels.Num() * 4)
    {
        return false;
    }
    for (int32 i = 0; i < OutImage.Pixels.Num(); ++i)
    {
        OutImage.Pixels[i] = FColor(Raw[i * 4 + 2], Raw[i * 4 + 1], Raw[i * 4 + 0], Raw[i * 4 + 3]);
    }
    return true;
}

// Within a small tolerance: font rendering may differ by a shade between FreeType builds.
inline ::testing::AssertionResult ImagesAlike(const FSlateImagePixels& Painted, const FSlateImagePixels& Expected)
{
    if (Painted.SizeX != Expected.SizeX || Painted.SizeY != Expected.SizeY)
    {
        return ::testing::AssertionFailure() << "size " << Painted.SizeX << "x" << Painted.SizeY << " against "
                                             << Expected.SizeX << "x" << Expected.SizeY;
    }
    int64 TotalDifference = 0;
    int32 FarPixels = 0;
    for (int32 i = 0; i < Painted.Pixels.Num(); ++i)
    {
        const FColor& A = Painted.Pixels[i];
        const FColor& B = Expected.Pixels[i];
        const int32 D = FMath::Max3(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G), FMath::Abs(A.B - B.B));
        TotalDifference += D;
        FarPixels += D > 24 ? 1 : 0;
    }
    const double Mean = Painted.Pixels.IsEmpty() ? 0.0 : static_cast<double>(TotalDifference) / Painted.Pixels.Num();
    if (Mean >= 1.0 || FarPixels > Painted.Pixels.Num() / 200)
    {
        return ::testing::AssertionFailure() << "mean difference " << Mean << ", " << FarPixels << " pixels far off";
    }
    return ::testing::AssertionSuccess();
}

// Compares Painted with the golden PNG at GoldenPath (relative to the source tree). The painted
// frame is always written to the scratch folder ScratchName for a look. With
// TESSARON_REGENERATE_GOLDEN=1 the golden file is rewritten and the test is skipped.
// Call it last in a test: a regeneration skips the rest.
inline void ExpectMatchesGolden(const FSlateImagePixels& Painted, const std::string& GoldenPath,
                                const std::string& ScratchName)
{
    TArray<uint8> Png;
    ASSERT_TRUE(EncodePng(Painted, Png)) << "the painted frame does not encode";
    const std::filesystem::path Out = MakeScratchDir(ScratchName) / std::filesystem::path(GoldenPath).filename();
    FFileHelper::SaveArrayToFile(Png, FString(Out.string()));

    const FString Golden(SourceDir() + "/" + GoldenPath);
    const char* Regenerate = std::getenv("TESSARON_REGENERATE_GOLDEN");
    if (Regenerate && std::string(Regenerate) == "1")
    {
        std::error_code Error;
        std::filesystem::create_directories(std::filesystem::path(Golden.ToStdString()).parent_path(), Error);
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, Golden));
        GTEST_SKIP() << "golden image written to " << Golden.ToStdString();
    }

    TArray<uint8> GoldenPng;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(GoldenPng, *Golden))
        << "no golden image at " << Golden.ToStdString() << "; run once with TESSARON_REGENERATE_GOLDEN=1 to make it";
    FSlateImagePixels Expected;
    ASSERT_TRUE(DecodePng(GoldenPng, Expected)) << Golden.ToStdString() << " is not a readable PNG";
    EXPECT_TRUE(ImagesAlike(Painted, Expected)) << "painted image: " << Out.string();
}
} // namespace TessaronTest
