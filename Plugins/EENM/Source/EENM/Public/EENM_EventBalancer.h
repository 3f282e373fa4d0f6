#pragma once

#include "CoreMinimal.h"
#include "ActorComponent.h"
#include "UObject/WeakObjectPtr.h"
#include "EENM_EventBalancer.generated.h"

class AEENM_EventManager;

USTRUCT(BlueprintType)
struct FCategoryWeight
{
    GENERATED_BODY()

    UPROPERTY(SaveGame)
    FName CategoryName;

    UPROPERTY(SaveGame)
    TWeakObjectPtr<UObject> CategoryObject;

    UPROPERTY(SaveGame)
    int32 Weight = 0;
};

USTRUCT(BlueprintType)
struct FTargetWeight
{
    GENERATED_BODY()

    UPROPERTY(SaveGame)
    TWeakObjectPtr<UObject> TargetObject;

    UPROPERTY(SaveGame)
    int32 Weight = 0;
};

// Per category object: its target rows and its own random seed.
USTRUCT(BlueprintType)
struct FTargetWeights
{
    GENERATED_BODY()

    UPROPERTY(SaveGame)
    TArray<FTargetWeight> Targets;

    UPROPERTY(SaveGame)
    TWeakObjectPtr<UObject> CategoryObject;

    UPROPERTY(SaveGame)
    int32 RandomSeed = 0;
};

// Keeps selection varied per category object (a family): a category or target just used
// drops to a low weight while the others grow. Each object draws from its own seeded stream.
UCLASS(BlueprintType)
class UEENM_EventBalancer : public UActorComponent
{
    GENERATED_BODY()

public:
    UEENM_EventBalancer();

    UPROPERTY(SaveGame)
    TArray<FCategoryWeight> CategoryWeights;

    UPROPERTY(SaveGame)
    TArray<FTargetWeights> TargetWeightObjects;

    UPROPERTY(EditDefaultsOnly)
    int32 StartWeight = 100;

    UPROPERTY(EditDefaultsOnly)
    int32 ResetWeight = 1;

    UPROPERTY(EditDefaultsOnly)
    int32 IncreaseWeight = 1;

    UPROPERTY(EditDefaultsOnly)
    int32 DecreaseWeight = 1;

    // Whose rows and stream the next passes use; IsPlayer makes activated events player events.
    UFUNCTION(BlueprintCallable)
    void SetCategoryObject(UObject* Object, bool IsPlayer);

    UObject* GetCurrentCategoryObject() const { return CurrentCategoryObject.Get(); }
    bool GetIsPlayerSelection() const { return IsPlayerSelection; }
    void SetIsPlayerSelection(bool bInIsPlayer) { IsPlayerSelection = bInIsPlayer; }

    // From Min up to Max, from the current object's stream when there is one.
    UFUNCTION(BlueprintCallable)
    float GetRandomInRange(float Min, float Max);

    // Min..Max inclusive, from the current object's stream when there is one.
    UFUNCTION(BlueprintCallable)
    int32 RandomIntInRange(int32 Min, int32 Max);

    bool SelectCategory(AEENM_EventManager* Manager, const TArray<FName>& Categories, FName& OutCategory);
    UObject* SelectPrimaryTarget(AEENM_EventManager* Manager, TArray<UObject*> Candidates, bool DebugEventSet);

    void UpdateCategoryWeights(FName Category, bool Apply);
    void UpdatePrimaryTargetWeight(UObject* Object, bool Apply);
    void DecreaseTargetWeight(UObject* Object, bool Apply);

    UFUNCTION(BlueprintCallable)
    void RemoveTargetWeights(UObject* Object);

    // Index of the object's entry in TargetWeightObjects, added with a fresh seed when missing.
    int32 FindOrAddTargetWeights(UObject* Object);

private:
    TWeakObjectPtr<UObject> CurrentCategoryObject;
    bool IsPlayerSelection = false;

    // A draw in [0, 1) from the current object's stream; false without a live object.
    bool DrawFromObjectStream(float& OutDraw);
};
