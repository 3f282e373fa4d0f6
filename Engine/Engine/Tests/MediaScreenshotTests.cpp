/*
 * Checks the static request state of FScreenshotRequest: a handler is registered, a request is
 * raised, and OnFramePainted then delivers one frame and clears the request. Because that state
 * outlives a test, each test calls Reset before and after its work. The cases also cover frames
 * with no request, frames without a usable image, and removed handlers.
 */
#include "ScreenshotRequest.h"

#include <gtest/gtest.h>

TEST(MediaScreenshot, DeliversTheNextPaintedFrameOnce)
{
    FScreenshotRequest::Reset();
    int32 Calls = 0;
    FIntPoint Size;
    TArray<FColor> Got;
    FScreenshotRequest::AddCapturedHandler(
        [&](int32 X, int32 Y, const TArray<FColor>& Pixels)
        {
            ++Calls;
            Size = FIntPoint(X, Y);
            Got = Pixels;
        });

    FScreenshotRequest::OnFramePainted(FIntPoint(2, 1));
    EXPECT_EQ(Calls, 0); // nothing asked for

    FScreenshotRequest::RequestScreenshot(true);
    EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_TRUE(FScreenshotRequest::ShouldShowUI());
    const TArray<FColor> Painted = {FColor(1, 2, 3), FColor(4, 5, 6)};
    FScreenshotRequest::OnFramePainted(FIntPoint(2, 1), &Painted);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Size, FIntPoint(2, 1));
    EXPECT_EQ(Got, Painted);
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    FScreenshotRequest::OnFramePainted(FIntPoint(2, 1), &Painted);
    EXPECT_EQ(Calls, 1);
    FScreenshotRequest::Reset();
}

TEST(MediaScreenshot, WithoutAPaintedImageTheFrameIsBlack)
{
    FScreenshotRequest::Reset();
    TArray<FColor> Got;
    const int32 Handle = FScreenshotRequest::AddCapturedHandler([&](int32, int32, const TArray<FColor>& Pixels) { Got = Pixels; });
    FScreenshotRequest::RequestScreenshot(false);
    const TArray<FColor> WrongSize = {FColor(9, 9, 9)};
    // One pixel cannot fill a 3 x 2 frame, so the painted image is dropped and the handler gets 3
    // * 2 = 6 opaque black pixels instead.
    FScreenshotRequest::OnFramePainted(FIntPoint(3, 2), &WrongSize);
    ASSERT_EQ(Got.Num(), 6);
    EXPECT_EQ(Got[5], FColor(0, 0, 0, 255));

    FScreenshotRequest::RemoveCapturedHandler(Handle);
    Got.Reset();
    FScreenshotRequest::RequestScreenshot(false);
    FScreenshotRequest::OnFramePainted(FIntPoint(3, 2));
    EXPECT_TRUE(Got.IsEmpty());
    FScreenshotRequest::Reset();
}
