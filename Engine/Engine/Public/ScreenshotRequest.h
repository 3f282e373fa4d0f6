#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"

#include <functional>

// A screenshot asked for now is taken from the next painted frame: when the frame is done,
// every captured-handler receives its pixels on the game thread.
class FScreenshotRequest
{
public:
    using FCapturedHandler = std::function<void(int32 SizeX, int32 SizeY, const TArray<FColor>& Pixels)>;

    static void RequestScreenshot(bool bInShowUI);
    static bool IsScreenshotRequested();
    static bool ShouldShowUI();

    // Handlers stay for the rest of the run unless removed by their handle.
    static int32 AddCapturedHandler(FCapturedHandler Handler);
    static void RemoveCapturedHandler(int32 Handle);

    // Called by the engine loop once a frame has been painted. Without a painted image (no
    // interface yet, or a headless run) the frame is an opaque black image of the viewport size.
    static void OnFramePainted(const FIntPoint& ViewportSize, const TArray<FColor>* PaintedPixels = nullptr);

    // Forgets the pending request and every handler (engine shutdown, tests).
    static void Reset();
};
