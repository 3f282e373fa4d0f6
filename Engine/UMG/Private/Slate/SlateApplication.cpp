/*
 * Runs the widget tree: Tick lays out and paints the window and fills the hit test grid, and the
 * Process functions turn raw input into widget calls. Pointer input follows the grid's path under
 * the cursor and keyboard input follows the parents of the focused widget, both from the deepest
 * widget outwards until one handles it. The handler's reply then goes through ProcessReply, which
 * changes capture, focus and drag state. Because hits come from the last painted grid, input is
 * matched against the layout of the latest Tick. Widgets are remembered through weak pointers, so
 * each use pins them first.
 */
#include "Slate/SlateApplication.h"

#include "Slate/SBoxPanel.h"
#include "Slate/SConstraintCanvas.h"

namespace
{
// Returns a reference to the pointer so that Create and Shutdown can assign it.
FSlateApplication*& Instance()
{
    static FSlateApplication* Application = nullptr;
    return Application;
}

bool Contains(const TArray<TSharedRef<SWidget>>& Path, const SWidget* Widget)
{
    return Path.ContainsByPredicate([Widget](const TSharedRef<SWidget>& W) { return W.Get() == Widget; });
}

// The widget and its parents, root first.
TArray<TSharedRef<SWidget>> PathOf(const TSharedPtr<SWidget>& Leaf)
{
    TArray<TSharedRef<SWidget>> Path;
    for (TSharedPtr<SWidget> Widget = Leaf; Widget.IsValid(); Widget = Widget->GetParentWidget())
    {
        Path.Insert(Widget.ToSharedRef(), 0);
    }
    return Path;
}

// A disabled widget and everything inside it take no presses, wheel turns or keys; the
// widgets around it still do.
TArray<TSharedRef<SWidget>> EnabledPart(TArray<TSharedRef<SWidget>> Path)
{
    // The path is root first, so this finds the outermost disabled widget and cuts from there. For
    // root, panel, disabled box, button, what remains is root and panel.
    const int32 Disabled = Path.IndexOfByPredicate([](const TSharedRef<SWidget>& W) { return !W->IsEnabled(); });
    if (Disabled != INDEX_NONE)
    {
        Path.RemoveAt(Disabled, Path.Num() - Disabled);
    }
    return Path;
}
} // namespace

// Slot 0 holds the content and slot 1 the popups, so popups are drawn on top; SetContent relies on
// this order. The layers are themselves invisible to hit tests, so an empty popup layer does not
// cover the content.
SWindow::SWindow()
    : Content(SNullWidget::NullWidget()), Layers(MakeShared<SOverlay>()), PopupLayer(MakeShared<SConstraintCanvas>())
{
    Layers->AddSlot(0)[Content];
    Layers->AddSlot(1)[PopupLayer];
    PopupLayer->SetVisibility(EVisibility::SelfHitTestInvisible);
    Layers->SetVisibility(EVisibility::SelfHitTestInvisible);
    ChildSlot[Layers];
    SetVisibility(EVisibility::SelfHitTestInvisible);
}

