/*
 * Sets up a follow-up event with a countdown, targets and custom values, and later triggers it
 * through the event manager. After Create, one of the two Init methods has to fill the child,
 * either from ready values or by evaluating a selector of the parent event. UpdateTimer counts the
 * delay down. TriggerChildEvent then lines the stored targets up with the event's slots, runs the
 * manager's normal selection with that single event, and copies the custom values into the
 * resulting active record.
 */
#include "EENM_ChildEvent.h"

#include "EENM_ActiveEvent.h"
#include "EENM_CachedTarget.h"
#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "UObject/ShapedFunctionCall.h"
#include "EENM_TextFormatting.h"
#include "EENM_Numbers.h"

namespace
{
// Keeps day bounds that are whole numbers from falling just below them.
constexpr float TimerBias = 1e-8f;
} // namespace

// The unique id in the name keeps several children of the same event under one host from clashing.
// InEvent must not be null and is used only for the name: Event itself is set by the Init methods.
UEENM_ChildEvent* UEENM_ChildEvent::Create(UObject* Host, UEENM_Event* InEvent)
{
    UEENM_ChildEvent* Child = NewObject<UEENM_ChildEvent>(Host);
    Child->Rename(*FString::Printf("%s_ID%d", *InEvent->GetName(), Child->GetUniqueID()));
    return Child;
}

// Stops at 0, so a timer of 2 goes 1, 0, 0 and never becomes negative.
void UEENM_ChildEvent::UpdateTimer()
{
    if (Timer > 0)
    {
        --Timer;
    }
}

void UEENM_ChildEvent::InitFromParameters(UEENM_Event* InEvent, FName InID, int32 InTimerMin, int32 InTimerMax,
                                          const TMap<FName, UObject*>& InDynamicTargets, const TMap<FName, float>& InCustomFloats,
                                          const TMap<FName, bool>& InCustomBooleans)
{
    ID = InID;
    Event = InEvent;
    // Both bounds are included, so 2 and 4 can give 2, 3 or 4.
    Timer = FMath::RandRange(InTimerMin, InTimerMax);
    Targets.Empty();
    for (const TPair<FName, UObject*>& Entry : InDynamicTargets)
    {
        // Skipping an invalid target leaves its slot without an entry, which TriggerChildEvent
        // passes on as null. A target that is stored here and dies later stops the trigger
        // instead.
        if (IsValid(Entry.Value))
        {
            Targets.Add(Entry.Key, Entry.Value);
        }
    }
    CustomFloats = InCustomFloats;
    CustomBooleans = InCustomBooleans;
}

void UEENM_ChildEvent::InitFromSelector(AEENM_EventManager* Manager, UEENM_Event* ChildEventAsset, UEENM_Event* ParentEvent,
                                        FEENM_ChildEventSelector& Selector, const TMap<FName, UObject*>& CreatedObjects)
{
    // The data and requirement objects evaluated below find their manager through this scope.
    // Without it their target and value queries would give empty results, so it has to be opened
    // first and last for the whole method.
    FEENM_CurrentManagerScope Scope(Manager);
    ID = Selector.ID;
    Event = Selector.Event;

    // With bounds of 2 and 5 and a random draw of 0.5 the timer is 2 + 0.5 * 3 = 3.5, cut to 3.
    // Both timer data objects must be set.
    const float High = Selector.TimerMax->CalculateValue() + TimerBias;
    const float Low = Selector.TimerMin->CalculateValue() + TimerBias;
    // Not-a-number bounds give 0 like any negative timer; a draw past the 32-bit range waits as
    // long as a timer can instead of falling due at once.
    Timer = FMath::Max(0, EENM_Numbers::TruncSaturated(Low + FMath::FRand() * (High - Low)));

    // Selector entries map to the child event's slots by position; surplus entries have no slot.
    Targets.Empty();
    for (int32 i = 0; i < Selector.Targets.Num() && i < ChildEventAsset->Targets.Num(); ++i)
    {
        FEENM_CustomChildTarget& Entry = Selector.Targets[i];
        if (!Entry.Override)
        {
            continue;
        }
        UObject* Object = nullptr;
        // Objects in CreatedObjects win over the parent's cached targets of the same name. If
        // neither source has a usable object, the slot gets no entry.
        if (UObject* const* Created = CreatedObjects.Find(Entry.TargetName))
        {
            Object = *Created;
        }
        else
        {
            const UEENM_CachedTarget* Cached = Manager->FindCachedTarget(ParentEvent, Entry.TargetName);
            if (!IsValid(Cached) || !IsValid(Cached->Object))
            {
                continue;
            }
            Object = Cached->Object;
        }
        if (UFunction* Override = ShapedCall::Resolve(Object, Entry.OverrideFunction, Entry.FunctionPtr))
        {
            UObject* Replacement = nullptr;
            // When the call gives no result the object found above is kept. When it succeeds with
            // a null result, the validity check below drops the slot.
            if (ShapedCall::CallObjectResult(Object, Override, Replacement))
            {
                Object = Replacement;
            }
        }
        if (IsValid(Object))
        {
            // The key is the child's own slot name, while Entry.TargetName is the name used on the
            // parent's side. TriggerChildEvent searches by the child's names.
            Targets.Add(ChildEventAsset->Targets[i].TargetName, Object);
        }
    }

    CustomFloats.Empty();
    for (const FEENM_CustomChildFloat& Entry : Selector.CustomFloats)
    {
        if (Entry.Override && IsValid(Entry.Data))
        {
            // The value is worked out now and stored, so later changes in the parent's data do not
            // alter what the child receives when it is triggered.
            CustomFloats.Add(Entry.DataName, Entry.Data->CalculateValue());
        }
    }
    CustomBooleans.Empty();
    for (const FEENM_CustomChildBoolean& Entry : Selector.CustomBooleans)
    {
        if (Entry.Override && IsValid(Entry.Requirement))
        {
            CustomBooleans.Add(Entry.RequirementName, Entry.Requirement->IsRequirementTrue());
        }
    }
}

