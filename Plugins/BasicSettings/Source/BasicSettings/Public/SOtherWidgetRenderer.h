#pragma once

#include "CoreMinimal.h"
#include "Slate/Attribute.h"
#include "Slate/SWidget.h"
#include "UObject/WeakObjectPtr.h"

class UOtherWidgetRenderer;
class UWidget;

// Paints another widget in its own place and size, and hands a drag started on it to the drag
// target. The painted widget keeps its own parents; the copy is not hit-testable, so the
// pointer over it meets this widget, never the painted one through its real parents.
class SOtherWidgetRenderer : public SCompoundWidget
{
public:
    const char* GetTypeName() const override { return "SOtherWidgetRenderer"; }

    // Takes the widget to paint (a source's child in place of the source) and the drag target
    // (the other widget when the target is missing or is the owner). A missing other widget
    // drops everything.
    void SetWidgets(UWidget* Other, UWidget* DragTarget, UOtherWidgetRenderer* InOwner);
    void SetColor(TAttribute<FLinearColor> InColor) { Color = std::move(InColor); }
    FLinearColor GetColor() const { return Color.Get(); }
    const TSharedPtr<SWidget>& GetPaintedWidget() const { return PaintedWidget; }
    const TSharedPtr<SWidget>& GetDragTargetWidget() const { return DragTargetWidget; }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TSharedPtr<SWidget> PaintedWidget;
    TSharedPtr<SWidget> DragTargetWidget;
    TWeakObjectPtr<UOtherWidgetRenderer> Owner;
    TAttribute<FLinearColor> Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
};
