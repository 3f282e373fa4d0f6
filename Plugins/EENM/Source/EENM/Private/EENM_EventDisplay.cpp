/*
 * Answers the questions a display asks about an active event: its texts, images, targets, and what
 * changed for them. Apart from GetEventTargetsArray, which takes the event itself, the queries
 * take an index. GetActiveEvent turns a bad index into null, so a valid event also proves that
 * ActiveEvents can be indexed. Texts go through FormatEventText, while target changes come from
 * comparing live objects with the values kept in their cached targets. Queries that fill a list or
 * map empty it first, so a false result does not leave entries from an earlier call.
 */
#include "EENM_CachedTarget.h"
#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventImageLibrary.h"
#include "EENM_EventManager.h"
#include "UObject/ShapedFunctionCall.h"
#include "EENM_Numbers.h"
#include "EENM_TargetInterface.h"
#include "EENM_TargetScript.h"
#include "MaterialInterface.h"

namespace
{
UMaterialInterface* LoadMaterial(const TSoftObjectPtr<UMaterialInterface>& Reference)
{
    // LoadSynchronous blocks until the material is in memory, so a first call for an icon can
    // stall the caller.
    return Reference.IsNull() ? nullptr : Reference.LoadSynchronous();
}
} // namespace

FText AEENM_EventManager::GetActiveEventTitle(int32 ActiveEventIndex, bool Debug) const
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    if (!IsValid(Event))
    {
        return FText();
    }
    const FText Title = FormatEventText(ActiveEventIndex, Event->Title.Text);
    return Debug ? FText::FromString(FString::Printf("%s (%s)", *Title.ToString(), *Event->GetName())) : Title;
}

FText AEENM_EventManager::GetActiveEventDescription(int32 ActiveEventIndex) const
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    return IsValid(Event) ? FormatEventText(ActiveEventIndex, Event->Description.Text) : FText();
}

UMaterialInterface* AEENM_EventManager::GetActiveEventImage(int32 ActiveEventIndex) const
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    return IsValid(Event) ? Event->GetBigIcon() : nullptr;
}

UMaterialInterface* AEENM_EventManager::GetActiveEventImageFromCategories(int32 ActiveEventIndex) const
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    const UEENM_EventImageLibrary* Library = IsValid(Event) && !ImageLibrary.IsNull() ? ImageLibrary.LoadSynchronous() : nullptr;
    if (!Library)
    {
        return nullptr;
    }
    TArray<const FEENM_Image*> Candidates;
    for (const FEENM_Image& Image : Library->Images)
    {
        // One entry has to match both category and subcategory; a match spread over two entries
        // does not count.
        const bool bMatches = Image.Categories.ContainsByPredicate(
            [&](const FEENM_ImageCategory& C) { return C.Category == Event->Category && C.SubCategory == Event->SubCategory; });
        if (!Image.Material.IsNull() && bMatches)
        {
            Candidates.Add(&Image);
        }
    }
    if (Candidates.Num() == 0)
    {
        return nullptr;
    }
    const int32 Count = Candidates.Num();
    // FRand can return exactly 1, which would give an index one past the end. With 3 candidates,
    // 0.5 gives 1, and 1.0 gives 3, which Min brings back to 2. The draw is made per call, so
    // asking twice can return different images.
    const int32 Pick = FMath::Min(Count - 1, FMath::TruncToInt(FMath::FRand() * static_cast<float>(Count)));
    return LoadMaterial(Candidates[Pick]->Material);
}

int32 AEENM_EventManager::GetChoiceCustomData(int32 ActiveEventIndex, int32 Choice, FName Name)
{
    UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    // -1 marks an invalid event or choice, while a valid choice without scripts gives 0.
    if (!IsValid(Event) || !IsValid(this) || !Event->Choices.IsValidIndex(Choice))
    {
        return -1;
    }
    int32 Sum = 0;
    for (FEENM_ScriptSelector& Script : Event->Choices[Choice].Scripts)
    {
        if (IsValid(Script.ScriptInstance))
        {
            Script.ScriptInstance->Bind(Event, this);
            // A plain int32 sum could overflow, which is undefined behaviour in C++.
            Sum = EENM_Numbers::AddSaturated(Sum, Script.ScriptInstance->GetCustomData(Name));
        }
    }
    return Sum;
}

