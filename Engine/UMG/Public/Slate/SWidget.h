#pragma once

#include "CoreMinimal.h"
#include "MouseCursor.h"
#include "Slate/Attribute.h"
#include "Slate/DrawElements.h"
#include "Slate/Geometry.h"
#include "Slate/InputEvents.h"
#include "Slate/Reply.h"
#include "Slate/SharedPointer.h"
#include "Slate/Visibility.h"

#include <functional>
#include <optional>

class SWidget;
class FChildren;
class FHitTestGrid;
class FDragDropOperation;

// A pointer event during a drag, with the operation being dragged.
class FDragDropEvent : public FPointerEvent
{
public:
    FDragDropEvent(const FPointerEvent& InMouseEvent, const TSharedPtr<FDragDropOperation>& InOperation)
        : FPointerEvent(InMouseEvent), Operation(InOperation)
    {
    }
    const TSharedPtr<FDragDropOperation>& GetOperation() const { return Operation; }

private:
    TSharedPtr<FDragDropOperation> Operation;
};

// What is being dragged: its visual follows the pointer; the operation learns how it ended.
class FDragDropOperation : public TSharedFromThis<FDragDropOperation>
{
public:
    virtual ~FDragDropOperation() = default;
    // The widget drawn under the pointer while dragging, or null.
    virtual TSharedPtr<SWidget> GetDefaultDecorator() const { return nullptr; }
    // Where the visual sits relative to the pointer (a fraction of its size).
    virtual FVector2D GetDecoratorPivot() const { return FVector2D(0.f, 0.f); }
    virtual void OnDragged(const FDragDropEvent& DragDropEvent) {}
    virtual void OnDrop(bool bDropWasHandled, const FPointerEvent& MouseEvent) {}
};

using FNoReplyPointerEventHandler = std::function<void(const FGeometry&, const FPointerEvent&)>;
using FSimpleNoReplyPointerEventHandler = std::function<void(const FPointerEvent&)>;
using FPointerEventHandler = std::function<FReply(const FGeometry&, const FPointerEvent&)>;
using FSimpleDelegate = std::function<void()>;

// A child widget with the geometry its parent gave it.
struct FArrangedWidget
{
    TSharedRef<SWidget> Widget;
    FGeometry Geometry;
};

// The children a panel arranged, in paint order. With bVisibleOnly (painting), only the
// children that draw are kept; otherwise Hidden children are kept too (they hold space).
class FArrangedChildren
{
public:
    explicit FArrangedChildren(bool bInVisibleOnly = false) : bVisibleOnly(bInVisibleOnly) {}

    void AddWidget(const FArrangedWidget& Arranged);
    void AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry) { AddWidget(FArrangedWidget{Widget, Geometry}); }
    int32 Num() const { return Widgets.Num(); }
    const FArrangedWidget& operator[](int32 Index) const { return Widgets[Index]; }
    TArray<FArrangedWidget>::const_iterator begin() const { return Widgets.begin(); }
    TArray<FArrangedWidget>::const_iterator end() const { return Widgets.end(); }
    // Whether a child of this visibility belongs in the list.
    bool Accepts(const EVisibility& Visibility) const;

private:
    bool bVisibleOnly;
    TArray<FArrangedWidget> Widgets;
};

// What a paint pass hands down besides geometry: the hit-test grid, the clock and whether
// the parents let their children be hit-tested.
class FPaintArgs
{
public:
    FPaintArgs(FHitTestGrid* InGrid, double InCurrentTime, float InDeltaTime)
        : Grid(InGrid), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
    {
    }
    FPaintArgs WithHitTestability(bool bChildrenHitTestable) const
    {
        FPaintArgs Copy = *this;
        Copy.bInheritedHitTestability = bInheritedHitTestability && bChildrenHitTestable;
        return Copy;
    }
    FHitTestGrid* GetGrid() const { return Grid; }
    bool GetInheritedHitTestability() const { return bInheritedHitTestability; }
    double GetCurrentTime() const { return CurrentTime; }
    float GetDeltaTime() const { return DeltaTime; }

private:
    FHitTestGrid* Grid = nullptr;
    double CurrentTime = 0.0;
    float DeltaTime = 0.f;
    bool bInheritedHitTestability = true;
};

