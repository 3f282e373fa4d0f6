/*
 * Chooses one event for a set of targets and makes it active. Each entry point has
 * PrepareSelectionTargets gather possible targets into pooled cache entries and settle the primary
 * target, then collects candidate events, tests their targets in PreSelectCandidates and draws one
 * by weight in PickPreSelectedEvent, which hands it to AddActiveEvent. The pool, the pre-select
 * records and the current category are shared state that ResetSelection clears after failure or
 * activation. An entry is unbound only once it has left the universe and no record holds it, so
 * both kinds of holder must be tracked exactly. A debugging event replaces the gathered
 * candidates.
 */
#include "EENM_AssetManager.h"
#include "EENM_CachedTarget.h"
#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventCollection.h"
#include "EENM_EventManager.h"
#include "UObject/ShapedFunctionCall.h"
#include "EENM_TargetInterface.h"

DEFINE_LOG_CATEGORY_STATIC(LogEENMSelection, Log, All);

namespace
{
// The debugging event when it names an event (loaded if needed).
UEENM_Event* ResolveEvent(const TSoftObjectPtr<UEENM_Event>& Reference)
{
    return Reference.IsNull() ? nullptr : UEENM_Event::LoadEvent(Reference);
}
} // namespace

// --- Cached-target pool ------------------------------------------------------------------

void AEENM_EventManager::EnsureCachedTarget(int32 Index)
{
    if (CachedTargets[Index])
    {
        return;
    }
    UEENM_CachedTarget* Entry = NewObject<UEENM_CachedTarget>(this);
    Entry->Rename(*FString::Printf("CachedTarget_ID%d", Entry->GetUniqueID()));
    CachedTargets[Index] = Entry;
}

void AEENM_EventManager::ReleaseCacheEntry(UEENM_CachedTarget* Entry)
{
    // Two holders keep an entry bound: the universe through ReferencedByCache and the records
    // through ReferencedByActiveEvent. Whichever lets go last causes the unbinding.
    if (IsValid(Entry) && Entry->ReferencedByActiveEvent < 1 && !Entry->ReferencedByCache)
    {
        Entry->Unbind();
    }
}

void AEENM_EventManager::SetCachedTargetSize(int32 Count)
{
    if (Count == CachedTargetSize)
    {
        return;
    }
    if (CachedTargets.Num() < Count)
    {
        CachedTargets.SetNum(Count);
    }
    for (int32 i = 0; i < CachedTargets.Num(); ++i)
    {
        if (IsValid(CachedTargets[i]))
        {
            // With 8 entries and a Count of 5, entries 0 to 4 belong to the universe and 5 to 7
            // leave it; those three are unbound unless a record still holds them.
            CachedTargets[i]->ReferencedByCache = i < Count;
            ReleaseCacheEntry(CachedTargets[i]);
        }
    }
    CachedTargetSize = Count;
    for (int32 i = 0; i < Count; ++i)
    {
        EnsureCachedTarget(i);
    }
}

void AEENM_EventManager::SetCachedTarget(int32 Index, UObject* Object)
{
    if (!CachedTargets.IsValidIndex(Index))
    {
        // Ends the program, so SetCachedTargetSize has to make room before an entry is set.
        LowLevelFatalError("WARNING: Index %d is off array of size %d. CachedTargets is not setup! Has precached targets: %s", Index,
                           CachedTargets.Num(), HasPrecachedTargets ? "YES" : "NO");
    }
    EnsureCachedTarget(Index);
    UEENM_CachedTarget* Entry = CachedTargets[Index];
    // The entry already stands for this object, so its cached values are kept.
    if (Entry->Object == Object)
    {
        return;
    }
    // An entry that records still hold keeps its object: it moves out of the universe and a
    // fresh entry takes its place, so no active event's target changes under it.
    if (Entry->ReferencedByActiveEvent > 0)
    {
        Entry->ReferencedByCache = false;
        // Appended at the end of the pool, past CachedTargetSize, where FindUniverseEntry does not
        // look.
        CachedTargets.Add(Entry);
        CachedTargets[Index] = nullptr;
        EnsureCachedTarget(Index);
        Entry = CachedTargets[Index];
    }
    Entry->TypeIndex = TargetTypes.IndexOfByPredicate([&](const FEENM_TargetType& Type) { return IsOfTargetType(Object, Type); });
    Entry->ReferencedByCache = true;
    Entry->Object = Object;
    // These values were worked out for the previous object and must not be read for the new one.
    Entry->FloatMap.Empty();
    Entry->FloatBaseMap.Empty();
    Entry->BooleanMap.Empty();
    Entry->GroupObjects.Empty();
    Entry->GroupNames.Empty();
    Entry->ActiveEventCount = 0;
}