// Compares the objects a target reports for a group now with those stored in its cached target.
// With sword and shield stored and shield and bow reported, LostObjects gets the sword and
// GainedObjects the bow. Returns false when nothing changed as well as when the target can't be
// found.
bool AEENM_EventManager::GetEventChangedObjectsFromGroup(int32 ActiveEventIndex, FName InTargetName, FName GroupName, TArray<UObject*>& LostObjects,
                                                         TArray<UObject*>& GainedObjects)
{
    LostObjects.Empty();
    GainedObjects.Empty();
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    const int32 Slot = IsValid(Event) ? Event->FindTargetSlot(InTargetName) : INDEX_NONE;
    const FEENM_ActiveEvent* Record = Slot != INDEX_NONE ? &ActiveEvents[ActiveEventIndex] : nullptr;
    // A failed step yields null for the ones after it, so the check of Object below covers a bad
    // event, slot or record as well.
    const UEENM_CachedTarget* Cached = Record && Record->Targets.IsValidIndex(Slot) ? Record->Targets[Slot] : nullptr;
    UObject* Object = Cached ? Cached->Object : nullptr;
    if (!IsValid(Object))
    {
        return false;
    }
    TArray<UObject*> Current;
    // A target without the interface, or without this group, leaves Current empty, so its stored
    // objects for the group count as lost.
    if (Object->Implements<UEENM_TargetInterface>())
    {
        TArray<FEENM_TargetObjects> Groups;
        IEENM_TargetInterface::Execute_GetEventObjectGroups(Object, Groups);
        if (const FEENM_TargetObjects* Group = Groups.FindByPredicate([&](const FEENM_TargetObjects& G) { return G.GroupName == GroupName; }))
        {
            Current = Group->Objects;
        }
    }
    TArray<UObject*> Earlier;
    // GroupObjects and GroupNames are parallel arrays: the name at i is the group of the object at
    // i. The shorter one sets the bound.
    for (int32 i = 0; i < Cached->GroupObjects.Num() && i < Cached->GroupNames.Num(); ++i)
    {
        if (Cached->GroupNames[i] == GroupName)
        {
            Earlier.Add(Cached->GroupObjects[i]);
        }
    }
    for (UObject* Before : Earlier)
    {
        if (!Current.Contains(Before))
        {
            LostObjects.Add(Before);
        }
    }
    for (UObject* Now : Current)
    {
        if (!Earlier.Contains(Now))
        {
            GainedObjects.Add(Now);
        }
    }
    return LostObjects.Num() > 0 || GainedObjects.Num() > 0;
}

bool AEENM_EventManager::GetEventDisplayTargets(int32 ActiveEventIndex, TArray<UObject*>& OutTargets)
{
    OutTargets.Empty();
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    if (!IsValid(Event))
    {
        return false;
    }
    FEENM_CurrentManagerScope Scope(this);
    const FEENM_ActiveEvent& Record = ActiveEvents[ActiveEventIndex];
    for (int32 i = 0; i < Record.Targets.Num(); ++i)
    {
        const UEENM_CachedTarget* Cached = Record.Targets[i];
        if (!Cached || !TargetTypes.IsValidIndex(Cached->TypeIndex) || !TargetTypes[Cached->TypeIndex].AllowDisplayed)
        {
            continue;
        }
        // A slot beyond the end of DisplayTargets has no condition and is shown, but an existing
        // entry without a valid requirement hides its target.
        if (Event->DisplayTargets.IsValidIndex(i))
        {
            const UEENM_Requirement* Display = Event->DisplayTargets[i];
            if (!IsValid(Display) || !Display->IsRequirementTrue())
            {
                continue;
            }
        }
        if (IsValid(Cached->Object))
        {
            OutTargets.Add(Cached->Object);
        }
    }
    for (const TPair<FName, TWeakObjectPtr<UObject>>& Created : Record.CreatedObjects)
    {
        // Created objects are held weakly, so one that has been destroyed since gives null and is
        // skipped.
        UObject* Object = Created.Value.Get();
        if (!Object)
        {
            continue;
        }
        // Created objects carry no type index, so the type is found by class. The first matching
        // type decides, which makes the order of TargetTypes matter where classes overlap.
        const FEENM_TargetType* Type = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return IsOfTargetType(Object, T); });
        if (Type && Type->AllowDisplayed)
        {
            OutTargets.Add(Object);
        }
    }
    return OutTargets.Num() > 0;
}

