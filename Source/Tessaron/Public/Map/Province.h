#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Province.generated.h"

class ATessaron_StateBase;
class UMapModeBase;

// A province of the campaign map: its shape, hover look and display state.
UCLASS(Blueprintable)
class AProvince : public AActor
{
    GENERATED_BODY()

public:
    // Point test of the ray against the province's shape; also sets the hovered look.
    UFUNCTION(BlueprintCallable)
    virtual bool IsHovered(FVector Origin, FVector Direction) { return false; }
    // Sets the display state from the current screen and map mode.
    virtual void UpdateProvinceState(ATessaron_StateBase* State, UMapModeBase* MapMode) {}
    UFUNCTION(BlueprintCallable)
    virtual void SetProvinceHidden(bool Hidden) {}

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnHover() {}
};
