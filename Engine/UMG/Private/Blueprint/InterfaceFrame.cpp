/*
 * Runs the interface once per engine frame. Queued input is replayed into the Slate application,
 * and what the widgets leave unhandled goes to an installed router or to the first local player.
 * The world and the widgets over it are then painted into one image for a presenter or a
 * screenshot. All of this shares the single FFrameState behind State(), and Tick does nothing
 * until Startup has run. At load, a static initialiser adds an engine startup step that restarts
 * the interface and installs Tick as the frame hook.
 */
#include "Blueprint/InterfaceFrame.h"

#include "Blueprint/GameViewportClient.h"
#include "Blueprint/UserWidget.h"
#include "DisplayDevice.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "MeshPainter.h"
#include "MoviePlayer.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "ScreenshotRequest.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "Slate/Utf8.h"
#include "UserInterfaceSettings.h"
#include "UMGResources.h"
#include "World.h"

#include <memory>

namespace
{
enum class EQueuedInput : uint8
{
    Move,
    Button,
    DoubleClick,
    Wheel,
    Key,
    Text,
    Analog,
};

// One record serves all input kinds, so which fields count depends on Type. Delta is the wheel
// step for Wheel and the axis value for Analog, and Text holds a single code point.
struct FQueuedInput
{
    EQueuedInput Type = EQueuedInput::Move;
    FVector2D Position = FVector2D(0.f, 0.f);
    FKey Key;
    bool bPressed = false;
    float Delta = 0.f;
    FString Text;
};

// Shutdown clears the viewport, queue, painter and images but leaves the two routers and the
// presenter, so these survive a restart of the interface.
struct FFrameState
{
    bool bRunning = false;
    // A raw pointer the garbage collector does not see; Startup adds the object to the root set to
    // keep it alive until Shutdown.
    UGameViewportClient* Viewport = nullptr;
    TArray<FQueuedInput> Queue;
    // Weak, so that remembering a world does not keep it alive.
    TWeakObjectPtr<UWorld> LastWorld;
    FInterfaceFrame::FUnhandledKeyRouter KeyRouter;
    FInterfaceFrame::FUnhandledAxisRouter AxisRouter;
    FInterfaceFrame::FFramePresenter Presenter;
    // The loading screen shown above everything while the movie player plays it.
    TSharedPtr<SWidget> LoadingScreen;
    // Kept from frame to frame: a window paints millions of pixels each.
    std::unique_ptr<FMeshPainter> WorldPainter;
    FSlateImagePixels Frame;
};

// Built on the first call, so routers, a presenter or input can be set before Startup.
FFrameState& State()
{
    static FFrameState Instance;
    return Instance;
}

APlayerController* FirstLocalPlayer()
{
    if (!GEngine || !GEngine->World)
    {
        return nullptr;
    }
    return GEngine->GetFirstLocalPlayerController(GEngine->World);
}

// A router replaces the player rather than running before it. With neither a router nor a player
// the key is dropped.
void RouteKey(const FKey& Key, EInputEvent Event)
{
    if (State().KeyRouter)
    {
        State().KeyRouter(Key, Event);
    }
    else if (APlayerController* Player = FirstLocalPlayer())
    {
        Player->InputKey(Key, Event);
    }
}

// Makes the same choice as RouteKey but tests its own router, so installing just one of the two
// leaves the other kind of input with the player.
void RouteAxis(const FKey& Key, float Delta)
{
    if (State().AxisRouter)
    {
        State().AxisRouter(Key, Delta);
    }
    else if (APlayerController* Player = FirstLocalPlayer())
    {
        Player->InputAxis(Key, Delta);
    }
}

// The world of the first local player through its camera, with the projection picking uses, so
// a click meets what is drawn under it; black without a player.
void PaintWorld(const FIntPoint& Size, FSlateImagePixels& OutImage)
{
    const FColor Black(0, 0, 0, 255);
    APlayerController* Player = FirstLocalPlayer();
    if (!Player || !Player->GetWorld() || Size.X <= 0 || Size.Y <= 0)
    {
        OutImage.Init(Size.X, Size.Y, Black);
        return;
    }
    const FViewProjection View = APlayerCameraManager::GetViewProjection(Player, Size);
    // A reference to the shared pointer itself, so the painter made on the first call is found
    // again and restarted on later ones.
    std::unique_ptr<FMeshPainter>& Painter = State().WorldPainter;
    if (!Painter)
    {
        Painter = std::make_unique<FMeshPainter>(View, Black);
    }
    else
    {
        Painter->Restart(View, Black);
    }
    Painter->DrawWorld(Player->GetWorld());
    // The pixels are copied out because the callers paint widgets over OutImage, while the painter
    // keeps its own image for the next restart.
    OutImage.SizeX = Painter->GetImage().SizeX;
    OutImage.SizeY = Painter->GetImage().SizeY;
    OutImage.Pixels = Painter->GetImage().Pixels;
}

// The window follows the display's viewport and the interface scale, times the desktop's
// content scale.
void SyncWindow()
{
    const FDisplayDevice& Display = FDisplayDevice::Get();
    const FIntPoint Size = Display.GetViewportSize();
    const TSharedRef<SWindow> Window = FSlateApplication::Get().GetWindow();
    Window->SetSizeInPixels(Size);
    // The two scales multiply: an interface scale of 1.5 on a desktop with a content scale of 2
    // gives a DPI scale of 3.
    Window->SetDPIScale(GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(Size) * Display.GetContentScale());
}

// Widgets of a world that ended leave the viewport with it.
void DropWidgetsOfGoneWorlds()
{
    UWorld* Current = GEngine ? GEngine->World : nullptr;
    if (State().LastWorld.Get() == Current && State().LastWorld.IsValid() == (Current != nullptr))
    {
        return;
    }
    // Recorded before the viewport check, so a world change seen without a viewport is not handled
    // again later.
    State().LastWorld = Current;
    if (!State().Viewport)
    {
        return;
    }
    // The loop walks its own copy of the list, since RemoveFromParent takes widgets out of the
    // viewport during the loop.
    const TArray<UUserWidget*> Shown = State().Viewport->GetViewportWidgets();
    for (UUserWidget* Widget : Shown)
    {
        if (IsValid(Widget) && Widget->WasShownInAnotherWorld(Current))
        {
            Widget->RemoveFromParent();
        }
    }
}
// The movie player's screen covers the viewport while it plays.
void SyncLoadingScreen()
{
    FFrameState& S = State();
    const TSharedPtr<SWidget> Playing(FMoviePlayer::Get().GetWidget());
    // Comparing raw pointers also covers the case where no screen plays and none is shown. Without
    // a viewport the stored screen stays as it was, so a later call can still add the new one.
    if (Playing.Get() == S.LoadingScreen.Get() || !S.Viewport)
    {
        return;
    }
    if (S.LoadingScreen.IsValid())
    {
        // The old screen has to go before the pointer is overwritten, because S.LoadingScreen is
        // the record of which widget was added.
        S.Viewport->RemoveViewportWidgetContent(S.LoadingScreen.ToSharedRef());
    }
    S.LoadingScreen = Playing;
    if (Playing.IsValid())
    {
        S.Viewport->AddViewportWidgetContent(Playing.ToSharedRef(), MAX_int32);
    }
}
} // namespace

