#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "MouseCursor.h"
#include "Slate/SoftwareRenderer.h"

#include <functional>

// The interface's part of every engine frame (the engine loop's interface hook), after the
// world tick:
//   1. the window follows the display's viewport size and the interface DPI scale;
//   2. widgets of a world that is gone leave the viewport; the movie player's loading screen
//      covers the viewport while it plays;
//   3. queued input is routed (pointer moves raise enter and leave, presses go to the widget
//      under the pointer, keys to the focused widget); what no widget takes goes to the
//      first local player controller;
//   4. the paint pass: every shown widget ticks, is measured, arranged and registered for
//      hit testing, and the hover follows widgets that moved;
//   5. pixels are painted only when asked (the first local player's world through its camera,
//      the widgets over it): by the frame presenter of a window front end, which
//      gets every frame, and by a pending screenshot request, which gets the same frame.
//
// The interface starts with the engine (a start-up step of the engine loop, registered when
// the module loads or by RegisterWithEngineLoop); tests and tools may start it on their own.
class FInterfaceFrame
{
public:
    // Adds the interface to every engine start (once; later calls do nothing).
    static void RegisterWithEngineLoop();
    static void Startup();
    static void Shutdown();
    static bool IsRunning();

    static void Tick(float DeltaSeconds);
    // Runs a paint pass now and rasterises it.
    static FSlateImagePixels PaintScreen();

    // Input for the next frame, in pixels of the viewport.
    static void QueuePointerMove(const FVector2D& Position);
    static void QueueButton(const FKey& Button, bool bPressed);
    static void QueueDoubleClick(const FKey& Button);
    static void QueueWheel(float Delta);
    static void QueueKey(const FKey& Key, bool bPressed);
    // Typed text, one character event per code point.
    static void QueueText(const FString& Text);
    // An analog value (a gamepad stick or trigger) held this frame: widgets take no axes, so it
    // goes to the player controller's axis input.
    static void QueueAnalog(const FKey& Axis, float Value);
    // Routes everything queued now (instead of at the next frame).
    static void FlushInput();

    // Where input no widget takes goes; by default the first local player controller's
    // InputKey and InputAxis.
    using FUnhandledKeyRouter = std::function<void(const FKey& Key, EInputEvent Event)>;
    using FUnhandledAxisRouter = std::function<void(const FKey& Key, float Delta)>;
    static void SetUnhandledInputRouters(FUnhandledKeyRouter KeyRouter, FUnhandledAxisRouter AxisRouter);

    // A window front end shows each frame's painted image; an empty function stops painting
    // every frame.
    // The cursor the pointer shows: during a drag and drop the dragging user's cursor type when
    // one is set, else the innermost hovered widget's when one asks for a cursor,
    // else the first local player's default cursor, None when that player hides the cursor.
    static EMouseCursor::Type GetCursorShape();

    using FFramePresenter = std::function<void(const FSlateImagePixels& Frame)>;
    static void SetFramePresenter(FFramePresenter Presenter);
};
