#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "UtilityAIControllerInterface.generated.h"

// Declared by the classes that run utility-AI trees; it has no operations.
UINTERFACE(BlueprintType)
class UUtilityAIControllerInterface : public UInterface
{
    GENERATED_BODY()
};

class IUtilityAIControllerInterface
{
    GENERATED_BODY()
};
