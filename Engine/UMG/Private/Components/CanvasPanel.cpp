/*
 * Implements a panel that places children by anchors, offsets and alignment, with a slot object
 * holding the settings for each child. Every slot setter changes the stored data and then pushes
 * the whole set to the Slate canvas, if the slot has been built. The panel builds slots in
 * RebuildWidget, or one at a time in OnSlotAdded once a canvas exists. After release the stored
 * data remains and setters stop reaching Slate until the next build.
 */
#include "Components/CanvasPanel.h"

#include "PanelHelpers.h"

void UCanvasPanelSlot::SetLayout(const FAnchorData& InLayoutData)
{
    LayoutData = InLayoutData;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
    // Position and size share the four Offsets fields: SetPosition(10, 20) followed by
    // SetSize(100, 50) leaves Left 10, Top 20, Right 100, Bottom 50. When the anchors stretch on
    // an axis, Slate reads that axis's pair as margins instead.
    LayoutData.Offsets.Left = InPosition.X;
    LayoutData.Offsets.Top = InPosition.Y;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
    LayoutData.Offsets.Right = InSize.X;
    LayoutData.Offsets.Bottom = InSize.Y;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetOffsets(FMargin InOffset)
{
    // Replaces all four values, so it overwrites what SetPosition and SetSize stored.
    LayoutData.Offsets = InOffset;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetAnchors(FAnchors InAnchors)
{
    LayoutData.Anchors = InAnchors;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetMinimum(FVector2D InMinimumAnchors)
{
    LayoutData.Anchors.Minimum = InMinimumAnchors;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetMaximum(FVector2D InMaximumAnchors)
{
    LayoutData.Anchors.Maximum = InMaximumAnchors;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetAlignment(FVector2D InAlignment)
{
    LayoutData.Alignment = InAlignment;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetAutoSize(bool InbAutoSize)
{
    bAutoSize = InbAutoSize;
    SynchronizeProperties();
}

void UCanvasPanelSlot::SetZOrder(int32 InZOrder)
{
    ZOrder = InZOrder;
    SynchronizeProperties();
}

SConstraintCanvas::FSlot* UCanvasPanelSlot::FindSlateSlot() const
{
    return FindBuiltSlot(Canvas, *this);
}

void UCanvasPanelSlot::BuildSlot(const TSharedRef<SConstraintCanvas>& InCanvas)
{
    // Must be set before SynchronizeProperties, which looks the Slate slot up through it.
    Canvas = InCanvas;
    InCanvas->AddSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UCanvasPanelSlot::SynchronizeProperties()
{
    if (SConstraintCanvas::FSlot* SlateSlot = FindSlateSlot())
    {
        SlateSlot->Offset(LayoutData.Offsets).Anchors(LayoutData.Anchors).Alignment(LayoutData.Alignment).AutoSize(bAutoSize).ZOrder(ZOrder);
        // Canvas is a weak reference, so it is pinned for the length of the call.
        if (TSharedPtr<SConstraintCanvas> Pinned = Canvas.Pin())
        {
            Pinned->Invalidate(EInvalidateWidgetReason::Layout);
        }
    }
}

void UCanvasPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    Canvas.Reset();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
    return Cast<UCanvasPanelSlot>(AddChild(Content));
}

UClass* UCanvasPanel::GetSlotClass() const
{
    return UCanvasPanelSlot::StaticClass();
}

void UCanvasPanel::OnSlotAdded(UPanelSlot* InSlot)
{
    // Before the first RebuildWidget there is no canvas; the slot then waits in Slots and
    // BuildAllSlots picks it up.
    if (MyCanvas.IsValid())
    {
        CastChecked<UCanvasPanelSlot>(InSlot)->BuildSlot(MyCanvas.ToSharedRef());
    }
}

void UCanvasPanel::OnSlotRemoved(UPanelSlot* InSlot)
{
    RemoveSlateChild(MyCanvas, InSlot);
}

TSharedRef<SWidget> UCanvasPanel::RebuildWidget()
{
    MyCanvas = MakeShared<SConstraintCanvas>();
    BuildAllSlots<UCanvasPanelSlot>(Slots, MyCanvas.ToSharedRef());
    return MyCanvas.ToSharedRef();
}

void UCanvasPanel::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyCanvas.Reset();
}