bool AEENM_EventManager::GetEventGlobalDataChanges(int32 ActiveEventIndex, TMap<FName, float>& GlobalDataChanges) const
{
    GlobalDataChanges.Empty();
    // The changes are recorded by MakeEventChoice and replaced by TriggerOutcomes, so there are
    // none to report before a choice.
    if (!HasMadeChoiceForEvent(ActiveEventIndex))
    {
        return false;
    }
    GlobalDataChanges = ActiveEvents[ActiveEventIndex].GlobalDataChanges;
    return GlobalDataChanges.Num() > 0;
}

bool AEENM_EventManager::GetEventOutComeDisplay(int32 ActiveEventIndex, TArray<FText>& Outcomes) const
{
    Outcomes.Empty();
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    if (!IsValid(Event) || !HasMadeChoiceForEvent(ActiveEventIndex))
    {
        return false;
    }
    for (int32 Outcome : ActiveEvents[ActiveEventIndex].Outcomes)
    {
        if (Event->Outcomes.IsValidIndex(Outcome))
        {
            Outcomes.Add(FormatEventText(ActiveEventIndex, Event->Outcomes[Outcome].Description.Text));
        }
    }
    return Event->Outcomes.Num() > 0;
}

bool AEENM_EventManager::GetEventScriptTexts(int32 ActiveEventIndex, TArray<FText>& OutTexts) const
{
    OutTexts.Empty();
    if (!ActiveEvents.IsValidIndex(ActiveEventIndex))
    {
        return false;
    }
    OutTexts = ActiveEvents[ActiveEventIndex].ScriptTexts;
    return OutTexts.Num() > 0;
}

// Finds the type definition and the cached target for a named slot, for the change queries below.
// The out pointers may be set even when it returns false, for example when the object is gone, so
// they count only after true.
bool AEENM_EventManager::FindLiveTargetAt(int32 ActiveEventIndex, FName TargetName, FEENM_TargetType*& OutType,
                                          UEENM_CachedTarget*& OutCached)
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    const int32 Slot = IsValid(Event) ? Event->FindTargetSlot(TargetName) : INDEX_NONE;
    if (Slot == INDEX_NONE)
    {
        return false;
    }
    const FName TypeName = Event->Targets[Slot].TargetType;
    OutType = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return T.TargetType == TypeName; });
    const TArray<UEENM_CachedTarget*>& Slots = ActiveEvents[ActiveEventIndex].Targets;
    OutCached = Slots.IsValidIndex(Slot) ? Slots[Slot] : nullptr;
    return OutType && OutCached && IsValid(OutCached->Object);
}

bool AEENM_EventManager::GetEventTargetBooleanChanges(int32 ActiveEventIndex, FName Target, TMap<FName, bool>& BooleanChanges)
{
    BooleanChanges.Empty();
    FEENM_TargetType* Type = nullptr;
    UEENM_CachedTarget* Cached = nullptr;
    if (!FindLiveTargetAt(ActiveEventIndex, Target, Type, Cached))
    {
        return false;
    }
    UObject* Object = Cached->Object;
    for (FEENM_TargetBoolean& Boolean : Type->Booleans)
    {
        UFunction* Getter = ShapedCall::Resolve(Object, Boolean.Getter.FunctionName, Boolean.Getter.FunctionPtr);
        bool bCurrent = false;
        // The order of these conditions matters: FindChecked halts on a missing name, so
        // CacheTargetBoolean has to succeed first. The result map receives the new value, not the
        // old one.
        if (Getter && CacheTargetBoolean(Cached, Boolean) && ShapedCall::CallBooleanGetter(Object, Getter, Boolean.Name, bCurrent) &&
            bCurrent != Cached->BooleanMap.FindChecked(Boolean.Name))
        {
            BooleanChanges.Add(Boolean.Name, bCurrent);
        }
    }
    return BooleanChanges.Num() > 0;
}

