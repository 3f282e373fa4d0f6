#pragma once

#include "CoreMinimal.h"
#include "UtilityAIBaseNode.h"
#include "UtilityAITypes.h"
#include "UtilityAIModifiersNode.generated.h"

// A node scored by its modifiers, which can also veto its validity. Score and validity are
// worked out once a pass, for the first controller that asks.
UCLASS(BlueprintType)
class UUtilityAIModifiersNode : public UUtilityAIBaseNode
{
    GENERATED_BODY()

public:
    UUtilityAIModifiersNode();

    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FAIModifier> Modifiers;
    // Each must score above 0 for the node to be valid; each also counts in the score.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FAIModifier> ModifiersRequiredToBePositiveForValidity;
    // When above 0, the score the node needs to be valid.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 RequiredModifiersScoreToBeValid = 0;
    UPROPERTY(Transient) bool InitializedForRuntime = false;

    int32 GetScore(UObject* Controller) override;
    void ResetSelectionState(UObject* Controller) override;
    virtual bool AreModifiersValidForSelection(UObject* Controller, bool SelectPositions);
    // Reason names the caller in the fatal message of a missing function.
    virtual int32 GetModifierScore(UObject* Controller, TArray<FAIModifier>& InModifiers, int32 Index, const FString& Reason);

    UFUNCTION(BlueprintNativeEvent)
    void OnInitializeForRuntime();

    // Sets the controller for the node's controller-facing events (world lookup included).
    void SetCurrentController(UObject* Controller) { CurrentController = Controller; }
    UObject* GetCurrentController() const override { return CurrentController.Get(); }

protected:
    // Runs a controller-facing event with the current controller set, then clears it.
    template <typename FEvent> auto WithCurrentController(UObject* Controller, FEvent&& Event)
    {
        struct FScope
        {
            UUtilityAIModifiersNode* Node;
            TWeakObjectPtr<UObject> Previous;
            ~FScope() { Node->CurrentController = Previous; }
        } Scope{this, CurrentController};
        CurrentController = Controller;
        return Event();
    }

private:
    TWeakObjectPtr<UObject> CurrentController;
    bool bScoreCached = false;
    int32 CachedScore = 0;

    // Calls the modifier's function; false when it is missing or of another shape.
    bool CallModifierFunction(UObject* Controller, FAIModifier& Modifier, float& OutValue, bool& OutBool, int32& OutSlots);
};
