#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// A controller variable: an int32 property of the controller's class or a superclass, found by
// its exact name. Properties of other types never match.
namespace UtilityAIControllerVariables
{
FProperty* Find(const UObject* Controller, FName Name);
int32 Read(const UObject* Controller, const FProperty* Variable);
void Write(UObject* Controller, const FProperty* Variable, int32 Value);
} // namespace UtilityAIControllerVariables
