#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "UObject/WeakObjectPtr.h"

class UOtherWidgetRenderer;

// Holds the widget a renderer shows elsewhere. While that renderer is live and visible the
// source keeps its place in the layout but paints nothing.
class SWidgetRendererSource : public SCompoundWidget
{
public:
    SWidgetRendererSource();
    const char* GetTypeName() const override { return "SWidgetRendererSource"; }

    void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
    void SetRenderer(UOtherWidgetRenderer* InRenderer) { Renderer = InRenderer; }
    UOtherWidgetRenderer* GetRenderer() const { return Renderer.Get(); }
    // Each pushes the value to the child slot and invalidates the layout when it changed.
    void SetPadding(const FMargin& InPadding);
    void SetHAlign(EHorizontalAlignment InAlignment);
    void SetVAlign(EVerticalAlignment InAlignment);

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TWeakObjectPtr<UOtherWidgetRenderer> Renderer;
};
