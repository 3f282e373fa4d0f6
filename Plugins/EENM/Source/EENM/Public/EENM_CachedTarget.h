#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_CachedTarget.generated.h"

struct FEENM_TargetFloat;

// The manager's pooled record of one target object with the values read from it.
UCLASS(BlueprintType)
class UEENM_CachedTarget : public UObject
{
    GENERATED_BODY()

public:
    // Target slots of pre-selected and active records that hold this entry.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 ReferencedByActiveEvent = 0;

    // The entry belongs to the current target universe.
    UPROPERTY(BlueprintReadOnly, Transient)
    bool ReferencedByCache = false;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 ActiveEventCount = 0;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    UObject* Object = nullptr;

    // The object again, by path, when it is an actor or a component (for saving).
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UObject> ActorOrComponent;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TypeIndex = -1;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, float> FloatMap;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, float> FloatBaseMap;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, bool> BooleanMap;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UObject*> GroupObjects;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FName> GroupNames;

    // The float's base getter on the object; false when it is not named or does not resolve.
    bool CallBaseGetter(FEENM_TargetFloat& Float, float& OutValue);

    // Drops the object and what was read from it.
    void Unbind();
};
