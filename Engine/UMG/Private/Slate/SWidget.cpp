/*
 * Runs the two passes over the widget tree and finds the widget under a point. SlatePrepass
 * measures from the leaves up and links each child to its parent. Paint then goes from the root
 * down, settling geometry, clipping, tint and layer for a visible widget before its OnPaint paints
 * the children. On the way it fills the hit-test grid, which lookups search from the last entry
 * back. Invalidate climbs the parent links to mark ancestors.
 */
#include "Slate/SWidget.h"

#include "Slate/HitTestGrid.h"
#include "Slate/LayoutUtils.h"
#include "Slate/SlateApplication.h"

const EVisibility EVisibility::Visible(ESlateVisibility::Visible);
const EVisibility EVisibility::Collapsed(ESlateVisibility::Collapsed);
const EVisibility EVisibility::Hidden(ESlateVisibility::Hidden);
const EVisibility EVisibility::HitTestInvisible(ESlateVisibility::HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(ESlateVisibility::SelfHitTestInvisible);
const EVisibility EVisibility::All(ESlateVisibility::Visible);

FString EVisibility::ToString() const
{
    switch (Value)
    {
    case ESlateVisibility::Visible:
        return "Visible";
    case ESlateVisibility::Collapsed:
        return "Collapsed";
    case ESlateVisibility::Hidden:
        return "Hidden";
    case ESlateVisibility::HitTestInvisible:
        return "HitTestInvisible";
    case ESlateVisibility::SelfHitTestInvisible:
        return "SelfHitTestInvisible";
    }
    return "Unknown";
}

// Without the flag, hidden widgets are accepted, as they still take up room; only collapsed ones
// are left out.
bool FArrangedChildren::Accepts(const EVisibility& Visibility) const
{
    return bVisibleOnly ? Visibility.IsVisible() : !Visibility.IsCollapsed();
}

void FArrangedChildren::AddWidget(const FArrangedWidget& Arranged)
{
    if (Accepts(Arranged.Widget->GetVisibility()))
    {
        Widgets.Add(Arranged);
    }
}

SWidget::SWidget() = default;
SWidget::~SWidget() = default;

// Children go first because ComputeDesiredSize reads the sizes they store here. A collapsed widget
// reports zero and its subtree isn't visited, so descendants keep their earlier sizes until it is
// measured uncollapsed again.
void SWidget::SlatePrepass(float LayoutScaleMultiplier)
{
    if (GetVisibility().IsCollapsed())
    {
        DesiredSize = FVector2D(0.f, 0.f);
        return;
    }
    if (FChildren* Children = GetChildren())
    {
        const TWeakPtr<SWidget> Self = AsWeak();
        for (int32 i = 0; i < Children->Num(); ++i)
        {
            const TSharedRef<SWidget> Child = Children->GetChildAt(i);
            // Set when it changes: each assignment counts references twice, for every child of every frame.
            if (!SNullWidget::IsNull(*Child) && !(Child->ParentWidget == Self))
            {
                // The null widget is left out because many slots can share it, so it has no single
                // parent.
                Child->ParentWidget = Self;
            }
            // Scales multiply down the tree: 2 here and 0.5 for this child measure it at 1.
            Child->SlatePrepass(LayoutScaleMultiplier * GetRelativeLayoutScale(i, LayoutScaleMultiplier));
        }
    }
    DesiredSize = ComputeDesiredSize(LayoutScaleMultiplier);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

// Paints this widget and, through OnPaint, what is below it, and returns the layer above which the
// caller goes on. A widget that isn't visible returns the layer it was given, and is neither
// ticked nor added to the grid.
int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                     bool bParentEnabled) const
{
    const EVisibility MyVisibility = GetVisibility();
    if (!MyVisibility.IsVisible())
    {
        return LayerId;
    }
    const FGeometry MyGeometry =
        RenderTransform ? AllottedGeometry.WithRenderTransform(*RenderTransform, RenderTransformPivot) : AllottedGeometry;
    // The transformed geometry is stored and also used below for clipping, hit testing, ticking
    // and painting, so input lands where the widget is drawn.
    CachedGeometry = MyGeometry;
    bHasBeenPainted = true;
    if (FSlateApplication::IsInitialized())
    {
        LastPaintFrame = FSlateApplication::Get().GetFrameNumber();
    }

    FSlateRect CullingRect = MyCullingRect;
    bool bPushedClip = false;
    if (Clipping == EWidgetClipping::ClipToBounds || Clipping == EWidgetClipping::ClipToBoundsAlways ||
        Clipping == EWidgetClipping::OnDemand)
    {
        // With the parent's rectangle at 0 to 100 and this widget at 50 to 150, what remains is 50
        // to 100.
        CullingRect = MyCullingRect.IntersectionWith(MyGeometry.GetRenderBoundingRect());
        OutDrawElements.PushClip(CullingRect);
        bPushedClip = true;
    }
    else if (Clipping == EWidgetClipping::ClipToBoundsWithoutIntersecting)
    {
        // The parent's limit is dropped here: the same widget would keep 50 to 150.
        CullingRect = MyGeometry.GetRenderBoundingRect();
        OutDrawElements.PushClip(CullingRect);
        bPushedClip = true;
    }

    if (Args.GetInheritedHitTestability() && MyVisibility.IsHitTestVisible() && Args.GetGrid())
    {
        // Added before OnPaint so that descendants come later in the grid; FindTopWidget relies on
        // this order to prefer a child to its parent.
        Args.GetGrid()->AddWidget(this, MyGeometry, CullingRect);
    }

    // Runs before OnPaint, so what Tick changes can show in this same paint, though the
    // visibility, geometry and clipping above are already fixed. The cast is needed because
    // painting is const.
    const_cast<SWidget*>(this)->Tick(MyGeometry, Args.GetCurrentTime(), Args.GetDeltaTime());

    FWidgetStyle ContentStyle = InWidgetStyle;
    // The opacity goes into the style handed to OnPaint, so it reaches descendants too.
    ContentStyle.BlendColorAndOpacityTint(FLinearColor(1.f, 1.f, 1.f, RenderOpacity));
    // Tells whether children may enter the grid. The widget's own entry was decided above, which
    // lets SelfHitTestInvisible leave out the widget but not its children.
    const FPaintArgs ChildArgs = Args.WithHitTestability(MyVisibility.AreChildrenHitTestVisible());
    const int32 NewLayer =
        OnPaint(ChildArgs, MyGeometry, CullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);

    if (bPushedClip)
    {
        // Each push needs its pop, or siblings painted later would stay clipped to this widget.
        OutDrawElements.PopClip();
    }
    return NewLayer;
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& Children,
                                     const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                     int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    int32 MaxLayer = LayerId;
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    for (const FArrangedWidget& Child : Children)
    {
        // Each child starts above what the earlier ones used: from layer 5 the first starts at 6,
        // and if it returns 8 the next starts at 9. Later siblings thus cover earlier ones.
        const int32 ChildLayer = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, MaxLayer + 1,
                                                     InWidgetStyle, bEnabled);
        MaxLayer = FMath::Max(MaxLayer, ChildLayer);
    }
    return MaxLayer;
}

