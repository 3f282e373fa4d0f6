#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UtilityAIActionNode.h"
#include "UtilityAIConditionNode.h"
#include "UtilityAIControllerInterface.h"
#include "UtilityAITree.h"
#include "World.h"
#include "UtilityAITestTypes.generated.h"

class UUtilityAITestController;

// A data asset handed to node functions of three parameters.
UCLASS()
class UUtilityAITestData : public UDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere) float Weight = 0.f;
};

// A data asset of another class, which the typed slot above refuses.
UCLASS()
class UUtilityAITestOtherData : public UDataAsset
{
    GENERATED_BODY()
};

// Not a test controller, but with a function of the same name: a cached lookup is not reused.
UCLASS()
class UUtilityAITestOtherController : public UObject
{
    GENERATED_BODY()
public:
    UFUNCTION() float GetFloat() { return 42.f; }
};

// A controller with counters, seeds and functions of every shape the modifiers accept and of
// shapes they refuse. Float functions return FloatResult, bool functions BoolResult.
UCLASS()
class UUtilityAITestController : public UObject, public IUtilityAIControllerInterface
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Counter = 0;
    UPROPERTY() int32 Seed = 0;
    UPROPERTY() int32 Gold = 0;
    UPROPERTY() int32 Clock = 0;
    UPROPERTY() int32 MinExtra = 0;
    UPROPERTY() int32 MaxExtra = 0;
    UPROPERTY() float FloatVariable = 0.f;
    UPROPERTY() int64 WideVariable = 0;

    float FloatResult = 0.f;
    bool BoolResult = false;
    int32 Calls = 0;
    UObject* LastArgument = nullptr;
    UWorld* OwnWorld = nullptr;

    UWorld* GetWorld() const override { return OwnWorld; }

    UFUNCTION() float GetFloat() { ++Calls; return FloatResult; }
    UFUNCTION() bool GetBool() { ++Calls; return BoolResult; }
    UFUNCTION() void GetFloatOut(float& Value) { ++Calls; Value = FloatResult; }
    UFUNCTION() void GetBoolOut(bool& Value) { ++Calls; Value = BoolResult; }
    UFUNCTION() float FloatForNode(UUtilityAIBaseNode* Node) { ++Calls; LastArgument = Node; return FloatResult; }
    UFUNCTION() bool BoolForNode(UObject* Node) { ++Calls; LastArgument = Node; return BoolResult; }
    UFUNCTION() void FloatForNodeOut(UUtilityAIModifiersNode* Node, float& Value) { ++Calls; LastArgument = Node; Value = FloatResult; }

    // Shapes a modifier refuses.
    UFUNCTION() int32 GetInt() { return 1; }
    UFUNCTION() void NoResult() {}
    UFUNCTION() float ForTree(UUtilityAITree* Tree) { return FloatResult; }
    UFUNCTION() float ForNodeAndData(UUtilityAIBaseNode* Node, UDataAsset* Data) { return FloatResult; }
    UFUNCTION() float ForName(FName Name) { return FloatResult; }
    UFUNCTION() float ConstInput(const float& Value) { return Value; }

    // Timer functions.
    UFUNCTION() int32 GetClock() { return Clock; }
    UFUNCTION() int32 GetMinExtra() { return MinExtra; }
    UFUNCTION() int32 GetMaxExtra() { return MaxExtra; }
    UFUNCTION() float GetClockAsFloat() { return static_cast<float>(Clock); }
};

// Controller variables are found along the class chain.
UCLASS()
class UUtilityAITestDerivedController : public UUtilityAITestController
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Renown = 0;
};

// Counters of every hook, and node functions of every shape.
struct FUtilityAIHookCounts
{
    int32 CanPerform = 0;
    int32 Condition = 0;
    int32 SelectPositions = 0;
    int32 Initialize = 0;
    int32 NodeFunction = 0;
    int32 Perform = 0;
    int32 PostPerform = 0;
};

// The hooks of every test node in the order they ran, as "<Node>.<Hook>".
inline TArray<FString>& HookTrace()
{
    static TArray<FString> Trace;
    return Trace;
}

// An action node that counts its hooks and, like the game's action nodes, remembers that it
// selected positions this pass and reports it at the end of the pass.
UCLASS()
class UUtilityAITestActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere) bool bCanPerform = true;
    bool DidSelectPositions = false;
    float FloatResult = 0.f;
    bool BoolResult = false;
    FUtilityAIHookCounts Counts;
    UObject* LastController = nullptr;
    UObject* LastData = nullptr;
    // The controller that asked CanPerformAction, seen through the current controller.
    UObject* ControllerSeenByHook = nullptr;

    bool CanPerformAction(UObject* Controller) override
    {
        ++Counts.CanPerform;
        HookTrace().Add(GetName() + ".CanPerform");
        ControllerSeenByHook = GetCurrentController();
        return bCanPerform;
    }
    void SelectPositions(UObject* Controller) override
    {
        ++Counts.SelectPositions;
        HookTrace().Add(GetName() + ".SelectPositions");
        DidSelectPositions = true;
    }
    void ResetSelectionState(UObject* Controller) override
    {
        Super::ResetSelectionState(Controller);
        DidSelectPositions = false;
    }
    void ResetSelectionCache(UObject* Controller) override
    {
        Super::ResetSelectionCache(Controller);
        if (DidSelectPositions)
        {
            ++Counts.PostPerform;
            HookTrace().Add(GetName() + ".PostPerform");
        }
    }
    // What the caller fires on the chosen action.
    void PerformAction(UObject* Controller)
    {
        ++Counts.Perform;
        HookTrace().Add(GetName() + ".Perform");
    }
    void OnInitializeForRuntime_Implementation() override { ++Counts.Initialize; }

    UFUNCTION() float NodeFloat() { ++Counts.NodeFunction; HookTrace().Add(GetName() + ".Modifier"); return FloatResult; }
    UFUNCTION() bool NodeBool() { ++Counts.NodeFunction; return BoolResult; }
    UFUNCTION() float NodeFloatFor(UUtilityAITestController* Controller) { ++Counts.NodeFunction; LastController = Controller; return FloatResult; }
    UFUNCTION() void NodeBoolForOut(UObject* Controller, bool& Value) { ++Counts.NodeFunction; LastController = Controller; Value = BoolResult; }
    UFUNCTION() float NodeFloatWithData(UObject* Controller, UDataAsset* Data) { ++Counts.NodeFunction; LastController = Controller; LastData = Data; return FloatResult; }
    UFUNCTION() void NodeBoolWithData(UObject* Controller, UUtilityAITestData* Data, bool& Value) { ++Counts.NodeFunction; LastData = Data; Value = BoolResult; }
};

// A condition node that counts its hooks.
UCLASS()
class UUtilityAITestConditionNode : public UUtilityAIConditionNode
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere) bool bCondition = true;
    FUtilityAIHookCounts Counts;

    bool IsConditionValid(UObject* Controller) override
    {
        ++Counts.Condition;
        HookTrace().Add(GetName() + ".Condition");
        return bCondition;
    }
    void SelectPositions(UObject* Controller) override
    {
        ++Counts.SelectPositions;
        HookTrace().Add(GetName() + ".SelectPositions");
    }
    void OnInitializeForRuntime_Implementation() override { ++Counts.Initialize; }

    UFUNCTION() float NodeFloat() { HookTrace().Add(GetName() + ".Modifier"); return 10.f; }
};
