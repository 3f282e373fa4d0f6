#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "UObject/ObjectMacros.h"
#include "DisplayDevice.generated.h"

UENUM(BlueprintType)
enum class EWindowMode : uint8
{
    Fullscreen = 0,
    WindowedFullscreen = 1,
    Windowed = 2,
};

// The display and the game's window. There is no display device here: the window front end
// (or a test) states the primary display's size and the fullscreen resolutions it offers and
// reports window resizes; the game user settings apply resolutions and window modes to it.
// Without a front end the display is 1920 x 1080 with a common list of resolutions.
//
// The window (the viewport) has the requested resolution in fullscreen and windowed mode, and
// the display's size in windowed fullscreen. Game thread only.
class FDisplayDevice
{
public:
    static FDisplayDevice& Get();

    FIntPoint GetPrimaryDisplaySize() const { return PrimaryDisplaySize; }
    void SetPrimaryDisplaySize(FIntPoint Size);
    // In the display's order (smallest first by convention).
    const TArray<FIntPoint>& GetSupportedFullscreenResolutions() const { return SupportedResolutions; }
    void SetSupportedFullscreenResolutions(const TArray<FIntPoint>& Resolutions);

    FIntPoint GetWindowSize() const { return WindowSize; }
    FIntPoint GetViewportSize() const { return WindowSize; }
    EWindowMode GetWindowMode() const { return WindowMode; }
    // Sizes below 1 x 1 become 1 x 1.
    void SetWindow(FIntPoint Resolution, EWindowMode Mode);
    // The user resized the window; only a windowed window can be resized.
    void Resize(FIntPoint NewSize);

    // How many pixels the desktop gives a pixel of an ordinary display (2 on a high-density one);
    // the interface scale is multiplied by it. Between 1 and 4.
    float GetContentScale() const { return ContentScale; }
    void SetContentScale(float Scale);
    // The content scale of a display of this many dots per inch: steps of a quarter over 96, so a
    // display near the ordinary density keeps 1. Unknown (0 or less) gives 1.
    static float ContentScaleForDpi(float DotsPerInch);

    // The stand-in's start state (tests).
    void Reset();

private:
    FDisplayDevice() { Reset(); }

    FIntPoint PrimaryDisplaySize;
    TArray<FIntPoint> SupportedResolutions;
    FIntPoint WindowSize;
    EWindowMode WindowMode = EWindowMode::WindowedFullscreen;
    float ContentScale = 1.f;
};
