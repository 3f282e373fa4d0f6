/*
 * Finds int32 controller variables by reflection and reads or writes them in place. Read and Write
 * check nothing, so pass them only a non-null result of Find for the same controller.
 */
#include "ControllerVariables.h"

namespace UtilityAIControllerVariables
{
FProperty* Find(const UObject* Controller, FName Name)
{
    if (!IsValid(Controller) || Name.IsNone())
    {
        return nullptr;
    }
    FProperty* Property = Controller->GetClass()->FindPropertyByName(Name);
    // An ArrayDim above 1 is a fixed-size array, of which Read would see only the first element.
    return Property && Property->IsCppType<int32>() && Property->ArrayDim == 1 ? Property : nullptr;
}

int32 Read(const UObject* Controller, const FProperty* Variable)
{
    return *Variable->ContainerPtrToValuePtr<int32>(Controller);
}

void Write(UObject* Controller, const FProperty* Variable, int32 Value)
{
    *Variable->ContainerPtrToValuePtr<int32>(Controller) = Value;
}
} // namespace UtilityAIControllerVariables
