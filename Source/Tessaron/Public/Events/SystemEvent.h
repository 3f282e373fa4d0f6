#pragma once

#include "CoreMinimal.h"
#include "EENM_EventCollection.h"
#include "UObject/SoftObjectPath.h"
#include "SystemEvent.generated.h"

class UFamilyBase;

// A queued system event: the collection to select from, the family it is resolved for and its
// targets. For each target exactly one of Objects and SoftObjects holds it: actors and actor
// components go by path, so a save can find them again. A none target leaves both empty.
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

// An event collection with a weight; declared for content.
USTRUCT(BlueprintType)
struct FEventSelectionPool
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Weight = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector Collection;
};

// What the family and event layer did in this run, for the headless summary; not saved.
struct FFamilyEventCounters
{
    int32 MembersDied = 0;
    int32 NewHeads = 0;
    int32 RegentChanges = 0;
    int32 ChildEventsTriggered = 0;
    int32 FamilyEvents = 0;
    int32 PlayerEventsAnswered = 0;
    int32 SystemEventsQueued = 0;
    int32 SystemEventsTried = 0;
    int32 SystemEventsSelected = 0;
    int32 SystemEventsDropped = 0;
    int32 TimelineEntriesFired = 0;
    int32 ContentErrors = 0;
};
