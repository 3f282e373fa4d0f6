/*
 * Wraps one child in a padded, aligned slot and leaves it unpainted while a linked renderer is
 * visible, so the content does not appear twice. The setters invalidate layout only when a value
 * really changes, which keeps repeated property synchronization cheap.
 */
#include "SWidgetRendererSource.h"

#include "OtherWidgetRenderer.h"

SWidgetRendererSource::SWidgetRendererSource()
{
    ChildSlot.Padding(FMargin(2.f)).HAlign(HAlign_Fill).VAlign(VAlign_Fill);
}

void SWidgetRendererSource::SetPadding(const FMargin& InPadding)
{
    if (ChildSlot.SlotPadding != InPadding)
    {
        ChildSlot.Padding(InPadding);
        Invalidate(EInvalidateWidgetReason::Layout);
    }
}

void SWidgetRendererSource::SetHAlign(EHorizontalAlignment InAlignment)
{
    if (ChildSlot.HAlignment != InAlignment)
    {
        ChildSlot.HAlign(InAlignment);
        Invalidate(EInvalidateWidgetReason::Layout);
    }
}

void SWidgetRendererSource::SetVAlign(EVerticalAlignment InAlignment)
{
    if (ChildSlot.VAlignment != InAlignment)
    {
        ChildSlot.VAlign(InAlignment);
        Invalidate(EInvalidateWidgetReason::Layout);
    }
}

int32 SWidgetRendererSource::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                     const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                     int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const UOtherWidgetRenderer* Shown = Renderer.Get();
    if (Shown && Shown->IsVisible())
    {
        // Returning the layer unchanged draws nothing, yet the child stays in the slot and still
        // counts towards layout, so the space it takes is kept.
        return LayerId;
    }
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
                                    bParentEnabled);
}