// Takes every entry out of the universe. Entries still held by records stay bound, and with
// ReleasePool false the pool keeps its entries for the next pass.
void AEENM_EventManager::ClearCachedTargets(bool ReleasePool)
{
    for (UEENM_CachedTarget* Entry : CachedTargets)
    {
        if (IsValid(Entry))
        {
            Entry->ReferencedByCache = false;
            ReleaseCacheEntry(Entry);
        }
    }
    // A size of 0 also makes the next SetCachedTargetSize with a larger count do its full work
    // instead of returning early on an equal count, so the cache flags are set again.
    CachedTargetSize = 0;
    if (ReleasePool)
    {
        CachedTargets.Empty();
    }
}

void AEENM_EventManager::SetRecordSlot(FEENM_ActiveEvent& Record, int32 Slot, UEENM_CachedTarget* Entry)
{
    UEENM_CachedTarget*& Holder = Record.Targets[Slot];
    // Rebinding the same entry must not pass through a count of 0, which could unbind it.
    if (Holder == Entry)
    {
        return;
    }
    if (IsValid(Holder))
    {
        --Holder->ReferencedByActiveEvent;
        ReleaseCacheEntry(Holder);
    }
    Holder = Entry;
    if (IsValid(Entry))
    {
        ++Entry->ReferencedByActiveEvent;
    }
}

void AEENM_EventManager::SetRecordSlotCount(FEENM_ActiveEvent& Record, int32 Count)
{
    // Surplus slots are emptied before the array shrinks, because SetNum would drop the pointers
    // without lowering their counts. Going from 3 slots to 1 releases slots 2 and 1; growing adds
    // empty slots.
    for (int32 Slot = Record.Targets.Num() - 1; Slot >= Count; --Slot)
    {
        SetRecordSlot(Record, Slot, nullptr);
    }
    Record.Targets.SetNum(Count);
}

void AEENM_EventManager::ReleaseRecordTargets(FEENM_ActiveEvent& Record)
{
    SetRecordSlotCount(Record, 0);
}

void AEENM_EventManager::ReleasePreSelectEvents()
{
    // Emptying the array alone would leave the entries' counts too high.
    for (FEENM_ActiveEvent& Record : PreSelectEvents)
    {
        ReleaseRecordTargets(Record);
    }
    PreSelectEvents.Empty();
}

UEENM_CachedTarget* AEENM_EventManager::FindUniverseEntry(UObject* Object) const
{
    // Only the first CachedTargetSize entries form the universe; later ones are spares or entries
    // moved aside for records.
    for (int32 i = 0; i < CachedTargetSize && i < CachedTargets.Num(); ++i)
    {
        if (CachedTargets[i] && CachedTargets[i]->Object == Object)
        {
            return CachedTargets[i];
        }
    }
    return nullptr;
}

void AEENM_EventManager::PrecacheTargets()
{
    // Does its work once; the flag is lowered again when PrepareSelectionTargets has to gather
    // afresh.
    if (HasPrecachedTargets)
    {
        return;
    }
    HasPrecachedTargets = true;
    CacheGlobalDatas();
    TArray<UObject*> Gathered;
    GatherTargets(TArray<FName>(), Gathered);
    SetCachedTargetSize(Gathered.Num());
    for (int32 i = 0; i < Gathered.Num(); ++i)
    {
        SetCachedTarget(i, Gathered[i]);
    }
}

// --- Preparing a pass --------------------------------------------------------------------

void AEENM_EventManager::ResetSelection()
{
    ReleasePreSelectEvents();
    CurrentSelectedCategory = NAME_None;
    // A precached universe outlives the pass. Otherwise the entries leave the universe, but the
    // pool itself is kept.
    if (!HasPrecachedTargets)
    {
        ClearCachedTargets(false);
        GatheredGlobalData = false;
    }
}

