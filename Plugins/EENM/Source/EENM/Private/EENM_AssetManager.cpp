/*
 * Loads, unloads and lists event and event collection assets through their primary asset ids. The
 * latent load calls turn an asset type, objects or cached soft references into ids and pass them
 * to RequestLoad, which notes the waiting object in LatentTargets and starts the load. On
 * completion OnLoadComplete resumes that object's latent action and takes one note away.
 * LoadEventCollectionsWithCallback bypasses this bookkeeping and gives the caller's delegate
 * straight to the engine. With no live manager of this class, loads and unloads do nothing and the
 * listing calls return an empty array.
 */
#include "EENM_AssetManager.h"

#include "EENM_Event.h"
#include "EENM_EventCollection.h"

#include <chrono>

// The GetPrimaryAssetId overrides of the asset classes build their ids from these constants, and
// IdsOfType looks them up by the same ones. The names must also match the primary asset types set
// up for the project, or the id lists come back empty.
const FPrimaryAssetType UEENM_AssetManager::EventType("Event");
const FPrimaryAssetType UEENM_AssetManager::EventCollectionType("EventCollection");
const FPrimaryAssetType UEENM_AssetManager::TemplateType("EventTemplate");

namespace
{
// The steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so a value has meaning only when compared with another one from the same run.
double NowInSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TArray<FPrimaryAssetId> IdsOfType(const UEENM_AssetManager& Manager, FPrimaryAssetType Type)
{
    TArray<FPrimaryAssetId> Ids;
    Manager.GetPrimaryAssetIdList(Type, Ids);
    return Ids;
}

// Works from the soft path alone, so an event does not have to be in memory to be found. Entries
// whose path has no registered primary asset are dropped, and the result can be shorter than the
// input.
TArray<FPrimaryAssetId> IdsOfCachedEvents(const UEENM_AssetManager& Manager, const TArray<FCachedEvent>& Events)
{
    TArray<FPrimaryAssetId> Ids;
    for (const FCachedEvent& Entry : Events)
    {
        const FPrimaryAssetId Id = Manager.GetPrimaryAssetIdForPath(Entry.Event.ToSoftObjectPath());
        if (Id.IsValid())
        {
            Ids.Add(Id);
        }
    }
    return Ids;
}
} // namespace

// Gives null when no asset manager exists yet or when the project is set up with a manager of
// another class, so callers have to check the result.
UEENM_AssetManager* UEENM_AssetManager::GetEventAssetManager()
{
    return Cast<UEENM_AssetManager>(UAssetManager::GetIfValid());
}

TArray<FPrimaryAssetId> UEENM_AssetManager::ValidIdsOf(const TArray<UObject*>& Objects) const
{
    TArray<FPrimaryAssetId> Ids;
    for (const UObject* Object : Objects)
    {
        const FPrimaryAssetId Id = GetPrimaryAssetIdForObject(Object);
        if (Id.IsValid())
        {
            Ids.Add(Id);
        }
    }
    return Ids;
}

// The target is noted before anything is started because the completion may run within this call,
// and OnLoadComplete ignores a target it cannot find in LatentTargets. The lambda is bound weakly
// to the manager and does not run once the manager is gone. An empty id list still runs the
// completion, so a latent node waiting on it continues instead of hanging.
void UEENM_AssetManager::RequestLoad(const TArray<FPrimaryAssetId>& Ids, const TArray<FName>& Bundles, const FString& DebugName,
                                     const FLatentActionInfo& LatentInfo)
{
    LatentTargets.Add(LatentInfo.CallbackTarget);
    const double Time = NowInSeconds();
    // The callback object may be gone by the time the load completes; it is held weakly here.
    const TWeakObjectPtr<UObject> Target = LatentInfo.CallbackTarget;
    const FStreamableDelegate Completion = FStreamableDelegate::CreateWeakLambda(this, [this, Time, DebugName, LatentInfo, Target]() {
        FLatentActionInfo Resumed = LatentInfo;
        Resumed.CallbackTarget = Target.Get();
        OnLoadComplete(Time, DebugName, Resumed);
    });
    if (Ids.Num() == 0)
    {
        FStreamableHandle::ExecuteDelegate(Completion);
        return;
    }
    if (std::shared_ptr<FStreamableHandle> Handle = LoadPrimaryAssets(Ids, Bundles, Completion))
    {
        // The asset manager keeps its own hold on loaded primary assets until they are unloaded,
        // so this extra handle is not needed to keep them in memory. A release during loading
        // takes effect after completion.
        Handle->ReleaseHandle();
    }
}

