/*
 * Passes a drag's drop, cancel and move on to listeners, handing them the operation but not the
 * pointer event.
 */
#include "Blueprint/DragDropOperation.h"

void UDragDropOperation::Drop(const FPointerEvent& PointerEvent)
{
    OnDrop.Broadcast(this);
}

void UDragDropOperation::DragCancelled(const FPointerEvent& PointerEvent)
{
    OnDragCancelled.Broadcast(this);
}

void UDragDropOperation::Dragged(const FPointerEvent& PointerEvent)
{
    OnDragged.Broadcast(this);
}