// On success Targets holds at least the primary target at index 0, and PrimaryTargetIndex gives
// its place in the universe. On failure the selection has already been reset, so callers need not
// do it.
bool AEENM_EventManager::PrepareSelectionTargets(TArray<UObject*>& Targets)
{
    // A precached universe is kept unless a given target is the object of its first entry.
    bool bUsePrecached = HasPrecachedTargets && CachedTargetSize > 0;
    if (bUsePrecached && CachedTargets.IsValidIndex(0) && CachedTargets[0])
    {
        const UObject* First = CachedTargets[0]->Object;
        bUsePrecached = !Targets.ContainsByPredicate([&](const UObject* Target) { return IsValid(Target) && Target == First; });
    }
    TArray<UObject*> Universe;
    if (bUsePrecached)
    {
        for (int32 i = 0; i < CachedTargetSize; ++i)
        {
            // A null holds the place of a missing entry, so universe indices keep matching pool
            // indices.
            Universe.Add(CachedTargets[i] ? CachedTargets[i]->Object : nullptr);
        }
    }
    else
    {
        GatherTargets(TArray<FName>(), Universe);
        CacheGlobalDatas();
        HasPrecachedTargets = false;
    }
    // With 10 precached objects and 2 new ones, only entries 10 and 11 are bound below; a freshly
    // gathered universe is bound from 0.
    const int32 FirstAppended = bUsePrecached ? Universe.Num() : 0;
    for (UObject* Target : Targets)
    {
        if (IsValid(Target) && !Universe.Contains(Target))
        {
            Universe.Add(Target);
        }
    }
    SetCachedTargetSize(Universe.Num());
    // Entries are bound before the primary target is chosen, so that the checks of a
    // debugging event can find every candidate's entry.
    for (int32 i = FirstAppended; i < Universe.Num(); ++i)
    {
        SetCachedTarget(i, Universe[i]);
    }

    if (Targets.Num() > 0 && IsValid(Targets[0]))
    {
        PrimaryTargetIndex = Universe.Find(Targets[0]);
        // Gives the debugging event a record, so CanDebugEventTarget can bind the target in it;
        // the record is dropped again once the check has passed.
        PrepareDebugEvent();
        if (!CanDebugEventTarget(Targets[0]))
        {
            ResetSelection();
            return false;
        }
        ReleasePreSelectEvents();
        return true;
    }

    UObject* Primary = Balancer->SelectPrimaryTarget(this, Universe, !DebuggingEvent.IsNull());
    if (!Primary)
    {
        ResetSelection();
        return false;
    }
    if (Targets.Num() == 0)
    {
        Targets.Add(Primary);
    }
    else
    {
        Targets[0] = Primary;
    }
    PrimaryTargetIndex = Universe.Find(Primary);
    return true;
}

bool AEENM_EventManager::IsCategoryValidForTarget(UObject* Target, FName Category)
{
    FEENM_CategoryFunction* Deciding = nullptr;
    for (FEENM_CategoryFunction& Entry : CategoryRequirements)
    {
        if (Entry.CategoryName == Category)
        {
            // There is no break, so the last entry for the category decides.
            Deciding = &Entry;
        }
    }
    if (!Deciding || Deciding->FunctionName.IsNone())
    {
        return true;
    }
    // The category is refused only if the function was actually called and gave false.
    UFunction* Function = ShapedCall::Resolve(this, Deciding->FunctionName, Deciding->FunctionPtr);
    bool bValid = true;
    // A function of another shape counts as missing.
    return !ShapedCall::CallWithObjectForBoolean(this, Function, Target, bValid) || bValid;
}

void AEENM_EventManager::PrepareDebugEvent()
{
    if (UEENM_Event* Debug = ResolveEvent(DebuggingEvent))
    {
        // Replaces whatever records were there, so the debugging event is at index 0 afterwards,
        // as CanDebugEventTarget expects.
        ReleasePreSelectEvents();
        PreSelectEvents.AddDefaulted_GetRef().Event = Debug;
    }
}

// Without a debugging event every object is accepted. Otherwise the object must suit the event's
// category, be in the universe and pass the event's first slot.
bool AEENM_EventManager::CanDebugEventTarget(UObject* Object)
{
    UEENM_Event* Debug = ResolveEvent(DebuggingEvent);
    if (!Debug)
    {
        return true;
    }
    UEENM_CachedTarget* Entry = FindUniverseEntry(Object);
    if (!IsCategoryValidForTarget(Object, Debug->Category) || !Entry)
    {
        return false;
    }
    FEENM_ActiveEvent* Record = PreSelectEvents.FindByPredicate([&](const FEENM_ActiveEvent& R) { return R.Event == Debug; });
    if (!Record)
    {
        PrepareDebugEvent();
        Record = &PreSelectEvents[0];
    }
    SetRecordSlotCount(*Record, 1);
    SetRecordSlot(*Record, 0, Entry);
    return CanBeTarget(Debug, 0, Object);
}

// --- Entry points --------------------------------------------------------------------------

