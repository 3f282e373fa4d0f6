/*
 * Holds one child whose painting can be taken over by a renderer elsewhere. The panel keeps the
 * padding, alignment and renderer link, and mirrors them into its Slate widget whenever one
 * exists. The slot forwards its setters to the panel, so both routes end in the same Slate widget.
 * RebuildWidget creates that widget and lets the slot fill it; ReleaseSlateResources drops it
 * again.
 */
#include "WidgetRendererSource.h"

#include "OtherWidgetRenderer.h"
#include "SWidgetRendererSource.h"

UWidgetRendererSource* USourceWidgetSlot::OwningSource() const
{
    return Cast<UWidgetRendererSource>(Parent);
}

void USourceWidgetSlot::SetPadding(FMargin InPadding)
{
    if (UWidgetRendererSource* Owner = OwningSource())
    {
        Owner->SetPadding(InPadding);
    }
}

void USourceWidgetSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
    if (UWidgetRendererSource* Owner = OwningSource())
    {
        Owner->SetHorizontalAlignment(InHorizontalAlignment);
    }
}

void USourceWidgetSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
    if (UWidgetRendererSource* Owner = OwningSource())
    {
        Owner->SetVerticalAlignment(InVerticalAlignment);
    }
}

void USourceWidgetSlot::BuildSlot(const TSharedRef<SWidgetRendererSource>& InSource)
{
    Source = InSource;
    InSource->SetPadding(Padding);
    InSource->SetHAlign(HorizontalAlignment);
    InSource->SetVAlign(VerticalAlignment);
    // An empty slot still needs a valid Slate widget, so the null widget takes the child's place.
    InSource->SetContent(Content ? Content->TakeWidget() : SNullWidget::NullWidget());
}

void USourceWidgetSlot::SynchronizeProperties()
{
    // Nothing to push until BuildSlot has run; that call applies the same three values itself.
    if (!Source.IsValid())
    {
        return;
    }
    if (UWidgetRendererSource* Owner = OwningSource())
    {
        Owner->SetPadding(Padding);
        Owner->SetHorizontalAlignment(HorizontalAlignment);
        Owner->SetVerticalAlignment(VerticalAlignment);
    }
}

void USourceWidgetSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    Source.Reset();
}

void UWidgetRendererSource::SetPadding(FMargin InPadding)
{
    // Stored even without a Slate widget, so that the value is there when one is built.
    Padding = InPadding;
    if (MySource)
    {
        MySource->SetPadding(InPadding);
    }
}

void UWidgetRendererSource::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
    HorizontalAlignment = InHorizontalAlignment;
    if (MySource)
    {
        MySource->SetHAlign(InHorizontalAlignment);
    }
}

void UWidgetRendererSource::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
    VerticalAlignment = InVerticalAlignment;
    if (MySource)
    {
        MySource->SetVAlign(InVerticalAlignment);
    }
}

FEventReply UWidgetRendererSource::DetectDragIfPressedSource(const FPointerEvent& PointerEvent, FKey DragKey)
{
    // A press on the copy must be detected by the renderer, whose Slate widget then forwards the
    // drag to its drag target. Without a live renderer the source detects it itself.
    UWidget* Detector = Renderer.IsValid() ? static_cast<UWidget*>(Renderer.Get()) : this;
    return UWidgetBlueprintLibrary::DetectDragIfPressed(PointerEvent, Detector, DragKey);
}

void UWidgetRendererSource::RefreshSlateRenderer()
{
    // Without a Slate widget there is nothing to refresh: RebuildWidget reads the link when it
    // makes one.
    if (MySource)
    {
        MySource->SetRenderer(Renderer.Get());
    }
}

TSharedRef<SWidget> UWidgetRendererSource::RebuildWidget()
{
    MySource = SNew(SWidgetRendererSource);
    MySource->SetRenderer(Renderer.Get());
    // There is no content slot while the panel is empty; OnSlotAdded fills the Slate widget later.
    if (USourceWidgetSlot* ChildSlot = Cast<USourceWidgetSlot>(GetContentSlot()))
    {
        ChildSlot->BuildSlot(MySource.ToSharedRef());
    }
    return MySource.ToSharedRef();
}

void UWidgetRendererSource::SynchronizeProperties()
{
    Super::SynchronizeProperties();
    if (MySource)
    {
        MySource->SetPadding(Padding);
        MySource->SetRenderer(Renderer.Get());
    }
}

void UWidgetRendererSource::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    MySource.Reset();
}

UClass* UWidgetRendererSource::GetSlotClass() const
{
    return USourceWidgetSlot::StaticClass();
}

void UWidgetRendererSource::OnSlotAdded(UPanelSlot* InSlot)
{
    USourceWidgetSlot* NewSlot = Cast<USourceWidgetSlot>(InSlot);
    if (!NewSlot)
    {
        return;
    }
    // The new slot takes over the panel's layout before it is built, because BuildSlot applies the
    // slot's values. Content put in place of an old child thus keeps the padding and alignment set
    // on the panel.
    NewSlot->Padding = Padding;
    NewSlot->HorizontalAlignment = HorizontalAlignment;
    NewSlot->VerticalAlignment = VerticalAlignment;
    if (MySource)
    {
        NewSlot->BuildSlot(MySource.ToSharedRef());
    }
}

void UWidgetRendererSource::OnSlotRemoved(UPanelSlot* InSlot)
{
    if (MySource)
    {
        // Releases the removed child's Slate widget, which would otherwise stay on screen in the
        // slot.
        MySource->SetContent(SNullWidget::NullWidget());
    }
}
