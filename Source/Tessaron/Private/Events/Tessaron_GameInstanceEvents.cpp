/*
 * Fills the instance's queue of system events, which the event manager later works off, and keeps
 * the error report and the printout of the counters. AddSystemEvent builds a target list for
 * AddSystemEventCustom, which refuses unloaded collections, missing sub-categories and duplicates
 * before it appends an entry. Each target takes the same position in two parallel arrays, held as
 * an object or as a path, and the duplicate test resolves it from whichever holds it.
 */
#include "ActorComponent.h"
#include "Actor.h"
#include "Characters/CharacterBase.h"
#include "EENM_EventCollection.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "TessaronLog.h"

namespace
{
bool GoesByPath(const UObject* Target)
{
    // Actors and their components live in a level, so they are queued as soft paths that can find
    // them again after a reload; other objects are referenced directly.
    return Cast<AActor>(Target) || Cast<UActorComponent>(Target);
}

UObject* QueuedTarget(const FSystemEvent& Entry, int32 Index)
{
    if (UObject* Object = Entry.Objects.IsValidIndex(Index) ? Entry.Objects[Index].Get() : nullptr)
    {
        return Object;
    }
    return Entry.SoftObjects.IsValidIndex(Index) ? Entry.SoftObjects[Index].Get() : nullptr;
}

bool IsSameEntry(const FSystemEvent& Entry, const FEENM_CollectionSelector& Event, const UFamilyBase* Family, const TArray<UObject*>& Targets)
{
    // Order counts: targets A, B do not match B, A. Comparing the length of Objects is enough, as
    // both arrays grow together. Get(true) still finds a family that is marked for destruction.
    if (Entry.Event.EventCollection.ToSoftObjectPath() != Event.EventCollection.ToSoftObjectPath() ||
        Entry.Event.SubCategory != Event.SubCategory || Entry.Family.Get(true) != Family || Entry.Objects.Num() != Targets.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < Targets.Num(); ++Index)
    {
        if (QueuedTarget(Entry, Index) != Targets[Index])
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool UTessaron_GameInstance::AddSystemEvent(const FEENM_CollectionSelector& InEvent, UCharacterBase* InCharacter, AFiefdom* InOptionalFiefdom)
{
    if (!IsValid(InCharacter))
    {
        return false;
    }
    TArray<UObject*> Targets{InCharacter};
    if (IsValid(InOptionalFiefdom))
    {
        Targets.Add(InOptionalFiefdom);
    }
    return AddSystemEventCustom(InEvent, InCharacter->GetFamily(), Targets);
}

bool UTessaron_GameInstance::AddSystemEventCustom(const FEENM_CollectionSelector& InEvent, UFamilyBase* InResolvingFamily,
                                                  const TArray<UObject*>& InTargets)
{
    // Get() loads nothing, so a collection that is not in memory is refused. A null family is
    // accepted here, but the manager drops such an entry when a pass reaches it.
    if (!InEvent.EventCollection.Get() || InEvent.SubCategory.IsNone())
    {
        return false;
    }
    if (HasQueuedSystemEvent(InEvent, InResolvingFamily, InTargets))
    {
        return false;
    }
    FSystemEvent& Entry = SystemEvents.AddDefaulted_GetRef();
    Entry.Event = InEvent;
    Entry.Family = InResolvingFamily;
    for (UObject* Target : InTargets)
    {
        const bool bByPath = IsValid(Target) && GoesByPath(Target);
        // Both arrays gain an element even for an invalid target, so an index means the same
        // target in each.
        Entry.Objects.Add(bByPath || !IsValid(Target) ? nullptr : Target);
        Entry.SoftObjects.Add(bByPath ? TSoftObjectPtr<UObject>(Target) : TSoftObjectPtr<UObject>());
    }
    ++EventCounters.SystemEventsQueued;
    return true;
}

bool UTessaron_GameInstance::HasQueuedSystemEvent(const FEENM_CollectionSelector& InEvent, const UFamilyBase* InResolvingFamily,
                                                  const TArray<UObject*>& InTargets) const
{
    return SystemEvents.ContainsByPredicate([&](const FSystemEvent& Entry) { return IsSameEntry(Entry, InEvent, InResolvingFamily, InTargets); });
}

void UTessaron_GameInstance::ReportContentError(const FString& Message)
{
    ++EventCounters.ContentErrors;
    UE_LOG(LogTessaron, Error, "%s", *Message);
    RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Message);
}

// Lines are appended, so OutLines keeps what it held. The family count and the waiting events are
// read from the live arrays, the rest from counters; a selected event is also among those tried.
void UTessaron_GameInstance::GetFamilyEventSummary(TArray<FString>& OutLines) const
{
    const FFamilyEventCounters& Counts = EventCounters;
    OutLines.Add(FString::Printf("families: %d", Families.Num()));
    OutLines.Add(FString::Printf("members died on their roll day: %d", Counts.MembersDied));
    OutLines.Add(FString::Printf("new heads of family: %d", Counts.NewHeads));
    OutLines.Add(FString::Printf("regent changes: %d", Counts.RegentChanges));
    OutLines.Add(FString::Printf("family events: %d", Counts.FamilyEvents));
    OutLines.Add(FString::Printf("child events triggered: %d", Counts.ChildEventsTriggered));
    OutLines.Add(FString::Printf("player events answered: %d", Counts.PlayerEventsAnswered));
    OutLines.Add(FString::Printf("system events queued: %d", Counts.SystemEventsQueued));
    OutLines.Add(FString::Printf("system events tried: %d", Counts.SystemEventsTried));
    OutLines.Add(FString::Printf("system events selected: %d", Counts.SystemEventsSelected));
    OutLines.Add(FString::Printf("system events dropped: %d", Counts.SystemEventsDropped));
    OutLines.Add(FString::Printf("system events waiting: %d", SystemEvents.Num()));
    OutLines.Add(FString::Printf("time-line entries fired: %d", Counts.TimelineEntriesFired));
    OutLines.Add(FString::Printf("event content errors: %d", Counts.ContentErrors));
}
