/*
 * Follows screenshots from a request to the numbered PNG file in the saved folder. The first test
 * hands pixels straight to the controller and decodes the file again to compare every channel. The
 * second presses the screenshot action and lets the driver paint a frame, since the press only
 * leaves a request that the next frame fulfils.
 */
#include "ControllerWorldFixture.h"
#include "ImageWrapper.h"
#include "ScreenshotRequest.h"

using Screenshots = FSettingsTest;

TEST_F(Screenshots, TheFirstFreeNumberGetsAPngThatDecodesBack)
{
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), FString("Screenshots"));
    // Numbers 1 and 3 are taken, so the gap at 2 must be filled before 4 is used.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("taken", FPaths::Combine(Dir, FString("Screenshot00001.png"))));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("taken", FPaths::Combine(Dir, FString("Screenshot00003.png"))));

    // Six pixels for a 3 by 2 image. Their red, green and blue values all differ, so swapped
    // channels, rows or columns would show up.
    const TArray<FColor> Pixels = {FColor(10, 20, 30, 255), FColor(40, 50, 60, 255), FColor(70, 80, 90, 255), FColor(1, 2, 3, 255),
                                   FColor(4, 5, 6, 255), FColor(7, 8, 9, 255)};
    AInputController::AcceptScreenshot(3, 2, Pixels);

    TArray<uint8> Bytes;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, FPaths::Combine(Dir, FString("Screenshot00002.png"))));
    // The format is recognised from the bytes themselves, not from the file extension.
    EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Bytes.GetData(), Bytes.Num()), EImageFormat::PNG);
    const std::shared_ptr<IImageWrapper> Decoder = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    ASSERT_TRUE(Decoder->SetCompressed(Bytes.GetData(), Bytes.Num())) << *Decoder->GetError();
    EXPECT_EQ(Decoder->GetWidth(), 3);
    EXPECT_EQ(Decoder->GetHeight(), 2);
    TArray<uint8> Raw;
    // Asks for four bytes per pixel with blue first; the loop below reads them in that order, so
    // the first pixel must come back as 30, 20, 10, 255.
    ASSERT_TRUE(Decoder->GetRaw(ERGBFormat::BGRA, 8, Raw));
    ASSERT_EQ(Raw.Num(), Pixels.Num() * 4);
    for (int32 Index = 0; Index < Pixels.Num(); ++Index)
    {
        EXPECT_EQ(Raw[Index * 4 + 0], Pixels[Index].B);
        EXPECT_EQ(Raw[Index * 4 + 1], Pixels[Index].G);
        EXPECT_EQ(Raw[Index * 4 + 2], Pixels[Index].R);
        EXPECT_EQ(Raw[Index * 4 + 3], Pixels[Index].A);
    }

    // Numbers 1 to 3 now exist, so the same call goes on to 4.
    AInputController::AcceptScreenshot(3, 2, Pixels);
    EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Dir, FString("Screenshot00004.png"))));
}

using ScreenshotAction = FControllerWorldTest;

TEST_F(ScreenshotAction, EachPressWritesTheNextPaintedFrame)
{
    FDisplayDevice::Get().SetWindow(FIntPoint(64, 48), EWindowMode::Windowed);
    Driver.AdvanceFrames(1);
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), FString("Screenshots"));
    for (const char* Name : {"Screenshot00001.png", "Screenshot00002.png"})
    {
        // Nothing is written yet: the request stays pending until the next frame, and it asks for
        // the user interface to be in the picture.
        Controller->OnScreenshotPressed();
        EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
        EXPECT_TRUE(FScreenshotRequest::ShouldShowUI());
        Driver.AdvanceFrames(1);
        TArray<uint8> Bytes;
        ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, FPaths::Combine(Dir, FString(Name)))) << Name;
        const std::shared_ptr<IImageWrapper> Decoder = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
        ASSERT_TRUE(Decoder->SetCompressed(Bytes.GetData(), Bytes.Num())) << *Decoder->GetError();
        EXPECT_EQ(Decoder->GetWidth(), 64);
        // The image has the size of the window set above.
        EXPECT_EQ(Decoder->GetHeight(), 48);
    }
    // The request was used up by the frame that served it, so another frame must not write a third
    // file.
    Driver.AdvanceFrames(1); // no press, no file
    EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Dir, FString("Screenshot00003.png"))));
}
