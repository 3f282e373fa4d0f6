/*
 * Wraps a UDragDropOperation for Slate while it is dragged. New registers a garbage collection
 * root for the operation and the destructor removes it, so the object is held for as long as this
 * wrapper lives. Slate's calls are passed to the operation, and each one does nothing or gives an
 * empty result if the operation is gone.
 */
#include "UMGDragDropOp.h"

#include "Blueprint/DragDropOperation.h"
#include "Blueprint/UserWidget.h"
#include "UObject/GarbageCollection.h"

namespace
{
// Fractions of the visual's size, with (0, 0) at the top left and (1, 1) at the bottom right.
// Values not listed give the centre.
FVector2D PivotFraction(EDragPivot Pivot)
{
    switch (Pivot)
    {
    case EDragPivot::TopLeft:
        return FVector2D(0.f, 0.f);
    case EDragPivot::TopCenter:
        return FVector2D(0.5f, 0.f);
    case EDragPivot::TopRight:
        return FVector2D(1.f, 0.f);
    case EDragPivot::CenterLeft:
        return FVector2D(0.f, 0.5f);
    case EDragPivot::CenterRight:
        return FVector2D(1.f, 0.5f);
    case EDragPivot::BottomLeft:
        return FVector2D(0.f, 1.f);
    case EDragPivot::BottomCenter:
        return FVector2D(0.5f, 1.f);
    case EDragPivot::BottomRight:
        return FVector2D(1.f, 1.f);
    default:
        return FVector2D(0.5f, 0.5f);
    }
}
} // namespace

TSharedRef<FUMGDragDropOp> FUMGDragDropOp::New(UDragDropOperation* InOperation, UUserWidget* InSource,
                                               const FPointerEvent& MouseEvent, const FGeometry& SourceGeometry)
{
    TSharedRef<FUMGDragDropOp> Op = MakeShared<FUMGDragDropOp>();
    Op->Operation = InOperation;
    Op->Source = InSource;
    // The operation lives as long as the drag, whoever else holds it.
    const TWeakObjectPtr<UDragDropOperation> Weak = InOperation;
    // The provider captures a weak pointer and not the wrapper, so the registration does not keep
    // the wrapper itself alive.
    Op->RootHandle = FGCRootRegistry::AddProvider([Weak](TArray<UObject*>& OutRoots) {
        if (UDragDropOperation* Held = Weak.Get())
        {
            OutRoots.Add(Held);
        }
    });
    if (InOperation && InOperation->Pivot == EDragPivot::MouseDown && SourceGeometry.GetLocalSize().X > 0.f &&
        SourceGeometry.GetLocalSize().Y > 0.f)
    {
        // Remember where in the source the press was, so the visual keeps that grip.
        const FVector2D Local = SourceGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
        // Stored as a fraction of the source: a press at (50, 10) in a 200 by 40 widget gives
        // (0.25, 0.25). The size check above prevents a division by zero and leaves the centre as
        // the grip.
        Op->GripPivot = Local / SourceGeometry.GetLocalSize();
    }
    return Op;
}

FUMGDragDropOp::~FUMGDragDropOp()
{
    if (RootHandle != INDEX_NONE)
    {
        FGCRootRegistry::RemoveProvider(RootHandle);
    }
}

UDragDropOperation* FUMGDragDropOp::GetOperation(const FDragDropEvent& Event)
{
    // The cast yields null for other kinds of drag and for an event without an operation.
    const FUMGDragDropOp* Op = dynamic_cast<const FUMGDragDropOp*>(Event.GetOperation().Get());
    return Op ? Op->Operation.Get() : nullptr;
}

TSharedPtr<SWidget> FUMGDragDropOp::GetDefaultDecorator() const
{
    UDragDropOperation* Held = Operation.Get();
    return Held && Held->DefaultDragVisual ? TSharedPtr<SWidget>(Held->DefaultDragVisual->TakeWidget()) : nullptr;
}

FVector2D FUMGDragDropOp::GetDecoratorPivot() const
{
    UDragDropOperation* Held = Operation.Get();
    if (!Held)
    {
        return FVector2D(0.f, 0.f);
    }
    // Offset is added to the fraction, so TopLeft with an offset of (0.1, 0) gives (0.1, 0).
    return (Held->Pivot == EDragPivot::MouseDown ? GripPivot : PivotFraction(Held->Pivot)) + Held->Offset;
}

void FUMGDragDropOp::OnDragged(const FDragDropEvent& DragDropEvent)
{
    if (UDragDropOperation* Held = Operation.Get())
    {
        Held->Dragged(DragDropEvent);
    }
}

void FUMGDragDropOp::OnDrop(bool bDropWasHandled, const FPointerEvent& MouseEvent)
{
    UDragDropOperation* Held = Operation.Get();
    if (!Held)
    {
        return;
    }
    if (bDropWasHandled)
    {
        Held->Drop(MouseEvent);
        return;
    }
    // The operation hears of the cancelled drag before the source widget, which is skipped if it
    // no longer exists.
    Held->DragCancelled(MouseEvent);
    if (UUserWidget* SourceWidget = Source.Get())
    {
        SourceWidget->NativeOnDragCancelled(FDragDropEvent(MouseEvent, AsShared()), Held);
    }
}
