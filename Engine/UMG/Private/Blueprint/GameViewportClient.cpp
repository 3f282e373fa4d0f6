/*
 * Keeps a canvas as the window's content and places user widgets on it as layers. InstallInWindow
 * comes first: it creates the canvas and makes this object the one Get returns, and until then
 * adding does nothing. User widgets are tracked in ViewportWidgets as well as by their canvas
 * slot, while raw content has only a slot. Queries fall back to neutral values when there is no
 * application or canvas.
 */
#include "Blueprint/GameViewportClient.h"

#include "Blueprint/UserWidget.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SlateApplication.h"

namespace
{
// Returns a reference to the pointer, so installing and destroying can assign through it.
UGameViewportClient*& Instance()
{
    static UGameViewportClient* Viewport = nullptr;
    return Viewport;
}

const FGeometry& EmptyGeometry()
{
    static const FGeometry Geometry;
    return Geometry;
}

// Compares widgets by address and returns null when the content has no slot.
SConstraintCanvas::FSlot* FindLayerSlot(SConstraintCanvas& Layers, const SWidget* Content)
{
    for (int32 i = 0; i < Layers.NumSlots(); ++i)
    {
        if (Layers.GetSlot(i).GetWidget().Get() == Content)
        {
            return &Layers.GetSlot(i);
        }
    }
    return nullptr;
}

void ApplyViewportLayout(SConstraintCanvas::FSlot& Slot, const UUserWidget& Widget)
{
    const FAnchors Anchors = Widget.GetAnchorsInViewport();
    // Only a widget pinned on both axes can take its own desired size, and an explicitly set size
    // overrides that. Once either axis stretches, the slot is not sized automatically.
    const bool bPinned = !Anchors.IsStretchedHorizontal() && !Anchors.IsStretchedVertical();
    Slot.Anchors(Anchors)
        .Offset(Widget.GetViewportOffsets())
        .Alignment(Widget.GetAlignmentInViewport())
        .AutoSize(bPinned && !Widget.HasViewportDesiredSize())
        .ZOrder(Widget.GetViewportZOrder());
}
} // namespace

UGameViewportClient::UGameViewportClient() = default;

// Null before the first install and again after the installed viewport is destroyed.
UGameViewportClient* UGameViewportClient::Get()
{
    return Instance();
}

void UGameViewportClient::InstallInWindow()
{
    // A repeated install keeps the canvas, and with it the layers already shown.
    if (!Layers.IsValid())
    {
        Layers = MakeShared<SConstraintCanvas>();
        // The canvas covers the window, so it must not catch the pointer itself; its children
        // still can.
        Layers->SetVisibility(EVisibility::SelfHitTestInvisible);
    }
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().GetWindow()->SetContent(Layers.ToSharedRef());
    }
    // The class default object must not become the current viewport. Otherwise the latest one
    // installed wins.
    if (!HasAnyFlags(RF_ClassDefaultObject))
    {
        Instance() = this;
    }
}

void UGameViewportClient::BeginDestroy()
{
    // Another viewport may have been installed since, and its registration must stay.
    if (Instance() == this)
    {
        Instance() = nullptr;
    }
    ViewportWidgets.Empty();
    Layers.Reset();
    UObject::BeginDestroy();
}

void UGameViewportClient::AddViewportWidget(UUserWidget* Widget, int32 ZOrder)
{
    if (!Widget || !Layers.IsValid() || ViewportWidgets.Contains(Widget))
    {
        return;
    }
    // Listed before the widget is built, so that a removal during construction finds it, and a
    // second add is turned away by the check above.
    ViewportWidgets.Add(Widget);
    // Building the widget constructs it; its construct may already place it or take it away.
    const TSharedRef<SWidget> Content = Widget->TakeWidget();
    // The widget must already report itself as in the viewport when this method is called, or it
    // gets no slot.
    if (!Widget->IsInViewport() || !ViewportWidgets.Contains(Widget))
    {
        return;
    }
    SConstraintCanvas::FSlot& Slot = Layers->AddSlot();
    ApplyViewportLayout(Slot, *Widget);
    Slot[Content];
}