// The handler, if set, decides the reply; without one the event stays unhandled. A subclass that
// overrides this bypasses the handler unless it calls the base.
FReply SWidget::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return MouseButtonDownHandler ? MouseButtonDownHandler(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SWidget::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return MouseButtonUpHandler ? MouseButtonUpHandler(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SWidget::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return MouseMoveHandler ? MouseMoveHandler(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SWidget::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return FReply::Unhandled();
}

FReply SWidget::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return MouseDoubleClickHandler ? MouseDoubleClickHandler(MyGeometry, MouseEvent) : FReply::Unhandled();
}

void SWidget::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Set before the handler runs, so that it already sees the new hover state.
    bIsHovered = true;
    if (MouseEnterHandler)
    {
        MouseEnterHandler(MyGeometry, MouseEvent);
    }
}

void SWidget::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    bIsHovered = false;
    if (MouseLeaveHandler)
    {
        MouseLeaveHandler(MouseEvent);
    }
}

bool SWidget::IsDirectlyHovered() const
{
    // The order matters: the application is asked only once it is known to exist.
    return FSlateApplication::IsInitialized() && FSlateApplication::Get().IsWidgetDirectlyHovered(*this);
}

bool SWidget::HasKeyboardFocus() const
{
    return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetKeyboardFocusedWidget().Get() == this;
}

bool SWidget::HasMouseCapture() const
{
    return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetMouseCaptor().Get() == this;
}

void SWidget::SetVisibility(TAttribute<EVisibility> InVisibility)
{
    Visibility = std::move(InVisibility);
    Invalidate(EInvalidateWidgetReason::Visibility);
}

void SWidget::SetEnabled(TAttribute<bool> InEnabled)
{
    bEnabled = std::move(InEnabled);
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SWidget::SetRenderOpacity(float InOpacity)
{
    RenderOpacity = InOpacity;
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SWidget::SetRenderTransform(std::optional<FSlateRenderTransform> InTransform)
{
    // An empty value removes the transform, and Paint then uses the allotted geometry as it is.
    RenderTransform = InTransform;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SWidget::SetRenderTransformPivot(const FVector2D& InPivot)
{
    RenderTransformPivot = InPivot;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SWidget::SetClipping(EWidgetClipping InClipping)
{
    Clipping = InClipping;
    Invalidate(EInvalidateWidgetReason::Paint);
}

// Marks this widget and its ancestors, stopping at the first one already marked or where there is
// no live parent. The early stop holds only while a marked widget's ancestors are marked too;
// clearing an ancestor's flag alone would cut it off from later calls below.
void SWidget::Invalidate(EInvalidateWidgetReason Reason)
{
    for (SWidget* Widget = this; Widget && !Widget->bInvalidated;)
    {
        Widget->bInvalidated = true;
        const TSharedPtr<SWidget> Parent = Widget->ParentWidget.Pin();
        Widget = Parent.Get();
    }
}

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index) const
{
    LowLevelFatalError("FNoChildren has no child %d", Index);
}

namespace
{
// Stands in for a missing child: it measures zero, draws nothing and gives back the layer it got.
class SNullWidgetContent : public SLeafWidget
{
public:
    SNullWidgetContent() { SetVisibility(EVisibility::SelfHitTestInvisible); }
    const char* GetTypeName() const override { return "SNullWidget"; }

protected:
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.f, 0.f); }
    int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
                  const FWidgetStyle&, bool) const override
    {
        return LayerId;
    }
};
} // namespace