bool AEENM_EventManager::SelectEvent(TArray<UObject*> Targets)
{
    // Noted before PrepareSelectionTargets, which adds the primary target to an empty list.
    const bool bLifeEvent = Targets.Num() == 0;
    if (!PrepareSelectionTargets(Targets))
    {
        return false;
    }
    UObject* Primary = Targets[0];
    ResolveEventCollections();
    // Filled only while empty, with the categories that have at least one event usable as a life
    // event.
    if (ValidCategories.Num() == 0)
    {
        for (const UEENM_EventCollection* Collection : LoadedEventCollections)
        {
            for (const FCachedEvent& Entry : Collection->Events)
            {
                if (Entry.CanBeLifeEvent)
                {
                    ValidCategories.AddUnique(Entry.Category);
                }
            }
        }
    }

    FName Category;
    if (const UEENM_Event* Debug = ResolveEvent(DebuggingEvent))
    {
        Category = Debug->Category;
        if (IsValid(Primary) && !IsCategoryValidForTarget(Primary, Category))
        {
            ResetSelection();
            return false;
        }
    }
    else
    {
        TArray<FName> Candidates;
        for (FName Valid : ValidCategories)
        {
            if (!IsValid(Primary) || IsCategoryValidForTarget(Primary, Valid))
            {
                Candidates.Add(Valid);
            }
        }
        if (!Balancer->SelectCategory(this, Candidates, Category))
        {
            ResetSelection();
            return false;
        }
    }
    if (Category.IsNone())
    {
        ResetSelection();
        return false;
    }
    CurrentSelectedCategory = Category;
    return SelectEventInCategory(Category, Targets, bLifeEvent);
}

bool AEENM_EventManager::SelectEventFromCategory(FName Category, TArray<UObject*> Targets)
{
    const bool bLifeEvent = Targets.Num() == 0;
    // Set ahead of the preparation, since the category is known here; SelectEvent can set it only
    // once the primary target has narrowed the categories.
    CurrentSelectedCategory = Category;
    if (!PrepareSelectionTargets(Targets))
    {
        return false;
    }
    return SelectEventInCategory(Category, Targets, bLifeEvent);
}

bool AEENM_EventManager::SelectEventInCategory(FName Category, TArray<UObject*>& Targets, bool LifeEvent)
{
    TArray<UEENM_Event*> Candidates;
    if (UEENM_Event* Debug = ResolveEvent(DebuggingEvent))
    {
        if (Debug->Targets.Num() >= Targets.Num())
        {
            Candidates.Add(Debug);
        }
    }
    else
    {
        const int32 CategoryIndex = GetCachedCategoryIndex(Category);
        for (UEENM_EventCollection* Collection : CachedCategories[CategoryIndex].Collections)
        {
            GatherEventsFromCollection(Collection, Category, NAME_None, Targets, Candidates, LifeEvent);
        }
    }
    PreSelectCandidates(Candidates, Targets, LifeEvent);
    return ActiveEvents.IsValidIndex(PickPreSelectedEvent());
}

int32 AEENM_EventManager::GetCachedCategoryIndex(FName Category)
{
    const int32 Existing = CachedCategories.IndexOfByPredicate([&](const FEENM_CachedCategory& Entry) { return Entry.Category == Category; });
    if (Existing != INDEX_NONE)
    {
        return Existing;
    }
    TArray<UEENM_EventCollection*> Collections;
    UEENM_AssetManager::GetAllLoadedEventCollections(Collections);
    TArray<UEENM_EventCollection*> ModCollections;
    GetAllLoadedModCollections(ModCollections);
    Collections.Append(ModCollections);

    FEENM_CachedCategory& Entry = CachedCategories.AddDefaulted_GetRef();
    Entry.Category = Category;
    for (UEENM_EventCollection* Collection : Collections)
    {
        if (IsValid(Collection) &&
            Collection->Events.ContainsByPredicate([&](const FCachedEvent& Cached) { return Cached.Category == Category; }))
        {
            Entry.Collections.AddUnique(Collection);
        }
    }
    return CachedCategories.Num() - 1;
}

