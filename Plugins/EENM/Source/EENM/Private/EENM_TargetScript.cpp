/*
 * Lets a script object query and format the event it is bound to. Bind has to come first: it sets
 * the event and manager that the queries forward to. Both are fetched anew on each call, so a
 * query notices when one of them is gone. The native defaults leave a choice's weight unchanged,
 * report no rejection and supply no custom data.
 */
#include "EENM_TargetScript.h"

#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "World.h"

// Clears CreatedObject, so a script that is bound again doesn't carry over the object of its
// previous binding.
void UEENM_TargetScript::Bind(UEENM_Event* InEvent, AEENM_EventManager* InManager)
{
    Event = InEvent;
    Manager = InManager;
    CachedWorld = InManager ? InManager->GetWorld() : nullptr;
    CreatedObject.Reset();
}

UWorld* UEENM_TargetScript::GetWorld() const
{
    if (UWorld* World = CachedWorld.Get())
    {
        return World;
    }
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    // Without a usable cached world, the nearest outer that knows one supplies it, and it is
    // cached for the next call.
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            CachedWorld = World;
            return World;
        }
    }
    return nullptr;
}

int32 UEENM_TargetScript::GetCustomData_Implementation(FName InName) const
{
    return 0;
}

float UEENM_TargetScript::OverrideChoiceWeight_Implementation(UObject* InController, float InWeight) const
{
    return InWeight;
}

bool UEENM_TargetScript::GetMarkAsRejection_Implementation() const
{
    return false;
}

void UEENM_TargetScript::GetCreatedObjectData_Implementation(FName& OutName, UClass*& OutClass) const
{
}

// Without a binding the queries give their empty values.
UObject* UEENM_TargetScript::GetTarget(FEENM_TargetSelector& Target) const
{
    AEENM_EventManager* Bound = Manager.Get();
    UEENM_Event* BoundEvent = Event.Get();
    return Bound && BoundEvent ? Bound->GetTarget(BoundEvent, Target) : nullptr;
}

// Passes an empty override and asks for the current value, not the base value.
float UEENM_TargetScript::GetTargetFloat(FEENM_TargetFloatSelector& TargetFloat) const
{
    AEENM_EventManager* Bound = Manager.Get();
    UEENM_Event* BoundEvent = Event.Get();
    FEENM_TargetFunction NoOverride;
    return Bound && BoundEvent ? Bound->GetTargetFloatValue(BoundEvent, TargetFloat, NoOverride, false) : 0.f;
}

bool UEENM_TargetScript::GetTargetBoolean(FEENM_TargetBooleanSelector& TargetBoolean) const
{
    AEENM_EventManager* Bound = Manager.Get();
    UEENM_Event* BoundEvent = Event.Get();
    return Bound && BoundEvent && Bound->GetTargetBooleanValue(BoundEvent, TargetBoolean);
}

float UEENM_TargetScript::GetGlobalData(const FEENM_GlobalDataSelector& GlobalData) const
{
    const AEENM_EventManager* Bound = Manager.Get();
    return Bound ? Bound->GetGlobalDataForEvent(Event.Get(), GlobalData.Name) : 0.f;
}

// Without a manager the result is 0; with one, a name that isn't found gives the selector's own
// Value.
float UEENM_TargetScript::GetCustomFloat(const FEENM_CustomFloatSelector& CustomFloat) const
{
    const AEENM_EventManager* Bound = Manager.Get();
    return Bound ? Bound->GetCustomFloatValue(Event.Get(), CustomFloat.CustomValue, CustomFloat.Value) : 0.f;
}

int32 UEENM_TargetScript::GetCustomInteger(const FEENM_CustomFloatSelector& CustomFloat) const
{
    // Rounds to the nearest integer, so 2.6 becomes 3 where a plain cast would give 2.
    return FMath::RoundToInt(GetCustomFloat(CustomFloat));
}

bool UEENM_TargetScript::AddEventFormatting(const FString& InToken, const FText& InText)
{
    AEENM_EventManager* Bound = Manager.Get();
    return Bound && Bound->AddEventFormatting(Event.Get(), InToken, InText);
}

bool UEENM_TargetScript::AddEventGenderFormatting(const FString& InToken, ETextGender InGender)
{
    AEENM_EventManager* Bound = Manager.Get();
    return Bound && Bound->AddEventGenderFormatting(Event.Get(), InToken, InGender);
}