// A custom float lives in the record twice, as a number and as formatted text, and both are
// updated so that the shown text agrees with the value. Existing entries of the same name are
// overwritten.
void UEENM_ChildEvent::ApplyToActiveEvent(FEENM_ActiveEvent& Record) const
{
    for (const TPair<FName, float>& Entry : CustomFloats)
    {
        Record.CachedCustomData.Add(Entry.Key, Entry.Value);
        const FString Name = Entry.Key.ToString();
        for (FFormatArgumentData& Argument : Record.CustomDataFormatting)
        {
            if (Argument.ArgumentName.Equals(Name, ESearchCase::IgnoreCase))
            {
                Argument.ArgumentValue = FText::FromString(EENM_Text::FormatNumber(Entry.Value));
            }
        }
    }
    for (const TPair<FName, bool>& Entry : CustomBooleans)
    {
        Record.CachedCustomRequirement.Add(Entry.Key, Entry.Value);
    }
}

bool AEENM_EventManager::TriggerChildEvent(UEENM_ChildEvent* ChildEvent)
{
    UEENM_Event* Event = IsValid(ChildEvent) ? UEENM_Event::LoadEvent(ChildEvent->Event) : nullptr;
    if (!IsValid(Event))
    {
        return false;
    }
    const TSoftObjectPtr<UEENM_Event> SavedDebuggingEvent = DebuggingEvent;
    DebuggingEvent = Event;
    CurrentSelectedCategory = Event->Category;
    TArray<UObject*> Targets;
    for (const FEENM_Target& Slot : Event->Targets)
    {
        const TWeakObjectPtr<UObject>* Stored = ChildEvent->Targets.Find(Slot.TargetName);
        if (!Stored)
        {
            // A null keeps the array parallel to the event's slots. With slots A, B and C and only
            // B stored, the result is null, B, null.
            Targets.Add(nullptr);
            continue;
        }
        // A stored target that died makes the child event untriggerable.
        if (!Stored->Get())
        {
            DebuggingEvent = SavedDebuggingEvent;
            CurrentSelectedCategory = NAME_None;
            return false;
        }
        Targets.Add(Stored->Get());
    }
    if (!PrepareSelectionTargets(Targets))
    {
        DebuggingEvent = SavedDebuggingEvent;
        return false;
    }
    PreSelectCandidates({Event}, Targets, false);
    const int32 Index = PickPreSelectedEvent();
    // The debugging event was replaced only to steer this selection, so it is put back before the
    // result is examined and both outcomes leave it restored.
    DebuggingEvent = SavedDebuggingEvent;
    if (!ActiveEvents.IsValidIndex(Index))
    {
        return false;
    }
    // The overrides can only be applied now, because the active record they change is created by
    // the selection above.
    ChildEvent->ApplyToActiveEvent(ActiveEvents[Index]);
    return true;
}