// Adds the events of one collection that could run now. A category or subcategory of NAME_None
// switches that filter off.
void AEENM_EventManager::GatherEventsFromCollection(UEENM_EventCollection* Collection, FName Category, FName SubCategory,
                                                     const TArray<UObject*>& Targets, TArray<UEENM_Event*>& Candidates, bool LifeEvent)
{
    if (!IsValid(Collection))
    {
        return;
    }
    FEENM_CurrentManagerScope Scope(this);
    for (FCachedEvent& Entry : Collection->Events)
    {
        if ((!Category.IsNone() && Entry.Category != Category) || (!SubCategory.IsNone() && Entry.SubCategory != SubCategory) ||
            (LifeEvent && !Entry.CanBeLifeEvent))
        {
            continue;
        }
        // Loaded only after the name filters have passed, and kept in the entry so later passes
        // can reuse it.
        if (!IsValid(Entry.LoadedEvent))
        {
            Entry.LoadedEvent = UEENM_Event::LoadEvent(Entry.Event);
        }
        UEENM_Event* Event = Entry.LoadedEvent;
        // The trigger requirement comes last, so it is evaluated only for events that are not
        // active yet, have enough slots and have choices.
        if (!IsValid(Event) || FindActiveRecord(Event) || Event->Targets.Num() < Targets.Num() || Event->Choices.Num() == 0 ||
            !IsValid(Event->Triggers) || !Event->Triggers->IsRequirementTrue())
        {
            continue;
        }
        Candidates.Add(Event);
    }
}

bool AEENM_EventManager::SelectEventFromCollection(const TSoftObjectPtr<UEENM_EventCollection>& Collection, FName SubCategory,
                                                    TArray<UObject*> Targets, UObject* InCallbackTarget)
{
    const UEENM_EventCollection* Loaded = UEENM_EventCollection::LoadEventCollection(Collection);
    if (!Loaded)
    {
        return false;
    }
    CurrentSelectedCategory = Loaded->DefaultCategory;
    // PrepareSelectionTargets and the debugging checks read the member itself, so it is changed
    // for this call and put back on both ways out below.
    const TSoftObjectPtr<UEENM_Event> SavedDebuggingEvent = DebuggingEvent;
    const UEENM_Event* Debug = ResolveEvent(DebuggingEvent);
    if (!DebuggingEvent.IsNull() && (!Debug || Debug->Category != CurrentSelectedCategory || Debug->SubCategory != SubCategory))
    {
        DebuggingEvent.Reset();
    }
    if (!PrepareSelectionTargets(Targets))
    {
        DebuggingEvent = SavedDebuggingEvent;
        return false;
    }
    TArray<UEENM_Event*> Candidates;
    if (UEENM_Event* StillDebugging = ResolveEvent(DebuggingEvent))
    {
        if (StillDebugging->Targets.Num() >= Targets.Num())
        {
            Candidates.Add(StillDebugging);
        }
    }
    else
    {
        // Every loaded and mod collection of the default category takes part.
        const int32 CategoryIndex = GetCachedCategoryIndex(CurrentSelectedCategory);
        for (UEENM_EventCollection* Shared : CachedCategories[CategoryIndex].Collections)
        {
            GatherEventsFromCollection(Shared, CurrentSelectedCategory, SubCategory, Targets, Candidates, false);
        }
    }
    PreSelectCandidates(Candidates, Targets, false);
    const int32 Index = PickPreSelectedEvent();
    if (ActiveEvents.IsValidIndex(Index))
    {
        ActiveEvents[Index].CallbackTarget = InCallbackTarget;
    }
    DebuggingEvent = SavedDebuggingEvent;
    return Index != INDEX_NONE;
}

// Borrows the debugging mechanism to force one event, which becomes the only candidate. Its
// Triggers are not evaluated here, but the type, requirement and weight rules still apply.
bool AEENM_EventManager::TriggerSpecificEvent(UEENM_Event* Event, TArray<UObject*> Targets)
{
    if (!IsValid(Event))
    {
        return false;
    }
    const TSoftObjectPtr<UEENM_Event> SavedDebuggingEvent = DebuggingEvent;
    DebuggingEvent = Event;
    CurrentSelectedCategory = Event->Category;
    // Trims extra targets or pads with null. For 3 slots and one given target this gives that
    // target and two nulls, which FillRemainingTargets fills later.
    Targets.SetNum(Event->Targets.Num());
    if (!PrepareSelectionTargets(Targets))
    {
        DebuggingEvent = SavedDebuggingEvent;
        return false;
    }
    PreSelectCandidates({Event}, Targets, false);
    const int32 Index = PickPreSelectedEvent();
    DebuggingEvent = SavedDebuggingEvent;
    return Index != INDEX_NONE;
}

// --- Pre-selection -----------------------------------------------------------------------