void UEENM_AssetManager::LoadEvents(const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        const TArray<FPrimaryAssetId> Ids = IdsOfType(*Manager, EventType);
        Manager->RequestLoad(Ids, Bundles, Ids.Num() > 0 ? "Event" : "No Event Collection", LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventCollections(const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        Manager->RequestLoad(IdsOfType(*Manager, EventCollectionType), Bundles, "EventCollection", LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventArrayBundles(const TArray<UEENM_Event*>& Events, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        // An array of event pointers is not convertible to an array of UObject pointers, so the
        // elements are copied into a new one. Objects without a valid id are then left out.
        Manager->RequestLoad(Manager->ValidIdsOf(TArray<UObject*>(Events.begin(), Events.end())), Bundles, "Event", LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventCollectionArrayBundles(const TArray<UEENM_EventCollection*>& EventCollections, const TArray<FName>& Bundles,
                                                         FLatentActionInfo LatentInfo)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        Manager->RequestLoad(Manager->ValidIdsOf(TArray<UObject*>(EventCollections.begin(), EventCollections.end())), Bundles, "EventCollection",
                             LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventBundles(UEENM_Event* Event, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    UEENM_AssetManager* Manager = GetEventAssetManager();
    const FPrimaryAssetId Id = Manager && ::IsValid(Event) ? Manager->GetPrimaryAssetIdForObject(Event) : FPrimaryAssetId();
    // A valid id can only come from the branch where both the manager and the event passed their
    // checks, so both are used below without testing them again.
    if (Id.IsValid())
    {
        Manager->RequestLoad({Id}, Bundles, Event->GetName(), LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventCollectionBundles(UEENM_EventCollection* EventCollection, const TArray<FName>& Bundles,
                                                    FLatentActionInfo LatentInfo)
{
    UEENM_AssetManager* Manager = GetEventAssetManager();
    const FPrimaryAssetId Id = Manager && ::IsValid(EventCollection) ? Manager->GetPrimaryAssetIdForObject(EventCollection) : FPrimaryAssetId();
    if (Id.IsValid())
    {
        Manager->RequestLoad({Id}, Bundles, EventCollection->GetName(), LatentInfo);
    }
}

void UEENM_AssetManager::LoadEventCachedEvents(const TArray<FCachedEvent>& Events, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        const TArray<FPrimaryAssetId> Ids = IdsOfCachedEvents(*Manager, Events);
        Manager->RequestLoad(Ids, Bundles, Ids.Num() > 0 ? "Event" : "EmptyList", LatentInfo);
    }
}

// An invalid collection is treated as an empty one. The request then still reaches RequestLoad
// with no ids, and the caller's latent action completes.
void UEENM_AssetManager::LoadEventsFromCollection(UEENM_EventCollection* Collection, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo)
{
    LoadEventCachedEvents(::IsValid(Collection) ? Collection->Events : TArray<FCachedEvent>(), Bundles, LatentInfo);
}

void UEENM_AssetManager::UnloadEvents()
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        Manager->UnloadPrimaryAssets(IdsOfType(*Manager, EventType));
    }
}

void UEENM_AssetManager::UnloadEventCollections()
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        Manager->UnloadPrimaryAssets(IdsOfType(*Manager, EventCollectionType));
    }
}

// Reports what is in memory and starts no load. An id whose asset is not loaded, or is not a T,
// gives null and is skipped. The output is cleared first, so old contents never survive and false
// means an empty array.
template <typename T> bool UEENM_AssetManager::GetAllLoaded(FPrimaryAssetType Type, TArray<T*>& OutObjects)
{
    OutObjects.Empty();
    if (const UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        for (const FPrimaryAssetId& Id : IdsOfType(*Manager, Type))
        {
            if (T* Loaded = Manager->GetPrimaryAssetObject<T>(Id))
            {
                OutObjects.Add(Loaded);
            }
        }
    }
    return OutObjects.Num() > 0;
}

bool UEENM_AssetManager::GetAllLoadedEvents(TArray<UEENM_Event*>& Events)
{
    return GetAllLoaded(EventType, Events);
}

bool UEENM_AssetManager::GetAllLoadedEventCollections(TArray<UEENM_EventCollection*>& EventCollections)
{
    return GetAllLoaded(EventCollectionType, EventCollections);
}

void UEENM_AssetManager::LoadEventCollectionsWithCallback(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    if (UEENM_AssetManager* Manager = GetEventAssetManager())
    {
        if (std::shared_ptr<FStreamableHandle> Handle = Manager->LoadPrimaryAssets(IdsOfType(*Manager, EventCollectionType), Bundles, OnLoaded))
        {
            Handle->ReleaseHandle();
        }
    }
}

// Resumes the latent action only if its target is still noted, is valid and has the function to
// continue with. The note is removed even when the last two checks fail, since that request is
// over either way.
void UEENM_AssetManager::OnLoadComplete(double Time, const FString& DebugName, FLatentActionInfo LatentInfo)
{
    if (!LatentTargets.Contains(LatentInfo.CallbackTarget))
    {
        return;
    }
    UObject* Target = LatentInfo.CallbackTarget;
    if (::IsValid(Target) && Target->FindFunction(LatentInfo.ExecutionFunction))
    {
        FLatentActions::Complete(LatentInfo);
    }
    // Removes one note, not all of them, because the same object may wait for several loads. With
    // two pending, the first completion leaves one note for the second. The same holds when the
    // action resumed above requests another load at once: the count goes from 1 to 2 and back to
    // 1.
    LatentTargets.RemoveSingle(LatentInfo.CallbackTarget);
}
