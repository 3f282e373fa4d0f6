/*
 * Supplies events with the values they work on: values of their target objects, custom values held
 * in an event's record, and global data of the manager. A target read goes from the event to its
 * record, then to a slot and its cached target, whose maps keep the value for later reads. Target
 * writes accept active records only and call setters on the object itself. Named functions are
 * called through ShapedCall, and where it reports failure a method can turn to another source or a
 * default. Global data has its own cache, which CacheGlobalDatas must fill before
 * GetGlobalDataForEvent can return it.
 */
#include "EENM_CachedTarget.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"
#include "UObject/ShapedFunctionCall.h"
#include "EENM_TargetInterface.h"

namespace
{
// IsValidIndex also rejects negative numbers, so the INDEX_NONE of a failed slot lookup can be
// passed straight in and comes back as null.
UEENM_CachedTarget* SlotEntry(const FEENM_ActiveEvent& Record, int32 Slot)
{
    return Record.Targets.IsValidIndex(Slot) ? Record.Targets[Slot] : nullptr;
}

// Null covers a slot out of range, an empty slot and an entry whose object has been unbound;
// callers can't tell these apart.
UObject* SlotObject(const FEENM_ActiveEvent& Record, int32 Slot)
{
    const UEENM_CachedTarget* Entry = SlotEntry(Record, Slot);
    return Entry ? Entry->Object : nullptr;
}
} // namespace

bool UEENM_CachedTarget::CallBaseGetter(FEENM_TargetFloat& Float, float& OutValue)
{
    UFunction* Function = ShapedCall::Resolve(Object, Float.BaseGetter.FunctionName, Float.BaseGetter.FunctionPtr);
    return ShapedCall::CallFloatGetter(Object, Function, Float.Name, OutValue);
}

void UEENM_CachedTarget::Unbind()
{
    Object = nullptr;
    ActorOrComponent.Reset();
    GroupObjects.Empty();
    GroupNames.Empty();
}

// Requires that the event has a record: having none is fatal, not a null result. Null means that
// the record exists but has no entry for TargetName, so callers still have to check for it.
UEENM_CachedTarget* AEENM_EventManager::FindCachedTarget(UEENM_Event* Event, FName TargetName)
{
    const FEENM_ActiveEvent* Record = FindRecord(Event);
    if (!Record)
    {
        LowLevelFatalError("No active or preselect events for %s!", Event ? *Event->GetName() : "None");
    }
    return SlotEntry(*Record, Event->FindTargetSlot(TargetName));
}

// The first successful read wins: once the name is in BooleanMap the getter isn't called again. A
// failed call stores nothing, so the next request tries the getter anew.
bool AEENM_EventManager::CacheTargetBoolean(UEENM_CachedTarget* Target, FEENM_TargetBoolean& Boolean)
{
    if (Target->BooleanMap.Contains(Boolean.Name))
    {
        return true;
    }
    UFunction* Getter = ShapedCall::Resolve(Target->Object, Boolean.Getter.FunctionName, Boolean.Getter.FunctionPtr);
    bool Value = false;
    if (!ShapedCall::CallBooleanGetter(Target->Object, Getter, Boolean.Name, Value))
    {
        return false;
    }
    Target->BooleanMap.Add(Boolean.Name, Value);
    return true;
}

// Base picks the map, so the current and the base value of one float are cached apart. The
// ordinary getter has to succeed even for a base request; if it fails, nothing is stored and
// GetTargetFloatValue tries the base getter on its own.
bool AEENM_EventManager::CacheTargetFloat(UEENM_CachedTarget* Target, FEENM_TargetFloat& Float, bool Base)
{
    TMap<FName, float>& Map = Base ? Target->FloatBaseMap : Target->FloatMap;
    if (Map.Contains(Float.Name))
    {
        return true;
    }
    UFunction* Getter = ShapedCall::Resolve(Target->Object, Float.Getter.FunctionName, Float.Getter.FunctionPtr);
    float Value = 0.f;
    if (!ShapedCall::CallFloatGetter(Target->Object, Getter, Float.Name, Value))
    {
        return false;
    }
    // Without a base getter the base value is the getter's value.
    float BaseValue = 0.f;
    // With a getter that gives 12 and a base getter that gives 10, a base request stores 10 in
    // FloatBaseMap, while a plain request stores 12 in FloatMap.
    if (Base && Target->CallBaseGetter(Float, BaseValue))
    {
        Value = BaseValue;
    }
    Map.Add(Float.Name, Value);
    return true;
}