void AEENM_EventManager::PreSelectCandidates(const TArray<UEENM_Event*>& Candidates, const TArray<UObject*>& Targets, bool LifeEvent)
{
    while (PreSelectEvents.Num() > Candidates.Num())
    {
        ReleaseRecordTargets(PreSelectEvents.Last());
        PreSelectEvents.Pop();
    }
    while (PreSelectEvents.Num() < Candidates.Num())
    {
        PreSelectEvents.AddDefaulted();
    }
    // Every record is in place before any node of a candidate is evaluated.
    for (int32 j = 0; j < Candidates.Num(); ++j)
    {
        // Released before the reset, while the slots still show which entries to count down.
        ReleaseRecordTargets(PreSelectEvents[j]);
        PreSelectEvents[j].ResetForReuse();
        PreSelectEvents[j].Event = Candidates[j];
    }
    for (int32 j = 0; j < Candidates.Num(); ++j)
    {
        FEENM_ActiveEvent& Record = PreSelectEvents[j];
        UEENM_Event* Event = Record.Event;
        // An event without target slots cannot become active; it is content's mistake, not the pass's.
        if (Event->Targets.Num() == 0)
        {
            UE_LOG(LogEENMSelection, Warning, "Event %s has no target slots and cannot be selected", *Event->GetName());
            // A null event marks a rejected record, which PickPreSelectedEvent passes over; the
            // record stays so that indices keep matching Candidates.
            Record.Event = nullptr;
            continue;
        }
        SetRecordSlotCount(Record, Targets.Num());
        // All given targets are bound before the first is tested, so a requirement can refer to
        // the others.
        for (int32 k = 0; k < Targets.Num(); ++k)
        {
            SetRecordSlot(Record, k, IsValid(Targets[k]) ? FindUniverseEntry(Targets[k]) : nullptr);
        }
        bool bRejected = false;
        for (int32 k = 0; k < Targets.Num() && !bRejected; ++k)
        {
            bRejected = IsValid(Targets[k]) && !CanBeTarget(Event, k, Targets[k]);
        }
        if (!bRejected && FillRemainingTargets(Event, Targets, Record, LifeEvent))
        {
            // Custom values are worked out only now that every slot is filled, since they may
            // depend on the targets.
            CacheCustomData(Record);
            CacheCustomRequirements(Record);
        }
        else
        {
            Record.Event = nullptr;
        }
    }
}

// The object must already be bound in the event's record, since the requirement is evaluated
// without being passed the object. The type is checked first, and an unknown type name rejects.
bool AEENM_EventManager::CanBeTarget(UEENM_Event* Event, int32 Slot, UObject* Object)
{
    if (!IsValid(Object) || !Event->Targets.IsValidIndex(Slot))
    {
        return false;
    }
    const FName TypeName = Event->Targets[Slot].TargetType;
    const FEENM_TargetType* Type = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return T.TargetType == TypeName; });
    if (!Type || !IsOfTargetType(Object, *Type))
    {
        return false;
    }
    // A slot without a requirement (or with an empty entry) takes any object of its type.
    if (!Event->TargetRequirements.IsValidIndex(Slot) || !IsValid(Event->TargetRequirements[Slot]))
    {
        return true;
    }
    FEENM_CurrentManagerScope Scope(this);
    return Event->TargetRequirements[Slot]->IsRequirementTrue();
}

// Chosen is a copy, so picks made for this event do not leak into the tests of the next candidate.
bool AEENM_EventManager::FillRemainingTargets(UEENM_Event* Event, TArray<UObject*> Chosen, FEENM_ActiveEvent& Record, bool LifeEvent)
{
    SetRecordSlotCount(Record, Event->Targets.Num());
    for (int32 Slot = 0; Slot < Event->Targets.Num(); ++Slot)
    {
        if (Chosen.IsValidIndex(Slot) && IsValid(Chosen[Slot]))
        {
            SetRecordSlot(Record, Slot, FindUniverseEntry(Chosen[Slot]));
            continue;
        }
        // Requirements of a slot see the earlier slots bound.
        TArray<int32> Options;
        for (int32 PoolIndex = 0; PoolIndex < CachedTargetSize; ++PoolIndex)
        {
            UEENM_CachedTarget* Entry = CachedTargets[PoolIndex];
            UObject* Object = Entry ? Entry->Object : nullptr;
            // Contains also covers given targets of later slots, so no object is picked for a
            // second slot.
            if (!Object || Chosen.Contains(Object))
            {
                continue;
            }
            // Bound provisionally so the requirement sees this object in the slot; the final pick
            // replaces it below.
            SetRecordSlot(Record, Slot, Entry);
            if (CanBeTarget(Event, Slot, Object) && (!LifeEvent || CanBeLifeEventTarget(Object)))
            {
                Options.Add(PoolIndex);
            }
        }
        if (Options.Num() == 0)
        {
            // One slot without options rejects the event; earlier picks are not tried again with
            // other objects.
            return false;
        }
        // Options holds pool indices, so the draw picks a position in Options and that gives the
        // entry. With three options the range is 0 to 2.
        UEENM_CachedTarget* Picked = CachedTargets[Options[Balancer->RandomIntInRange(0, Options.Num() - 1)]];
        if (Slot < Chosen.Num())
        {
            Chosen[Slot] = Picked->Object;
        }
        else
        {
            // Slots are filled in order, so here Slot equals Chosen.Num() and the object lands at
            // its own slot index.
            Chosen.Add(Picked->Object);
        }
        SetRecordSlot(Record, Slot, Picked);
    }
    return true;
}

