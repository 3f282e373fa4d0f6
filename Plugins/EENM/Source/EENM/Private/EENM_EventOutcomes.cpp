/*
 * Turns a picked choice into its consequences. ChooseOutcomes evaluates the choice's two
 * coordinates, finds the outcome ranges that contain that point, or the nearest one, and hands
 * each to TriggerOutcome, which applies data changes and tags, then runs scripts, then starts
 * child events. Scripts run in list order and share the objects they create by name; RunScripts
 * also stores these in the event's active record, from which TriggerOutcome passes them on to the
 * child events. The same choosing code, called without triggering, helps answer whether a choice
 * counts as a rejection.
 */
#include "EENM_CachedTarget.h"
#include "EENM_ChildEvent.h"
#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "EENM_Numbers.h"
#include "UObject/ShapedFunctionCall.h"
#include "EENM_TargetInterface.h"
#include "EENM_TargetScript.h"

#include <limits>

namespace
{
// A choice coordinate: truncated toward zero and clamped to -100..100. Values past the 32-bit
// range (a zero divisor's largest float among them) stay at their own end of the outcome space;
// not-a-number gives -100.
int32 ToOutcomeCoordinate(const UEENM_Data* Node)
{
    const float Value = IsValid(Node) ? Node->CalculateValue() : 0.f;
    // A value of 12.9 gives 12, -3.7 gives -3 and 250 gives 100. Not-a-number is tested before
    // truncation and enters the clamp as the smallest integer.
    const int32 Truncated = FMath::IsNaN(Value) ? MIN_int32 : EENM_Numbers::TruncSaturated(Value);
    return FMath::Clamp(Truncated, -100, 100);
}

// How far a coordinate lies outside a range given in either order; 0 inside.
int64 DistanceOutside(int32 Value, int32 BoundA, int32 BoundB)
{
    // Both bounds are part of the range. With bounds 30 and 10, a value of 45 gives 15, 5 gives 5
    // and 10 gives 0. The 64-bit type keeps the subtraction from overflowing for extreme bounds.
    const int64 Low = FMath::Min(BoundA, BoundB);
    const int64 High = FMath::Max(BoundA, BoundB);
    return Value < Low ? Low - Value : Value > High ? Value - High : 0;
}

// The new value of a change; false when the change is skipped. A division is skipped for a
// literal value of 0 and for an amount of 0 or not-a-number.
bool ApplyValueChange(EEENM_ValueChange Type, float Current, float Amount, float LiteralValue, float& OutValue)
{
    switch (Type)
    {
    case EEENM_ValueChange::Set:
        OutValue = Amount;
        return true;
    case EEENM_ValueChange::Increase:
        OutValue = Amount + Current;
        return true;
    case EEENM_ValueChange::Decrease:
        OutValue = Current - Amount;
        return true;
    case EEENM_ValueChange::Multiply:
        OutValue = Amount * Current;
        return true;
    case EEENM_ValueChange::Divide:
        if (LiteralValue == 0.f || Amount == 0.f || FMath::IsNaN(Amount))
        {
            return false;
        }
        OutValue = Current / Amount;
        return true;
    }
    return false;
}
} // namespace

