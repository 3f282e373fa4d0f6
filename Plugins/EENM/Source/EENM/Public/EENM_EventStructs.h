/*
 * Holds the value types from which an event is assembled: target slots, named custom values,
 * choices, outcomes and the changes, scripts and follow-up events these bring. A choice yields a
 * point, and the event's ChooseOutcomes collects the outcomes that point selects. Scripts sit on
 * choices as well as outcomes, while value changes, tags and child events belong to outcomes
 * alone. The parts refer to targets by name or selector instead of by object, so the definition
 * stays free of the objects that fill the slots at run time.
 */
#pragma once

#include "CoreMinimal.h"
#include "EENM_DataBase.h"
#include "EENM_KeyWordAsset.h"
#include "EENM_TargetScript.h"
#include "EENM_Types.h"
#include "UObject/SubclassOf.h"
#include "EENM_EventStructs.generated.h"

// A forward declaration is enough for the soft pointer below, and it has to stay one: the event's
// header includes this header, so including it back would make a cycle.
class UEENM_Event;

// One target slot of an event; slot 0 holds the primary target.
USTRUCT(BlueprintType)
struct FEENM_Target
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetType;

    // FindTargetSlot turns this name into a slot index, so renaming a target means renaming it
    // wherever a script, change or child event refers to it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ShowFormatting = false;
};

// The event uses this one type for both its CustomData and its CustomIntegers list, so an entry
// alone does not tell which kind of value it is.
USTRUCT(BlueprintType)
struct FEENM_CustomData
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Name;

    // Instanced gives each entry its own node object inside the owner. Nodes find their event
    // through that ownership, so one node must not be shared between events.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Data = nullptr;
};

USTRUCT(BlueprintType)
struct FEENM_CustomBoolean
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Name;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* Requirement = nullptr;
};

// One script call of a choice or an outcome.
USTRUCT(BlueprintType)
struct FEENM_ScriptSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UEENM_TargetScript> ScriptClass;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_TargetScript* ScriptInstance = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CustomCount = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> Targets;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> TargetOverrides;

    // Weak pointers do not keep a function alive and read as null once it is gone, so test an
    // entry before calling it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TWeakObjectPtr<UFunction>> TargetOverrideFunctions;
};

// One option of an event.
USTRUCT(BlueprintType)
struct FEENM_Choice
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_LocalizeText Description;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* X = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Y = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* Requirement = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* WeightForAI = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_ScriptSelector> Scripts;

    // These are shared assets, not instanced copies: an edit to a keyword reaches each event that
    // lists it, and the hard references load the assets along with the event.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UEENM_KeyWordAsset*> KeyWords;
};

USTRUCT(BlueprintType)
struct FEENM_GlobalDataChange
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_GlobalDataSelector GlobalData;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEENM_ValueChange ChangeType = EEENM_ValueChange::Set;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName CustomValue;
};

USTRUCT(BlueprintType)
struct FEENM_TargetFloatChange
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetFloatSelector TargetFloat;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEENM_ValueChange ChangeType = EEENM_ValueChange::Set;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName CustomValue;
};

// Unlike the float change, this has no value field, because ChangeType itself carries the wanted
// result.
USTRUCT(BlueprintType)
struct FEENM_TargetBooleanChange
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetBooleanSelector TargetBoolean;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEENM_BooleanChange ChangeType = EEENM_BooleanChange::SetToTrue;
};

// An object handed to a child event's slot, by position.
USTRUCT(BlueprintType)
struct FEENM_CustomChildTarget
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Override = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName OverrideFunction;

    // Transient, so it is not saved with the asset. OverrideFunction is the lasting form, and the
    // pointer has to be resolved from that name again after a load.
    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

USTRUCT(BlueprintType)
struct FEENM_CustomChildFloat
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName DataName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Override = false;

    // Null until a node is assigned, whatever Override says, so setting the flag does not
    // guarantee that there is a node to evaluate.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Data = nullptr;
};

USTRUCT(BlueprintType)
struct FEENM_CustomChildBoolean
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName RequirementName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Override = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* Requirement = nullptr;
};

// A follow-up event that an outcome schedules on a host target.
USTRUCT(BlueprintType)
struct FEENM_ChildEventSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName ID;

    // Being soft, this does not pull the follow-up event into memory with its parent, and events
    // may name each other or themselves. LoadEvent resolves it synchronously when needed.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UEENM_Event> Event;

    // A name here, whereas TriggerChildEventFor takes the host as an object, so it must be
    // resolved to a live target before scheduling.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName HostTarget;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* TimerMin = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* TimerMax = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_CustomChildTarget> Targets;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_CustomChildFloat> CustomFloats;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_CustomChildBoolean> CustomBooleans;
};

// One result of an event, chosen by the point a choice gives; ranges are in -100..100.
USTRUCT(BlueprintType)
struct FEENM_Outcome
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ShowOutcome = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_LocalizeText Description;

    // The four bounds form a rectangle: StartX -100, EndX 0, StartY -100, EndY 100 covers the half
    // with negative X. All start at 0, so a new outcome has no extent until edited. Rectangles may
    // overlap, since ChooseOutcomes returns a list.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 StartX = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 EndX = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 StartY = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 EndY = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_GlobalDataChange> GlobalDataChanges;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetFloatChange> TargetFloatChanges;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetBooleanChange> TargetBooleanChanges;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetTagSelector> TargetTags;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_ScriptSelector> Scripts;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_ChildEventSelector> ChildEvents;
};
