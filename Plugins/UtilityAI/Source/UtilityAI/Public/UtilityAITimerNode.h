#pragma once

#include "CoreMinimal.h"
#include "UtilityAIModifiersNode.h"
#include "UtilityAITimerNode.generated.h"

// Opens its children only when a counter on the controller reaches a threshold drawn from a
// seed the controller keeps.
UCLASS(BlueprintType)
class UUtilityAITimerNode : public UUtilityAIModifiersNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FTimerFunction Timer;
    // Checks only read the counter instead of counting one step.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool DontIncreaseTimerOnlyCheck = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool AllowSelectingEvenIfNoValidChildren = true;

    struct FCheck
    {
        bool bSuccess = false;
        int32 Current = 0;
        int32 Threshold = 0;
    };
    FCheck CheckTimer(UObject* Controller);
    void ResetTimer(UObject* Controller);

    bool IsValidForSelection(UObject* Controller, bool SelectPositions) override;
    UUtilityAIBaseNode* SelectAction(UObject* Controller) override;

private:
    // The int32 result of a controller function of no parameters; false when it is missing.
    bool CallIntFunction(UObject* Controller, FName Name, TWeakObjectPtr<UFunction>& Cache, int32& OutValue);
    // Fatal when the function is missing.
    int32 CallTimeFunction(UObject* Controller);
};
