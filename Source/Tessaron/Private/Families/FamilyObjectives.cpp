/*
 * Moves a family through a tree of objectives by testing each node's conditions and firing the
 * node's event. TriggerObjectiveEvents collects the nodes that can unlock, and TriggerObjective
 * tries to fire each event and then has the family record it as completed. Conditions answer
 * through IsConditionCompleted, which can store a met condition in CompletedObjectiveConditions so
 * that it outlasts the state that met it. CompletedObjectives holds the finished events.
 */
#include "Families/FamilyBase.h"
#include "Families/ObjectiveTechNode.h"

#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_Event.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "TechNodeWidget.h"

namespace
{
UFamilyBase* LiveFamily(UObject* Context)
{
    auto* Family = Cast<UFamilyBase>(Context);
    return IsValid(Family) ? Family : nullptr;
}

// The pointer aims into the family's array, so it must not be kept across an add or a removal
// there. Null means nothing is stored for this objective yet.
FSavedObjectiveCondition* FindRecord(UFamilyBase& Family, const UTessaron_Event* Objective)
{
    return Family.CompletedObjectiveConditions.FindByPredicate([Objective](const FSavedObjectiveCondition& Record) { return Record.Event == Objective; });
}
} // namespace

bool UObjectiveCondition::IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom)
{
    return false;
}

FText UObjectiveCondition::GetCustomDescription_Implementation(FText InDescription, UFamilyBase* InFamily, AFiefdom* InFiefdom)
{
    return InDescription;
}

// Relies on the condition having its node as outer. Under another outer there is no node, and
// IsConditionCompleted then answers false.
UObjectiveTechNode* UObjectiveCondition::GetNode() const
{
    auto* Node = Cast<UObjectiveTechNode>(GetOuter());
    return IsValid(Node) ? Node : nullptr;
}

bool UObjectiveCondition::IsConditionCompleted(UFamilyBase* InFamily)
{
    UObjectiveTechNode* Node = GetNode();
    if (!IsValid(InFamily) || !Node)
    {
        return false;
    }
    if (Node->HasUnlocked(InFamily))
    {
        return true;
    }
    if (KeepCompleted)
    {
        // The record is keyed by the node's event and this object's own name, so renaming the
        // condition object would orphan what was stored under the old name.
        const FSavedObjectiveCondition* Record = FindRecord(*InFamily, Node->Objective);
        if (Record && Record->Conditions.Contains(GetFName()))
        {
            return true;
        }
    }
    // The family's current state is tested last. A true answer is stored when KeepCompleted is
    // set, so merely asking this question can change the family.
    if (Node->IsNextConditionCompleted(this, InFamily) || IsValidCondition(InFamily, InFamily->Fiefdom.Get()))
    {
        if (KeepCompleted)
        {
            InFamily->AddCompletedObjectiveCondition(Node, GetFName());
        }
        return true;
    }
    return false;
}

FText UObjectiveCondition::GetDescription(UFamilyBase* InFamily)
{
    return IsValid(InFamily) ? GetCustomDescription(Description.Text, InFamily, InFamily->Fiefdom.Get()) : FText();
}

bool UObjectiveTechNode::ShouldBeVisibleInternal(UObject* WorldContextObject) const
{
    if (!VisibilityRequiredTradition)
    {
        return true;
    }
    const UFamilyBase* Family = LiveFamily(WorldContextObject);
    return Family && Family->HasTradition(VisibilityRequiredTradition);
}

bool UObjectiveTechNode::HasUnlockedInternal(UObject* WorldContextObject) const
{
    const UFamilyBase* Family = LiveFamily(WorldContextObject);
    return Family && Objective && Family->HasCompletedObjective(Objective);
}

// Conditions are tested against the family's fiefdom, so it must be live. A null entry blocks the
// node, while an empty list passes. The loop stops at the first unmet condition, so later ones
// with KeepCompleted are neither tested nor stored by that call.
bool UObjectiveTechNode::CanUnlockInternal(UObject* WorldContextObject, bool Debug)
{
    UFamilyBase* Family = LiveFamily(WorldContextObject);
    if (!Family || !Family->Fiefdom.IsValid())
    {
        return false;
    }
    for (UObjectiveCondition* Condition : Conditions)
    {
        if (!Condition || !Condition->IsConditionCompleted(Family))
        {
            return false;
        }
    }
    return true;
}