void AEENM_EventManager::CacheCustomData(FEENM_ActiveEvent& Record)
{
    if (!IsValid(Record.Event))
    {
        return;
    }
    FEENM_CurrentManagerScope Scope(this);
    for (const FEENM_CustomData& Entry : Record.Event->CustomData)
    {
        // The first usable entry of a name wins; a repeated name is not calculated again.
        if (!Entry.Name.IsNone() && !Record.CachedCustomData.Contains(Entry.Name) && IsValid(Entry.Data))
        {
            Record.CachedCustomData.Add(Entry.Name, Entry.Data->CalculateValue());
        }
    }
    for (const FEENM_CustomData& Entry : Record.Event->CustomIntegers)
    {
        if (!Entry.Name.IsNone() && !Record.CachedCustomIntegers.Contains(Entry.Name) && IsValid(Entry.Data))
        {
            Record.CachedCustomIntegers.Add(Entry.Name, FMath::RoundToInt(Entry.Data->CalculateValue()));
        }
    }
}

void AEENM_EventManager::CacheCustomRequirements(FEENM_ActiveEvent& Record)
{
    FEENM_CurrentManagerScope Scope(this);
    for (const FEENM_CustomBoolean& Entry : Record.Event->CustomRequirements)
    {
        if (!Entry.Name.IsNone() && IsValid(Entry.Requirement))
        {
            // Add replaces an existing value, so here the last usable entry of a name wins, unlike
            // in CacheCustomData.
            Record.CachedCustomRequirement.Add(Entry.Name, Entry.Requirement->IsRequirementTrue());
        }
    }
}

// --- Picking and activation ----------------------------------------------------------------

int32 AEENM_EventManager::PickPreSelectedEvent()
{
    struct FKept
    {
        UEENM_Event* Event;
        // Kept so the walk below uses the same numbers that went into the total, without
        // evaluating the nodes twice.
        float Weight;
    };
    TArray<FKept> Kept;
    TArray<UEENM_Event*> Seen;
    float Total = 0.f;
    {
        FEENM_CurrentManagerScope Scope(this);
        // Last record first: of two records of one event only the last one's weight counts.
        for (int32 j = PreSelectEvents.Num() - 1; j >= 0; --j)
        {
            UEENM_Event* Event = PreSelectEvents[j].Event;
            if (!Event || Seen.Contains(Event))
            {
                continue;
            }
            Seen.Add(Event);
            if (IsValid(Event->Weight))
            {
                const float Weight = Event->Weight->CalculateValue();
                // Zero, negative and not-a-number weights all fail this test, so those events
                // cannot be drawn.
                if (Weight > 0.f)
                {
                    Kept.Add({Event, Weight});
                    Total += Weight;
                }
            }
        }
    }
    if (Kept.Num() == 0 || Total == 0.f)
    {
        ResetSelection();
        return INDEX_NONE;
    }
    const float Draw = Balancer->GetRandomInRange(0.f, Total);
    float Running = 0.f;
    int32 Walked = 0;
    bool bActivationFailed = false;
    for (int32 k = 0; k < Kept.Num(); ++k)
    {
        Running += Kept[k].Weight;
        ++Walked;
        // Weights 2, 3 and 5 total 10; a draw of 4.2 passes 2 and stops at 2 + 3 = 5, the second
        // event. The last one takes any draw the sum does not reach. After a failed activation the
        // walk goes on, and each following event is tried in turn.
        if (Draw <= Running || k == Kept.Num() - 1)
        {
            const FEENM_ActiveEvent* Record =
                PreSelectEvents.FindByPredicate([&](const FEENM_ActiveEvent& R) { return R.Event == Kept[k].Event; });
            // On success this empties PreSelectEvents, which Record points into, so Record must
            // not be used afterwards.
            const int32 Index = AddActiveEvent(*Record);
            if (Index != INDEX_NONE)
            {
                return Index;
            }
            bActivationFailed = true;
        }
    }
    LowLevelFatalError("Code should never end up here, lol %f/%f with index %d/%d! Failed to add active event: %s!", Running, Total, Walked,
                       Kept.Num(), bActivationFailed ? "YES" : "NO");
}