void UGameViewportClient::RemoveViewportWidget(UUserWidget* Widget)
{
    if (!Widget || !ViewportWidgets.Contains(Widget))
    {
        return;
    }
    ViewportWidgets.Remove(Widget);
    // Asks for the cached widget, so that removing one that was never built does not build it.
    if (TSharedPtr<SWidget> Content = Widget->GetCachedWidget(); Content.IsValid() && Layers.IsValid())
    {
        Layers->RemoveSlot(Content.ToSharedRef());
    }
}

void UGameViewportClient::UpdateViewportWidget(UUserWidget* Widget)
{
    if (!Widget || !Layers.IsValid())
    {
        return;
    }
    // Without a built widget or a slot there is nothing to change yet; the settings are read when
    // the slot is made.
    if (TSharedPtr<SWidget> Content = Widget->GetCachedWidget())
    {
        if (SConstraintCanvas::FSlot* Slot = FindLayerSlot(*Layers, Content.Get()))
        {
            ApplyViewportLayout(*Slot, *Widget);
        }
    }
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
    // Iterates over a copy, since RemoveFromParent can lead back to RemoveViewportWidget and
    // change the list.
    const TArray<UUserWidget*> Shown = ViewportWidgets;
    for (UUserWidget* Widget : Shown)
    {
        if (Widget)
        {
            Widget->RemoveFromParent();
        }
    }
    ViewportWidgets.Empty();
}

// Adds a plain Slate widget stretched over the whole viewport. Content that already has a slot is
// left as it is, and RemoveAllViewportWidgets does not touch it because it is not in
// ViewportWidgets.
void UGameViewportClient::AddViewportWidgetContent(const TSharedRef<SWidget>& Content, int32 ZOrder)
{
    if (Layers.IsValid() && !FindLayerSlot(*Layers, Content.Get()))
    {
        Layers->AddSlot().Anchors(FAnchors(0.f, 0.f, 1.f, 1.f)).Offset(FMargin(0.f)).ZOrder(ZOrder)[Content];
    }
}

void UGameViewportClient::RemoveViewportWidgetContent(const TSharedRef<SWidget>& Content)
{
    if (Layers.IsValid())
    {
        Layers->RemoveSlot(Content);
    }
}

FIntPoint UGameViewportClient::GetViewportSizeInPixels() const
{
    return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetWindow()->GetSizeInPixels() : FIntPoint(0, 0);
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
    const FIntPoint Size = GetViewportSizeInPixels();
    OutViewportSize = FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

float UGameViewportClient::GetDPIScale() const
{
    return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetWindow()->GetDPIScale() : 1.f;
}

// Returns false and leaves the output alone when the cursor is outside. The far edges are
// excluded: at a width of 1920, X = 1919 is inside and X = 1920 is not.
bool UGameViewportClient::GetMousePosition(FVector2D& OutMousePosition) const
{
    if (!FSlateApplication::IsInitialized())
    {
        return false;
    }
    const FVector2D Cursor = FSlateApplication::Get().GetCursorPos();
    const FIntPoint Size = GetViewportSizeInPixels();
    if (Cursor.X < 0.f || Cursor.Y < 0.f || Cursor.X >= static_cast<float>(Size.X) || Cursor.Y >= static_cast<float>(Size.Y))
    {
        return false;
    }
    OutMousePosition = Cursor;
    return true;
}

TSharedRef<SWidget> UGameViewportClient::GetGameViewportWidget() const
{
    // A shared reference cannot be null, so the null widget stands in before installation. The
    // explicit conversion gives both branches the same type.
    return Layers.IsValid() ? TSharedRef<SWidget>(Layers.ToSharedRef()) : SNullWidget::NullWidget();
}

const FGeometry& UGameViewportClient::GetViewportGeometry() const
{
    // The fallback is a static object because the method returns a reference.
    return Layers.IsValid() ? Layers->GetCachedGeometry() : EmptyGeometry();
}