// Does nothing when already running. The Slate application is created first because the viewport
// installs itself in its window and the handlers below are set on it.
void FInterfaceFrame::Startup()
{
    FFrameState& S = State();
    if (S.bRunning)
    {
        return;
    }
    S.bRunning = true;
    FSlateApplication::Create();
    S.Viewport = NewObject<UGameViewportClient>(GetTransientPackage());
    S.Viewport->AddToRoot();
    S.Viewport->InstallInWindow();
    FUMGResources::Install();
    // The handler goes through RouteKey, which looks up the router for each key, so routers may be
    // installed or changed after Startup.
    FSlateApplication::Get().SetUnhandledKeyHandler([](const FKey& Key, EInputEvent Event) { RouteKey(Key, Event); });
    // One wheel step is reported both as an axis and as a key tap: a Delta of 1 sends
    // MouseWheelAxis with 1, then MouseScrollUp pressed and released.
    FSlateApplication::Get().SetUnhandledWheelHandler([](float Delta) {
        RouteAxis(EKeys::MouseWheelAxis, Delta);
        RouteKey(Delta > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown, IE_Pressed);
        RouteKey(Delta > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown, IE_Released);
    });
    // Tick sizes the window again on every frame, so starting without an engine just puts this
    // off.
    if (GEngine)
    {
        SyncWindow();
    }
}

// Takes things down in the reverse direction of Startup: widgets and viewport go while the Slate
// application still exists, then the application itself. A call while not running does nothing.
void FInterfaceFrame::Shutdown()
{
    FFrameState& S = State();
    if (!S.bRunning)
    {
        return;
    }
    if (S.Viewport)
    {
        S.Viewport->RemoveAllViewportWidgets();
        S.Viewport->RemoveFromRoot();
        S.Viewport->MarkPendingKill();
        S.Viewport->Layers.Reset();
        S.Viewport = nullptr;
    }
    FUMGResources::Uninstall();
    FSlateApplication::Shutdown();
    S.LoadingScreen.Reset();
    S.Queue.Empty();
    S.LastWorld.Reset();
    S.WorldPainter.reset();
    S.Frame = FSlateImagePixels();
    S.bRunning = false;
}

bool FInterfaceFrame::IsRunning()
{
    return State().bRunning;
}

