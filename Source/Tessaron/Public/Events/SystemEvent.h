#pragma once

#include "CoreMinimal.h"
#include "EENM_EventCollection.h"
#include "UObject/SoftObjectPath.h"
#include "SystemEvent.generated.h"

class UFamilyBase;

// A queued system event: the collection to select from, the family it is resolved for and its
// targets. For each target exactly one of Objects and SoftObjects holds it: actors and actor
// components go by path, so a save can find them again.
USTRUCT(BlueprintType)
struct FSystemEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    FEENM_CollectionSelector Event;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<TWeakObjectPtr<UObject>> Objects;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<TSoftObjectPtr<UObject>> SoftObjects;
};
