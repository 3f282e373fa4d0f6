#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "EENM_ActiveEvent.h"
#include "EENM_EventCollection.h"
#include "EENM_TargetType.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_EventManager.generated.h"

class UEENM_CachedTarget;
class UEENM_ChildEvent;
class UEENM_Event;
class UEENM_EventBalancer;
class UEENM_EventImageLibrary;
class UEENM_TargetScript;
class UMaterialInterface;
class USceneComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FEventManagerEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActiveEventEvent, int32, ActiveEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FEventChoiceEvent, int32, ActiveEvent, int32, Choice);

// The one actor per world that owns the narrative-event machinery: configuration of target
// types, global data and collections; the pool of cached targets; the candidates of a
// selection pass; the active events with their choices, outcomes and text arguments.
// The game derives its own manager and overrides the virtual hooks.
UCLASS(Config = EENM, Blueprintable)
class AEENM_EventManager : public AActor
{
    GENERATED_BODY()

public:
    AEENM_EventManager();

    // --- Configuration and state -----------------------------------------------------------

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<FEENM_GlobalData> GlobalDataTypes;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetType> TargetTypes;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UEENM_EventCollection>> EventCollections;

    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<UEENM_EventCollection*> LoadedEventCollections;

    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<FName> ValidCategories;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_CategoryFunction> CategoryRequirements;

    UPROPERTY(EditAnywhere)
    bool GenerateCategoryRequirements = false;

    UPROPERTY(Transient)
    TArray<FEENM_CachedCategory> CachedCategories;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UEENM_EventImageLibrary> ImageLibrary;

    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<UEENM_Event*> LoadedEvents;

    // Oldest first.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FEENM_ActiveEvent> ActiveEvents;

    UPROPERTY(Transient)
    bool HadActivePlayerEvents = false;

    UPROPERTY(Transient)
    TArray<FEENM_ActiveEvent> PreSelectEvents;

    UPROPERTY(Transient)
    FName CurrentSelectedCategory;

    UPROPERTY(Transient)
    bool GatheredGlobalData = false;

    UPROPERTY(Transient)
    TArray<UEENM_CachedTarget*> CachedTargets;

    UPROPERTY(Transient)
    int32 CachedTargetSize = 0;

    UPROPERTY(Transient)
    int32 PrimaryTargetIndex = 0;

    UPROPERTY(Transient, BlueprintReadOnly)
    bool HasPrecachedTargets = false;

    // When set, selection uses this event instead of gathering candidates.
    UPROPERTY(EditAnywhere, Transient)
    TSoftObjectPtr<UEENM_Event> DebuggingEvent;

    // Preferred primary target of life-event passes.
    UPROPERTY(EditAnywhere, Transient)
    TWeakObjectPtr<UObject> DebuggingTarget;

    UPROPERTY(BlueprintAssignable)
    FEventManagerEvent OnActiveEventListChanged;

    UPROPERTY(BlueprintAssignable)
    FEventManagerEvent OnActiveEventRemoved;

    UPROPERTY(BlueprintAssignable)
    FActiveEventEvent OnNewActiveEvent;

    UPROPERTY(BlueprintAssignable)
    FEventChoiceEvent OnActiveEventChoice;

    UPROPERTY(BlueprintAssignable)
    FActiveEventEvent OnActiveEventOutcomes;

    UPROPERTY(BlueprintAssignable)
    FEventChoiceEvent OnChoiceHovered;

    UPROPERTY(BlueprintAssignable)
    FEventChoiceEvent OnChoiceUnhovered;

    UPROPERTY(Transient)
    int32 CurrentHoveredEvent = -1;

    UPROPERTY(Transient)
    int32 CurrentHoveredChoice = -1;

    UPROPERTY(VisibleAnywhere)
    USceneComponent* ManagerParent = nullptr;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UEENM_EventBalancer* Balancer = nullptr;

    // The script that is running.
    UPROPERTY(Transient)
    UEENM_TargetScript* CurrentScript = nullptr;

