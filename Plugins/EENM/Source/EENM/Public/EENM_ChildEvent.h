#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "EENM_ChildEvent.generated.h"

class AEENM_EventManager;
class UEENM_Event;
struct FEENM_ActiveEvent;
struct FEENM_ChildEventSelector;

// A follow-up event held by a host target until its day timer runs out.
UCLASS(BlueprintType)
class UEENM_ChildEvent : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FName ID;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UEENM_Event> Event;

    // Days left; due at 0.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Timer = 0;

    // Objects for the event's target slots, by slot name.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, TWeakObjectPtr<UObject>> Targets;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, float> CustomFloats;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, bool> CustomBooleans;

    // For the holder's use.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool OwnerFamilyResolves = false;

    // One day passes.
    UFUNCTION(BlueprintCallable)
    void UpdateTimer();

    void InitFromParameters(UEENM_Event* InEvent, FName InID, int32 InTimerMin, int32 InTimerMax, const TMap<FName, UObject*>& InDynamicTargets,
                            const TMap<FName, float>& InCustomFloats, const TMap<FName, bool>& InCustomBooleans);
    void InitFromSelector(AEENM_EventManager* Manager, UEENM_Event* ChildEventAsset, UEENM_Event* ParentEvent, FEENM_ChildEventSelector& Selector,
                          const TMap<FName, UObject*>& CreatedObjects);
    // Gives the triggered event's record the stored custom values.
    void ApplyToActiveEvent(FEENM_ActiveEvent& Record) const;

    // A new child event of Host for the event, named "<event>_ID<index>".
    static UEENM_ChildEvent* Create(UObject* Host, UEENM_Event* InEvent);
};
