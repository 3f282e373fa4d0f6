#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActor.h"
#include "PlaygroundActionActor.generated.h"

class AStrategyPlayerController;
class UMaterialInterface;
class UPlaygroundActionBase;
class UPlaygroundBase;
class UProceduralMeshComponent;

// One playground action on the conflict screen: an arrow from its place in the fan beside the
// playground that the player drags onto a unit to use the action there.
UCLASS(Blueprintable)
class APlaygroundActionActor : public APlaygroundActor
{
    GENERATED_BODY()

public:
    APlaygroundActionActor();

    // The arrow's start, its place in the fan.
    UPROPERTY(BlueprintReadOnly)
    FVector SlotPosition = FVector::ZeroVector;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DragAndDropOffset = 5.f;
    // The height of the arrow's arch; twice that while dragged.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HeightOffset = 5.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> ArrowMaterial;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ArrowHalfWidth = 0.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ArrowSegment = 4.f;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ArrowMesh = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> Action;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundBase> Playground;
    // Set while the arrow is dragged.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;

    // The arrow's head follows the mouse on its drag plane, snapping onto a unit that can take
    // the action.
    void UpdateDragPosition();
    // The arched ribbon from SlotPosition to the actor; cleared without a material.
    void UpdateArrowMesh();
    UFUNCTION(BlueprintCallable)
    void ReleaseFromDrag();
};