int32 AEENM_EventManager::AddActiveEvent(const FEENM_ActiveEvent& Record)
{
    UEENM_Event* Event = Record.Event;
    if (!Event || Record.Targets.Num() == 0)
    {
        return INDEX_NONE;
    }
    if (Record.Targets.Num() != Event->Targets.Num())
    {
        LowLevelFatalError("Invalid number of input targets %d != %d", Event->Targets.Num(), Record.Targets.Num());
    }
    Balancer->UpdateCategoryWeights(Event->Category, true);
    Balancer->UpdatePrimaryTargetWeight(Record.Targets[0] ? Record.Targets[0]->Object : nullptr, true);
    for (UEENM_CachedTarget* Entry : Record.Targets)
    {
        if (Entry)
        {
            // Counts activations only, whereas ReferencedByActiveEvent also counts pre-select
            // records.
            ++Entry->ActiveEventCount;
        }
    }
    // Starts at 1 because slot 0, the primary target, was handled by UpdatePrimaryTargetWeight.
    for (int32 Slot = 1; Slot < Record.Targets.Num(); ++Slot)
    {
        const UEENM_CachedTarget* Entry = Record.Targets[Slot];
        if (!IsValid(Entry) || !IsValid(Entry->Object))
        {
            LowLevelFatalError("NULL object as event target!");
        }
        Balancer->DecreaseTargetWeight(Entry->Object, true);
    }

    const int32 Index = ActiveEvents.Add(Record);
    FEENM_ActiveEvent& Added = ActiveEvents[Index];
    Added.CategoryObject = Balancer->GetCurrentCategoryObject();
    for (UEENM_CachedTarget* Entry : Added.Targets)
    {
        if (IsValid(Entry))
        {
            // The copied record holds the same entries, so each needs a count of its own. An entry
            // held once goes from 1 to 2 here and back to 1 when ResetSelection releases the
            // original; counting later could let it be unbound in between.
            ++Entry->ReferencedByActiveEvent;
        }
    }
    // -1 is no index into Choices, so the choice is still open; an event without choices gets 0 at
    // once.
    Added.SelectedChoice = Event->Choices.Num() > 0 ? -1 : 0;
    // A selection already marked as the player's stays so, even when no target is a player.
    if (!Balancer->GetIsPlayerSelection() &&
        Added.Targets.ContainsByPredicate([&](const UEENM_CachedTarget* Entry) { return Entry && IsPlayerTarget(Entry->Object); }))
    {
        Balancer->SetIsPlayerSelection(true);
    }
    Added.IsPlayerEvent = Balancer->GetIsPlayerSelection();
    if (Added.IsPlayerEvent)
    {
        SetupEventFormatting(Added);
        for (UEENM_CachedTarget* Entry : Added.Targets)
        {
            Entry->GroupObjects.Empty();
            Entry->GroupNames.Empty();
            if (!Entry->Object || !Entry->Object->Implements<UEENM_TargetInterface>())
            {
                continue;
            }
            TArray<FEENM_TargetObjects> Groups;
            IEENM_TargetInterface::Execute_GetEventObjectGroups(Entry->Object, Groups);
            for (const FEENM_TargetObjects& Group : Groups)
            {
                for (UObject* Member : Group.Objects)
                {
                    // The two lists run in parallel: group A with two members and group B with one
                    // give the names A, A, B.
                    Entry->GroupObjects.Add(Member);
                    Entry->GroupNames.Add(Group.GroupName);
                }
            }
        }
    }
    // The reset comes before the broadcasts, so a handler that starts another selection does not
    // meet this pass's records.
    ResetSelection();
    OnActiveEventListChanged.Broadcast();
    OnNewActiveEvent.Broadcast(Index);
    return Index;
}

void AEENM_EventManager::ResolveEventCollections()
{
    // If no collection could be loaded the list stays empty, and the next call tries again.
    if (LoadedEventCollections.Num() > 0)
    {
        return;
    }
    for (const TSoftObjectPtr<UEENM_EventCollection>& Reference : EventCollections)
    {
        if (UEENM_EventCollection* Collection = UEENM_EventCollection::LoadEventCollection(Reference))
        {
            LoadedEventCollections.Add(Collection);
        }
    }
}