// Returns true for every valid choice, even when the event has no outcomes and the list stays
// empty. With Trigger false it only reads the coordinates and fills the list.
bool UEENM_Event::ChooseOutcomes(AEENM_EventManager* Manager, int32 ChoiceIndex, TArray<int32>& OutOutcomes, bool Trigger)
{
    // Cleared before the checks, so a failed call leaves no old indices behind.
    OutOutcomes.Empty();
    FEENM_CurrentManagerScope Scope(Manager);
    if (!IsValid(Manager) || !Choices.IsValidIndex(ChoiceIndex))
    {
        return false;
    }
    FEENM_Choice& Choice = Choices[ChoiceIndex];
    // Both coordinates are fixed before any script or outcome runs, so changes made by them cannot
    // move the point while outcomes are being matched.
    const int32 X = ToOutcomeCoordinate(Choice.X);
    const int32 Y = ToOutcomeCoordinate(Choice.Y);
    if (Trigger && TriggerChoiceScriptsBeforeOutcomes)
    {
        RunScripts(Manager, Choice.Scripts);
    }
    for (int32 i = 0; i < Outcomes.Num(); ++i)
    {
        const FEENM_Outcome& Outcome = Outcomes[i];
        // Ranges may overlap, and each match is triggered at once in list order, so a later
        // outcome works on whatever the earlier ones have changed.
        if (DistanceOutside(X, Outcome.StartX, Outcome.EndX) == 0 && DistanceOutside(Y, Outcome.StartY, Outcome.EndY) == 0)
        {
            OutOutcomes.Add(i);
            if (Trigger)
            {
                TriggerOutcome(Manager, i);
            }
        }
    }
    if (OutOutcomes.Num() == 0 && Outcomes.Num() > 0)
    {
        int32 Nearest = 0;
        int64 NearestDistance = std::numeric_limits<int64>::max();
        for (int32 i = 0; i < Outcomes.Num(); ++i)
        {
            const FEENM_Outcome& Outcome = Outcomes[i];
            // The distances on both axes are added. For X 50 and Y 0, an outcome spanning 0 to 40
            // by -10 to 10 scores 10, and one spanning 60 to 100 by 5 to 20 scores 10 + 5 = 15, so
            // the first wins.
            const int64 Distance = DistanceOutside(X, Outcome.StartX, Outcome.EndX) + DistanceOutside(Y, Outcome.StartY, Outcome.EndY);
            // Strictly smaller, so of equally near outcomes the lowest index is kept.
            if (Distance < NearestDistance)
            {
                Nearest = i;
                NearestDistance = Distance;
            }
        }
        OutOutcomes.Add(Nearest);
        if (Trigger)
        {
            TriggerOutcome(Manager, Nearest);
        }
    }
    if (Trigger && !TriggerChoiceScriptsBeforeOutcomes)
    {
        RunScripts(Manager, Choice.Scripts);
    }
    return true;
}

// False is returned only for an invalid manager or index. Skipped changes and child events that
// could not be created do not affect the result.
bool UEENM_Event::TriggerOutcome(AEENM_EventManager* Manager, int32 OutcomeIndex)
{
    if (!IsValid(Manager) || !Outcomes.IsValidIndex(OutcomeIndex))
    {
        return false;
    }
    FEENM_Outcome& Outcome = Outcomes[OutcomeIndex];
    for (const FEENM_GlobalDataChange& Change : Outcome.GlobalDataChanges)
    {
        const FName Name = Change.GlobalData.Name;
        // Global data that is not found starts from 0, so an increase with an amount of 5 passes 5
        // to SetGlobalData.
        const int32 Index = Manager->GlobalDataTypes.IndexOfByPredicate([&](const FEENM_GlobalData& G) { return G.Name == Name; });
        const float Current = Index != INDEX_NONE ? Manager->ReadGlobalData(Index) : 0.f;
        const float Amount = Manager->GetCustomFloatValue(this, Change.CustomValue, Change.Value);
        float NewValue = 0.f;
        if (ApplyValueChange(Change.ChangeType, Current, Amount, Change.Value, NewValue))
        {
            Manager->SetGlobalData(Name, NewValue);
        }
    }
    for (FEENM_TargetFloatChange& Change : Outcome.TargetFloatChanges)
    {
        FEENM_TargetFunction NoOverride;
        const float Current = Manager->GetTargetFloatValue(this, Change.TargetFloat, NoOverride, true);
        const float Amount = Manager->GetCustomFloatValue(this, Change.CustomValue, Change.Value);
        float NewValue = 0.f;
        if (ApplyValueChange(Change.ChangeType, Current, Amount, Change.Value, NewValue))
        {
            Manager->SetTargetFloatValue(this, Change.TargetFloat, NewValue);
        }
    }
    for (FEENM_TargetBooleanChange& Change : Outcome.TargetBooleanChanges)
    {
        bool bValue = false;
        switch (Change.ChangeType)
        {
        case EEENM_BooleanChange::SetToTrue:
            bValue = true;
            break;
        case EEENM_BooleanChange::SetToFalse:
            bValue = false;
            break;
        case EEENM_BooleanChange::Toggle:
            bValue = !Manager->GetTargetBooleanValue(this, Change.TargetBoolean);
            break;
        // Continues the loop over the changes, so an unlisted change type writes nothing.
        default:
            continue;
        }
        Manager->SetTargetBooleanValue(this, Change.TargetBoolean, bValue);
    }
    for (const FEENM_TargetTagSelector& Tag : Outcome.TargetTags)
    {
        Manager->AddTagToTarget(this, Tag.TargetName, Tag.TagName);
    }
    // Scripts must run before the record is read below, because RunScripts is what adds their
    // created objects to it.
    RunScripts(Manager, Outcome.Scripts);

    TMap<FName, UObject*> CreatedObjects;
    if (const FEENM_ActiveEvent* Record = Manager->FindActiveRecord(this))
    {
        for (const TPair<FName, TWeakObjectPtr<UObject>>& Created : Record->CreatedObjects)
        {
            // The record holds weak pointers. Objects destroyed in the meantime are left out, so a
            // host named after one is looked up among the cached targets instead.
            if (UObject* Object = Created.Value.Get())
            {
                CreatedObjects.Add(Created.Key, Object);
            }
        }
    }
    for (FEENM_ChildEventSelector& Selector : Outcome.ChildEvents)
    {
        CreateChildEvent(Manager, Selector, CreatedObjects);
    }

    // Looked up again rather than kept from above, since adding child events calls into host
    // objects that may change the list of active events.
    if (const FEENM_ActiveEvent* Record = Manager->FindActiveRecord(this))
    {
        UObject* Callback = Record->CallbackTarget.Get();
        if (Callback && Callback->Implements<UEENM_TargetInterface>())
        {
            IEENM_TargetInterface::Execute_OnOutcomeSelected(Callback);
        }
    }
    return true;
}

