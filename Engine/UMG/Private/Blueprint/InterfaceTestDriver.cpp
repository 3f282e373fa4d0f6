/*
 * Drives the interface from code by queueing input and flushing it at once, so the effects of a
 * call on widgets are there when it returns. Layout, ticking and painting wait for Frame or the
 * Advance methods, which run whole engine frames, or interface frames when no initialised loop is
 * given.
 */
#include "Blueprint/InterfaceTestDriver.h"

#include "Blueprint/InterfaceFrame.h"
#include "EngineLoop.h"
#include "MoviePlayer.h"

DEFINE_LOG_CATEGORY_STATIC(LogInterfaceTestDriver, Log, All);

// A frame time of zero or less falls back to a thirtieth of a second, which also keeps the
// division in AdvanceTime valid.
FInterfaceTestDriver::FInterfaceTestDriver(FEngineLoop* InLoop, float InFrameTime)
    : Loop(InLoop), FrameTime(InFrameTime > 0.f ? InFrameTime : 1.f / 30.f)
{
}

// With an initialised loop the engine runs the whole frame; a refused frame is logged and the
// driver carries on.
void FInterfaceTestDriver::Frame()
{
    if (Loop && Loop->IsInitialized())
    {
        FString Error;
        if (!Loop->Tick(FrameTime, Error))
        {
            UE_LOG(LogInterfaceTestDriver, Error, "Frame refused: %s", *Error);
        }
        return;
    }
    // What the engine loop's frame would do for the interface: the loading screen runs on the
    // frame's time once it is painted, or a screen stopped before its minimum time would cover
    // the viewport forever.
    FInterfaceFrame::Tick(FrameTime);
    FMoviePlayer::Get().Tick(FrameTime);
}

void FInterfaceTestDriver::AdvanceTime(float Seconds)
{
    // Rounds to whole frames but runs at least one for any positive time. At a frame time of 0.1,
    // 0.26 seconds gives 3 frames and 0.01 gives 1.
    const int32 Frames = Seconds > 0.f ? FMath::Max(1, FMath::RoundToInt(Seconds / FrameTime)) : 0;
    AdvanceFrames(Frames);
}

void FInterfaceTestDriver::AdvanceFrames(int32 Frames)
{
    for (int32 i = 0; i < Frames; ++i)
    {
        Frame();
    }
}

// The flush also replays anything queued earlier by other callers, ahead of this move.
void FInterfaceTestDriver::MovePointer(const FVector2D& Position)
{
    FInterfaceFrame::QueuePointerMove(Position);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::PressButton(const FKey& Button)
{
    FInterfaceFrame::QueueButton(Button, true);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::ReleaseButton(const FKey& Button)
{
    FInterfaceFrame::QueueButton(Button, false);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::Click(const FVector2D& Position, const FKey& Button)
{
    MovePointer(Position);
    PressButton(Button);
    ReleaseButton(Button);
}

// Sends press, release, double click, release: the double click event stands in for the second
// press, so just a release follows it.
void FInterfaceTestDriver::DoubleClick(const FVector2D& Position, const FKey& Button)
{
    Click(Position, Button);
    FInterfaceFrame::QueueDoubleClick(Button);
    FInterfaceFrame::QueueButton(Button, false);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::Wheel(float Delta)
{
    FInterfaceFrame::QueueWheel(Delta);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::PressKey(const FKey& Key)
{
    FInterfaceFrame::QueueKey(Key, true);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::ReleaseKey(const FKey& Key)
{
    FInterfaceFrame::QueueKey(Key, false);
    FInterfaceFrame::FlushInput();
}

void FInterfaceTestDriver::TapKey(const FKey& Key)
{
    PressKey(Key);
    ReleaseKey(Key);
}

void FInterfaceTestDriver::TypeText(const FString& Text)
{
    FInterfaceFrame::QueueText(Text);
    FInterfaceFrame::FlushInput();
}
