#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "EENM_ActiveEvent.generated.h"

class UEENM_CachedTarget;
class UEENM_Event;
class UEENM_EventCollection;

// The record of a pre-selected candidate or an active event.
USTRUCT(BlueprintType)
struct FEENM_ActiveEvent
{
    GENERATED_BODY()

    // None marks a rejected candidate.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UEENM_Event* Event = nullptr;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsPlayerEvent = false;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UObject> CallbackTarget;

    // -1 while the choice is open; 0 for an event without choices.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SelectedChoice = -1;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool DidTriggerOutcomes = false;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> Outcomes;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, float> GlobalDataChanges;

    // One cached target per target slot of the event.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UEENM_CachedTarget*> Targets;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UObject> CategoryObject;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, float> CachedCustomData;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, int32> CachedCustomIntegers;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, bool> CachedCustomRequirement;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FText> ScriptTexts;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, TWeakObjectPtr<UObject>> CreatedObjects;

    // Text arguments; not saved (the first active event's are rebuilt after a load).
    TArray<FFormatArgumentData> GlobalDataFormatting;
    TArray<FFormatArgumentData> CustomDataFormatting;
    TArray<FFormatArgumentData> TargetFormatting;
    TArray<FFormatArgumentData> TargetVariableFormatting;
    TArray<FFormatArgumentData> ScriptFormatting;

    // Back to a new record; the caller releases the target slots first.
    void ResetForReuse() { *this = FEENM_ActiveEvent(); }
};

// Per category, the collections that hold events of it.
USTRUCT(BlueprintType)
struct FEENM_CachedCategory
{
    GENERATED_BODY()

    UPROPERTY()
    FName Category;

    UPROPERTY()
    TArray<UEENM_EventCollection*> Collections;
};

// Used only by the development queries.
USTRUCT(BlueprintType)
struct FEENM_DebugEvent
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    TSoftObjectPtr<UEENM_Event> Event;

    UPROPERTY(EditAnywhere)
    TMap<FName, TWeakObjectPtr<UObject>> Targets;
};
