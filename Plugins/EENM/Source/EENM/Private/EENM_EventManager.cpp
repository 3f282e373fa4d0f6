/*
 * Keeps the list of active events and the state around it: finding or spawning the manager,
 * looking up records, removing events, hovering, and saving and loading. Removing an event tells
 * its callback object first, then releases the record's targets, and then notifies listeners. The
 * callback may change the list, so RemoveActiveEventAt finds its record again by event. After
 * loading, FixupActiveEventTargets has to run before CheckActiveEvents, whose text setup halts the
 * game on a target without an object.
 */
#include "EENM_EventManager.h"

#include "ActorComponent.h"
#include "EENM_CachedTarget.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_TargetInterface.h"
#include "SceneComponent.h"
#include "World.h"

AEENM_EventManager::AEENM_EventManager()
{
    PrimaryActorTick.bCanEverTick = false;
    PrimaryActorTick.bStartWithTickEnabled = false;
    ManagerParent = CreateDefaultSubobject<USceneComponent>(TEXT("ManagerParent"));
    ManagerParent->SetMobility(EComponentMobility::Static);
    SetRootComponent(ManagerParent);
    Balancer = CreateDefaultSubobject<UEENM_EventBalancer>(TEXT("Balancer"));
}

void AEENM_EventManager::Initialize()
{
    OnInitialize();
}

bool AEENM_EventManager::GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets)
{
    return false;
}

bool AEENM_EventManager::CanBePrimaryTarget(UObject* Object)
{
    return true;
}

bool AEENM_EventManager::CanBeLifeEventTarget(UObject* Object)
{
    return true;
}

bool AEENM_EventManager::IsPlayerTarget(UObject* Object)
{
    return false;
}

bool AEENM_EventManager::IsOfTargetType(UObject* Object, const FEENM_TargetType& TargetType)
{
    const UClass* Class = TargetType.Class.Get();
    // A subclass counts as the type as well, while a null object or class matches nothing.
    return Object && Class && Object->GetClass()->IsChildOf(Class);
}

bool AEENM_EventManager::GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections)
{
    return true;
}

void AEENM_EventManager::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    CleanUpForEndOfPlay();
    Super::EndPlay(EndPlayReason);
}

void AEENM_EventManager::Destroyed()
{
    CleanUpForEndOfPlay();
    Super::Destroyed();
}

// Runs from both EndPlay and Destroyed, so it has to tolerate a second call, which finds the
// record lists empty. Unlike ClearAllActiveEvents, it sends no completion callbacks or list
// events.
void AEENM_EventManager::CleanUpForEndOfPlay()
{
    ClearCachedTargets(true);
    for (FEENM_ActiveEvent& Record : ActiveEvents)
    {
        // Released before the lists are emptied, as the targets can't be reached through the
        // records afterwards.
        ReleaseRecordTargets(Record);
    }
    for (FEENM_ActiveEvent& Record : PreSelectEvents)
    {
        ReleaseRecordTargets(Record);
    }
    ActiveEvents.Empty();
    PreSelectEvents.Empty();
    LoadedEventCollections.Empty();
}

AEENM_EventManager* AEENM_EventManager::FindEventManager(UObject* WorldContextObject, const TSoftClassPtr<AEENM_EventManager>& ManagerClass,
                                                         AActor* Owner)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World)
    {
        return nullptr;
    }
    UClass* Class = ManagerClass.Get();
    for (AActor* Actor : World->GetActors())
    {
        AEENM_EventManager* Manager = Cast<AEENM_EventManager>(Actor);
        if (!IsValid(Manager) || Manager->IsPendingKillPending())
        {
            continue;
        }
        // The class has to be equal, so an instance of a subclass is passed over. Without a class,
        // the first live manager is taken, and if there is none, nothing is spawned.
        if (!Class || Manager->GetClass() == Class)
        {
            return Manager;
        }
    }
    if (!Class)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = Owner;
    // Keeps a collision at the origin from preventing the spawn.
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    return World->SpawnActor<AEENM_EventManager>(Class, FTransform::Identity, Parameters);
}

