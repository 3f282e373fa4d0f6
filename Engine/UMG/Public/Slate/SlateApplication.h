#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/IntPoint.h"
#include "Slate/HitTestGrid.h"
#include "Slate/SWidget.h"

#include <functional>

class SOverlay;

// The one window: the game viewport. Its size is in pixels; its content is laid out in layout
// units, the pixel size divided by the DPI scale. Above the content lies a popup layer (open
// lists of combo boxes) and the visual of a running drag.
class SWindow : public SCompoundWidget
{
public:
    SWindow();
    const char* GetTypeName() const override { return "SWindow"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    TSharedRef<SWidget> GetContent() const { return Content; }
    // Popups are drawn above everything and hit first.
    void AddPopup(const TSharedRef<SWidget>& Popup, const FVector2D& LayoutPosition);
    void RemovePopup(const TSharedRef<SWidget>& Popup);
    bool HasPopup(const SWidget& Popup) const;
    // Whether a widget path (root first) runs through an open popup.
    bool IsOverPopup(const TArray<TSharedRef<SWidget>>& Path) const;
    void CloseAllPopups();

    FIntPoint GetSizeInPixels() const { return SizeInPixels; }
    void SetSizeInPixels(const FIntPoint& InSize) { SizeInPixels = InSize; }
    float GetDPIScale() const { return DPIScale; }
    void SetDPIScale(float InScale) { DPIScale = FMath::Max(InScale, 0.01f); }
    // The geometry the window's content is arranged in.
    FGeometry GetWindowGeometry() const;

private:
    TSharedRef<SWidget> Content;
    TSharedRef<SOverlay> Layers;
    TSharedRef<class SConstraintCanvas> PopupLayer;
    FIntPoint SizeInPixels = FIntPoint(1280, 720);
    float DPIScale = 1.f;
};

// One input user: the local player with its pointer. Its cursor type, while set, is the shape
// its pointer takes during a drag and drop; the drop's end clears it.
class FSlateUser
{
public:
    explicit FSlateUser(int32 InUserIndex) : UserIndex(InUserIndex) {}

    int32 GetUserIndex() const { return UserIndex; }
    void SetCursorType(EMouseCursor::Type InType) { CursorType = InType; }
    void ClearCursorType() { CursorType.reset(); }
    std::optional<EMouseCursor::Type> GetCursorType() const { return CursorType; }

private:
    int32 UserIndex = 0;
    std::optional<EMouseCursor::Type> CursorType;
};

// Routes input to the widgets under the pointer or with the keyboard focus, keeps the hover
// path, mouse capture, drag detection and drag-and-drop, and runs the paint pass. Input no
// widget handles goes to the game through the unhandled-input handlers. Game thread only.
class FSlateApplication
{
public:
    static void Create();
    static void Shutdown();
    static bool IsInitialized();
    static FSlateApplication& Get();

    TSharedRef<SWindow> GetWindow() const { return Window; }

    // --- Frame ----------------------------------------------------------------------------
    // Measures and paints the window. With bRecord the draw elements are kept for the
    // renderer (GetDrawElements); otherwise only geometry, hit testing and ticks are updated.
    // Afterwards the hover state follows widgets that moved under a still pointer.
    void Tick(float DeltaTime, bool bRecord = false);
    const FSlateWindowElementList& GetDrawElements() const { return DrawElements; }
    uint64 GetFrameNumber() const { return FrameNumber; }
    double GetCurrentTime() const { return CurrentTime; }
    FHitTestGrid& GetHitTestGrid() { return HitTestGrid; }

    // --- Pointer and keys -----------------------------------------------------------------
    const FVector2D& GetCursorPos() const { return CursorPos; }
    bool ProcessMouseMove(const FVector2D& NewPosition);
    bool ProcessMouseButtonDown(const FKey& Button);
    bool ProcessMouseButtonUp(const FKey& Button);
    bool ProcessMouseButtonDoubleClick(const FKey& Button);
    bool ProcessMouseWheel(float Delta);
    bool ProcessKeyDown(const FKey& Key, bool bIsRepeat = false);
    bool ProcessKeyUp(const FKey& Key);
    bool ProcessKeyChar(const FString& Character);
    bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
    const FModifierKeysState& GetModifierKeys() const { return Modifiers; }

    // Input no widget handled: keys and buttons with their event kind, and the wheel.
    using FUnhandledKeyHandler = std::function<void(const FKey& Key, EInputEvent Event)>;
    using FUnhandledWheelHandler = std::function<void(float Delta)>;
    void SetUnhandledKeyHandler(FUnhandledKeyHandler Handler) { UnhandledKeyHandler = std::move(Handler); }
    void SetUnhandledWheelHandler(FUnhandledWheelHandler Handler) { UnhandledWheelHandler = std::move(Handler); }

    // --- Focus, capture, hover ------------------------------------------------------------
    TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return FocusedWidget.Pin(); }
    void SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly);
    void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::Cleared) { SetKeyboardFocus(nullptr, Cause); }
    TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.Pin(); }
    void ReleaseMouseCapture();
    bool IsWidgetDirectlyHovered(const SWidget& Widget) const;
    // The widgets under the pointer at the last routing, root first.
    TArray<TSharedRef<SWidget>> GetHoveredPath() const;
    bool IsDragDropping() const { return DragDropContent.IsValid(); }
    const TSharedPtr<FDragDropOperation>& GetDragDroppingContent() const { return DragDropContent; }
    void CancelDragDrop();
    // The input user of the index: the one local user is 0; none for any other index.
    TSharedPtr<FSlateUser> GetUser(int32 UserIndex) const;

    // The pointer must move this far (pixels) with the button held before a drag starts.
    static constexpr float DragTriggerDistance = 5.f;

private:
    FSlateApplication();

    FPointerEvent MakePointerEvent(const FKey& EffectingButton, float WheelDelta) const;
    void RouteHover(const FPointerEvent& Event);
    void ProcessReply(const FReply& Reply, const TSharedRef<SWidget>& Handler, const FPointerEvent* MouseEvent);
    TArray<TSharedRef<SWidget>> GetFocusPath() const;
    bool BubblePointer(const TArray<TSharedRef<SWidget>>& Path, const FPointerEvent& Event,
                       FReply (SWidget::*Handler)(const FGeometry&, const FPointerEvent&));
    void DropAt(const FPointerEvent& Event);

    TSharedRef<SWindow> Window;
    FSlateWindowElementList DrawElements;
    FHitTestGrid HitTestGrid;
    uint64 FrameNumber = 0;
    double CurrentTime = 0.0;

    FVector2D CursorPos = FVector2D(0.f, 0.f);
    FVector2D LastCursorPos = FVector2D(0.f, 0.f);
    TSet<FKey> PressedButtons;
    FModifierKeysState Modifiers;
    TArray<TWeakPtr<SWidget>> HoverPath;
    TWeakPtr<SWidget> FocusedWidget;
    TWeakPtr<SWidget> MouseCaptor;

    TWeakPtr<SWidget> DragDetector;
    FKey DragDetectKey;
    FVector2D DragStartPos = FVector2D(0.f, 0.f);
    TSharedPtr<FDragDropOperation> DragDropContent;
    TSharedRef<FSlateUser> User;

    FUnhandledKeyHandler UnhandledKeyHandler;
    FUnhandledWheelHandler UnhandledWheelHandler;
};