// Lets later conditions vouch for earlier ones, testing from the far end through recursion. With
// conditions 0, 1 and 2 and a call for 0, condition 2 is tested first, and only if it fails is 1
// tested. The recursion ends at 2 because no entry follows it. The tests use IsValidCondition, so
// a stored completion of a later condition does not count here.
bool UObjectiveTechNode::IsNextConditionCompleted(UObjectiveCondition* Condition, UFamilyBase* Family)
{
    if (!NextConditionValidatesCondition)
    {
        return false;
    }
    const int32 Index = Conditions.Find(Condition);
    if (Index == INDEX_NONE || Index + 1 >= Conditions.Num())
    {
        return false;
    }
    UObjectiveCondition* Next = Conditions[Index + 1];
    if (!Next || !IsValid(Family))
    {
        return false;
    }
    return IsNextConditionCompleted(Next, Family) || Next->IsValidCondition(Family, Family->Fiefdom.Get());
}

bool UObjectiveTechNode::TriggerObjective(UFamilyBase* Family)
{
    if (!IsValid(Family) || !IsValid(Objective))
    {
        return false;
    }
    // The family's bound manager is its world's; the lookup covers a family not bound yet.
    ATessaron_EventManager* Manager = Family->EventManager.Get();
    if (!Manager)
    {
        Manager = Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(Family));
    }
    if (!Manager)
    {
        return false;
    }
    TArray<UObject*> Targets{Family->HeadOfFamily.Get(), Family->Fiefdom.Get()};
    if (Manager->Balancer)
    {
        // Set only while this event is handled; the matching call at the end clears it whether or
        // not the event fired, so this family does not carry over to the next one.
        Manager->Balancer->SetCategoryObject(Family, Family->bIsPlayer);
    }
    const bool bFired = Manager->TriggerSpecificEvent(Objective, Targets);
    if (bFired)
    {
        Family->AddCompletedObjective(Objective);
        if (!Family->bIsPlayer)
        {
            Manager->ResolveAIChoices(Family, false);
        }
        else
        {
            // The player's event waits for their choice, unless a run without a player answers.
            Manager->AnswerForHeadlessPlayer(Family);
        }
    }
    if (Manager->Balancer)
    {
        Manager->Balancer->SetCategoryObject(nullptr, false);
    }
    return bFired;
}

bool UFamilyBase::HasCompletedObjective(UTessaron_Event* InObjective) const
{
    return InObjective && CompletedObjectives.Contains(InObjective);
}

bool UFamilyBase::AddCompletedObjective(UTessaron_Event* InObjective)
{
    if (!LoadedObjectives || !InObjective || HasCompletedObjective(InObjective))
    {
        return false;
    }
    bool bRecorded = false;
    TArray<UTechNode*> Reachable;
    // Only a node that can unlock at this moment gets its event recorded. For any other event the
    // lists stay as they are and the result is false.
    LoadedObjectives->GetNodesCanUnlock(this, Reachable, false);
    for (UTechNode* Entry : Reachable)
    {
        const auto* Node = Cast<UObjectiveTechNode>(Entry);
        if (Node && Node->Objective == InObjective)
        {
            const int32 Record = CompletedObjectiveConditions.IndexOfByPredicate([InObjective](const FSavedObjectiveCondition& Each) { return Each.Event == InObjective; });
            if (Record != INDEX_NONE)
            {
                // The partial record has served its purpose: HasUnlockedInternal now answers from
                // CompletedObjectives.
                CompletedObjectiveConditions.RemoveAt(Record);
            }
            CompletedObjectives.Add(InObjective);
            bRecorded = true;
            break;
        }
    }
    if (bIsPlayer)
    {
        UTechNodeWidget::RefreshNodeWidgets(GetWorld());
        if (GameState.IsValid())
        {
            GameState->UpdateStateWidget();
        }
    }
    // Reporting success for an objective that was not recorded would hide it being lost.
    return bRecorded;
}

void UFamilyBase::AddCompletedObjectiveCondition(UObjectiveTechNode* InNode, FName InConditionName)
{
    if (!InNode)
    {
        return;
    }
    if (FSavedObjectiveCondition* Record = FindRecord(*this, InNode->Objective))
    {
        Record->Conditions.AddUnique(InConditionName);
        return;
    }
    FSavedObjectiveCondition Record;
    Record.Event = InNode->Objective;
    Record.Conditions.Add(InConditionName);
    CompletedObjectiveConditions.Add(Record);
}

bool UFamilyBase::TriggerObjectiveEvents()
{
    if (!LoadedObjectives)
    {
        return false;
    }
    // Taken once: what completes now opens its neighbours for tomorrow's step.
    TArray<UTechNode*> Reachable;
    LoadedObjectives->GetNodesCanUnlock(this, Reachable, false);
    for (UTechNode* Entry : Reachable)
    {
        auto* Node = Cast<UObjectiveTechNode>(Entry);
        if (Node && Node->Objective)
        {
            Node->TriggerObjective(this);
        }
    }
    // True says that a tree was there to step through, not that an event fired.
    return true;
}
