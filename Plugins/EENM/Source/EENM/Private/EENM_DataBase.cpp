/*
 * Gives data and requirement objects access to the event they belong to and to the manager now at
 * work. The event is found by walking up the outer chain, the manager through
 * FEENM_CurrentManagerScope, and the queries pass both on to the manager. The base classes supply
 * neutral results, and the script classes route the virtual calls to events that a Blueprint can
 * override.
 */
#include "EENM_DataBase.h"

#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"

FString UEENM_DataBase::GetFullFormula() const
{
    return FString();
}

bool UEENM_DataBase::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return false;
}

// Takes the nearest enclosing event base, so data nested inside other data still finds its owner.
// Gives null when no outer is one.
UEENM_EventBase* UEENM_DataBase::GetOwningEventBase() const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UEENM_EventBase* EventBase = Cast<UEENM_EventBase>(Outer))
        {
            return EventBase;
        }
    }
    return nullptr;
}

// Also null when the owner is an event base of another kind, so callers must not assume that an
// owner means an event.
UEENM_Event* UEENM_DataBase::GetEvent() const
{
    return Cast<UEENM_Event>(GetOwningEventBase());
}

// Non-null only while a scope is open, so code that evaluates data has to open one first, as
// InitFromSelector does.
AEENM_EventManager* UEENM_DataBase::GetManager() const
{
    return FEENM_CurrentManagerScope::GetCurrentManager();
}

// Outside a manager operation the queries give their empty values.
UObject* UEENM_DataBase::GetTarget(FEENM_TargetSelector& Target) const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    return Manager && Event ? Manager->GetTarget(Event, Target) : nullptr;
}

float UEENM_DataBase::GetTargetFloat(FEENM_TargetFloatSelector& TargetFloat) const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    FEENM_TargetFunction NoOverride;
    return Manager && Event ? Manager->GetTargetFloatValue(Event, TargetFloat, NoOverride, false) : 0.f;
}

bool UEENM_DataBase::GetTargetBoolean(FEENM_TargetBooleanSelector& TargetBoolean) const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    return Manager && Event && Manager->GetTargetBooleanValue(Event, TargetBoolean);
}

// Only the manager is required here. The event may be null and is passed on as it is, unlike in
// the target queries.
float UEENM_DataBase::GetGlobalData(const FEENM_GlobalDataSelector& GlobalData) const
{
    AEENM_EventManager* Manager = GetManager();
    return Manager ? Manager->GetGlobalDataForEvent(GetEvent(), GlobalData.Name) : 0.f;
}

float UEENM_DataBase::GetCustomFloat(const FEENM_CustomFloatSelector& CustomFloat) const
{
    AEENM_EventManager* Manager = GetManager();
    return Manager ? Manager->GetCustomFloatValue(GetEvent(), CustomFloat.CustomValue, CustomFloat.Value) : 0.f;
}

// Rounds to the nearest whole number and does not cut off: 2.6 gives 3 and 2.4 gives 2.
int32 UEENM_DataBase::GetCustomInteger(const FEENM_CustomFloatSelector& CustomFloat) const
{
    return FMath::RoundToInt(GetCustomFloat(CustomFloat));
}

void UEENM_DataBase::DebugFoundObject(UEENM_DataBase* InData, UObject* InObject, const FEENM_TargetSelector& TargetSelector) const
{
}

// Rejects objects marked for destruction as well as null pointers.
bool UEENM_DataBase::IsPresent(const UObject* Object)
{
    return IsValid(Object);
}

// Lets data with optional children ask each one without a null check; an absent child uses
// nothing.
bool UEENM_DataBase::ChildUsesAsset(const UEENM_DataBase* Child, UObject* InObject, UObject* InTarget)
{
    return IsPresent(Child) && Child->DoesUseAsset(InObject, InTarget);
}

float UEENM_Data::CalculateValue() const
{
    return 0.f;
}

// A requirement that does not override this counts as not met.
bool UEENM_Requirement::IsRequirementTrue() const
{
    return false;
}

bool UEENM_DataScript::GetDoesUseAsset_Implementation(UObject* InObject, UObject* InTarget) const
{
    return false;
}

float UEENM_DataScript::CalculateScalarValue_Implementation() const
{
    return 0.f;
}

// Calls the event and not its _Implementation, so a Blueprint override is used when there is one.
float UEENM_DataScript::CalculateValue() const
{
    return CalculateScalarValue();
}

bool UEENM_DataScript::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return GetDoesUseAsset(InObject, InTarget);
}

bool UEENM_RequirementScript::GetDoesUseAsset_Implementation(UObject* InObject, UObject* InTarget) const
{
    return false;
}

bool UEENM_RequirementScript::GetIsRequirementTrue_Implementation() const
{
    return false;
}

bool UEENM_RequirementScript::IsRequirementTrue() const
{
    return GetIsRequirementTrue();
}

bool UEENM_RequirementScript::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return GetDoesUseAsset(InObject, InTarget);
}
