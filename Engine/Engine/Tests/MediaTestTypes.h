#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaTestTypes.generated.h"

// Counts the events it is bound to.
UCLASS()
class UMediaTestListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Calls = 0;

    UFUNCTION()
    void OnEvent() { ++Calls; }
};