// The order matters: the window gets its size and widgets of old worlds leave before input is
// replayed, so clicks meet the current layout owner. Painting comes last and shows the result of
// that input.
void FInterfaceFrame::Tick(float DeltaSeconds)
{
    if (!State().bRunning)
    {
        return;
    }
    SyncWindow();
    DropWidgetsOfGoneWorlds();
    FlushInput();
    // After the input, so that a screen a click started is painted in this frame.
    SyncLoadingScreen();
    const bool bScreenshot = FScreenshotRequest::IsScreenshotRequested();
    const bool bPresent = static_cast<bool>(State().Presenter);
    // The interface is hidden just for a screenshot that asks for it; a frame without a screenshot
    // counts as showing it.
    const bool bShowUI = !bScreenshot || FScreenshotRequest::ShouldShowUI();
    // The second argument asks for draw elements, which are needed when a presenter or a
    // screenshot with the interface will use them.
    FSlateApplication::Get().Tick(DeltaSeconds, bPresent || (bScreenshot && bShowUI));
    // Without a presenter or a screenshot the widgets have been ticked and nobody needs an image,
    // so the costly software painting is skipped.
    if (!bPresent && !bScreenshot)
    {
        return;
    }
    const FIntPoint Size = FSlateApplication::Get().GetWindow()->GetSizeInPixels();
    // The world under the widgets; a screenshot without the interface is the world alone.
    FSlateImagePixels& Pixels = State().Frame;
    PaintWorld(Size, Pixels);
    FSlateImagePixels WorldOnly;
    if (bScreenshot && !bShowUI)
    {
        // This copy must be taken before RenderOver. When a presenter and a screenshot without the
        // interface fall in the same frame, Pixels gets the widgets while WorldOnly stays plain.
        WorldOnly = Pixels;
    }
    if (bPresent || bShowUI)
    {
        FSlateSoftwareRenderer::RenderOver(FSlateApplication::Get().GetDrawElements(), Pixels);
    }
    if (bScreenshot)
    {
        FScreenshotRequest::OnFramePainted(Size, bShowUI ? &Pixels.Pixels : &WorldOnly.Pixels);
    }
    if (bPresent)
    {
        State().Presenter(Pixels);
    }
}

// Paints on demand into an image of its own, leaving the shared Frame alone. The zero time step
// asks Slate for draw elements without advancing time, and queued input is not flushed. Returns an
// empty image when not running.
FSlateImagePixels FInterfaceFrame::PaintScreen()
{
    FSlateImagePixels Pixels;
    if (!State().bRunning)
    {
        return Pixels;
    }
    FSlateApplication::Get().Tick(0.f, true);
    const FIntPoint Size = FSlateApplication::Get().GetWindow()->GetSizeInPixels();
    PaintWorld(Size, Pixels);
    FSlateSoftwareRenderer::RenderOver(FSlateApplication::Get().GetDrawElements(), Pixels);
    return Pixels;
}

// Like the other Queue methods, this just records the event; widgets and routers see it when
// FlushInput runs, in the order queued.
void FInterfaceFrame::QueuePointerMove(const FVector2D& Position)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::Move;
    Input.Position = Position;
    State().Queue.Add(Input);
}

void FInterfaceFrame::QueueButton(const FKey& Button, bool bPressed)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::Button;
    Input.Key = Button;
    Input.bPressed = bPressed;
    State().Queue.Add(Input);
}

void FInterfaceFrame::QueueDoubleClick(const FKey& Button)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::DoubleClick;
    Input.Key = Button;
    State().Queue.Add(Input);
}

void FInterfaceFrame::QueueWheel(float Delta)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::Wheel;
    Input.Delta = Delta;
    State().Queue.Add(Input);
}

void FInterfaceFrame::QueueKey(const FKey& Key, bool bPressed)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::Key;
    Input.Key = Key;
    Input.bPressed = bPressed;
    State().Queue.Add(Input);
}

// Splits the text so that each code point becomes its own character event. "aé" queues two entries
// although "é" takes two bytes in UTF-8, and an empty text queues none.
void FInterfaceFrame::QueueText(const FString& Text)
{
    TArray<uint32> CodePoints;
    FUtf8::Decode(Text, 0, Text.Len(), CodePoints);
    for (uint32 CodePoint : CodePoints)
    {
        FQueuedInput Input;
        Input.Type = EQueuedInput::Text;
        FUtf8::AppendCodePoint(Input.Text, CodePoint);
        State().Queue.Add(Input);
    }
}

// FlushInput sends analog values straight to RouteAxis, so widgets are not offered them first.
void FInterfaceFrame::QueueAnalog(const FKey& Axis, float Value)
{
    FQueuedInput Input;
    Input.Type = EQueuedInput::Analog;
    Input.Key = Axis;
    Input.Delta = Value;
    State().Queue.Add(Input);
}