// Tries the getter declared by the target's type first, then a function on the object itself.
// False is also the answer when the target or a working function is missing, so it doesn't prove
// that the value was read. An event without a record is fatal here, through FindCachedTarget.
bool AEENM_EventManager::GetTargetBooleanValue(UEENM_Event* Event, FEENM_TargetBooleanSelector& Selector)
{
    UEENM_CachedTarget* Target = FindCachedTarget(Event, Selector.TargetName);
    if (!Target)
    {
        return false;
    }
    if (TargetTypes.IsValidIndex(Target->TypeIndex))
    {
        for (FEENM_TargetBoolean& Boolean : TargetTypes[Target->TypeIndex].Booleans)
        {
            if (Boolean.Name == Selector.BooleanName)
            {
                if (CacheTargetBoolean(Target, Boolean))
                {
                    return Target->BooleanMap.FindChecked(Boolean.Name);
                }
                // The name was found but its getter failed; leaving the loop leads on to the
                // function lookup below.
                break;
            }
        }
    }
    // Not declared by the type: a function of the object named like the boolean.
    UFunction* Function = ShapedCall::Resolve(Target->Object, Selector.BooleanName, Selector.FunctionPtr);
    bool Value = false;
    if (!ShapedCall::CallBooleanResult(Target->Object, Function, Value))
    {
        return false;
    }
    // Stored under the same name that CacheTargetBoolean checks, so a declared boolean whose
    // getter failed is answered from the map next time. A name the type doesn't declare never
    // reaches that check and calls its function on each request.
    Target->BooleanMap.Add(Selector.BooleanName, Value);
    return Value;
}

// Sources are tried in order: the override function, the float declared by the target's type, then
// a function of the object named like the float. Unlike the boolean read, an event without a
// record gives 0 instead of a fatal error. The selected target must have an object even when an
// override on another target supplies the value.
float AEENM_EventManager::GetTargetFloatValue(UEENM_Event* Event, FEENM_TargetFloatSelector& Selector, FEENM_TargetFunction& Override, bool Base)
{
    const FEENM_ActiveEvent* Record = FindRecord(Event);
    const int32 Slot = Record ? Event->FindTargetSlot(Selector.TargetName) : INDEX_NONE;
    // Event is used only once a record has been found, which is why both lookups depend on Record.
    UEENM_CachedTarget* Target = Record ? SlotEntry(*Record, Slot) : nullptr;
    if (!Target || !Target->Object)
    {
        return 0.f;
    }
    if (!Override.FunctionName.IsNone())
    {
        const int32 OverrideSlot = Event->FindTargetSlot(Override.TargetName);
        // An override naming a slot the event doesn't have is ignored, and the normal sources
        // below are used. If the slot exists, the override's answer is final and isn't put in the
        // maps, so it can't replace the target's own value there.
        if (OverrideSlot != INDEX_NONE)
        {
            UObject* OverrideObject = SlotObject(*Record, OverrideSlot);
            UFunction* Function = ShapedCall::Resolve(OverrideObject, Override.FunctionName, Override.FunctionPtr);
            float Value = 0.f;
            ShapedCall::CallNamedFloat(OverrideObject, Function, Selector.FloatName, Value);
            return Value;
        }
    }
    TMap<FName, float>& Map = Base ? Target->FloatBaseMap : Target->FloatMap;
    if (TargetTypes.IsValidIndex(Target->TypeIndex))
    {
        for (FEENM_TargetFloat& Float : TargetTypes[Target->TypeIndex].Floats)
        {
            if (Float.Name != Selector.FloatName)
            {
                continue;
            }
            // On success the value is in Map, whether it was read now or earlier, so FindChecked
            // can't miss: CacheTargetFloat chooses its map by the same Base flag.
            if (CacheTargetFloat(Target, Float, Base))
            {
                return Map.FindChecked(Float.Name);
            }
            float BaseValue = 0.f;
            // Reached when the ordinary getter failed, so a float that has only a working base
            // getter can still answer base requests.
            if (Base && Target->CallBaseGetter(Float, BaseValue))
            {
                Map.Add(Float.Name, BaseValue);
                return BaseValue;
            }
            break;
        }
    }
    UFunction* Function = ShapedCall::Resolve(Target->Object, Selector.FloatName, Selector.FunctionPtr);
    float Value = 0.f;
    if (!ShapedCall::CallFloatResult(Target->Object, Function, Value))
    {
        return 0.f;
    }
    // The same function serves both kinds of request here; only the map that receives the result
    // differs.
    Map.Add(Selector.FloatName, Value);
    return Value;
}