// Runs the valid scripts in order, each with one argument per target name. Names are looked up
// among cached targets first and then among objects made by earlier scripts of this same call, so
// the order of the selectors matters.
void UEENM_Event::RunScripts(AEENM_EventManager* Manager, TArray<FEENM_ScriptSelector>& Scripts)
{
    TMap<FName, UObject*> Created;
    for (FEENM_ScriptSelector& Selector : Scripts)
    {
        UEENM_TargetScript* Script = Selector.ScriptInstance;
        if (!IsValid(Script))
        {
            continue;
        }
        TArray<UObject*> Arguments;
        for (int32 k = 0; k < Selector.Targets.Num(); ++k)
        {
            const FName TargetName = Selector.Targets[k];
            const UEENM_CachedTarget* Cached = Manager->FindCachedTarget(this, TargetName);
            if (!Cached)
            {
                UObject** Found = Created.Find(TargetName);
                if (!Found)
                {
                    LowLevelFatalError("Target \"%s\" not found from event \"%s\"!", *TargetName.ToString(), *GetName());
                }
                Arguments.Add(*Found);
                continue;
            }
            UObject* Object = Cached->Object;
            // Targets, TargetOverrideFunctions and TargetOverrides run in parallel by index, but
            // the two override lists may be shorter.
            UFunction* Override = Selector.TargetOverrideFunctions.IsValidIndex(k) ? Selector.TargetOverrideFunctions[k].Get() : nullptr;
            // A stored function of another class than the target's is not called on it.
            if (Override && !(IsValid(Object) && Object->IsA(Override->GetOwnerClass())))
            {
                Override = nullptr;
            }
            if (!Override && Selector.TargetOverrides.IsValidIndex(k) && !Selector.TargetOverrides[k].IsNone() && IsValid(Object))
            {
                Override = Object->FindFunction(Selector.TargetOverrides[k]);
            }
            UObject* Replacement = nullptr;
            Arguments.Add(Override && ShapedCall::CallObjectResult(Object, Override, Replacement) ? Replacement : Object);
        }
        Manager->CurrentScript = Script;
        Script->Bind(this, Manager);
        Script->RunScript(Arguments);
        FName CreatedName;
        UClass* CreatedClass = nullptr;
        Script->GetCreatedObjectData(CreatedName, CreatedClass);
        if (!CreatedName.IsNone() && CreatedClass && IsValid(Script->CreatedObject.Get()))
        {
            // A later script reusing a name replaces the earlier object for the rest of this call,
            // whereas the record below keeps the object it already has.
            Created.Add(CreatedName, Script->CreatedObject.Get());
        }
    }
    Manager->CurrentScript = nullptr;
    if (FEENM_ActiveEvent* Record = Manager->FindActiveRecord(this))
    {
        for (const TPair<FName, UObject*>& Entry : Created)
        {
            if (!Entry.Key.IsNone() && Entry.Value && !Record->CreatedObjects.Contains(Entry.Key))
            {
                Record->CreatedObjects.Add(Entry.Key, Entry.Value);
            }
        }
    }
}

