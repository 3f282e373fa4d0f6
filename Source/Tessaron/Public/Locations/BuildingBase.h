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

    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
};
