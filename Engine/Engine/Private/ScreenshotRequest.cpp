/*
 * Holds one pending screenshot request for the whole process and hands the next painted frame to
 * the registered handlers. RequestScreenshot sets a flag, and OnFramePainted consumes it, so
 * several requests before a frame yield one capture with the latest UI choice.
 */
#include "ScreenshotRequest.h"

namespace
{
struct FScreenshotState
{
    bool bRequested = false;
    bool bShowUI = false;
    int32 NextHandle = 1;
    TArray<std::pair<int32, FScreenshotRequest::FCapturedHandler>> Handlers;
};

FScreenshotState& State()
{
    // Built on first use, so it is ready even for calls made during static initialization.
    static FScreenshotState Instance;
    return Instance;
}
} // namespace

void FScreenshotRequest::RequestScreenshot(bool bInShowUI)
{
    State().bRequested = true;
    State().bShowUI = bInShowUI;
}

bool FScreenshotRequest::IsScreenshotRequested()
{
    return State().bRequested;
}

bool FScreenshotRequest::ShouldShowUI()
{
    return State().bShowUI;
}

int32 FScreenshotRequest::AddCapturedHandler(FCapturedHandler Handler)
{
    const int32 Handle = State().NextHandle++;
    State().Handlers.Add({Handle, std::move(Handler)});
    return Handle;
}

void FScreenshotRequest::RemoveCapturedHandler(int32 Handle)
{
    State().Handlers.RemoveAll([Handle](const auto& Entry) { return Entry.first == Handle; });
}

void FScreenshotRequest::OnFramePainted(const FIntPoint& ViewportSize, const TArray<FColor>* PaintedPixels)
{
    if (!State().bRequested)
    {
        return;
    }
    // Cleared before the handlers run, so a handler can request another capture for a later frame.
    State().bRequested = false;
    const int32 SizeX = FMath::Max(0, ViewportSize.X);
    const int32 SizeY = FMath::Max(0, ViewportSize.Y);
    TArray<FColor> Blank;
    const TArray<FColor>* Pixels = PaintedPixels;
    // Missing pixels or a wrong count are replaced by opaque black, so handlers always get SizeX *
    // SizeY entries.
    if (!Pixels || Pixels->Num() != SizeX * SizeY)
    {
        Blank.Init(FColor(0, 0, 0, 255), SizeX * SizeY);
        Pixels = &Blank;
    }
    // A handler may add or remove handlers; the ones present now are called.
    const auto Handlers = State().Handlers;
    for (const auto& Entry : Handlers)
    {
        if (Entry.second)
        {
            Entry.second(SizeX, SizeY, *Pixels);
        }
    }
}

void FScreenshotRequest::Reset()
{
    State() = FScreenshotState();
}
