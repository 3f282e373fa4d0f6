#pragma once

#include "CoreMinimal.h"
#include "UtilityAIModifiersNode.h"
#include "UtilityAIActionNode.generated.h"

// An action: chosen itself when it can be performed, else a group of further choices.
UCLASS(BlueprintType)
class UUtilityAIActionNode : public UUtilityAIModifiersNode
{
    GENERATED_BODY()

public:
    // Applied to the controller's int32 variables after the action was performed.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FControllerVariableModify> PostActionVariableChanges;

    bool IsValidForSelection(UObject* Controller, bool SelectPositions) override;
    UUtilityAIBaseNode* SelectAction(UObject* Controller) override;

    virtual bool CanPerformAction(UObject* Controller);
    // Run when the node is tested with SelectPositions.
    virtual void SelectPositions(UObject* Controller);

    // False for a missing controller or variable; otherwise the variable compared with Value.
    UFUNCTION(BlueprintPure)
    static bool CheckControllerValues(UObject* InController, FControllerVariableChecker Checker);
    void ApplyPostActionVariableChanges(UObject* Controller);

    UFUNCTION(BlueprintNativeEvent)
    void GetCustomEditorTitle(FText& OutTitle);
    UFUNCTION(BlueprintNativeEvent)
    void GetEditorDescription(FText& OutDescription);
    UFUNCTION(BlueprintNativeEvent)
    bool GetEditorValid();
};