bool AEENM_EventManager::GetEventTargetFloatChanges(int32 ActiveEventIndex, FName Target, TMap<FName, float>& FloatChanges)
{
    FloatChanges.Empty();
    FEENM_TargetType* Type = nullptr;
    UEENM_CachedTarget* Cached = nullptr;
    if (!FindLiveTargetAt(ActiveEventIndex, Target, Type, Cached))
    {
        return false;
    }
    UObject* Object = Cached->Object;
    for (FEENM_TargetFloat& Float : Type->Floats)
    {
        UFunction* Getter = ShapedCall::Resolve(Object, Float.Getter.FunctionName, Float.Getter.FunctionPtr);
        // FloatBaseMap is read with FindChecked further down, so a float that can't be cached is
        // skipped here.
        if (!Getter || !CacheTargetFloat(Cached, Float, true))
        {
            continue;
        }
        float Current = 0.f;
        if (!Cached->CallBaseGetter(Float, Current) && !ShapedCall::CallFloatGetter(Object, Getter, Float.Name, Current))
        {
            continue;
        }
        // A signed difference, unlike the boolean query, which reports the new state: 10 cached
        // and 7.5 now gives -2.5. Differences of up to 1e-8 count as no change.
        const float Change = Current - Cached->FloatBaseMap.FindChecked(Float.Name);
        if (FMath::Abs(Change) > 1e-8f)
        {
            FloatChanges.Add(Float.Name, Change);
        }
    }
    return FloatChanges.Num() > 0;
}

// Reads the title and icon from the type definition, so the target object itself need not exist
// any more. On false, Title and Icon keep what the caller passed in.
bool AEENM_EventManager::GetEventTargetVariableDisplay(int32 ActiveEventIndex, FName Target, FName VariableName, FText& Title,
                                                       UMaterialInterface*& Icon) const
{
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    const int32 Slot = IsValid(Event) ? Event->FindTargetSlot(Target) : INDEX_NONE;
    if (Slot == INDEX_NONE)
    {
        return false;
    }
    const FName TypeName = Event->Targets[Slot].TargetType;
    const FEENM_TargetType* Type = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return T.TargetType == TypeName; });
    if (!Type)
    {
        return false;
    }
    // Booleans are searched before floats, so a boolean wins if both use the name.
    if (const FEENM_TargetBoolean* Boolean = Type->Booleans.FindByPredicate([&](const FEENM_TargetBoolean& B) { return B.Name == VariableName; }))
    {
        Title = Boolean->Title;
        Icon = LoadMaterial(Boolean->Icon);
        return true;
    }
    if (const FEENM_TargetFloat* Float = Type->Floats.FindByPredicate([&](const FEENM_TargetFloat& F) { return F.Name == VariableName; }))
    {
        Title = Float->Title;
        Icon = LoadMaterial(Float->Icon);
        return true;
    }
    return false;
}

bool AEENM_EventManager::GetEventTargets(int32 ActiveEventIndex, TMap<FName, UObject*>& Targets) const
{
    Targets.Empty();
    const UEENM_Event* Event = GetActiveEvent(ActiveEventIndex);
    if (!IsValid(Event))
    {
        return false;
    }
    const FEENM_ActiveEvent& Record = ActiveEvents[ActiveEventIndex];
    // Cached targets and target definitions pair up by index. If two slots share a name, the later
    // one replaces the earlier in the map.
    for (int32 i = 0; i < Record.Targets.Num() && i < Event->Targets.Num(); ++i)
    {
        if (Record.Targets[i])
        {
            Targets.Add(Event->Targets[i].TargetName, Record.Targets[i]->Object);
        }
    }
    return Targets.Num() > 0;
}

bool AEENM_EventManager::GetEventTargetsArray(UEENM_Event* InEvent, TArray<UObject*>& Targets) const
{
    Targets.Empty();
    const FEENM_ActiveEvent* Record = FindActiveRecord(InEvent);
    if (!Record)
    {
        return false;
    }
    for (const UEENM_CachedTarget* Cached : Record->Targets)
    {
        if (Cached)
        {
            // Empty slots are left out, so a position in Targets need not equal the slot number.
            Targets.Add(Cached->Object);
        }
    }
    return Targets.Num() > 0;
}
