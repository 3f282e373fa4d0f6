#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "BuildingBase.generated.h"

class ALocationBase;
class UProfessionData;

// The actor of a building in a city grid.
UCLASS(Blueprintable)
class ABuildingBase : public AActor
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
