#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UtilityAIActionNode.h"
#include "UtilityAIBenchTypes.generated.h"

UCLASS()
class UUtilityAIBenchData : public UDataAsset
{
    GENERATED_BODY()
};

// A controller with a function of each shape a modifier calls.
UCLASS()
class UUtilityAIBenchController : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Gold = 0;

    UFUNCTION() float GetFloat() { return 6.f; }
    UFUNCTION() void GetBoolOut(bool& Value) { Value = true; }
    UFUNCTION() float FloatForNode(UUtilityAIBaseNode* Node) { return static_cast<float>(Node->UniqueId % 10); }
};

// An action node with node functions of each shape; inner nodes only group their children.
UCLASS()
class UUtilityAIBenchActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()
public:
    bool bCanPerform = true;

    bool CanPerformAction(UObject* Controller) override { return bCanPerform; }

    UFUNCTION() float NodeFloat() { return 4.f; }
    UFUNCTION() bool NodeBoolFor(UUtilityAIBenchController* Controller) { return Controller != nullptr; }
    UFUNCTION() void NodeFloatWithData(UObject* Controller, UDataAsset* Data, float& Value) { Value = Data ? 8.f : 2.f; }
};
