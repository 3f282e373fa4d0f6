#pragma once

#include "AutoText.h"
#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "SaveInterface.h"
#include "TechTree.h"
#include "UObject/SoftObjectPath.h"
#include "ObjectiveTechNode.generated.h"

class AFiefdom;
class UFamilyBase;
class UMaterialInterface;
class UObjectiveTechNode;
class UTessaron_Event;
class UTraditionData;

// One condition of an objective; content derives from it. Its outer is its node.
UCLASS(Blueprintable, EditInlineNew, DefaultToInstanced)
class UObjectiveCondition : public UObject, public ISaveInterface
{
    GENERATED_BODY()

public:
    // Once met, stays met for the family until the objective completes.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool KeepCompleted = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TooltipID;

    UFUNCTION(BlueprintNativeEvent)
    bool IsValidCondition(UFamilyBase* InFamily, AFiefdom* InFiefdom);
    UFUNCTION(BlueprintNativeEvent)
    FText GetCustomDescription(FText InDescription, UFamilyBase* InFamily, AFiefdom* InFiefdom);

    // Completed objective, kept record, then a later valid condition or its own validity.
    UFUNCTION(BlueprintPure)
    bool IsConditionCompleted(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    FText GetDescription(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    FName GetTooltipID() const { return TooltipID; }

    UObjectiveTechNode* GetNode() const;
};

// One objective of a family's objective tree: an event and its conditions. The family is the
// context; an objective completes when its event fires for the family, never through Unlock.
UCLASS(BlueprintType)
class UObjectiveTechNode : public UTechNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Material;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Background;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTessaron_Event* Objective = nullptr;
    UPROPERTY(EditAnywhere, Instanced, BlueprintReadOnly)
    TArray<UObjectiveCondition*> Conditions;
    // A condition also counts as met while a later one of the list is valid.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool NextConditionValidatesCondition = false;
    // Shown only to families owning it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* VisibilityRequiredTradition = nullptr;

    bool CanUnlockInternal(UObject* WorldContextObject, bool Debug) override;
    bool HasUnlockedInternal(UObject* WorldContextObject) const override;
    bool ShouldBeVisibleInternal(UObject* WorldContextObject) const override;

    // Whether a later condition than this one is valid now; kept records are not read.
    bool IsNextConditionCompleted(UObjectiveCondition* Condition, UFamilyBase* Family);
    // Forces the objective event on the family's head and fiefdom; an AI family answers at once.
    bool TriggerObjective(UFamilyBase* Family);
};

// Shows one condition; its update is content's.
UCLASS(Abstract, Blueprintable)
class UObjectiveConditionWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UObjectiveTechNode> ObjectiveNode;
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UObjectiveCondition> Condition;
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UFamilyBase> Family;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void Update() {}
};
