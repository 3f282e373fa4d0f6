#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GridBuilding.generated.h"

class UDeformerMesh;
class UStaticMeshComponent;

// A building a city grid can pick up, put on a cell and turn to face the cell's front edge.
// It belongs to the city grid that owns it.
UCLASS(Blueprintable)
class AGridBuilding : public AActor
{
    GENERATED_BODY()

public:
    AGridBuilding();

    // A sector of the town this building asks for (taken modulo the sector count); -1 for any.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 FixedCitySector = -1;

    // Made by subclasses that bend their mesh onto the cell; none here.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UDeformerMesh* DeformerMesh = nullptr;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UStaticMeshComponent* BuildingMesh = nullptr;

    // A building that answers false is not placed on a cell but parked at the grid's root.
    UFUNCTION(BlueprintPure)
    virtual bool IsPlacedOnGrid() const { return true; }
    // A building that answers true keeps the position content gave it.
    UFUNCTION(BlueprintPure)
    virtual bool HasFixedPlacement() const { return false; }

    // Every live grid building owned by Actor, in the world's actor order.
    UFUNCTION(BlueprintCallable)
    static bool FindGridBuildings(UObject* Actor, TArray<AGridBuilding*>& Buildings);

    // Moves the building to the middle of the four world points, turned to face the front edge
    // (yaw only), and bends its deformer mesh onto them.
    UFUNCTION(BlueprintCallable)
    void SnapToPoints(FVector FrontLeft, FVector BackLeft, FVector BackRight, FVector FrontRight);
};