// Shared lookup of the write methods; it asks for an active record, so a candidate that is only
// pre-selected can't be changed through it. True means just that the slot exists: OutType is null
// if no target type has the slot's type name, and OutObject is null if the slot is empty. Callers
// must check what they use. On false both outputs stay as they were.
bool AEENM_EventManager::FindActiveTargetSlot(UEENM_Event* Event, FName TargetName, FEENM_TargetType*& OutType, UObject*& OutObject)
{
    const FEENM_ActiveEvent* Record = FindActiveRecord(Event);
    const int32 Slot = Record ? Event->FindTargetSlot(TargetName) : INDEX_NONE;
    if (Slot == INDEX_NONE)
    {
        return false;
    }
    const FName TypeName = Event->Targets[Slot].TargetType;
    OutType = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return T.TargetType == TypeName; });
    OutObject = SlotObject(*Record, Slot);
    return true;
}

// Calls the setter on the object and leaves BooleanMap alone. The result is true only if a setter
// call succeeded.
bool AEENM_EventManager::SetTargetBooleanValue(UEENM_Event* Event, FEENM_TargetBooleanSelector& Selector, bool Value)
{
    FEENM_TargetType* Type = nullptr;
    UObject* Object = nullptr;
    if (!FindActiveTargetSlot(Event, Selector.TargetName, Type, Object) || !Type || !IsValid(Object))
    {
        return false;
    }
    for (FEENM_TargetBoolean& Boolean : Type->Booleans)
    {
        if (Boolean.Name == Selector.BooleanName)
        {
            UFunction* Setter = ShapedCall::Resolve(Object, Boolean.Setter.FunctionName, Boolean.Setter.FunctionPtr);
            // A failed setter doesn't end the loop, so a later entry with the same name still gets
            // its turn.
            if (ShapedCall::CallBooleanSetter(Object, Setter, Boolean.Name, Value))
            {
                return true;
            }
        }
    }
    return false;
}

// Follows the same path as SetTargetBooleanValue, with the type's float entries; neither FloatMap
// nor FloatBaseMap is written here.
bool AEENM_EventManager::SetTargetFloatValue(UEENM_Event* Event, FEENM_TargetFloatSelector& Selector, float Value)
{
    FEENM_TargetType* Type = nullptr;
    UObject* Object = nullptr;
    if (!FindActiveTargetSlot(Event, Selector.TargetName, Type, Object) || !Type || !IsValid(Object))
    {
        return false;
    }
    for (FEENM_TargetFloat& Float : Type->Floats)
    {
        if (Float.Name == Selector.FloatName)
        {
            UFunction* Setter = ShapedCall::Resolve(Object, Float.Setter.FunctionName, Float.Setter.FunctionPtr);
            if (ShapedCall::CallFloatSetter(Object, Setter, Float.Name, Value))
            {
                return true;
            }
        }
    }
    return false;
}

bool AEENM_EventManager::AddTagToTarget(UEENM_Event* Event, FName TargetName, FName TagName)
{
    FEENM_TargetType* Type = nullptr;
    UObject* Object = nullptr;
    if (!FindActiveTargetSlot(Event, TargetName, Type, Object) || !Type)
    {
        return false;
    }
    // Only a native implementation of the interface takes tags.
    IEENM_TargetInterface* Target = Cast<IEENM_TargetInterface>(Object);
    if (!Target)
    {
        return false;
    }
    Target->AddTargetTag(TagName);
    return true;
}

// Returns the cached object, or the object that the override function, called on it, returns. If
// that call fails, the cached object is the fallback. Null comes back when the slot has no entry;
// an event without a record is fatal.
UObject* AEENM_EventManager::GetTarget(UEENM_Event* Event, FEENM_TargetSelector& Target)
{
    const UEENM_CachedTarget* Cached = FindCachedTarget(Event, Target.TargetName);
    if (!Cached)
    {
        return nullptr;
    }
    if (Target.OverrideFunction.IsNone())
    {
        return Cached->Object;
    }
    UFunction* Function = ShapedCall::Resolve(Cached->Object, Target.OverrideFunction, Target.FunctionPtr);
    UObject* Result = nullptr;
    return ShapedCall::CallObjectResult(Cached->Object, Function, Result) ? Result : Cached->Object;
}