void SWindow::SetContent(const TSharedRef<SWidget>& InContent)
{
    Content = InContent;
    Layers->GetSlot(0)[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

// Removing the popup first means that adding it twice moves it instead of giving it two slots.
void SWindow::AddPopup(const TSharedRef<SWidget>& Popup, const FVector2D& LayoutPosition)
{
    RemovePopup(Popup);
    PopupLayer->AddSlot().Offset(FMargin(LayoutPosition.X, LayoutPosition.Y, 0.f, 0.f)).AutoSize(true)[Popup];
}

void SWindow::RemovePopup(const TSharedRef<SWidget>& Popup)
{
    PopupLayer->RemoveSlot(Popup);
}

bool SWindow::HasPopup(const SWidget& Popup) const
{
    for (int32 i = 0; i < PopupLayer->NumSlots(); ++i)
    {
        if (PopupLayer->GetSlot(i).GetWidget().Get() == &Popup)
        {
            return true;
        }
    }
    return false;
}

// Looks for a popup anywhere in the path, so a press on a button deep inside a popup counts as
// being over it.
bool SWindow::IsOverPopup(const TArray<TSharedRef<SWidget>>& Path) const
{
    for (int32 i = 0; i < PopupLayer->NumSlots(); ++i)
    {
        if (Contains(Path, PopupLayer->GetSlot(i).GetWidget().Get()))
        {
            return true;
        }
    }
    return false;
}

void SWindow::CloseAllPopups()
{
    PopupLayer->ClearChildren();
}

// Local size is pixels divided by the DPI scale: 1920 by 1080 at 1.5 becomes 1280 by 720. Negative
// pixel sizes count as zero.
FGeometry SWindow::GetWindowGeometry() const
{
    const FVector2D Pixels(static_cast<float>(FMath::Max(0, SizeInPixels.X)), static_cast<float>(FMath::Max(0, SizeInPixels.Y)));
    return FGeometry::MakeRoot(Pixels / DPIScale, FVector2D(0.f, 0.f), DPIScale);
}

FSlateApplication::FSlateApplication() : Window(MakeShared<SWindow>()), User(MakeShared<FSlateUser>(0)) {}

// One user exists, made with index 0; other indices give a null pointer.
TSharedPtr<FSlateUser> FSlateApplication::GetUser(int32 UserIndex) const
{
    return UserIndex == User->GetUserIndex() ? TSharedPtr<FSlateUser>(User) : TSharedPtr<FSlateUser>();
}

// Calling this again keeps the existing application and its state.
void FSlateApplication::Create()
{
    if (!Instance())
    {
        Instance() = new FSlateApplication();
    }
}

// Calling this without an application does nothing, since deleting null is allowed. Clearing the
// pointer lets Create build a new one.
void FSlateApplication::Shutdown()
{
    delete Instance();
    Instance() = nullptr;
}

bool FSlateApplication::IsInitialized()
{
    return Instance() != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
    check(Instance());
    return *Instance();
}

// The order matters: the prepass works out desired sizes that painting uses, and painting fills
// the freshly cleared hit grid that RouteHover reads at the end.
void FSlateApplication::Tick(float DeltaTime, bool bRecord)
{
    ++FrameNumber;
    // A negative delta adds nothing, so the clock never runs backwards.
    CurrentTime += static_cast<double>(FMath::Max(0.f, DeltaTime));
    const FGeometry Root = Window->GetWindowGeometry();
    Window->SlatePrepass(Window->GetDPIScale());
    DrawElements = FSlateWindowElementList(bRecord);
    const FVector2D Pixels = Root.GetAbsoluteSize();
    DrawElements.Reset(FSlateRect(0.f, 0.f, Pixels.X, Pixels.Y));
    HitTestGrid.Clear();
    const FPaintArgs Args(&HitTestGrid, CurrentTime, DeltaTime);
    int32 Layer = Window->Paint(Args, Root, FSlateRect(0.f, 0.f, Pixels.X, Pixels.Y), DrawElements, 0, FWidgetStyle(), true);

    // The visual of a drag follows the pointer above everything, and is never hit.
    if (DragDropContent.IsValid())
    {
        if (TSharedPtr<SWidget> Decorator = DragDropContent->GetDefaultDecorator())
        {
            Decorator->SlatePrepass(Window->GetDPIScale());
            const FVector2D Size = Decorator->GetDesiredSize();
            // The cursor is in pixels and must be brought to local units first. A cursor at 300
            // with scale 1.5 is at 200; a decorator 40 wide with pivot 0.5 then starts at 180.
            const FVector2D At = CursorPos / Window->GetDPIScale() - Size * DragDropContent->GetDecoratorPivot();
            // Passing no grid keeps the decorator out of hit testing, so the widgets beneath it
            // can still be found as drop targets.
            const FPaintArgs NoHits(nullptr, CurrentTime, DeltaTime);
            Decorator->Paint(NoHits, Root.MakeChild(At, Size), FSlateRect(0.f, 0.f, Pixels.X, Pixels.Y), DrawElements, Layer + 1,
                             FWidgetStyle(), true);
        }
    }
    // Hover is refreshed even when the pointer is still, because widgets may have moved, appeared
    // or gone beneath it.
    RouteHover(MakePointerEvent(FKey(), 0.f));
}

// Takes a snapshot of the current input state, so callers update the cursor and PressedButtons
// before calling it.
FPointerEvent FSlateApplication::MakePointerEvent(const FKey& EffectingButton, float WheelDelta) const
{
    return FPointerEvent(CursorPos, LastCursorPos, PressedButtons, EffectingButton, WheelDelta, Modifiers);
}

// Widgets destroyed since the last hover update are left out, so the result can be shorter than
// HoverPath.
TArray<TSharedRef<SWidget>> FSlateApplication::GetHoveredPath() const
{
    TArray<TSharedRef<SWidget>> Path;
    for (const TWeakPtr<SWidget>& Weak : HoverPath)
    {
        if (TSharedPtr<SWidget> Widget = Weak.Pin())
        {
            Path.Add(Widget.ToSharedRef());
        }
    }
    return Path;
}

bool FSlateApplication::IsWidgetDirectlyHovered(const SWidget& Widget) const
{
    return !HoverPath.IsEmpty() && HoverPath.Last().Pin().Get() == &Widget;
}

// Compares the old and new paths and notifies only the widgets that differ. Going from root,
// panel, A to root, panel, B, A gets a leave and B an enter, while root and panel hear nothing.
void FSlateApplication::RouteHover(const FPointerEvent& Event)
{
    const TArray<TSharedRef<SWidget>> NewPath = HitTestGrid.GetBubblePath(CursorPos);
    const TArray<TSharedRef<SWidget>> OldPath = GetHoveredPath();
    // HoverPath is replaced before any callback runs, so a handler that asks about hover sees the
    // new state. The local paths hold strong references that keep the widgets alive during the
    // calls.
    HoverPath.Empty();
    for (const TSharedRef<SWidget>& Widget : NewPath)
    {
        HoverPath.Add(Widget);
    }
    // Leaves run from the deepest widget outwards and enters from the root inwards, so a parent is
    // entered before its child and left after it.
    for (int32 i = OldPath.Num() - 1; i >= 0; --i)
    {
        if (!Contains(NewPath, OldPath[i].Get()))
        {
            if (DragDropContent.IsValid())
            {
                OldPath[i]->OnDragLeave(FDragDropEvent(Event, DragDropContent));
            }
            OldPath[i]->OnMouseLeave(Event);
        }
    }
    for (const TSharedRef<SWidget>& Widget : NewPath)
    {
        if (!Contains(OldPath, Widget.Get()))
        {
            Widget->OnMouseEnter(Widget->GetCachedGeometry(), Event);
            if (DragDropContent.IsValid())
            {
                Widget->OnDragEnter(Widget->GetCachedGeometry(), FDragDropEvent(Event, DragDropContent));
            }
        }
    }
}

// Applies the requests in a reply in a fixed order. Release comes before capture and clearing
// focus before setting it, so a reply that asks for both ends up with the new captor or the new
// focus.
void FSlateApplication::ProcessReply(const FReply& Reply, const TSharedRef<SWidget>& Handler, const FPointerEvent* MouseEvent)
{
    if (Reply.ShouldReleaseMouse())
    {
        ReleaseMouseCapture();
    }
    if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor(); Captor.IsValid())
    {
        TSharedPtr<SWidget> Old = MouseCaptor.Pin();
        // The previous captor is told of its loss only when a different widget takes over;
        // capturing again is silent.
        if (Old.IsValid() && Old.Get() != Captor.Get())
        {
            Old->OnMouseCaptureLost();
        }
        MouseCaptor = Captor;
    }
    if (Reply.ShouldClearUserFocus())
    {
        ClearKeyboardFocus(EFocusCause::Cleared);
    }
    if (const TSharedPtr<SWidget>& Recipient = Reply.GetFocusRecipient(); Recipient.IsValid())
    {
        SetKeyboardFocus(Recipient, MouseEvent ? EFocusCause::Mouse : EFocusCause::SetDirectly);
    }
    // This only arms the detection. OnDragDetected is called from ProcessMouseMove once the
    // pointer has gone far enough from DragStartPos with the key held.
    if (const TSharedPtr<SWidget>& Detector = Reply.GetDragDetector(); Detector.IsValid())
    {
        DragDetector = Detector;
        DragDetectKey = Reply.GetDetectDragKey();
        DragStartPos = CursorPos;
    }
    // Starting a drag ends both detection and capture, since from here on moves and releases go to
    // the drag operation.
    if (const TSharedPtr<FDragDropOperation>& Operation = Reply.GetDragDropContent(); Operation.IsValid())
    {
        DragDropContent = Operation;
        DragDetector.Reset();
        ReleaseMouseCapture();
    }
}

// Handler is a pointer to a virtual SWidget method, so one loop serves press, release, move, wheel
// and double click. Only the first reply that handles the event is processed; the widgets further
// out are not called.
bool FSlateApplication::BubblePointer(const TArray<TSharedRef<SWidget>>& Path, const FPointerEvent& Event,
                                      FReply (SWidget::*Handler)(const FGeometry&, const FPointerEvent&))
{
    for (int32 i = Path.Num() - 1; i >= 0; --i)
    {
        const TSharedRef<SWidget>& Widget = Path[i];
        const FReply Reply = (Widget.Get()->*Handler)(Widget->GetCachedGeometry(), Event);
        if (Reply.IsEventHandled())
        {
            ProcessReply(Reply, Widget, &Event);
            return true;
        }
    }
    return false;
}

// Drag detection comes first, then hover, then one receiver: the drag in progress, else the
// captor, else the hovered path.
bool FSlateApplication::ProcessMouseMove(const FVector2D& NewPosition)
{
    LastCursorPos = CursorPos;
    CursorPos = NewPosition;
    const FPointerEvent Event = MakePointerEvent(FKey(), 0.f);

    if (TSharedPtr<SWidget> Detector = DragDetector.Pin())
    {
        if (PressedButtons.Contains(DragDetectKey) && FVector2D::Distance(DragStartPos, CursorPos) > DragTriggerDistance)
        {
            // Disarmed before the call so that one gesture is reported once; the reply may arm it
            // again.
            DragDetector.Reset();
            const FReply Reply = Detector->OnDragDetected(Detector->GetCachedGeometry(), Event);
            if (Reply.IsEventHandled())
            {
                ProcessReply(Reply, Detector.ToSharedRef(), &Event);
            }
        }
    }

    // Hover is updated before the drag code below, which takes its path from GetHoveredPath.
    RouteHover(Event);
    if (DragDropContent.IsValid())
    {
        const FDragDropEvent DragEvent(Event, DragDropContent);
        DragDropContent->OnDragged(DragEvent);
        const TArray<TSharedRef<SWidget>> Path = GetHoveredPath();
        for (int32 i = Path.Num() - 1; i >= 0; --i)
        {
            // Only whether the event was handled matters here; the reply's other requests are not
            // applied.
            if (Path[i]->OnDragOver(Path[i]->GetCachedGeometry(), DragEvent).IsEventHandled())
            {
                break;
            }
        }
        return true;
    }
    // The captor gets the move wherever the pointer is, and the move counts as handled whatever it
    // replies.
    if (TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
    {
        const FReply Reply = Captor->OnMouseMove(Captor->GetCachedGeometry(), Event);
        ProcessReply(Reply, Captor.ToSharedRef(), &Event);
        return true;
    }
    return BubblePointer(GetHoveredPath(), Event, &SWidget::OnMouseMove);
}

bool FSlateApplication::ProcessMouseButtonDown(const FKey& Button)
{
    PressedButtons.Add(Button);
    const FPointerEvent Event = MakePointerEvent(Button, 0.f);
    // The uncut path is kept for the popup test, so a press on a disabled widget inside a popup
    // does not close that popup. Handlers and focus use the enabled part.
    const TArray<TSharedRef<SWidget>> HitPath = HitTestGrid.GetBubblePath(CursorPos);
    const TArray<TSharedRef<SWidget>> Path = EnabledPart(HitPath);

    bool bHandled = false;
    // Remembered before any handler runs, so that a focus change made by a handler can be told
    // apart below.
    const TSharedPtr<SWidget> FocusBefore = FocusedWidget.Pin();
    if (TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
    {
        const FReply Reply = Captor->OnMouseButtonDown(Captor->GetCachedGeometry(), Event);
        ProcessReply(Reply, Captor.ToSharedRef(), &Event);
        bHandled = true;
    }
    else
    {
        // A press outside the open popups closes them.
        if (!Window->IsOverPopup(HitPath))
        {
            Window->CloseAllPopups();
        }
        bHandled = BubblePointer(Path, Event, &SWidget::OnMouseButtonDown);
    }
    // A press moves the keyboard focus to the deepest focusable widget under the pointer,
    // unless a handler chose a widget itself.
    if (FocusedWidget.Pin() == FocusBefore)
    {
        TSharedPtr<SWidget> Focusable;
        for (int32 i = Path.Num() - 1; i >= 0 && !Focusable.IsValid(); --i)
        {
            if (Path[i]->SupportsKeyboardFocus())
            {
                Focusable = Path[i];
            }
        }
        // If nothing in the path supports focus, Focusable is still null and this clears the
        // focus. A press on the widget that already has it changes nothing.
        if (Focusable.Get() != FocusBefore.Get())
        {
            SetKeyboardFocus(Focusable, EFocusCause::Mouse);
        }
    }
    if (!bHandled && UnhandledKeyHandler)
    {
        UnhandledKeyHandler(Button, IE_Pressed);
    }
    return bHandled;
}

// Ends a drag by offering it to the widgets under the pointer, deepest first. The widgets on the
// path then get a drag leave, including one that took the drop, and the operation itself is told
// last whether anyone did.
void FSlateApplication::DropAt(const FPointerEvent& Event)
{
    TSharedPtr<FDragDropOperation> Operation = DragDropContent;
    // Cleared before the callbacks, so they see no drag in progress; the local pointer keeps the
    // operation alive until the end.
    DragDropContent.Reset();
    User->ClearCursorType();
    const FDragDropEvent DragEvent(Event, Operation);
    bool bHandled = false;
    const TArray<TSharedRef<SWidget>> Path = EnabledPart(HitTestGrid.GetBubblePath(CursorPos));
    for (int32 i = Path.Num() - 1; i >= 0 && !bHandled; --i)
    {
        bHandled = Path[i]->OnDrop(Path[i]->GetCachedGeometry(), DragEvent).IsEventHandled();
    }
    for (const TSharedRef<SWidget>& Widget : Path)
    {
        Widget->OnDragLeave(DragEvent);
    }
    Operation->OnDrop(bHandled, Event);
}

bool FSlateApplication::ProcessMouseButtonUp(const FKey& Button)
{
    PressedButtons.Remove(Button);
    const FPointerEvent Event = MakePointerEvent(Button, 0.f);
    // Releasing the key before the pointer has moved far enough makes the gesture a click, not a
    // drag.
    if (Button == DragDetectKey)
    {
        DragDetector.Reset();
    }
    // A release during a drag becomes a drop, so no widget gets OnMouseButtonUp for it.
    if (DragDropContent.IsValid())
    {
        DropAt(Event);
        return true;
    }
    bool bHandled = false;
    if (TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
    {
        const FReply Reply = Captor->OnMouseButtonUp(Captor->GetCachedGeometry(), Event);
        ProcessReply(Reply, Captor.ToSharedRef(), &Event);
        bHandled = true;
    }
    else
    {
        bHandled = BubblePointer(EnabledPart(HitTestGrid.GetBubblePath(CursorPos)), Event, &SWidget::OnMouseButtonUp);
    }
    if (!bHandled && UnhandledKeyHandler)
    {
        UnhandledKeyHandler(Button, IE_Released);
    }
    return bHandled;
}

// Goes straight to the widgets under the pointer, without the captor, popup or focus steps of a
// single press.
bool FSlateApplication::ProcessMouseButtonDoubleClick(const FKey& Button)
{
    PressedButtons.Add(Button);
    const FPointerEvent Event = MakePointerEvent(Button, 0.f);
    const bool bHandled = BubblePointer(EnabledPart(HitTestGrid.GetBubblePath(CursorPos)), Event, &SWidget::OnMouseButtonDoubleClick);
    if (!bHandled && UnhandledKeyHandler)
    {
        UnhandledKeyHandler(Button, IE_DoubleClick);
    }
    return bHandled;
}

bool FSlateApplication::ProcessMouseWheel(float Delta)
{
    const FPointerEvent Event = MakePointerEvent(FKey(), Delta);
    const bool bHandled = BubblePointer(EnabledPart(HitTestGrid.GetBubblePath(CursorPos)), Event, &SWidget::OnMouseWheel);
    if (!bHandled && UnhandledWheelHandler)
    {
        UnhandledWheelHandler(Delta);
    }
    return bHandled;
}

// With no focus, or a focused widget that has been destroyed, the path is empty and keys go
// straight to the fallback.
TArray<TSharedRef<SWidget>> FSlateApplication::GetFocusPath() const
{
    return PathOf(FocusedWidget.Pin());
}

bool FSlateApplication::ProcessKeyDown(const FKey& Key, bool bIsRepeat)
{
    // Modifiers change before the event is built, so the event for pressing Shift already reports
    // Shift as down.
    if (Key == EKeys::LeftShift || Key == EKeys::RightShift)
    {
        Modifiers.bIsShiftDown = true;
    }
    else if (Key == EKeys::LeftControl || Key == EKeys::RightControl)
    {
        Modifiers.bIsControlDown = true;
    }
    else if (Key == EKeys::LeftAlt || Key == EKeys::RightAlt)
    {
        Modifiers.bIsAltDown = true;
    }
    const FKeyEvent Event(Key, Modifiers, bIsRepeat);
    const TArray<TSharedRef<SWidget>> Path = EnabledPart(GetFocusPath());
    for (int32 i = Path.Num() - 1; i >= 0; --i)
    {
        const FReply Reply = Path[i]->OnKeyDown(Path[i]->GetCachedGeometry(), Event);
        if (Reply.IsEventHandled())
        {
            ProcessReply(Reply, Path[i], nullptr);
            return true;
        }
    }
    // Escape cancels a drag only if no focused widget used the key first.
    if (Key == EKeys::Escape && DragDropContent.IsValid())
    {
        CancelDragDrop();
        return true;
    }
    if (UnhandledKeyHandler)
    {
        UnhandledKeyHandler(Key, bIsRepeat ? IE_Repeat : IE_Pressed);
    }
    // False means that no widget used the key, even when UnhandledKeyHandler was called.
    return false;
}

bool FSlateApplication::ProcessKeyUp(const FKey& Key)
{
    if (Key == EKeys::LeftShift || Key == EKeys::RightShift)
    {
        Modifiers.bIsShiftDown = false;
    }
    else if (Key == EKeys::LeftControl || Key == EKeys::RightControl)
    {
        Modifiers.bIsControlDown = false;
    }
    else if (Key == EKeys::LeftAlt || Key == EKeys::RightAlt)
    {
        Modifiers.bIsAltDown = false;
    }
    // Built after the flags are cleared, so the event for releasing Shift reports Shift as up.
    const FKeyEvent Event(Key, Modifiers, false);
    const TArray<TSharedRef<SWidget>> Path = EnabledPart(GetFocusPath());
    for (int32 i = Path.Num() - 1; i >= 0; --i)
    {
        const FReply Reply = Path[i]->OnKeyUp(Path[i]->GetCachedGeometry(), Event);
        if (Reply.IsEventHandled())
        {
            ProcessReply(Reply, Path[i], nullptr);
            return true;
        }
    }
    if (UnhandledKeyHandler)
    {
        UnhandledKeyHandler(Key, IE_Released);
    }
    return false;
}

// Typed characters have no fallback handler; if the focus path does not handle them they are
// dropped.
bool FSlateApplication::ProcessKeyChar(const FString& Character)
{
    const FCharacterEvent Event(Character);
    const TArray<TSharedRef<SWidget>> Path = EnabledPart(GetFocusPath());
    for (int32 i = Path.Num() - 1; i >= 0; --i)
    {
        const FReply Reply = Path[i]->OnKeyChar(Path[i]->GetCachedGeometry(), Event);
        if (Reply.IsEventHandled())
        {
            ProcessReply(Reply, Path[i], nullptr);
            return true;
        }
    }
    return false;
}

// Moves the focus, or clears it when Widget is null. Setting the widget that already has focus
// returns early, so it gets no second notice.
void FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause)
{
    const TSharedPtr<SWidget> Old = FocusedWidget.Pin();
    if (Old.Get() == Widget.Get())
    {
        return;
    }
    // Stored before the callbacks, so the old widget's OnFocusLost already sees the new focus and
    // may change it.
    FocusedWidget = Widget;
    if (Old.IsValid())
    {
        Old->OnFocusLost(FFocusEvent(Cause));
    }
    // OnFocusLost may have moved the focus elsewhere; the new widget is told only if it still
    // holds it.
    if (Widget.IsValid() && FocusedWidget.Pin().Get() == Widget.Get())
    {
        const FReply Reply = Widget->OnFocusReceived(Widget->GetCachedGeometry(), FFocusEvent(Cause));
        // A widget may hand its focus on to a child (a text box to its text).
        if (Reply.IsEventHandled() && Reply.GetFocusRecipient().IsValid() && Reply.GetFocusRecipient().Get() != Widget.Get())
        {
            // The nested call sends this widget OnFocusLost before the recipient gets
            // OnFocusReceived, so handing on looks like an ordinary focus change.
            SetKeyboardFocus(Reply.GetFocusRecipient(), Cause);
        }
    }
}

void FSlateApplication::ReleaseMouseCapture()
{
    const TSharedPtr<SWidget> Old = MouseCaptor.Pin();
    // Reset before the notice, so a captor that releases again from OnMouseCaptureLost finds
    // nothing left to release.
    MouseCaptor.Reset();
    if (Old.IsValid())
    {
        Old->OnMouseCaptureLost();
    }
}

// Ends the drag as an unhandled drop. DragDropContent is cleared first, so a second cancel from
// inside OnDrop returns at once.
void FSlateApplication::CancelDragDrop()
{
    if (!DragDropContent.IsValid())
    {
        return;
    }
    TSharedPtr<FDragDropOperation> Operation = DragDropContent;
    DragDropContent.Reset();
    User->ClearCursorType();
    Operation->OnDrop(false, MakePointerEvent(FKey(), 0.f));
}