    // Set whenever an active event is removed or answered, so event widgets refresh; the widget clears it.
    bool WidgetRefreshPending = false;

    // --- Hooks for the game's manager ------------------------------------------------------

    virtual void Initialize();
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnInitialize() {}

    virtual bool GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets);
    virtual bool CanBePrimaryTarget(UObject* Object);
    virtual bool CanBeLifeEventTarget(UObject* Object);
    virtual bool IsPlayerTarget(UObject* Object);
    virtual bool IsOfTargetType(UObject* Object, const FEENM_TargetType& TargetType);

    // The collections found in loaded mod packages; the base leaves the list untouched.
    UFUNCTION(BlueprintCallable)
    virtual bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // --- Finding the manager and the active list -------------------------------------------

    // The world's manager of exactly ManagerClass (or the first one when the class is empty);
    // spawns one of ManagerClass when none exists.
    static AEENM_EventManager* FindEventManager(UObject* WorldContextObject,
                                                const TSoftClassPtr<AEENM_EventManager>& ManagerClass = TSoftClassPtr<AEENM_EventManager>(),
                                                AActor* Owner = nullptr);

    UFUNCTION(BlueprintPure)
    int32 GetNumActiveEvents() const { return ActiveEvents.Num(); }
    UFUNCTION(BlueprintPure)
    bool HasActiveEvents() const { return ActiveEvents.Num() > 0; }
    UFUNCTION(BlueprintPure)
    bool HasActivePlayerEvents() const;
    UFUNCTION(BlueprintPure)
    bool IsActiveEvent(UEENM_Event* InEvent) const { return GetActiveEventIndex(InEvent) != INDEX_NONE; }
    UFUNCTION(BlueprintPure)
    UEENM_Event* GetActiveEvent(int32 Index) const;
    UFUNCTION(BlueprintPure)
    int32 GetActiveEventIndex(UEENM_Event* InEvent) const;
    UFUNCTION(BlueprintPure)
    UObject* GetActiveEventCallbackObject(UEENM_Event* InEvent) const;
    UFUNCTION(BlueprintPure)
    int32 GetEventChoiceMade(int32 ActiveEventIndex) const;
    UFUNCTION(BlueprintPure)
    bool HasMadeChoiceForEvent(int32 ActiveEventIndex) const;
    UFUNCTION(BlueprintCallable)
    UObject* GetEventOutcomes(int32 ActiveEventIndex, TArray<int32>& Outcomes) const;
    UFUNCTION(BlueprintPure)
    bool HasTargetInActiveEvents(UObject* InObject, bool PrimaryTargetOnly) const;
    UFUNCTION(BlueprintCallable)
    void ClearActiveEvent(int32 ActiveEventIndex);
    UFUNCTION(BlueprintCallable)
    void ClearAllActiveEvents();
    UFUNCTION(BlueprintCallable)
    int32 GetNumberOfEventsWithCategory(FName Category, FName SubCategory);

    UFUNCTION(BlueprintCallable)
    void SetHoveredChoice(int32 InEvent, int32 InChoice);
    UFUNCTION(BlueprintCallable)
    void ClearHoveredChoice() { SetHoveredChoice(-1, -1); }
    UFUNCTION(BlueprintPure)
    bool HasChoiceHovered() const { return CurrentHoveredEvent >= 0 && CurrentHoveredChoice >= 0; }

    // Development aids; the game build gives their empty answers.
    UFUNCTION(BlueprintPure)
    float CalculateWeightForEventInEditorOnly(UEENM_Event* InEvent) const { return 0.f; }
    UFUNCTION(BlueprintCallable)
    bool GetPreviousValidPlayerEvents(TArray<FEENM_DebugEvent>& OutEvents) const;
    UFUNCTION(BlueprintCallable)
    bool GetPreviousInvalidPlayerEvents(TArray<FEENM_DebugEvent>& OutEvents, TArray<FString>& OutReasons) const;
    UFUNCTION(BlueprintCallable)
    void EventDebug_GetDebugData(TArray<FString>& OutData) const { OutData.Reset(); }
    UFUNCTION(BlueprintCallable)
    void EventDebug_GetTargets(TArray<UObject*>& OutTargets) const { OutTargets.Reset(); }
    UFUNCTION(BlueprintPure)
    FString EventDebug_GetEventTargetRequirement(UEENM_Event* DebugEvent, UObject* Target) const { return "<NULL>"; }
    UFUNCTION(BlueprintPure)
    bool EventDebug_GetIsDataDirty() const { return false; }
    UFUNCTION(BlueprintPure)
    bool EventDebug_HasNullTargets(UEENM_Event* DebugEvent) const { return true; }

    // --- Save support ----------------------------------------------------------------------

    // Before the manager's record is written: actor and component targets are kept by path.
    void PreSaveActiveEvents();
    // After the manager's and the balancer's records were restored.
    void FixupActiveEventTargets();
    // After a load: drops a stale first record and rebuilds the first record's text arguments.
    void CheckActiveEvents();
    void ClearEventCaches();

    // --- Selection -------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool SelectEvent(TArray<UObject*> Targets);
    UFUNCTION(BlueprintCallable)
    bool SelectEventFromCategory(FName Category, TArray<UObject*> Targets);
    UFUNCTION(BlueprintCallable)
    bool SelectEventFromCollection(const TSoftObjectPtr<UEENM_EventCollection>& Collection, FName SubCategory, TArray<UObject*> Targets,
                                   UObject* InCallbackTarget);
    bool TriggerSpecificEvent(UEENM_Event* Event, TArray<UObject*> Targets);
    void PrecacheTargets();
    bool TriggerChildEvent(UEENM_ChildEvent* ChildEvent);

    // The collections of the base game, loaded once.
    void ResolveEventCollections();

    // --- Choices and outcomes --------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool MakeEventChoice(int32 ActiveEventIndex, int32 ChoiceIndex, bool& EventCleared, bool TriggerOutcomesInstantly);
    UFUNCTION(BlueprintCallable)
    bool TriggerOutcomes(int32 ActiveEventIndex);
    UFUNCTION(BlueprintPure)
    float GetChoiceWeightForAI(UObject* InController, int32 ActiveEventIndex, int32 Choice);
    UFUNCTION(BlueprintPure)
    bool IsChoiceVisible(int32 ActiveEventIndex, int32 Choice);

    // --- Targets, custom values and global data --------------------------------------------

    UEENM_CachedTarget* FindCachedTarget(UEENM_Event* Event, FName TargetName);
    bool GetTargetBooleanValue(UEENM_Event* Event, FEENM_TargetBooleanSelector& Selector);
    float GetTargetFloatValue(UEENM_Event* Event, FEENM_TargetFloatSelector& Selector, FEENM_TargetFunction& Override, bool Base);
    bool CacheTargetBoolean(UEENM_CachedTarget* Target, FEENM_TargetBoolean& Boolean);
    bool CacheTargetFloat(UEENM_CachedTarget* Target, FEENM_TargetFloat& Float, bool Base);
    bool SetTargetBooleanValue(UEENM_Event* Event, FEENM_TargetBooleanSelector& Selector, bool Value);
    bool SetTargetFloatValue(UEENM_Event* Event, FEENM_TargetFloatSelector& Selector, float Value);
    bool AddTagToTarget(UEENM_Event* Event, FName TargetName, FName TagName);
    UObject* GetTarget(UEENM_Event* Event, FEENM_TargetSelector& Target);
    float CheckTargetRelationshipFloat(UEENM_Event* Event, const FEENM_TargetSelector& Target1, const FEENM_TargetSelector& Target2,
                                       FName RelationshipName);
    bool CheckTargetRelationshipBoolean(UEENM_Event* Event, const FEENM_TargetSelector& Target1, const FEENM_TargetSelector& Target2,
                                        FName RelationshipName);

    bool GetEventCustomValue(UEENM_Event* Event, FName Name, float& OutValue) const;
    float GetCustomFloatValue(UEENM_Event* Event, FName Name, float Default) const;
    bool GetCustomRequirementValue(UEENM_Event* Event, FName Name) const;
    // Global data as a node or script reads it: an event custom value of that name wins.
    float GetGlobalDataForEvent(UEENM_Event* Event, FName Name) const;

    UFUNCTION(BlueprintPure)
    float CacheGlobalData(FName Name);
    UFUNCTION(BlueprintCallable)
    void CacheGlobalDatas();
    UFUNCTION(BlueprintCallable)
    void SetGlobalData(FName Name, float Value);
    UFUNCTION(BlueprintPure)
    FText GetGlobalDataTitle(FName GlobalData) const;
    float ReadGlobalData(int32 Index);
    // The object whose values the game's global-data getters should give.
    UObject* GetEventCategoryObject() const;

    // --- Text formatting -------------------------------------------------------------------

    void SetupEventFormatting(FEENM_ActiveEvent& Entry);
    UFUNCTION(BlueprintPure)
    FText FormatEventText(int32 ActiveEventIndex, const FText& InText) const;
    bool AddEventFormatting(UEENM_Event* Event, const FString& Token, const FText& Text);
    bool AddEventGenderFormatting(UEENM_Event* Event, const FString& Token, ETextGender Gender);
    UFUNCTION(BlueprintCallable)
    bool AddEventScriptText(UEENM_Event* InEvent, const FText& InText);

    // --- Display queries -------------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    FText GetActiveEventTitle(int32 ActiveEventIndex, bool Debug) const;
    UFUNCTION(BlueprintPure)
    FText GetActiveEventDescription(int32 ActiveEventIndex) const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetActiveEventImage(int32 ActiveEventIndex) const;
    UFUNCTION(BlueprintCallable)
    UMaterialInterface* GetActiveEventImageFromCategories(int32 ActiveEventIndex) const;
    UFUNCTION(BlueprintCallable)
    int32 GetChoiceCustomData(int32 ActiveEventIndex, int32 Choice, FName Name);
    UFUNCTION(BlueprintCallable)
    bool GetEventChangedObjectsFromGroup(int32 ActiveEventIndex, FName InTargetName, FName GroupName, TArray<UObject*>& LostObjects,
                                         TArray<UObject*>& GainedObjects);
    UFUNCTION(BlueprintCallable)
    bool GetEventDisplayTargets(int32 ActiveEventIndex, TArray<UObject*>& OutTargets);
    UFUNCTION(BlueprintCallable)
    bool GetEventGlobalDataChanges(int32 ActiveEventIndex, TMap<FName, float>& GlobalDataChanges) const;
    UFUNCTION(BlueprintCallable)
    bool GetEventOutComeDisplay(int32 ActiveEventIndex, TArray<FText>& Outcomes) const;
    UFUNCTION(BlueprintCallable)
    bool GetEventScriptTexts(int32 ActiveEventIndex, TArray<FText>& OutTexts) const;
    UFUNCTION(BlueprintCallable)
    bool GetEventTargetBooleanChanges(int32 ActiveEventIndex, FName Target, TMap<FName, bool>& BooleanChanges);
    UFUNCTION(BlueprintCallable)
    bool GetEventTargetFloatChanges(int32 ActiveEventIndex, FName Target, TMap<FName, float>& FloatChanges);
    UFUNCTION(BlueprintCallable)
    bool GetEventTargetVariableDisplay(int32 ActiveEventIndex, FName Target, FName VariableName, FText& Title, UMaterialInterface*& Icon) const;
    UFUNCTION(BlueprintCallable)
    bool GetEventTargets(int32 ActiveEventIndex, TMap<FName, UObject*>& Targets) const;
    UFUNCTION(BlueprintCallable)
    bool GetEventTargetsArray(UEENM_Event* InEvent, TArray<UObject*>& Targets) const;

    // --- Selection internals (public for the balancer and tests) ---------------------------

    bool PrepareSelectionTargets(TArray<UObject*>& Targets);
    void ResetSelection();
    bool IsCategoryValidForTarget(UObject* Target, FName Category);
    bool SelectEventInCategory(FName Category, TArray<UObject*>& Targets, bool LifeEvent);
    int32 GetCachedCategoryIndex(FName Category);
    void GatherEventsFromCollection(UEENM_EventCollection* Collection, FName Category, FName SubCategory, const TArray<UObject*>& Targets,
                                    TArray<UEENM_Event*>& Candidates, bool LifeEvent);
    void PrepareDebugEvent();
    bool CanDebugEventTarget(UObject* Object);
    void PreSelectCandidates(const TArray<UEENM_Event*>& Candidates, const TArray<UObject*>& Targets, bool LifeEvent);
    bool CanBeTarget(UEENM_Event* Event, int32 Slot, UObject* Object);
    bool FillRemainingTargets(UEENM_Event* Event, TArray<UObject*> Chosen, FEENM_ActiveEvent& Record, bool LifeEvent);
    void CacheCustomData(FEENM_ActiveEvent& Record);
    void CacheCustomRequirements(FEENM_ActiveEvent& Record);
    int32 PickPreSelectedEvent();
    int32 AddActiveEvent(const FEENM_ActiveEvent& Record);
    void ReleasePreSelectEvents();

    // --- Cached-target pool ----------------------------------------------------------------

    void EnsureCachedTarget(int32 Index);
    void SetCachedTargetSize(int32 Count);
    void SetCachedTarget(int32 Index, UObject* Object);
    void ClearCachedTargets(bool ReleasePool);
    // Puts Entry into a record's slot, releasing the slot's previous holder.
    void SetRecordSlot(FEENM_ActiveEvent& Record, int32 Slot, UEENM_CachedTarget* Entry);
    // Grows or shrinks a record's slots; dropped slots are released.
    void SetRecordSlotCount(FEENM_ActiveEvent& Record, int32 Count);
    void ReleaseRecordTargets(FEENM_ActiveEvent& Record);
    // The pool entry of a universe object, or null.
    UEENM_CachedTarget* FindUniverseEntry(UObject* Object) const;

    // The first record of the event: active first, then pre-selected.
    FEENM_ActiveEvent* FindRecord(UEENM_Event* Event);
    const FEENM_ActiveEvent* FindRecord(UEENM_Event* Event) const;
    FEENM_ActiveEvent* FindActiveRecord(UEENM_Event* Event);
    const FEENM_ActiveEvent* FindActiveRecord(UEENM_Event* Event) const;

private:
    // The target type (null when the manager lacks it) and object of an active event's named
    // slot; false when the event is not active or has no such slot.
    bool FindActiveTargetSlot(UEENM_Event* Event, FName TargetName, FEENM_TargetType*& OutType, UObject*& OutObject);
    // The same for the record at ActiveEventIndex, with the slot's pool entry; false also when
    // the type is missing or the slot's object is gone.
    bool FindLiveTargetAt(int32 ActiveEventIndex, FName TargetName, FEENM_TargetType*& OutType, UEENM_CachedTarget*& OutCached);
    void CleanUpForEndOfPlay();
    // Removes one record with callbacks and delegates (the shared step of clearing and choosing).
    void RemoveActiveEventAt(int32 ActiveEventIndex);
    bool AnyPlayerEvent() const;
    void ReleaseCacheEntry(UEENM_CachedTarget* Entry);
    // Name to current value (truncated) of every global data, first entry of each name.
    TMap<FName, int32> SnapshotGlobalData();
    static void StoreGlobalDataChanges(FEENM_ActiveEvent& Record, const TMap<FName, int32>& Before, const TMap<FName, int32>& After);
};
