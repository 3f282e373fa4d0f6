#pragma once

#include "CoreMinimal.h"
#include "Slate/InputEvents.h"
#include "UObject/Object.h"
#include "DragDropOperation.generated.h"

class UWidget;
class UDragDropOperation;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDragDropMulticast, UDragDropOperation*, Operation);

UENUM(BlueprintType)
enum class EDragPivot : uint8
{
    MouseDown,
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    CenterCenter,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// Something being dragged: a payload, a tag and the widget drawn under the pointer. It hears
// how the drag goes through three events. A drag can also be shown without a real one (the
// game's fake drag-and-drop) by broadcasting the events itself.
UCLASS()
class UDragDropOperation : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FString Tag;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UObject* Payload = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UWidget* DefaultDragVisual = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    EDragPivot Pivot = EDragPivot::CenterCenter;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Offset = FVector2D(0.f, 0.f);

    UPROPERTY(BlueprintAssignable)
    FOnDragDropMulticast OnDrop;

    UPROPERTY(BlueprintAssignable)
    FOnDragDropMulticast OnDragCancelled;

    UPROPERTY(BlueprintAssignable)
    FOnDragDropMulticast OnDragged;

    // Broadcast the matching event with this operation.
    virtual void Drop(const FPointerEvent& PointerEvent);
    virtual void DragCancelled(const FPointerEvent& PointerEvent);
    virtual void Dragged(const FPointerEvent& PointerEvent);
};