enum class EInvalidateWidgetReason : uint8
{
    Layout,
    Paint,
    Visibility,
    ChildOrder,
};

// A layout widget. Every frame the application measures the tree (SlatePrepass: children
// first, then ComputeDesiredSize), then paints it: each panel arranges its children into
// geometries and paints them. Painting records the widget's geometry (GetCachedGeometry),
// registers it for hit testing by its visibility, and ticks it; a widget's desired size and
// position are therefore known only after its first paint.
//
// Hidden and collapsed widgets, and everything inside them, are not painted and do not tick;
// widgets at render opacity 0 are painted (invisibly), tick and are hit-tested.
class SWidget : public TSharedFromThis<SWidget>
{
public:
    SWidget();
    virtual ~SWidget();
    SWidget(const SWidget&) = delete;
    SWidget& operator=(const SWidget&) = delete;

    // --- Layout ---------------------------------------------------------------------------
    void SlatePrepass(float LayoutScaleMultiplier = 1.f);
    const FVector2D& GetDesiredSize() const { return DesiredSize; }
    virtual FChildren* GetChildren() = 0;
    // Places the children in AllottedGeometry; collapsed children are left out.
    void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
    // The scale a parent applies to a child's layout (the scale box); 1 elsewhere.
    virtual float GetRelativeLayoutScale(int32 ChildIndex, float LayoutScaleMultiplier) const { return 1.f; }

    // --- Painting -------------------------------------------------------------------------
    int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                bool bParentEnabled) const;
    // The geometry of the last paint, render transform included; empty before the first.
    const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
    const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
    const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
    bool HasBeenPainted() const { return bHasBeenPainted; }
    // Frame number of the last paint (the application's counter).
    uint64 GetLastPaintFrame() const { return LastPaintFrame; }

    // Called once per paint with the painted geometry.
    virtual void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) {}

    // --- Events ---------------------------------------------------------------------------
    virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    // The base versions set the hover state and run the replaceable handlers.
    virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
    virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
    {
        return FReply::Unhandled();
    }
    virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) { return FReply::Unhandled(); }
    virtual void OnFocusLost(const FFocusEvent& InFocusEvent) {}
    virtual FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual void OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) {}
    virtual void OnDragLeave(const FDragDropEvent& DragDropEvent) {}
    virtual FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) { return FReply::Unhandled(); }
    virtual FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) { return FReply::Unhandled(); }
    virtual void OnMouseCaptureLost() {}
    virtual bool SupportsKeyboardFocus() const { return false; }
    virtual std::optional<EMouseCursor::Type> GetCursor() const { return Cursor; }

    // Replace the widget's single handler of each kind (an empty function removes it).
    void SetOnMouseEnter(FNoReplyPointerEventHandler Handler) { MouseEnterHandler = std::move(Handler); }
    void SetOnMouseLeave(FSimpleNoReplyPointerEventHandler Handler) { MouseLeaveHandler = std::move(Handler); }
    void SetOnMouseButtonDown(FPointerEventHandler Handler) { MouseButtonDownHandler = std::move(Handler); }
    void SetOnMouseButtonUp(FPointerEventHandler Handler) { MouseButtonUpHandler = std::move(Handler); }
    void SetOnMouseMove(FPointerEventHandler Handler) { MouseMoveHandler = std::move(Handler); }
    void SetOnMouseDoubleClick(FPointerEventHandler Handler) { MouseDoubleClickHandler = std::move(Handler); }
    bool HasMouseEnterHandler() const { return static_cast<bool>(MouseEnterHandler); }
    bool HasMouseLeaveHandler() const { return static_cast<bool>(MouseLeaveHandler); }

    bool IsHovered() const { return bIsHovered; }
    bool IsDirectlyHovered() const;
    bool HasKeyboardFocus() const;
    bool HasMouseCapture() const;

    // --- State ----------------------------------------------------------------------------
    EVisibility GetVisibility() const { return Visibility.Get(); }
    void SetVisibility(TAttribute<EVisibility> InVisibility);
    bool IsEnabled() const { return bEnabled.Get(); }
    void SetEnabled(TAttribute<bool> InEnabled);
    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderOpacity(float InOpacity);
    const std::optional<FSlateRenderTransform>& GetRenderTransform() const { return RenderTransform; }
    void SetRenderTransform(std::optional<FSlateRenderTransform> InTransform);
    const FVector2D& GetRenderTransformPivot() const { return RenderTransformPivot; }
    void SetRenderTransformPivot(const FVector2D& InPivot);
    EWidgetClipping GetClipping() const { return Clipping; }
    void SetClipping(EWidgetClipping InClipping);
    void SetCursor(std::optional<EMouseCursor::Type> InCursor) { Cursor = InCursor; }
    FName GetTag() const { return Tag; }
    void SetTag(FName InTag) { Tag = InTag; }

    // Marks the widget (and its parents) as changed; counts for tests and for repainting.
    void Invalidate(EInvalidateWidgetReason Reason);
    bool IsInvalidated() const { return bInvalidated; }
    void ClearInvalidation() { bInvalidated = false; }

    // The widget that arranged this one at the last prepass; null for a root.
    TSharedPtr<SWidget> GetParentWidget() const { return ParentWidget.Pin(); }
    // A short type name for messages and tests ("SBox").
    virtual const char* GetTypeName() const = 0;

    // Called by the application.
    void SetHovered(bool bHovered) { bIsHovered = bHovered; }

