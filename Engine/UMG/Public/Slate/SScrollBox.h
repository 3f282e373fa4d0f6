/*
 * Shows a window onto a stack of children and moves it by an offset along one axis. The view
 * length becomes known only when children are arranged, so the requested offset is stored apart
 * from the one shown. Code scrolls through the setters and the user through the wheel; offsets
 * read before the first arrangement rest on a view length of 0.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"

// Children stacked along one axis and clipped to the box, moved by the scroll offset. The
// wheel scrolls; a thin bar shows where the view is.
class SScrollBox : public SPanel
{
public:
    using FOnUserScrolled = std::function<void(float Offset)>;

    // Adds nothing to its base, but passing itself as the template argument lets chained setters
    // return this slot type.
    class FSlot : public TPaddingAndAlignmentSlot<FSlot>
    {
    };

    SScrollBox();
    const char* GetTypeName() const override { return "SScrollBox"; }
    FSlot& AddSlot() { return Children.Add(); }
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    FChildren* GetChildren() override { return &Children; }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }

    // ScrollOffset is kept and from then on counts along the new axis.
    void SetOrientation(EOrientation InOrientation) { Orientation = InOrientation; }
    EOrientation GetOrientation() const { return Orientation; }
    void SetScrollOffset(float InOffset);
    // The offset shown (after the last arrangement): never past the end.
    float GetScrollOffset() const { return ShownOffset(); }
    // The offset that shows the end, after the last arrangement.
    float GetScrollOffsetOfEnd() const;
    void ScrollToStart() { SetScrollOffset(0.f); }
    // Unlike the start, the end has no fixed offset: it depends on the content and view lengths,
    // which may still change before the next arrangement.
    void ScrollToEnd();
    void SetScrollBarThickness(const FVector2D& InThickness) { ScrollBarThickness = InThickness; }
    void SetScrollBarStyle(const FScrollBarStyle* InStyle) { ScrollBarStyle = InStyle; }
    void SetScrollBarAlwaysVisible(bool bAlways) { bScrollBarAlwaysVisible = bAlways; }
    void SetOnUserScrolled(FOnUserScrolled Handler) { OnUserScrolled = std::move(Handler); }

    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    float ContentLength() const;
    // Limits the stored offset to the end: with 500 units of content in a view of 200 the end is
    // 300, so a stored 350 shows as 300.
    float ShownOffset() const;

    TPanelChildren<FSlot> Children;
    EOrientation Orientation = Orient_Vertical;
    float ScrollOffset = 0.f;
    // Lets a request to show the end outlast the call, until the lengths are known.
    bool bScrollToEndPending = false;
    // Mutable so that const arranging code can record it.
    mutable float LastViewLength = 0.f;
    FVector2D ScrollBarThickness = FVector2D(9.f, 9.f);
    // Not owned, and null until a style is set.
    const FScrollBarStyle* ScrollBarStyle = nullptr;
    bool bScrollBarAlwaysVisible = false;
    FOnUserScrolled OnUserScrolled;
};
