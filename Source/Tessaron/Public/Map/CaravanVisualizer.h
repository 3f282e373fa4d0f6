#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "CaravanVisualizer.generated.h"

// The map actor that shows a caravan.
UCLASS(Blueprintable)
class ACaravanVisualizer : public AActor
{
    GENERATED_BODY()

public:
    // Shows or hides the actor and its widget.
    UFUNCTION(BlueprintCallable)
    virtual void SetVisibility(bool Visible) {}
};
