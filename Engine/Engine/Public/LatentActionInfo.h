#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LatentActionInfo.generated.h"

// Identifies a caller waiting for a delayed operation: when the operation completes, the
// function named ExecutionFunction is called on CallbackTarget with Linkage.
USTRUCT(BlueprintType)
struct FLatentActionInfo
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Linkage = -1;

    UPROPERTY()
    int32 UUID = -1;

    UPROPERTY()
    FName ExecutionFunction;

    UPROPERTY()
    UObject* CallbackTarget = nullptr;

    FLatentActionInfo() = default;
    FLatentActionInfo(int32 InLinkage, int32 InUUID, const TCHAR* InFunctionName, UObject* InCallbackTarget)
        : Linkage(InLinkage), UUID(InUUID), ExecutionFunction(InFunctionName), CallbackTarget(InCallbackTarget)
    {
    }
};

namespace FLatentActions
{
// Resumes the waiting caller: calls ExecutionFunction on a live CallbackTarget, passing Linkage
// when the function takes one int32 parameter (or nothing when it takes none). Returns false,
// with a warning, when there is no live target, no such function, or a function of another shape.
bool Complete(const FLatentActionInfo& LatentInfo);
} // namespace FLatentActions
