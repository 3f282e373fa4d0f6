#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "AIPlan.generated.h"

class AFiefdom;
class UCharacterBase;
class UFamilyAIActionNode;
class UFamilyBase;
class UProfessionData;
class UResourceData;
class UUnitData;
class UUtilityAITree;
class UWorld;

UENUM(BlueprintType)
enum class EPlanBuildingResources : uint8
{
    DontSetResources,
    SetResourcesFromUpdgradeRequirements,
    SetResourcesFromConsumption,
};

// A longer goal of an AI family, made by content through the family's plan operations. Its
// targets narrow what the family's tree selects; content reacts in its events.
UCLASS(Blueprintable)
class UAIPlan : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 DaysSinceStarted = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 ActionsDoneCount = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TSoftClassPtr<UFamilyAIActionNode>> UniqueActionsDone;
    // Days since the last credited action; a plan that never had one starts far away.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TimeSinceLastAction = 0;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UUtilityAITree* AITree = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UAIPlan> HostPlan;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> TargetFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> TargetCharacter;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> TargetFiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> TargetProfession;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FName BuildingID;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> BuyResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> SellResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UUnitData*> TargetUnits;
    // Set once the targets are in place, just before OnStart; target changes fire events after.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool Started = false;

    UFUNCTION(BlueprintNativeEvent)
    bool ShouldPlanBeActive(UFamilyBase* InFamily, bool IsActive);
    UFUNCTION(BlueprintNativeEvent)
    FString GetConditionDescription();
    UFUNCTION(BlueprintNativeEvent)
    void OnStart();
    UFUNCTION(BlueprintNativeEvent)
    void OnEnd();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetCharacterChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetFamilyChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetFiefdomChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetProfessionChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetResourcesChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnTargetUnitsChanged();
    UFUNCTION(BlueprintNativeEvent)
    int32 CalculateResourceProduction(UResourceData* Resource);
    UFUNCTION(BlueprintNativeEvent)
    int32 CalculateResourceConsumption(UResourceData* Resource);

    UFUNCTION(BlueprintCallable)
    void SetTargetCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void SetTargetFamily(UFamilyBase* InFamily, bool SetTargetFiefdom);
    UFUNCTION(BlueprintCallable)
    void SetTargetProfession(UProfessionData* InProfession, FName InBuildingID, EPlanBuildingResources InSetResources, bool SetTargetFiefdom,
                             bool SetTargetFamily);
    UFUNCTION(BlueprintCallable)
    void SetTargetResources(const TArray<FResourceValue>& InBuyResources, const TArray<FResourceValue>& InSellResources);
    UFUNCTION(BlueprintCallable)
    void SetTargetUnits(const TArray<UUnitData*>& InUnits);
    UFUNCTION(BlueprintCallable)
    void StopPlan();

    // "NULL" for no plan class; else the class name cut before its first "_C" and after its first
    // "BP_" (case ignored), with "PLAN: " in front unless Simple.
    UFUNCTION(BlueprintPure)
    static FString GetPlanText(TSubclassOf<UAIPlan> PlanClass, bool Simple);
    UFUNCTION(BlueprintPure)
    static FString GetPlansText(const TArray<TSubclassOf<UAIPlan>>& PlanClasses, const FString& Prefix);
    UFUNCTION(BlueprintPure)
    static FString GetPlanFilterText(UObject* InObject, TSubclassOf<UAIPlan> PlanClass);

    // The live target profession, resolved without loading; none else.
    UProfessionData* GetLiveProfession() const;
    // The live host plan; none when it is gone or being destroyed.
    UAIPlan* GetLiveHost() const;
    // The plan's bindings on its target profession's three events go.
    void UnbindFromProfession();
    // Adds the value to the resource's entry and clamps it, or appends a new entry.
    static void MergeResource(TArray<FResourceValue>& InOutResources, const FResourceValue& InValue);

    UWorld* GetWorld() const override;

private:
    mutable TWeakObjectPtr<UWorld> CachedWorld;
};