bool AEENM_EventManager::HasActivePlayerEvents() const
{
    // The flag covers the time in which an event is being removed: listeners still get true while
    // the last player event goes away.
    return HadActivePlayerEvents || AnyPlayerEvent();
}

bool AEENM_EventManager::AnyPlayerEvent() const
{
    return ActiveEvents.ContainsByPredicate([](const FEENM_ActiveEvent& Record) { return Record.IsPlayerEvent; });
}

UEENM_Event* AEENM_EventManager::GetActiveEvent(int32 Index) const
{
    return ActiveEvents.IsValidIndex(Index) ? ActiveEvents[Index].Event : nullptr;
}

int32 AEENM_EventManager::GetActiveEventIndex(UEENM_Event* InEvent) const
{
    return ActiveEvents.IndexOfByPredicate([&](const FEENM_ActiveEvent& Record) { return Record.Event == InEvent; });
}

UObject* AEENM_EventManager::GetActiveEventCallbackObject(UEENM_Event* InEvent) const
{
    const FEENM_ActiveEvent* Record = FindActiveRecord(InEvent);
    return Record ? Record->CallbackTarget.Get() : nullptr;
}

int32 AEENM_EventManager::GetEventChoiceMade(int32 ActiveEventIndex) const
{
    // -1 stands for a bad index as well as for a choice not yet made.
    return ActiveEvents.IsValidIndex(ActiveEventIndex) ? ActiveEvents[ActiveEventIndex].SelectedChoice : -1;
}

bool AEENM_EventManager::HasMadeChoiceForEvent(int32 ActiveEventIndex) const
{
    return ActiveEvents.IsValidIndex(ActiveEventIndex) && ActiveEvents[ActiveEventIndex].SelectedChoice >= 0;
}

UObject* AEENM_EventManager::GetEventOutcomes(int32 ActiveEventIndex, TArray<int32>& Outcomes) const
{
    if (!HasMadeChoiceForEvent(ActiveEventIndex))
    {
        return nullptr;
    }
    // Outcomes is written on success alone; without a choice it keeps the caller's content.
    Outcomes = ActiveEvents[ActiveEventIndex].Outcomes;
    return ActiveEvents[ActiveEventIndex].Event;
}

bool AEENM_EventManager::HasTargetInActiveEvents(UObject* InObject, bool PrimaryTargetOnly) const
{
    for (const FEENM_ActiveEvent& Record : ActiveEvents)
    {
        for (int32 Slot = 0; Slot < Record.Targets.Num(); ++Slot)
        {
            const UEENM_CachedTarget* Target = Record.Targets[Slot];
            if (Target && Target->Object == InObject)
            {
                return true;
            }
            // The primary target is slot 0, so the search of this record ends after its first
            // slot.
            if (PrimaryTargetOnly)
            {
                break;
            }
        }
    }
    return false;
}

void AEENM_EventManager::ClearActiveEvent(int32 ActiveEventIndex)
{
    if (ActiveEvents.IsValidIndex(ActiveEventIndex))
    {
        RemoveActiveEventAt(ActiveEventIndex);
    }
}

