/*
 * Leaf nodes that read their number or yes/no answer from the running event and its manager
 * instead of from child nodes. A node holds only names; on evaluation it fetches the manager and
 * the event and asks the manager for the value, falling back to 0 or false when what it needs is
 * not there. The target variable nodes split their combined name on first use and keep the parts,
 * while the tag node splits its name on each call. The asset search follows a name to the event's
 * own entry and continues in the node stored there.
 */
#include "EENM_LookupNodes.h"

#include "EENM_CachedTarget.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "EENM_TargetInterface.h"

namespace
{
// "Target:Variable" at the first colon; the variable part may hold further colons.
bool SplitTargetName(FName Name, FName& OutTarget, FName& OutVariable)
{
    // "Player:Health:Max" gives the target "Player" and the variable "Health:Max".
    FString Left;
    FString Right;
    if (!Name.ToString().Split(":", &Left, &Right))
    {
        return false;
    }
    // The outputs are written only after a successful split, so a name without a colon leaves the
    // caller's names as they were.
    OutTarget = FName(Left);
    OutVariable = FName(Right);
    return true;
}

FString RelationshipText(const FEENM_TargetSelector& Target1, FName RelationshipName, const FEENM_TargetSelector& Target2)
{
    return FString::Printf("%s->%s(%s)", *Target1.TargetName.ToString(), *RelationshipName.ToString(), *Target2.TargetName.ToString());
}
} // namespace

float UEENM_Global::CalculateValue() const
{
    AEENM_EventManager* Manager = GetManager();
    if (!Manager)
    {
        return 0.f;
    }
    // Global data wins over the event's custom value of the same name; the custom value is asked
    // for only when no global matches. The stored CachedValue is returned as it is, without
    // recomputing it.
    if (const FEENM_GlobalData* Global = Manager->GlobalDataTypes.FindByPredicate([&](const FEENM_GlobalData& G) { return G.Name == GlobalDataName; }))
    {
        return Global->CachedValue;
    }
    float CustomValue = 0.f;
    return Manager->GetEventCustomValue(GetEvent(), GlobalDataName, CustomValue) ? CustomValue : 0.f;
}

FString UEENM_Global::GetFullFormula() const
{
    return GlobalDataName.ToString();
}

bool UEENM_Global::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    const UEENM_Event* Event = GetEvent();
    if (!Event)
    {
        return false;
    }
    // Only the event's own entries are searched here, so a name that exists just as global data
    // reports no use.
    const auto Named = [&](const FEENM_CustomData& Entry) { return Entry.Name == GlobalDataName; };
    const FEENM_CustomData* Entry = Event->CustomData.FindByPredicate(Named);
    if (!Entry)
    {
        // CustomIntegers is consulted only when CustomData has no such name; with the name in both
        // lists, the integer entry is not looked at.
        Entry = Event->CustomIntegers.FindByPredicate(Named);
    }
    return Entry && ChildUsesAsset(Entry->Data, InObject, InTarget);
}

float UEENM_TargetFloatVariable::CalculateValue() const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    if (!Manager || !Event)
    {
        return 0.f;
    }
    // The split runs only while both parts are None. Once either is set, a later change of
    // TargetVariableName has no effect until both parts are cleared. A name that cannot be split
    // leaves them None, so it is tried again on the next call.
    if (ParsedSelector.TargetName.IsNone() && ParsedSelector.FloatName.IsNone() &&
        !SplitTargetName(TargetVariableName, ParsedSelector.TargetName, ParsedSelector.FloatName))
    {
        return 0.f;
    }
    // The override's function cache fills on first use.
    FEENM_TargetFunction& Override = const_cast<FEENM_TargetFunction&>(Function);
    return Manager->GetTargetFloatValue(Event, ParsedSelector, Override, false);
}

FString UEENM_TargetFloatVariable::GetFullFormula() const
{
    return TargetVariableName.ToString();
}

float UEENM_TargetRelationshipFloatChecker::CalculateValue() const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    return Manager && Event ? Manager->CheckTargetRelationshipFloat(Event, Target1, Target2, RelationshipName) : 0.f;
}

FString UEENM_TargetRelationshipFloatChecker::GetFullFormula() const
{
    return RelationshipText(Target1, RelationshipName, Target2);
}

bool UEENM_TargetBooleanVariable::IsRequirementTrue() const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    if (!Manager || !Event)
    {
        return false;
    }
    // Same first-use split as in the float variable, but the second part goes to BooleanName, and
    // a failure gives false.
    if (ParsedSelector.TargetName.IsNone() && ParsedSelector.BooleanName.IsNone() &&
        !SplitTargetName(TargetVariableName, ParsedSelector.TargetName, ParsedSelector.BooleanName))
    {
        return false;
    }
    return Manager->GetTargetBooleanValue(Event, ParsedSelector);
}

FString UEENM_TargetBooleanVariable::GetFullFormula() const
{
    return TargetVariableName.ToString();
}

bool UEENM_TargetTag::IsRequirementTrue() const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    FName TargetName;
    FName TagName;
    if (!Manager || !Event || !SplitTargetName(Tag, TargetName, TagName))
    {
        return false;
    }
    // The target must already be cached for this event under the name before the colon; a target
    // that is not found counts as not having the tag.
    const UEENM_CachedTarget* Cached = Manager->FindCachedTarget(Event, TargetName);
    // Only a native implementation of the interface can answer the tag query.
    IEENM_TargetInterface* Target = Cached ? Cast<IEENM_TargetInterface>(Cached->Object) : nullptr;
    return Target && Target->HasTargetTag(TagName);
}

FString UEENM_TargetTag::GetFullFormula() const
{
    return Tag.ToString();
}

bool UFEENM_CustomBoolean::IsRequirementTrue() const
{
    AEENM_EventManager* Manager = GetManager();
    return Manager && Manager->GetCustomRequirementValue(GetEvent(), CustomRequirement);
}

FString UFEENM_CustomBoolean::GetFullFormula() const
{
    return CustomRequirement.ToString();
}

bool UFEENM_CustomBoolean::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    const UEENM_Event* Event = GetEvent();
    // The first entry with the name is used; without an event or a matching entry the answer is
    // false.
    const FEENM_CustomBoolean* Entry =
        Event ? Event->CustomRequirements.FindByPredicate([&](const FEENM_CustomBoolean& E) { return E.Name == CustomRequirement; }) : nullptr;
    return Entry && ChildUsesAsset(Entry->Requirement, InObject, InTarget);
}

bool UEENM_TargetRelationshipBooleanChecker::IsRequirementTrue() const
{
    AEENM_EventManager* Manager = GetManager();
    UEENM_Event* Event = GetEvent();
    return Manager && Event && Manager->CheckTargetRelationshipBoolean(Event, Target1, Target2, RelationshipName);
}

FString UEENM_TargetRelationshipBooleanChecker::GetFullFormula() const
{
    return RelationshipText(Target1, RelationshipName, Target2);
}
