#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// Calls of game functions found by name. Content names the functions, so every call checks
// the function's parameter shape first: a function of another shape is treated as missing
// instead of being handed a parameter block it does not expect.
namespace EENM_Calls
{
// The function of that name on Object's class. The cache is used while it is alive and
// belongs to a class Object is an instance of; otherwise the function is looked up again.
UFunction* Resolve(UObject* Object, FName Name, TWeakObjectPtr<UFunction>& Cache);

// Getter of a target float, a base value or a global data: (FName, float) or (float).
bool CallFloatGetter(UObject* Object, UFunction* Function, FName Name, float& OutValue);
// Getter of a target boolean: (bool) or (FName, bool).
bool CallBooleanGetter(UObject* Object, UFunction* Function, FName Name, bool& OutValue);
// Setters: (value) or (FName, value).
bool CallFloatSetter(UObject* Object, UFunction* Function, FName Name, float Value);
bool CallBooleanSetter(UObject* Object, UFunction* Function, FName Name, bool Value);
// A function named like the variable: no parameters, the result only.
bool CallFloatResult(UObject* Object, UFunction* Function, float& OutValue);
bool CallBooleanResult(UObject* Object, UFunction* Function, bool& OutValue);
// No parameters, an object result.
bool CallObjectResult(UObject* Object, UFunction* Function, UObject*& OutValue);
// A target function: (FName, float).
bool CallNamedFloat(UObject* Object, UFunction* Function, FName Name, float& OutValue);
// One object parameter and a float or bool result (relationships, category tests).
bool CallWithObjectForFloat(UObject* Object, UFunction* Function, UObject* Argument, float& OutValue);
bool CallWithObjectForBoolean(UObject* Object, UFunction* Function, UObject* Argument, bool& OutValue);
} // namespace EENM_Calls
