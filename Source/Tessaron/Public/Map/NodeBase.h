#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "NodeBase.generated.h"

class AInputController;
class AMapManager;
class UCaravanBase;
class USplineComponent;

// A node of the road network; every location is one.
UCLASS(Blueprintable)
class ANodeBase : public AActor
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AMapManager> MapManager;

    // The controller that owns the objects made at this node.
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AInputController> StrategyController;

    // A caravan registered or unregistered here; the map subsystem fills them.
    virtual void AddCaravan(UCaravanBase* Caravan) {}
    virtual void RemoveCaravan(UCaravanBase* Caravan) {}

    // The neighbouring nodes, in link order.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<ANodeBase>> Links;

    // The path from this node to Node with its nodes and length; false when there is none.
    UFUNCTION(BlueprintCallable)
    virtual bool FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater);
    // The link spline to a neighbour and whether this node created it (it then starts here).
    UFUNCTION(BlueprintCallable)
    virtual USplineComponent* GetLinkTo(ANodeBase* Neighbour, bool& CreatedByThis);
    UFUNCTION(BlueprintCallable)
    virtual void ShowRoads(bool Show) {}

    // --- Restore after a load ---------------------------------------------------------------
    // After a load: drops caravans and characters the node no longer holds.
    virtual void OnRestored() {}
    // A campaign's start for a node with nothing saved: new or absent from a loaded save.
    virtual void InitializeNewGame() {}
};
