/*
 * Paints a widget that lives elsewhere a second time, inside this widget's own geometry.
 * SetWidgets chooses what to paint and who receives drags; the size and paint methods then use the
 * painted widget, while a press here starts drag detection whose result is forwarded to the drag
 * target.
 */
#include "SOtherWidgetRenderer.h"

#include "Components/Widget.h"
#include "OtherWidgetRenderer.h"
#include "WidgetRendererSource.h"

void SOtherWidgetRenderer::SetWidgets(UWidget* Other, UWidget* DragTarget, UOtherWidgetRenderer* InOwner)
{
    if (!IsValid(Other))
    {
        PaintedWidget.Reset();
        DragTargetWidget.Reset();
        Owner.Reset();
        return;
    }
    // The owner is refused as a target, since its Slate widget is this one and OnDragDetected
    // would forward to itself without end.
    UWidget* Target = IsValid(DragTarget) && DragTarget != InOwner ? DragTarget : Other;
    DragTargetWidget = Target->TakeWidget();
    UWidget* Painted = Other;
    // A source paints nothing while its renderer is visible, so its content is painted directly;
    // an empty source is painted itself.
    if (UWidgetRendererSource* Source = Cast<UWidgetRendererSource>(Other))
    {
        if (UWidget* Child = Source->GetContent())
        {
            Painted = Child;
        }
    }
    PaintedWidget = Painted->TakeWidget();
    Owner = InOwner;
    Invalidate(EInvalidateWidgetReason::Layout);
}

FVector2D SOtherWidgetRenderer::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    if (!PaintedWidget)
    {
        return FVector2D(0.f, 0.f);
    }
    // A widget shown nowhere else is measured only here.
    if (!PaintedWidget->GetParentWidget())
    {
        PaintedWidget->SlatePrepass(LayoutScaleMultiplier);
    }
    return PaintedWidget->GetDesiredSize();
}

int32 SOtherWidgetRenderer::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                    const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                    int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    if (!PaintedWidget)
    {
        return LayerId;
    }
    // Hits on the copy belong to this widget: the painted widget's own parents are elsewhere.
    return PaintedWidget->Paint(Args.WithHitTestability(false), AllottedGeometry, MyCullingRect, OutDrawElements,
                                LayerId, InWidgetStyle, ShouldBeEnabled(bParentEnabled));
}

FReply SOtherWidgetRenderer::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (Owner.IsValid() && (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton || MouseEvent.IsTouchEvent()))
    {
        // Naming this widget as the detector brings the drag back to OnDragDetected below. Touch
        // presses use the left button too.
        return FReply::Handled().DetectDrag(AsShared(), EKeys::LeftMouseButton);
    }
    return SCompoundWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SOtherWidgetRenderer::OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!DragTargetWidget)
    {
        return SCompoundWidget::OnDragDetected(MyGeometry, MouseEvent);
    }
    return DragTargetWidget->OnDragDetected(MyGeometry, MouseEvent);
}
