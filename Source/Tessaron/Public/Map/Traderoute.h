#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Traderoute.generated.h"

class ALocationBase;
class ANodeBase;

// The drawn trade route between two locations.
UCLASS(Blueprintable)
class ATraderoute : public AActor
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintCallable)
    virtual void SetLocations(ALocationBase* From, ALocationBase* To, const TArray<ANodeBase*>& Path) {}
    UFUNCTION(BlueprintCallable)
    virtual void SetActive(bool Active) {}
};
