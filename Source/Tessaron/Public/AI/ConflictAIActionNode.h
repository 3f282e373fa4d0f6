#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "UtilityAIActionNode.h"
#include "ConflictAIActionNode.generated.h"

class AConflictResolutionState;
class UFamilyBase;
class UPlaygroundActionBase;
class UPlaygroundBase;
class UPlaygroundSlot;
class UUnitBase;

// An action of the battle AI tree: what one family does at one think of a fought conflict.
UCLASS(Blueprintable)
class UConflictAIActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()

public:
    // What the node picked during one pass for one family.
    UPROPERTY(Transient, BlueprintReadOnly)
    bool DidSelectPositions = false;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> SelectedSlot;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundBase> SelectedPlayground;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> SelectedFamily;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> SelectedUnit;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> SelectedEnemy;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> SelectedAction;

    // The slot an idle unit should step to next on its playground, toward enemies and ground not
    // yet its side's; none while it fights, waits or has nowhere better to be. Debug has no effect.
    UFUNCTION(BlueprintCallable)
    static UPlaygroundSlot* SelectUnitBestMoveForward(UUnitBase* InUnit, bool Debug);

    // The step toward a candidate slot of the forward move and its length in slots: the
    // candidate itself when linked or on another playground (10 slots), else the first slot of
    // a route, one around own units first, then one through them. None without a route.
    static UPlaygroundSlot* FindMoveForwardStep(UUnitBase* InUnit, UPlaygroundSlot* InCurrent, UPlaygroundSlot* InCandidate, int32& OutLength);
    // What stepping onto InStep toward InCandidate costs the unit; lower is better.
    static int32 GetMoveForwardCost(UUnitBase* InUnit, UPlaygroundSlot* InCandidate, UPlaygroundSlot* InStep, int32 InLength);
    // A live unit of another family stands next to the slot or within the unit's ranged reach,
    // anywhere on the slot's playground.
    static bool IsEngagedWithOtherFamily(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
};
