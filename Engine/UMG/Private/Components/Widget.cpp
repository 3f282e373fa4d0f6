/*
 * Gives UMG widgets their common link to Slate: properties live in the UObject, and a Slate widget
 * is built from them on demand. TakeWidget is the entry point; it reuses a living Slate widget or
 * runs RebuildWidget, SynchronizeProperties and OnWidgetRebuilt in that order. MyWidget is a weak
 * reference, so code here pins it before use and falls back to stored values or defaults when it
 * has expired. The rest walks the slot and outer chains to find the parent, owning user widget,
 * player and world.
 */
#include "Components/Widget.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Engine.h"
#include "LocalPlayer.h"
#include "PlayerController.h"
#include "Slate/SlateApplication.h"

namespace
{
const FGeometry& EmptyGeometry()
{
    // Static because GetCachedGeometry returns a reference, which must stay valid when there is no
    // Slate widget to refer to.
    static const FGeometry Geometry;
    return Geometry;
}
} // namespace

void UVisual::BeginDestroy()
{
    // Slate references are dropped while the object is still whole, before the base class starts
    // its own destruction.
    ReleaseSlateResources(true);
    UObject::BeginDestroy();
}

TSharedRef<SWidget> UWidget::TakeWidget()
{
    if (TSharedPtr<SWidget> Existing = MyWidget.Pin())
    {
        return Existing.ToSharedRef();
    }
    // This local strong reference keeps the new widget alive until the caller has it, as MyWidget
    // alone would not.
    TSharedRef<SWidget> Built = RebuildWidget();
    // Must be set before SynchronizeProperties, which pins MyWidget and would otherwise find
    // nothing to update.
    MyWidget = Built;
    SynchronizeProperties();
    OnWidgetRebuilt();
    return Built;
}

TSharedRef<SWidget> UWidget::RebuildWidget()
{
    return SNullWidget::NullWidget();
}

void UWidget::SynchronizeProperties()
{
    TSharedPtr<SWidget> Widget = MyWidget.Pin();
    // A widget that did not override RebuildWidget holds only the null placeholder, which must not
    // take on this widget's properties.
    if (!Widget.IsValid() || SNullWidget::IsNull(*Widget))
    {
        return;
    }
    Widget->SetVisibility(EVisibility(Visibility));
    Widget->SetEnabled(bIsEnabled);
    Widget->SetRenderOpacity(RenderOpacity);
    Widget->SetClipping(Clipping);
    Widget->SetRenderTransformPivot(RenderTransformPivot);
    // An identity transform is sent as no transform at all, just as SetRenderTransform does.
    if (RenderTransform.IsIdentity())
    {
        Widget->SetRenderTransform(std::nullopt);
    }
    else
    {
        Widget->SetRenderTransform(RenderTransform.ToSlateRenderTransform());
    }
}

void UWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    MyWidget.Reset();
}

const FGeometry& UWidget::GetCachedGeometry() const
{
    TSharedPtr<SWidget> Widget = MyWidget.Pin();
    return Widget.IsValid() ? Widget->GetCachedGeometry() : EmptyGeometry();
}

FVector2D UWidget::GetDesiredSize() const
{
    TSharedPtr<SWidget> Widget = MyWidget.Pin();
    return Widget.IsValid() ? Widget->GetDesiredSize() : FVector2D(0.f, 0.f);
}

void UWidget::ForceLayoutPrepass()
{
    // Without a running Slate application there is no window to ask for its DPI scale, so layout
    // is measured at 1.
    const float Scale = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetWindow()->GetDPIScale() : 1.f;
    // TakeWidget builds the Slate widget if needed, so a desired size can be had before the widget
    // is shown.
    TakeWidget()->SlatePrepass(Scale);
}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
    Visibility = InVisibility;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        Widget->SetVisibility(EVisibility(InVisibility));
    }
}

bool UWidget::IsVisible() const
{
    // Looks at this widget's own setting only: a visible child of a collapsed parent still gives
    // true, and so do the hit-test-invisible settings.
    return Visibility != ESlateVisibility::Collapsed && Visibility != ESlateVisibility::Hidden;
}

void UWidget::SetRenderOpacity(float InOpacity)
{
    RenderOpacity = InOpacity;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        Widget->SetRenderOpacity(InOpacity);
    }
}

