/*
 * Keeps one process-wide record of the display, its window and the content scale. The setters
 * adjust what they are given, so a window has at least one pixel each way and the scale stays
 * within 1 to 4. In WindowedFullscreen mode the window size follows the primary display.
 */
#include "DisplayDevice.h"

#include <algorithm>

namespace
{
FIntPoint AtLeastOnePixel(FIntPoint Size)
{
    return FIntPoint(std::max(Size.X, 1), std::max(Size.Y, 1));
}
} // namespace

FDisplayDevice& FDisplayDevice::Get()
{
    static FDisplayDevice Instance;
    return Instance;
}

void FDisplayDevice::Reset()
{
    PrimaryDisplaySize = FIntPoint(1920, 1080);
    SupportedResolutions = {{640, 480},  {800, 600},  {1024, 768}, {1280, 720}, {1280, 800},  {1280, 1024},
                            {1366, 768}, {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080}};
    WindowSize = PrimaryDisplaySize;
    WindowMode = EWindowMode::WindowedFullscreen;
    ContentScale = 1.f;
}

void FDisplayDevice::SetContentScale(float Scale)
{
    ContentScale = FMath::IsFinite(Scale) ? FMath::Clamp(Scale, 1.f, 4.f) : 1.f;
}

float FDisplayDevice::ContentScaleForDpi(float DotsPerInch)
{
    // The negated comparison also catches NaN, which a plain "<= 0" would let through.
    if (!(DotsPerInch > 0.f))
    {
        return 1.f;
    }
    // Rounds to quarter steps: 110 dpi gives 4.58 quarters, rounded to 5, so 1.25; 72 dpi gives
    // 0.75, raised to 1.
    return FMath::Clamp(FMath::RoundToFloat(DotsPerInch / 96.f * 4.f) / 4.f, 1.f, 4.f);
}

void FDisplayDevice::SetPrimaryDisplaySize(FIntPoint Size)
{
    PrimaryDisplaySize = AtLeastOnePixel(Size);
    if (WindowMode == EWindowMode::WindowedFullscreen)
    {
        WindowSize = PrimaryDisplaySize;
    }
}

void FDisplayDevice::SetSupportedFullscreenResolutions(const TArray<FIntPoint>& Resolutions)
{
    SupportedResolutions = Resolutions.FilterByPredicate([](const FIntPoint& R) { return R.X > 0 && R.Y > 0; });
}

void FDisplayDevice::SetWindow(FIntPoint Resolution, EWindowMode Mode)
{
    WindowMode = Mode;
    WindowSize = Mode == EWindowMode::WindowedFullscreen ? PrimaryDisplaySize : AtLeastOnePixel(Resolution);
}

void FDisplayDevice::Resize(FIntPoint NewSize)
{
    // Outside Windowed mode the new size is dropped.
    if (WindowMode == EWindowMode::Windowed)
    {
        WindowSize = AtLeastOnePixel(NewSize);
    }
}