// Builds a child event from the selector and offers it to the host object. The result is the
// host's own answer; false also covers invalid timers, an unusable host and an event that does not
// load.
bool UEENM_Event::CreateChildEvent(AEENM_EventManager* Manager, FEENM_ChildEventSelector& Selector, const TMap<FName, UObject*>& CreatedObjects)
{
    if (!IsValid(Selector.TimerMin) || !IsValid(Selector.TimerMax))
    {
        return false;
    }
    UObject* Host = nullptr;
    // Created objects take precedence over cached targets here, the reverse of the order in
    // RunScripts.
    if (UObject* const* Created = CreatedObjects.Find(Selector.HostTarget))
    {
        Host = *Created;
    }
    else
    {
        const UEENM_CachedTarget* Cached = Manager->FindCachedTarget(this, Selector.HostTarget);
        if (!IsValid(Cached))
        {
            return false;
        }
        Host = Cached->Object;
    }
    if (!IsValid(Host) || !Host->Implements<UEENM_TargetInterface>())
    {
        return false;
    }
    UEENM_Event* ChildAsset = LoadEvent(Selector.Event);
    if (!ChildAsset)
    {
        return false;
    }
    UEENM_ChildEvent* Child = UEENM_ChildEvent::Create(Host, ChildAsset);
    Child->InitFromSelector(Manager, ChildAsset, this, Selector, CreatedObjects);
    return IEENM_TargetInterface::Execute_AddChildEvent(Host, Child);
}

// Follows the same steps as CreateChildEvent, but the caller supplies the host, whole-number
// timers and all named values directly, so neither a manager nor an active event is involved.
bool UEENM_Event::TriggerChildEventFor(UObject* InHostTarget, const TSoftObjectPtr<UEENM_Event>& InEvent, FName InID, int32 InTimerMin,
                                       int32 InTimerMax, const TMap<FName, UObject*>& InDynamicTargets, const TMap<FName, float>& InCustomFloats,
                                       const TMap<FName, bool>& InCustomBooleans)
{
    if (!IsValid(InHostTarget) || !InHostTarget->Implements<UEENM_TargetInterface>())
    {
        return false;
    }
    UEENM_Event* Event = LoadEvent(InEvent);
    if (!Event)
    {
        return false;
    }
    UEENM_ChildEvent* Child = UEENM_ChildEvent::Create(InHostTarget, Event);
    Child->InitFromParameters(Event, InID, InTimerMin, InTimerMax, InDynamicTargets, InCustomFloats, InCustomBooleans);
    return IEENM_TargetInterface::Execute_AddChildEvent(InHostTarget, Child);
}

bool UEENM_Event::DoesChoiceMarkAsRejection(AEENM_EventManager* Manager, int32 ChoiceIndex)
{
    TArray<int32> Chosen;
    // A dry run: it picks the outcomes, including the nearest-outcome fallback, without triggering
    // anything.
    if (!ChooseOutcomes(Manager, ChoiceIndex, Chosen, false))
    {
        return false;
    }
    for (int32 OutcomeIndex : Chosen)
    {
        // Only outcome scripts are asked; the choice's own scripts play no part.
        for (FEENM_ScriptSelector& Script : Outcomes[OutcomeIndex].Scripts)
        {
            if (IsValid(Script.ScriptInstance))
            {
                Script.ScriptInstance->Bind(this, Manager);
                if (Script.ScriptInstance->GetMarkAsRejection())
                {
                    return true;
                }
            }
        }
    }
    return false;
}

// Looks at the choice's two coordinate nodes and its requirement only; scripts and outcomes are
// not searched.
bool UEENM_Event::IsAssetUsedInChoice(AEENM_EventManager* InManager, UObject* InTarget, UObject* InObject, int32 InChoice) const
{
    if (!Choices.IsValidIndex(InChoice) || !IsValid(InManager))
    {
        return false;
    }
    FEENM_CurrentManagerScope Scope(InManager);
    const FEENM_Choice& Choice = Choices[InChoice];
    const UEENM_DataBase* Nodes[] = {Choice.X, Choice.Y, Choice.Requirement};
    for (const UEENM_DataBase* Node : Nodes)
    {
        if (IsValid(Node) && Node->DoesUseAsset(InObject, InTarget))
        {
            return true;
        }
    }
    return false;
}
