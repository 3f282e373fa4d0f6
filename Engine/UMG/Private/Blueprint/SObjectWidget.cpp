/*
 * Passes Slate's ticks, pointer, key, focus and drag events on to the native methods of a
 * UUserWidget. The user widget is held weakly and looked up for each event, so this widget can
 * outlive it and then answers as unhandled or falls back to SCompoundWidget. Drags travel as an
 * FUMGDragDropOp: OnDragDetected creates one, and the other drag handlers unpack the operation
 * from it.
 */
#include "SObjectWidget.h"

#include "Blueprint/DragDropOperation.h"
#include "Blueprint/UserWidget.h"
#include "UMGDragDropOp.h"

SObjectWidget::SObjectWidget(UUserWidget* InWidget, const TSharedRef<SWidget>& InContent) : WidgetObject(InWidget)
{
    ChildSlot[InContent];
}

SObjectWidget::~SObjectWidget()
{
    // Passing true also finds a user widget already marked for destruction, so it still hears that
    // its Slate widget is gone. After ResetWidget the pointer is null and no call is made.
    if (UUserWidget* Widget = WidgetObject.Get(true))
    {
        Widget->OnSlateWidgetDestroyed(this);
    }
}

void SObjectWidget::Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime)
{
    if (UUserWidget* Widget = WidgetObject.Get())
    {
        // A user widget can be held here while it is not constructed; it gets no ticks in that
        // state.
        if (Widget->IsConstructed())
        {
            Widget->NativeTick(AllottedGeometry, InDeltaTime);
        }
    }
}

void SObjectWidget::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // The base class runs first and regardless of the user widget, so its own hover handling works
    // even when the object is gone.
    SCompoundWidget::OnMouseEnter(MyGeometry, MouseEvent);
    if (UUserWidget* Widget = WidgetObject.Get())
    {
        Widget->NativeOnMouseEnter(MyGeometry, MouseEvent);
    }
}

void SObjectWidget::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    SCompoundWidget::OnMouseLeave(MouseEvent);
    if (UUserWidget* Widget = WidgetObject.Get())
    {
        Widget->NativeOnMouseLeave(MouseEvent);
    }
}

// Defines one pointer handler per use. The user widget is asked first and a handled reply ends the
// matter; an unhandled reply, or a user widget that is gone, passes the event to the base class
// method of the same name.
#define TESSARON_FORWARD_POINTER(Event, Native)                                                                        \
    FReply SObjectWidget::Event(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)                          \
    {                                                                                                                  \
        if (UUserWidget* Widget = WidgetObject.Get())                                                                  \
        {                                                                                                              \
            FReply Reply = Widget->Native(MyGeometry, MouseEvent);                                                     \
            if (Reply.IsEventHandled())                                                                                \
            {                                                                                                          \
                return Reply;                                                                                          \
            }                                                                                                          \
        }                                                                                                              \
        return SCompoundWidget::Event(MyGeometry, MouseEvent);                                                         \
    }
TESSARON_FORWARD_POINTER(OnMouseButtonDown, NativeOnMouseButtonDown)
TESSARON_FORWARD_POINTER(OnMouseButtonUp, NativeOnMouseButtonUp)
TESSARON_FORWARD_POINTER(OnMouseMove, NativeOnMouseMove)
TESSARON_FORWARD_POINTER(OnMouseWheel, NativeOnMouseWheel)
TESSARON_FORWARD_POINTER(OnMouseButtonDoubleClick, NativeOnMouseButtonDoubleClick)
#undef TESSARON_FORWARD_POINTER

FReply SObjectWidget::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // Unlike the pointer events, keys have no fallback to the base class: the user widget's reply
    // is returned as it is, handled or not.
    UUserWidget* Widget = WidgetObject.Get();
    return Widget ? Widget->NativeOnKeyDown(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    return Widget ? Widget->NativeOnKeyUp(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    // Follows the key handlers: the user widget's reply is final, and without one the focus event
    // counts as unhandled.
    UUserWidget* Widget = WidgetObject.Get();
    return Widget ? Widget->NativeOnFocusReceived(MyGeometry, InFocusEvent) : FReply::Unhandled();
}

void SObjectWidget::OnFocusLost(const FFocusEvent& InFocusEvent)
{
    if (UUserWidget* Widget = WidgetObject.Get())
    {
        Widget->NativeOnFocusLost(InFocusEvent);
    }
}

FReply SObjectWidget::OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    if (!Widget)
    {
        return FReply::Unhandled();
    }
    // NativeOnDragDetected reports through this pointer. Leaving it null means that no drag
    // starts, even though the gesture was detected.
    UDragDropOperation* Operation = nullptr;
    Widget->NativeOnDragDetected(MyGeometry, MouseEvent, Operation);
    if (!Operation)
    {
        return FReply::Unhandled();
    }
    // The press event and this widget's geometry go along so that the drag can work out where the
    // source was gripped.
    return FReply::Handled().BeginDragDrop(FUMGDragDropOp::New(Operation, Widget, MouseEvent, MyGeometry));
}

void SObjectWidget::OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    // GetOperation gives null for a drag of another kind, so such drags pass without the user
    // widget hearing of them.
    if (UDragDropOperation* Operation = FUMGDragDropOp::GetOperation(DragDropEvent); Widget && Operation)
    {
        Widget->NativeOnDragEnter(MyGeometry, DragDropEvent, Operation);
    }
}

void SObjectWidget::OnDragLeave(const FDragDropEvent& DragDropEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    // The same test as on entering, so a drag that was not announced on entry is not announced on
    // leaving either.
    if (UDragDropOperation* Operation = FUMGDragDropOp::GetOperation(DragDropEvent); Widget && Operation)
    {
        Widget->NativeOnDragLeave(DragDropEvent, Operation);
    }
}

FReply SObjectWidget::OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    UDragDropOperation* Operation = FUMGDragDropOp::GetOperation(DragDropEvent);
    // The conditions are tested from left to right, so the native method runs just when both
    // pointers are set. Its bool becomes the reply, and a missing widget or a foreign drag gives
    // Unhandled.
    return Widget && Operation && Widget->NativeOnDragOver(MyGeometry, DragDropEvent, Operation) ? FReply::Handled()
                                                                                                 : FReply::Unhandled();
}

FReply SObjectWidget::OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent)
{
    UUserWidget* Widget = WidgetObject.Get();
    UDragDropOperation* Operation = FUMGDragDropOp::GetOperation(DragDropEvent);
    // Handled means that the user widget took the drop; false from NativeOnDrop leaves it
    // unhandled.
    return Widget && Operation && Widget->NativeOnDrop(MyGeometry, DragDropEvent, Operation) ? FReply::Handled()
                                                                                             : FReply::Unhandled();
}