void UWidget::SetRenderTransform(const FWidgetTransform& InTransform)
{
    RenderTransform = InTransform;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        if (InTransform.IsIdentity())
        {
            Widget->SetRenderTransform(std::nullopt);
        }
        else
        {
            Widget->SetRenderTransform(InTransform.ToSlateRenderTransform());
        }
    }
}

void UWidget::SetRenderScale(const FVector2D& Scale)
{
    // Changes one part of a copy and passes the whole through SetRenderTransform, so the other
    // parts survive and the identity check is applied again.
    FWidgetTransform Transform = RenderTransform;
    Transform.Scale = Scale;
    SetRenderTransform(Transform);
}

void UWidget::SetRenderShear(const FVector2D& Shear)
{
    FWidgetTransform Transform = RenderTransform;
    Transform.Shear = Shear;
    SetRenderTransform(Transform);
}

void UWidget::SetRenderTransformAngle(float Angle)
{
    FWidgetTransform Transform = RenderTransform;
    Transform.Angle = Angle;
    SetRenderTransform(Transform);
}

void UWidget::SetRenderTranslation(const FVector2D& Translation)
{
    FWidgetTransform Transform = RenderTransform;
    Transform.Translation = Translation;
    SetRenderTransform(Transform);
}

void UWidget::SetRenderTransformPivot(const FVector2D& Pivot)
{
    RenderTransformPivot = Pivot;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        Widget->SetRenderTransformPivot(Pivot);
    }
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
    bIsEnabled = bInIsEnabled;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        Widget->SetEnabled(bInIsEnabled);
    }
}

void UWidget::SetClipping(EWidgetClipping InClipping)
{
    Clipping = InClipping;
    if (TSharedPtr<SWidget> Widget = MyWidget.Pin())
    {
        Widget->SetClipping(InClipping);
    }
}

bool UWidget::IsHovered() const
{
    TSharedPtr<SWidget> Widget = MyWidget.Pin();
    return Widget.IsValid() && Widget->IsHovered();
}

bool UWidget::HasKeyboardFocus() const
{
    TSharedPtr<SWidget> Widget = MyWidget.Pin();
    return Widget.IsValid() && Widget->HasKeyboardFocus();
}

void UWidget::SetKeyboardFocus()
{
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(TakeWidget(), EFocusCause::SetDirectly);
    }
}

UPanelWidget* UWidget::GetParent() const
{
    // Slot is null for a widget that sits in no panel, such as a root.
    return Slot ? Slot->Parent : nullptr;
}

void UWidget::RemoveFromParent()
{
    if (UPanelWidget* Parent = GetParent())
    {
        Parent->RemoveChild(this);
    }
}

UUserWidget* UWidget::GetOwningUserWidget() const
{
    // The search begins at the outer, so a user widget gets the one that contains it and never
    // itself.
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UUserWidget* UserWidget = Cast<UUserWidget>(Outer))
        {
            return UserWidget;
        }
    }
    return nullptr;
}

APlayerController* UWidget::GetOwningPlayer() const
{
    // A user widget's own player comes first; otherwise the question passes to the enclosing user
    // widget, which repeats it. For a text in A, with A inside B, the order is A's player, then
    // B's, then null.
    if (const UUserWidget* Self = Cast<UUserWidget>(this))
    {
        if (APlayerController* Player = Self->GetOwningPlayerController())
        {
            return Player;
        }
    }
    UUserWidget* Owner = GetOwningUserWidget();
    return Owner ? Owner->GetOwningPlayer() : nullptr;
}

ULocalPlayer* UWidget::GetOwningLocalPlayer() const
{
    APlayerController* Player = GetOwningPlayer();
    return Player ? Player->GetLocalPlayer() : nullptr;
}

UWorld* UWidget::GetWorld() const
{
    // Class default objects are templates that belong to no world.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    if (APlayerController* Player = GetOwningPlayer())
    {
        if (UWorld* World = Player->GetWorld())
        {
            return World;
        }
    }
    // With no player to give a world, the nearest outer that knows one decides.
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            return World;
        }
    }
    return nullptr;
}

FLinearColor UWidget::ResolveColor(const FGetLinearColor& Binding, const FLinearColor& Value) const
{
    return Binding.IsBound() ? Binding.Execute() : Value;
}
