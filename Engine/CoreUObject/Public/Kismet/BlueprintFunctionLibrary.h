#pragma once

#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

// The base of classes that only hold static functions for content to call by name.
UCLASS(Abstract)
class UBlueprintFunctionLibrary : public UObject
{
    GENERATED_BODY()
};
