/*
 * Holds several children but measures and arranges only the one at the active index. The index is
 * stored as given and checked where it is used, so one out of range shows nothing and takes no
 * room. Adding or removing slots leaves the index alone, so a change before the active slot makes
 * it refer to another child.
 */
#include "Slate/SWidgetSwitcher.h"

#include "Slate/LayoutUtils.h"

SWidgetSwitcher::FSlot& SWidgetSwitcher::AddSlot(int32 SlotIndex)
{
    Invalidate(EInvalidateWidgetReason::ChildOrder);
    // INDEX_NONE or an index past the end appends, and other negative values go to the front: with
    // three children, 5 appends and -3 inserts at 0.
    if (SlotIndex == INDEX_NONE || SlotIndex >= Children.Num())
    {
        return Children.Add();
    }
    return Children.Insert(FMath::Max(0, SlotIndex));
}

int32 SWidgetSwitcher::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
        Invalidate(EInvalidateWidgetReason::ChildOrder);
    }
    return Index;
}

void SWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
    ActiveIndex = Index;
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

TSharedPtr<SWidget> SWidgetSwitcher::GetActiveWidget() const
{
    return Children.Num() > 0 && ActiveIndex >= 0 && ActiveIndex < Children.Num() ? TSharedPtr<SWidget>(Children[ActiveIndex].GetWidget())
                                                                                 : nullptr;
}

FVector2D SWidgetSwitcher::ComputeDesiredSize(float) const
{
    if (ActiveIndex < 0 || ActiveIndex >= Children.Num())
    {
        return FVector2D(0.f, 0.f);
    }
    const FSlot& Slot = Children[ActiveIndex];
    // A child collapsed during the prepass has measured zero, so only its padding remains here.
    return Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
}

void SWidgetSwitcher::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    if (ActiveIndex < 0 || ActiveIndex >= Children.Num())
    {
        return;
    }
    const FSlot& Slot = Children[ActiveIndex];
    const TSharedRef<SWidget>& Child = Slot.GetWidget();
    // A refused child leaves the switcher empty; no other slot takes its place.
    if (!ArrangedChildren.Accepts(Child->GetVisibility()))
    {
        return;
    }
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    const FVector2D Desired = Child->GetDesiredSize();
    const FAlignmentArrangeResult X = AlignChildHorizontal(Allotted.X, Desired.X, Slot.SlotPadding, Slot.HAlignment);
    const FAlignmentArrangeResult Y = AlignChildVertical(Allotted.Y, Desired.Y, Slot.SlotPadding, Slot.VAlignment);
    ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}