protected:
    virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
    virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
    virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const = 0;
    // Paints the arranged children, each on layers above the last.
    int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& Children, const FSlateRect& MyCullingRect,
                                FSlateWindowElementList& OutDrawElements, int32 LayerId,
                                const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
    bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }

private:
    FVector2D DesiredSize = FVector2D(0.f, 0.f);
    TAttribute<EVisibility> Visibility = EVisibility::Visible;
    TAttribute<bool> bEnabled = true;
    float RenderOpacity = 1.f;
    std::optional<FSlateRenderTransform> RenderTransform;
    FVector2D RenderTransformPivot = FVector2D(0.f, 0.f);
    EWidgetClipping Clipping = EWidgetClipping::Inherit;
    std::optional<EMouseCursor::Type> Cursor;
    FName Tag;

    FNoReplyPointerEventHandler MouseEnterHandler;
    FSimpleNoReplyPointerEventHandler MouseLeaveHandler;
    FPointerEventHandler MouseButtonDownHandler;
    FPointerEventHandler MouseButtonUpHandler;
    FPointerEventHandler MouseMoveHandler;
    FPointerEventHandler MouseDoubleClickHandler;

    mutable FGeometry CachedGeometry;
    mutable bool bHasBeenPainted = false;
    mutable uint64 LastPaintFrame = 0;
    bool bIsHovered = false;
    bool bInvalidated = true;
    TWeakPtr<SWidget> ParentWidget;
};

// The children of a widget, whatever kind of slots hold them.
class FChildren
{
public:
    virtual ~FChildren() = default;
    virtual int32 Num() const = 0;
    virtual TSharedRef<SWidget> GetChildAt(int32 Index) const = 0;
};

class FNoChildren : public FChildren
{
public:
    int32 Num() const override { return 0; }
    TSharedRef<SWidget> GetChildAt(int32 Index) const override;
};

// A widget that stands in for "no widget": draws nothing and wants no space.
class SNullWidget
{
public:
    static TSharedRef<SWidget> NullWidget();
    static bool IsNull(const SWidget& Widget);
};

// A slot's content; slots start with the null widget.
class FSlotBase
{
public:
    FSlotBase() : Widget(SNullWidget::NullWidget()) {}
    virtual ~FSlotBase() = default;

    const TSharedRef<SWidget>& GetWidget() const { return Widget; }
    void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
    TSharedPtr<SWidget> DetachWidget();

private:
    TSharedRef<SWidget> Widget;
};

// A slot with the chaining setters its panel offers; Derived is the concrete slot type.
template <typename Derived> class TSlotBase : public FSlotBase
{
public:
    Derived& operator[](const TSharedRef<SWidget>& InWidget)
    {
        AttachWidget(InWidget);
        return static_cast<Derived&>(*this);
    }
    Derived& Expose(Derived*& OutSlot)
    {
        OutSlot = static_cast<Derived*>(this);
        return static_cast<Derived&>(*this);
    }
};