// Asks in order of priority: the cursor of a running drag, then the hovered widgets, then the
// player controller. None is the answer when the player hides the cursor, Default when there is no
// player.
EMouseCursor::Type FInterfaceFrame::GetCursorShape()
{
    if (State().bRunning)
    {
        const FSlateApplication& App = FSlateApplication::Get();
        if (const TSharedPtr<FSlateUser> Dragging = App.GetUser(0); App.IsDragDropping() && Dragging && Dragging->GetCursorType())
        {
            return *Dragging->GetCursorType();
        }
        const TArray<TSharedRef<SWidget>> Hovered = App.GetHoveredPath();
        // Walks the hovered path from its end, so the last widget in it that names a cursor wins
        // and those without one are passed over.
        for (int32 Index = Hovered.Num() - 1; Index >= 0; --Index)
        {
            if (const std::optional<EMouseCursor::Type> Cursor = Hovered[Index]->GetCursor())
            {
                return *Cursor;
            }
        }
    }
    const APlayerController* Player = FirstLocalPlayer();
    if (!Player)
    {
        return EMouseCursor::Default;
    }
    return Player->ShouldShowMouseCursor() ? Player->DefaultMouseCursor : EMouseCursor::None;
}

// Replays the queue into Slate in order. While the interface is not running the queue is thrown
// away, so old input does not reach widgets after a later Startup.
void FInterfaceFrame::FlushInput()
{
    if (!State().bRunning)
    {
        State().Queue.Empty();
        return;
    }
    FSlateApplication& App = FSlateApplication::Get();
    // Handlers may queue more; those wait for the next flush.
    const TArray<FQueuedInput> Pending = State().Queue;
    State().Queue.Empty();
    for (const FQueuedInput& Input : Pending)
    {
        switch (Input.Type)
        {
        case EQueuedInput::Move:
        {
            // Measured before ProcessMouseMove, while Slate still holds the previous cursor
            // position.
            const FVector2D Delta = Input.Position - App.GetCursorPos();
            if (!App.ProcessMouseMove(Input.Position))
            {
                RouteAxis(EKeys::MouseX, Delta.X);
                // Screen Y grows downwards and the axis grows upwards, hence the sign. A move from
                // (100, 100) to (110, 80) gives MouseX 10 and MouseY 20.
                RouteAxis(EKeys::MouseY, -Delta.Y);
            }
            break;
        }
        case EQueuedInput::Button:
            if (Input.bPressed)
            {
                App.ProcessMouseButtonDown(Input.Key);
            }
            else
            {
                App.ProcessMouseButtonUp(Input.Key);
            }
            break;
        case EQueuedInput::DoubleClick:
            App.ProcessMouseButtonDoubleClick(Input.Key);
            break;
        case EQueuedInput::Wheel:
            App.ProcessMouseWheel(Input.Delta);
            break;
        case EQueuedInput::Key:
            if (Input.bPressed)
            {
                App.ProcessKeyDown(Input.Key);
            }
            else
            {
                App.ProcessKeyUp(Input.Key);
            }
            break;
        case EQueuedInput::Text:
            App.ProcessKeyChar(Input.Text);
            break;
        case EQueuedInput::Analog:
            RouteAxis(Input.Key, Input.Delta);
            break;
        }
    }
}

// Both routers are replaced together; passing an empty one gives that kind of input back to the
// first local player.
void FInterfaceFrame::SetUnhandledInputRouters(FUnhandledKeyRouter KeyRouter, FUnhandledAxisRouter AxisRouter)
{
    State().KeyRouter = std::move(KeyRouter);
    State().AxisRouter = std::move(AxisRouter);
}

// An empty presenter turns presenting off, after which Tick paints for screenshots alone.
void FInterfaceFrame::SetFramePresenter(FFramePresenter Presenter)
{
    State().Presenter = std::move(Presenter);
}

// The flag lets repeated calls add just one startup step.
void FInterfaceFrame::RegisterWithEngineLoop()
{
    static bool bRegistered = false;
    if (bRegistered)
    {
        return;
    }
    bRegistered = true;
    FEngineLoop::AddStartupStep("Interface", [](FString& OutError) {
        // An interface still running from before is shut down first, because Startup would
        // otherwise return early and keep the old viewport and widgets.
        if (FInterfaceFrame::IsRunning())
        {
            FInterfaceFrame::Shutdown();
        }
        FInterfaceFrame::Startup();
        FEngineLoop::SetInterfaceFrameHook(&FInterfaceFrame::Tick);
        return true;
    });
}

namespace
{
// Any program that loads the interface gets it with its engine.
[[maybe_unused]] const bool RegisteredWithEngineLoop = (FInterfaceFrame::RegisterWithEngineLoop(), true);
} // namespace
