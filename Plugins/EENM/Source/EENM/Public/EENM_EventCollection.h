#pragma once

#include "CoreMinimal.h"
#include "EENM_Event.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_EventCollection.generated.h"

class UEENM_EventCollection;

// A collection's entry: the event and copies of what selection filters on before loading it.
USTRUCT(BlueprintType)
struct FCachedEvent
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UEENM_Event> Event;

    UPROPERTY(Transient)
    UEENM_Event* LoadedEvent = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Category;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SubCategory;

    // The event may be chosen by a selection that is given no targets.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanBeLifeEvent = false;
};

// How the game names the events to pick from: a collection and a sub-category.
USTRUCT(BlueprintType)
struct FEENM_CollectionSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TSoftObjectPtr<UEENM_EventCollection> EventCollection;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FName SubCategory;
};

USTRUCT(BlueprintType)
struct FCategorySampleEvent
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector Collection;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UEENM_Event> SampleEvent;
};

// A list of events for selection.
UCLASS(BlueprintType)
class UEENM_EventCollection : public UEENM_EventBase
{
    GENERATED_BODY()

public:
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TArray<FCachedEvent> Events;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName DefaultCategory;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName DefaultSubCategory = FName("SubCategory");

    FPrimaryAssetId GetPrimaryAssetId() const override;

    UFUNCTION(BlueprintCallable)
    static UEENM_EventCollection* LoadEventCollection(const TSoftObjectPtr<UEENM_EventCollection>& EventCollection);
};
