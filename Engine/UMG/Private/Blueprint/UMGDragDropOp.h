#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "UObject/WeakObjectPtr.h"

class UDragDropOperation;
class UUserWidget;

// A drag started by a user widget: carries its operation object (kept alive while dragging),
// shows the operation's drag visual, and tells the operation how the drag ended (OnDrop when
// a widget took it, OnDragCancelled otherwise, and the source widget's NativeOnDragCancelled).
class FUMGDragDropOp : public FDragDropOperation
{
public:
    static TSharedRef<FUMGDragDropOp> New(UDragDropOperation* InOperation, UUserWidget* InSource, const FPointerEvent& MouseEvent,
                                          const FGeometry& SourceGeometry);
    ~FUMGDragDropOp() override;

    // The operation of a drag of this kind, or null.
    static UDragDropOperation* GetOperation(const FDragDropEvent& Event);
    UDragDropOperation* GetOperation() const { return Operation.Get(); }

    TSharedPtr<SWidget> GetDefaultDecorator() const override;
    FVector2D GetDecoratorPivot() const override;
    void OnDragged(const FDragDropEvent& DragDropEvent) override;
    void OnDrop(bool bDropWasHandled, const FPointerEvent& MouseEvent) override;

private:
    TWeakObjectPtr<UDragDropOperation> Operation;
    TWeakObjectPtr<UUserWidget> Source;
    int32 RootHandle = INDEX_NONE;
    FVector2D GripPivot = FVector2D(0.5f, 0.5f);
};