// The index must be valid on entry, as it is used unchecked; ClearActiveEvent tests it first.
void AEENM_EventManager::RemoveActiveEventAt(int32 ActiveEventIndex)
{
    HadActivePlayerEvents = AnyPlayerEvent();
    UEENM_Event* const Event = ActiveEvents[ActiveEventIndex].Event;
    // Called while the record is still listed, so the callback object can still query the event.
    // The object is held weakly and may be gone.
    if (UObject* Callback = ActiveEvents[ActiveEventIndex].CallbackTarget.Get(); Callback && Callback->Implements<UEENM_TargetInterface>())
    {
        IEENM_TargetInterface::Execute_OnEventCompleted(Callback);
    }
    // The callback may have changed the list; the record is then found again by its event.
    if (!ActiveEvents.IsValidIndex(ActiveEventIndex) || ActiveEvents[ActiveEventIndex].Event != Event)
    {
        // If the callback already removed the event, this gives INDEX_NONE and the removal below
        // is skipped, though listeners are still notified.
        ActiveEventIndex = GetActiveEventIndex(Event);
    }
    if (ActiveEvents.IsValidIndex(ActiveEventIndex))
    {
        ReleaseRecordTargets(ActiveEvents[ActiveEventIndex]);
        ActiveEvents.RemoveAt(ActiveEventIndex);
    }
    WidgetRefreshPending = true;
    OnActiveEventListChanged.Broadcast();
    OnActiveEventRemoved.Broadcast();
    // Evaluated again after the broadcasts, so that the flag reflects the shortened list.
    HadActivePlayerEvents = AnyPlayerEvent();
}

void AEENM_EventManager::ClearAllActiveEvents()
{
    HadActivePlayerEvents = AnyPlayerEvent();
    const bool bHadEvents = ActiveEvents.Num() > 0;
    // The loop goes by index and reads Num() anew each round, because a callback may change the
    // array, which a range-based loop does not allow.
    for (int32 i = 0; i < ActiveEvents.Num(); ++i)
    {
        if (UObject* Callback = ActiveEvents[i].CallbackTarget.Get(); Callback && Callback->Implements<UEENM_TargetInterface>())
        {
            IEENM_TargetInterface::Execute_OnEventCompleted(Callback);
        }
    }
    for (FEENM_ActiveEvent& Record : ActiveEvents)
    {
        ReleaseRecordTargets(Record);
    }
    ActiveEvents.Empty();
    WidgetRefreshPending = true;
    // Taken from before the callbacks, so listeners are told even if these emptied the list.
    if (bHadEvents)
    {
        OnActiveEventListChanged.Broadcast();
        OnActiveEventRemoved.Broadcast();
    }
    HadActivePlayerEvents = false;
}

int32 AEENM_EventManager::GetNumberOfEventsWithCategory(FName Category, FName SubCategory)
{
    int32 Count = 0;
    for (const TSoftObjectPtr<UEENM_EventCollection>& Reference : EventCollections)
    {
        const UEENM_EventCollection* Collection = UEENM_EventCollection::LoadEventCollection(Reference);
        if (!Collection)
        {
            continue;
        }
        for (const FCachedEvent& Entry : Collection->Events)
        {
            // A Category of None counts every event, whatever SubCategory is; a SubCategory of
            // None counts the whole category. An event in two collections is counted twice.
            if (Category.IsNone() || (Entry.Category == Category && (SubCategory.IsNone() || Entry.SubCategory == SubCategory)))
            {
                ++Count;
            }
        }
    }
    return Count;
}

void AEENM_EventManager::SetHoveredChoice(int32 InEvent, int32 InChoice)
{
    if (InEvent == CurrentHoveredEvent && InChoice == CurrentHoveredChoice)
    {
        return;
    }
    if (HasChoiceHovered())
    {
        // Sent with the old indices before they are overwritten, so listeners see the old choice
        // left before the new one is entered.
        OnChoiceUnhovered.Broadcast(CurrentHoveredEvent, CurrentHoveredChoice);
    }
    CurrentHoveredEvent = InEvent;
    CurrentHoveredChoice = InChoice;
    if (HasChoiceHovered())
    {
        OnChoiceHovered.Broadcast(CurrentHoveredEvent, CurrentHoveredChoice);
    }
}

bool AEENM_EventManager::GetPreviousValidPlayerEvents(TArray<FEENM_DebugEvent>& OutEvents) const
{
    OutEvents.Reset();
    return false;
}