// Calls the function named RelationshipName on the first target with the second as its argument,
// so swapping the targets asks a different object. The function is looked up on each call and the
// result isn't cached.
float AEENM_EventManager::CheckTargetRelationshipFloat(UEENM_Event* Event, const FEENM_TargetSelector& Target1,
                                                       const FEENM_TargetSelector& Target2, FName RelationshipName)
{
    const FEENM_ActiveEvent* Record = FindRecord(Event);
    if (!Record)
    {
        return 0.f;
    }
    const int32 Slot1 = Event->FindTargetSlot(Target1.TargetName);
    const int32 Slot2 = Event->FindTargetSlot(Target2.TargetName);
    if (Slot1 == INDEX_NONE || Slot2 == INDEX_NONE)
    {
        return 0.f;
    }
    UObject* First = SlotObject(*Record, Slot1);
    float Value = 0.f;
    ShapedCall::CallWithObjectForFloat(First, First ? First->FindFunction(RelationshipName) : nullptr, SlotObject(*Record, Slot2), Value);
    return Value;
}

// Boolean counterpart of CheckTargetRelationshipFloat. A missing record or slot gives false, the
// same answer as a relationship that doesn't hold.
bool AEENM_EventManager::CheckTargetRelationshipBoolean(UEENM_Event* Event, const FEENM_TargetSelector& Target1,
                                                        const FEENM_TargetSelector& Target2, FName RelationshipName)
{
    const FEENM_ActiveEvent* Record = FindRecord(Event);
    if (!Record)
    {
        return false;
    }
    const int32 Slot1 = Event->FindTargetSlot(Target1.TargetName);
    const int32 Slot2 = Event->FindTargetSlot(Target2.TargetName);
    if (Slot1 == INDEX_NONE || Slot2 == INDEX_NONE)
    {
        return false;
    }
    UObject* First = SlotObject(*Record, Slot1);
    bool Value = false;
    ShapedCall::CallWithObjectForBoolean(First, First ? First->FindFunction(RelationshipName) : nullptr, SlotObject(*Record, Slot2), Value);
    return Value;
}

namespace
{
// Floats are searched before integers, so a name present in both gives the float. An integer 3
// comes out as 3.0; above 16777216 a float can't hold every integer, so larger ones may be
// rounded. OutValue is untouched when the name isn't found.
bool FindCustomValue(const FEENM_ActiveEvent& Record, FName Name, float& OutValue)
{
    if (const float* Data = Record.CachedCustomData.Find(Name))
    {
        OutValue = *Data;
        return true;
    }
    if (const int32* Integer = Record.CachedCustomIntegers.Find(Name))
    {
        OutValue = static_cast<float>(*Integer);
        return true;
    }
    return false;
}

const FEENM_ActiveEvent* FindPreSelected(const TArray<FEENM_ActiveEvent>& Records, const UEENM_Event* Event)
{
    // Rejected candidates stay in the array with a null Event, so without this test a null
    // argument would match one of them.
    return Event ? Records.FindByPredicate([&](const FEENM_ActiveEvent& Record) { return Record.Event == Event; }) : nullptr;
}
} // namespace

// An active record that lacks the name doesn't end the search; the pre-selected record of the same
// event is asked next.
bool AEENM_EventManager::GetEventCustomValue(UEENM_Event* Event, FName Name, float& OutValue) const
{
    const FEENM_ActiveEvent* Active = FindActiveRecord(Event);
    if (Active && FindCustomValue(*Active, Name, OutValue))
    {
        return true;
    }
    const FEENM_ActiveEvent* PreSelected = FindPreSelected(PreSelectEvents, Event);
    return PreSelected && FindCustomValue(*PreSelected, Name, OutValue);
}

// Consults the active record only, unlike GetEventCustomValue, so a value held just by a
// pre-selected record yields Default.
float AEENM_EventManager::GetCustomFloatValue(UEENM_Event* Event, FName Name, float Default) const
{
    const FEENM_ActiveEvent* Active = Name.IsNone() ? nullptr : FindActiveRecord(Event);
    float Value = Default;
    return Active && FindCustomValue(*Active, Name, Value) ? Value : Default;
}