namespace
{
const TSharedRef<SWidget>& NullWidgetInstance()
{
    // Created on first use and shared from then on, which is what lets IsNull compare addresses.
    static const TSharedRef<SWidget> Instance = MakeShared<SNullWidgetContent>();
    return Instance;
}
} // namespace

TSharedRef<SWidget> SNullWidget::NullWidget()
{
    return NullWidgetInstance();
}

bool SNullWidget::IsNull(const SWidget& Widget)
{
    // Asked for every child of every frame: a copy of the shared reference would count it twice.
    return &Widget == NullWidgetInstance().Get();
}

TSharedPtr<SWidget> FSlotBase::DetachWidget()
{
    TSharedPtr<SWidget> Old = Widget;
    // The slot must keep a valid widget, since layout code dereferences it unchecked. The caller
    // receives the old one and may become its last owner.
    Widget = SNullWidget::NullWidget();
    return Old;
}

SCompoundWidget::SCompoundWidget() : ChildSlot(ChildSlotChildren.Slot) {}

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    if (Child->GetVisibility().IsCollapsed())
    {
        // A collapsed child still leaves the padding: 4 on each side gives 8 by 8.
        return ChildSlot.SlotPadding.GetDesiredSize();
    }
    return Child->GetDesiredSize() + ChildSlot.SlotPadding.GetDesiredSize();
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    if (!ArrangedChildren.Accepts(Child->GetVisibility()))
    {
        return;
    }
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FVector2D Desired = Child->GetDesiredSize();
    const FAlignmentArrangeResult X = AlignChildHorizontal(Size.X, Desired.X, ChildSlot.SlotPadding, ChildSlot.HAlignment);
    const FAlignmentArrangeResult Y = AlignChildVertical(Size.Y, Desired.Y, ChildSlot.SlotPadding, ChildSlot.VAlignment);
    ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled) const
{
    FArrangedChildren Children(true);
    ArrangeChildren(AllottedGeometry, Children);
    FWidgetStyle ContentStyle = InWidgetStyle;
    ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
    const FSlateColor Foreground = ForegroundColor.Get();
    // An unspecified colour leaves the inherited foreground in the style.
    if (Foreground.IsColorSpecified())
    {
        ContentStyle.SetForegroundColor(Foreground.GetSpecifiedColor());
    }
    return PaintArrangedChildren(Args, Children, MyCullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);
}

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool bParentEnabled) const
{
    FArrangedChildren Children(true);
    ArrangeChildren(AllottedGeometry, Children);
    return PaintArrangedChildren(Args, Children, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

void FHitTestGrid::AddWidget(const SWidget* Widget, const FGeometry& Geometry, const FSlateRect& ClipRect)
{
    // The weak reference keeps the grid from prolonging a widget's life.
    Entries.Add({const_cast<SWidget*>(Widget)->AsWeak(), Geometry, ClipRect});
}

// Searches from the last entry back, as what is painted later lies on top. A point must fall
// inside both the clip rectangle and the geometry, so parts scrolled out of a box can't be hit. If
// a widget has since been destroyed, the search goes on with what lies beneath.
TSharedPtr<SWidget> FHitTestGrid::FindTopWidget(const FVector2D& AbsolutePoint) const
{
    for (int32 i = Entries.Num() - 1; i >= 0; --i)
    {
        const FEntry& Entry = Entries[i];
        if (Entry.ClipRect.ContainsPoint(AbsolutePoint) && Entry.Geometry.IsUnderLocation(AbsolutePoint))
        {
            if (TSharedPtr<SWidget> Widget = Entry.Widget.Pin())
            {
                return Widget;
            }
        }
    }
    return nullptr;
}

TArray<TSharedRef<SWidget>> FHitTestGrid::GetBubblePath(const FVector2D& AbsolutePoint) const
{
    TArray<TSharedRef<SWidget>> Path;
    for (TSharedPtr<SWidget> Widget = FindTopWidget(AbsolutePoint); Widget.IsValid(); Widget = Widget->GetParentWidget())
    {
        // Inserting at the front while climbing puts the root first and the hit widget last; a
        // miss gives an empty path.
        Path.Insert(Widget.ToSharedRef(), 0);
    }
    return Path;
}