// Slot padding and alignment, shared by most panels.
template <typename Derived> class TPaddingAndAlignmentSlot : public TSlotBase<Derived>
{
public:
    FMargin SlotPadding;
    EHorizontalAlignment HAlignment = HAlign_Fill;
    EVerticalAlignment VAlignment = VAlign_Fill;

    Derived& Padding(const FMargin& InPadding)
    {
        SlotPadding = InPadding;
        return static_cast<Derived&>(*this);
    }
    Derived& HAlign(EHorizontalAlignment InAlignment)
    {
        HAlignment = InAlignment;
        return static_cast<Derived&>(*this);
    }
    Derived& VAlign(EVerticalAlignment InAlignment)
    {
        VAlignment = InAlignment;
        return static_cast<Derived&>(*this);
    }
};

class FSimpleSlot : public TPaddingAndAlignmentSlot<FSimpleSlot>
{
};

// Children held in slots of one type, in order.
template <typename SlotType> class TPanelChildren : public FChildren
{
public:
    int32 Num() const override { return Slots.Num(); }
    TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

    SlotType& Add()
    {
        Slots.Add(std::make_shared<SlotType>());
        return *Slots.Last();
    }
    SlotType& Insert(int32 Index)
    {
        Slots.Insert(std::make_shared<SlotType>(), Index);
        return *Slots[Index];
    }
    void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
    void Empty() { Slots.Empty(); }
    SlotType& operator[](int32 Index) { return *Slots[Index]; }
    const SlotType& operator[](int32 Index) const { return *Slots[Index]; }
    // The slot index of a child widget, or INDEX_NONE.
    int32 Find(const SWidget& Child) const
    {
        for (int32 i = 0; i < Slots.Num(); ++i)
        {
            if (Slots[i]->GetWidget().Get() == &Child)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // Order slots (stable) by a key, for z-ordered panels.
    template <typename Pred> void StableSort(Pred P)
    {
        Slots.StableSort([&](const std::shared_ptr<SlotType>& A, const std::shared_ptr<SlotType>& B) { return P(*A, *B); });
    }

private:
    TArray<std::shared_ptr<SlotType>> Slots;
};

// A widget with a single child slot (most Slate widgets built from others).
class SCompoundWidget : public SWidget
{
public:
    SCompoundWidget();
    FChildren* GetChildren() override { return &ChildSlotChildren; }
    const char* GetTypeName() const override { return "SCompoundWidget"; }
    FSimpleSlot& GetChildSlot() { return ChildSlotChildren.Slot; }
    // Scales the colour of everything painted inside.
    void SetColorAndOpacity(TAttribute<FLinearColor> InColor) { ColorAndOpacity = std::move(InColor); }
    void SetForegroundColor(TAttribute<FSlateColor> InColor) { ForegroundColor = std::move(InColor); }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    class FOneChild : public FChildren
    {
    public:
        FSimpleSlot Slot;
        int32 Num() const override { return 1; }
        TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Slot.GetWidget(); }
    };
    FOneChild ChildSlotChildren;
    FSimpleSlot& ChildSlot;
    TAttribute<FLinearColor> ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    TAttribute<FSlateColor> ForegroundColor = FSlateColor::UseForeground();
};

// A widget without children.
class SLeafWidget : public SWidget
{
public:
    FChildren* GetChildren() override { return &NoChildren; }

protected:
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override {}

private:
    FNoChildren NoChildren;
};

// A widget that arranges any number of children.
class SPanel : public SWidget
{
protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
};

// Creates a widget held by a shared reference: SNew(SBox).
#define SNew(WidgetType, ...) MakeShared<WidgetType>(__VA_ARGS__)
// The same, also storing it in a TSharedPtr: SAssignNew(MyBox, SBox).
#define SAssignNew(ExposeAs, WidgetType, ...) (ExposeAs = MakeShared<WidgetType>(__VA_ARGS__)).ToSharedRef()
