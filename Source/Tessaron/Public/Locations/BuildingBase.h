#pragma once

#include "CoreMinimal.h"
#include "GridBuilding.h"
#include "BuildingBase.generated.h"

class ALocationBase;
class UProfessionData;

// The actor of a building in a city grid.
UCLASS(Blueprintable)
class ABuildingBase : public AGridBuilding
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    bool IsActive = false;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ALocationBase> Location;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UProfessionData> BuildingData;

    // Stores a changed value of a building that has a location and raises OnActivate or
    // OnDeactivate.
    UFUNCTION(BlueprintCallable)
    void SetIsActive(bool InIsActive);

    // Links the actor with its location and slot; a live slot then shows itself.
    virtual void InitializeBuilding(ALocationBase* InLocation, UProfessionData* InBuildingData);
    // A building of the slot was built.
    virtual void RefreshBuildingLevel();
    // Shows the slot's current state while the location's grid is loaded in.
    void RefreshBuilding();

    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnInitialize();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpgrade();
};