bool AEENM_EventManager::GetPreviousInvalidPlayerEvents(TArray<FEENM_DebugEvent>& OutEvents, TArray<FString>& OutReasons) const
{
    OutEvents.Reset();
    OutReasons.Reset();
    return false;
}

void AEENM_EventManager::PreSaveActiveEvents()
{
    for (FEENM_ActiveEvent& Record : ActiveEvents)
    {
        for (UEENM_CachedTarget* Target : Record.Targets)
        {
            if (!Target || !Target->Object)
            {
                continue;
            }
            if (Target->Object->IsA<AActor>() || Target->Object->IsA<UActorComponent>())
            {
                Target->ActorOrComponent = Target->Object;
            }
            else
            {
                // A reference left from an earlier save would otherwise be put back into Object by
                // FixupActiveEventTargets.
                Target->ActorOrComponent.Reset();
            }
        }
    }
}

void AEENM_EventManager::FixupActiveEventTargets()
{
    for (FEENM_ActiveEvent& Record : ActiveEvents)
    {
        for (UEENM_CachedTarget* Target : Record.Targets)
        {
            if (!Target)
            {
                continue;
            }
            // Null for targets that PreSaveActiveEvents found to be neither actors nor components;
            // these keep the Object they have.
            if (UObject* Resolved = Target->ActorOrComponent.Get())
            {
                Target->Object = Resolved;
            }
        }
        // Comes after the target loop, so the restored objects are already in place.
        CacheCustomData(Record);
    }
    const AEENM_EventManager* Defaults = GetClass()->GetDefaultObject<AEENM_EventManager>();
    for (const FEENM_GlobalData& Default : Defaults->GlobalDataTypes)
    {
        // Restored entries keep their values; names that the class defaults have and the restored
        // list lacks are added, so data introduced after the save is present.
        if (!GlobalDataTypes.ContainsByPredicate([&](const FEENM_GlobalData& Restored) { return Restored.Name == Default.Name; }))
        {
            GlobalDataTypes.Add(Default);
        }
    }
}

void AEENM_EventManager::CheckActiveEvents()
{
    if (ActiveEvents.Num() == 0)
    {
        return;
    }
    // The event asset of the saved record no longer exists.
    if (!IsValid(ActiveEvents[0].Event))
    {
        ReleaseRecordTargets(ActiveEvents[0]);
        ActiveEvents.RemoveAt(0);
    }
    if (ActiveEvents.Num() > 0)
    {
        SetupEventFormatting(ActiveEvents[0]);
    }
}

void AEENM_EventManager::ClearEventCaches()
{
    HasPrecachedTargets = false;
    GatheredGlobalData = false;
    ClearCachedTargets(false);
}

// Returns a pointer into ActiveEvents, which adding or removing a record can invalidate. The null
// check keeps a null event from matching a record whose event asset is gone.
FEENM_ActiveEvent* AEENM_EventManager::FindActiveRecord(UEENM_Event* Event)
{
    return Event ? ActiveEvents.FindByPredicate([&](const FEENM_ActiveEvent& Record) { return Record.Event == Event; }) : nullptr;
}

const FEENM_ActiveEvent* AEENM_EventManager::FindActiveRecord(UEENM_Event* Event) const
{
    // The cast drops const to share one lookup, which changes nothing itself; the result is const
    // again.
    return const_cast<AEENM_EventManager*>(this)->FindActiveRecord(Event);
}

FEENM_ActiveEvent* AEENM_EventManager::FindRecord(UEENM_Event* Event)
{
    // Active records come first, so an event in both lists yields the active one.
    if (FEENM_ActiveEvent* Active = FindActiveRecord(Event))
    {
        return Active;
    }
    return Event ? PreSelectEvents.FindByPredicate([&](const FEENM_ActiveEvent& Record) { return Record.Event == Event; }) : nullptr;
}

const FEENM_ActiveEvent* AEENM_EventManager::FindRecord(UEENM_Event* Event) const
{
    return const_cast<AEENM_EventManager*>(this)->FindRecord(Event);
}