// A stored false in the active record is an answer and hides a true in the pre-selected one. A
// name found in neither also gives false.
bool AEENM_EventManager::GetCustomRequirementValue(UEENM_Event* Event, FName Name) const
{
    if (const FEENM_ActiveEvent* Active = FindActiveRecord(Event))
    {
        if (const bool* Value = Active->CachedCustomRequirement.Find(Name))
        {
            return *Value;
        }
    }
    if (const FEENM_ActiveEvent* PreSelected = FindPreSelected(PreSelectEvents, Event))
    {
        if (const bool* Value = PreSelected->CachedCustomRequirement.Find(Name))
        {
            return *Value;
        }
    }
    return false;
}

// A custom value of the event hides the global of the same name: with a custom 5 and a cached
// global 20 the result is 5. The global comes from CachedValue without calling its getter, so it
// is as old as the last caching.
float AEENM_EventManager::GetGlobalDataForEvent(UEENM_Event* Event, FName Name) const
{
    float Value = 0.f;
    if (GetEventCustomValue(Event, Name, Value))
    {
        return Value;
    }
    const FEENM_GlobalData* Global = GlobalDataTypes.FindByPredicate([&](const FEENM_GlobalData& G) { return G.Name == Name; });
    return Global ? Global->CachedValue : 0.f;
}

// Global getters are functions of the manager itself, hence this as the object. The value is only
// returned; storing it is up to the caller.
float AEENM_EventManager::ReadGlobalData(int32 Index)
{
    if (!GlobalDataTypes.IsValidIndex(Index))
    {
        return 0.f;
    }
    FEENM_GlobalData& Global = GlobalDataTypes[Index];
    UFunction* Getter = ShapedCall::Resolve(this, Global.Getter.FunctionName, Global.Getter.FunctionPtr);
    float Value = 0.f;
    ShapedCall::CallFloatGetter(this, Getter, Global.Name, Value);
    return Value;
}

// Reads the value afresh and leaves CachedValue as it was. An unknown name becomes INDEX_NONE,
// which ReadGlobalData answers with 0.
float AEENM_EventManager::CacheGlobalData(FName Name)
{
    return ReadGlobalData(GlobalDataTypes.IndexOfByPredicate([&](const FEENM_GlobalData& G) { return G.Name == Name; }));
}

// Reads every global once; until GatheredGlobalData is cleared, further calls do nothing and the
// cached values stand.
void AEENM_EventManager::CacheGlobalDatas()
{
    if (GatheredGlobalData)
    {
        return;
    }
    for (int32 i = 0; i < GlobalDataTypes.Num(); ++i)
    {
        GlobalDataTypes[i].CachedValue = ReadGlobalData(i);
    }
    GatheredGlobalData = true;
}

void AEENM_EventManager::SetGlobalData(FName Name, float Value)
{
    const int32 Index = GlobalDataTypes.IndexOfByPredicate([&](const FEENM_GlobalData& G) { return G.Name == Name; });
    if (Index == INDEX_NONE)
    {
        return;
    }
    FEENM_GlobalData& Global = GlobalDataTypes[Index];
    UFunction* Setter = ShapedCall::Resolve(this, Global.Setter.FunctionName, Global.Setter.FunctionPtr);
    if (ShapedCall::CallFloatSetter(this, Setter, Global.Name, Value))
    {
        // The value is read back, not copied from Value, so if a setter limits 150 to 100 the
        // cache holds 100. Indexing again avoids relying on the Global reference, which would
        // dangle if the setter's code reallocated the array.
        GlobalDataTypes[Index].CachedValue = ReadGlobalData(Index);
    }
}

FText AEENM_EventManager::GetGlobalDataTitle(FName GlobalData) const
{
    const FEENM_GlobalData* Global = GlobalDataTypes.FindByPredicate([&](const FEENM_GlobalData& G) { return G.Name == GlobalData; });
    return Global ? Global->Title : FText();
}

// While candidates are pre-selected, the balancer's current object comes first. Otherwise the
// first active event's recorded object does, and the balancer's is the last resort, for instance
// when the weakly held recorded object is gone.
UObject* AEENM_EventManager::GetEventCategoryObject() const
{
    UObject* Current = Balancer ? Balancer->GetCurrentCategoryObject() : nullptr;
    if (PreSelectEvents.Num() > 0 && Current)
    {
        return Current;
    }
    if (ActiveEvents.Num() > 0)
    {
        if (UObject* Recorded = ActiveEvents[0].CategoryObject.Get())
        {
            return Recorded;
        }
    }
    return Current;
}
