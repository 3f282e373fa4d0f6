/*
 * Finishes a latent action by calling the function named in its info on the callback target,
 * passing the linkage number if the function takes one int32. Returns true only if the call was
 * made; a missing target or unset name fails silently, while a missing function or wrong signature
 * logs a warning.
 */
#include "LatentActionInfo.h"

#include "UObject/Class.h"
#include "UObject/Property.h"

#include <cstddef>

DEFINE_LOG_CATEGORY_STATIC(LogLatentAction, Log, All);

bool FLatentActions::Complete(const FLatentActionInfo& LatentInfo)
{
    UObject* Target = LatentInfo.CallbackTarget;
    if (!IsValid(Target) || LatentInfo.ExecutionFunction.IsNone())
    {
        return false;
    }
    UFunction* Function = Target->FindFunction(LatentInfo.ExecutionFunction);
    if (!Function)
    {
        UE_LOG(LogLatentAction, Warning, "Latent completion: %s has no function %s", *Target->GetPathName(),
               *LatentInfo.ExecutionFunction.ToString());
        return false;
    }
    if (Function->NumParms() == 0 && !Function->GetReturnProperty())
    {
        // Gives ProcessEvent a real, aligned address even though there are no parameters to read.
        alignas(std::max_align_t) uint8 NoParms[1] = {};
        Target->ProcessEvent(Function, NoParms);
        return true;
    }
    const FProperty* First = Function->GetParam(0);
    // The count is tested first, so First is used only when there is exactly one parameter.
    if (Function->NumParms() != 1 || Function->GetReturnProperty() || !First->IsA<FIntProperty>())
    {
        UE_LOG(LogLatentAction, Warning, "Latent completion: %s.%s must take one int32 (the linkage) or nothing",
               *Target->GetPathName(), *LatentInfo.ExecutionFunction.ToString());
        return false;
    }
    TArray<uint8> Parms;
    // Sized and laid out from the function's own description, with the linkage written at the
    // parameter's offset.
    Parms.SetNumZeroed(Function->GetParmsSize());
    *reinterpret_cast<int32*>(Parms.GetData() + First->GetOffset()) = LatentInfo.Linkage;
    Target->ProcessEvent(Function, Parms.GetData());
    return true;
}
