#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "DayCycleInterface.generated.h"

// Level actors that follow the time of day the campaign clock hands out.
UINTERFACE(BlueprintType)
class UDayCycleInterface : public UInterface
{
    GENERATED_BODY()
};

class IDayCycleInterface
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    void OnDayCycle(float DayCycle);
};
