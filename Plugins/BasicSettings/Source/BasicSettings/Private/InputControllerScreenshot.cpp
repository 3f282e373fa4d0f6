/*
 * Saves screenshots: a press asks the engine for a capture, whose pixels come back through a
 * registered callback and are written as numbered PNG files under the project's saved directory.
 */
#include "InputController.h"

#include "ImageWrapper.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScreenshotRequest.h"

void AInputController::OnScreenshotPressed()
{
    // The handler stays for the rest of the run.
    static const int32 Handle = FScreenshotRequest::AddCapturedHandler(&AInputController::AcceptScreenshot);
    (void)Handle;
    FScreenshotRequest::RequestScreenshot(true);
}

void AInputController::AcceptScreenshot(int32 InSizeX, int32 InSizeY, const TArray<FColor>& InImageData)
{
    // The files are named .png, so they are encoded as PNG.
    const std::shared_ptr<IImageWrapper> Encoder = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    if (!Encoder || !Encoder->SetRaw(InImageData.GetData(), int64(InImageData.Num()) * 4, InSizeX, InSizeY, ERGBFormat::BGRA, 8))
    {
        return;
    }
    const TArray<uint8> Compressed = Encoder->GetCompressed(100);
    // The first free number wins, so gaps are filled: with 00001 and 00003 on disk, the next file
    // is 00002. With all 99999 taken, nothing is written.
    for (int32 Number = 1; Number <= 99999; ++Number)
    {
        const FString Path = FPaths::Combine(FPaths::ProjectSavedDir(), FString::Printf("Screenshots/Screenshot%05d.png", Number));
        if (!FPaths::FileExists(Path))
        {
            FFileHelper::SaveArrayToFile(Compressed, Path);
            return;
        }
    }
}
