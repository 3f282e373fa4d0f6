/*
 * Creates, queries, updates and ends the AI plans of a family, and walks its objective tree and
 * delegations. The Plans array is the shared state: the create methods append to it through
 * MakePlan, set the targets and then start the plan, while UpdatePlans ages and runs what is in
 * it. Plans may be nested under a host plan, and removing a host takes its nested plans with it.
 * Most lookups go through FindPlan, which matches the exact class, and the filter methods let
 * everything pass when no plan restricts the choice.
 */
#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "Families/ObjectiveTechNode.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TechTree.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

bool IsPlanClass(const UClass* Class)
{
    return Class && Class->IsChildOf(UAIPlan::StaticClass());
}

// The class must match exactly, so a plan of a derived class is not found by asking for its parent
// class.
bool IsOfClass(const UAIPlan* Plan, const UClass* Class)
{
    return IsLive(Plan) && Class && Plan->GetClass() == Class;
}

// Whether the plan sits, at any depth, under a plan of the class. Hosts come from saves, so a
// cycle among them ends the walk instead of looping.
bool IsNestedUnder(const UAIPlan* Plan, const UClass* HostClass)
{
    TSet<const UAIPlan*> Visited;
    // The walk begins at the plan's host, so a plan of HostClass is not counted as nested under
    // itself.
    for (const UAIPlan* Host = Plan ? Plan->GetLiveHost() : nullptr; Host && !Visited.Contains(Host); Host = Host->GetLiveHost())
    {
        Visited.Add(Host);
        if (Host->GetClass() == HostClass)
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Returns the first live match in list order. The create methods call this first and refuse a
// class that is already present, so they never add a second live plan of one class.
UAIPlan* UFamilyBase::FindPlan(TSubclassOf<UObject> PlanClass) const
{
    if (!IsPlanClass(PlanClass))
    {
        return nullptr;
    }
    for (UAIPlan* Plan : Plans)
    {
        if (IsOfClass(Plan, PlanClass))
        {
            return Plan;
        }
    }
    return nullptr;
}

namespace
{
// The common steps of the plan-creating operations; the targets and the start are the caller's.
UAIPlan* MakePlan(UFamilyBase* Family, UClass* PlanClass, UClass* HostClass)
{
    UTessaron_GameInstance* Instance = Family->GameInstance.Get();
    if (!IsPlanClass(PlanClass) || !IsLive(Family) || !IsLive(Instance))
    {
        return nullptr;
    }
    auto* Plan = NewObject<UAIPlan>(Instance, PlanClass);
    AStrategyPlayerController* Controller = Family->Controller.Get();
    if (!Controller)
    {
        LowLevelFatalError("No controller!");
    }
    // Each plan is listed with the controller as well as the family. RemovePlanVisited and
    // RemoveAllPlans take it out of both, and a new way of ending plans has to do the same.
    Controller->CurrentlyCreatedObjects.Add(Plan);
    TessaronObjectNames::GiveIdName(Plan, PlanClass->GetName());
    Family->Plans.Add(Plan);
    Plan->Family = Family;
    Plan->DaysSinceStarted = 0;
    // Starting at 0 would look like an action done just now, since 0 is what MarkActionDoneByPlan
    // writes. UpdatePlans adds one on each pass.
    Plan->TimeSinceLastAction = 123456789;
    // When the family has no live plan of the host class, the host is null and the new plan stands
    // at the top level.
    Plan->HostPlan = Family->FindPlan(HostClass);
    if (Family->bIsPlayer)
    {
        if (auto* State = Cast<ATessaron_GameState>(Family->GetWorld() ? Family->GetWorld()->GetGameState() : nullptr))
        {
            State->UpdateStateWidget();
        }
    }
    return Plan;
}

// Targets and resources have to be set before this call, because OnStart runs at once. Started is
// set first, so OnStart already sees the plan as started.
void StartPlan(UAIPlan* Plan)
{
    Plan->Started = true;
    Plan->OnStart();
}
} // namespace

// Null means either that a live plan of this class exists already or that MakePlan refused the
// class, the family or the game instance. The other create methods answer the same way.
UAIPlan* UFamilyBase::CreatePlanNull(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan)
{
    if (FindPlan(PlanClass))
    {
        return nullptr;
    }
    UAIPlan* Plan = MakePlan(this, PlanClass, InHostPlan);
    if (Plan)
    {
        StartPlan(Plan);
    }
    return Plan;
}

UAIPlan* UFamilyBase::CreatePlanWithBuildingTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UProfessionData* InProfession,
                                                   FName InBuildingID, EPlanBuildingResources SetResources, bool SetTargetFiefdom, bool SetTargetFamily)
{
    if (FindPlan(PlanClass))
    {
        return nullptr;
    }
    UAIPlan* Plan = MakePlan(this, PlanClass, InHostPlan);
    if (Plan)
    {
        Plan->SetTargetProfession(InProfession, InBuildingID, SetResources, SetTargetFiefdom, SetTargetFamily);
        StartPlan(Plan);
    }
    return Plan;
}

UAIPlan* UFamilyBase::CreatePlanWithCharacterTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UCharacterBase* InCharacter)
{
    if (FindPlan(PlanClass))
    {
        return nullptr;
    }
    UAIPlan* Plan = MakePlan(this, PlanClass, InHostPlan);
    if (Plan)
    {
        Plan->TargetCharacter = InCharacter;
        StartPlan(Plan);
    }
    return Plan;
}

UAIPlan* UFamilyBase::CreatePlanWithFamilyTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UFamilyBase* InFamily)
{
    if (FindPlan(PlanClass))
    {
        return nullptr;
    }
    UAIPlan* Plan = MakePlan(this, PlanClass, InHostPlan);
    if (Plan)
    {
        Plan->TargetFamily = InFamily;
        // The fiefdom is taken from the target family at this moment; nothing here follows the
        // family if its fiefdom changes later.
        Plan->TargetFiefdom = IsLive(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
        StartPlan(Plan);
    }
    return Plan;
}

UAIPlan* UFamilyBase::CreatePlanWithResources(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, const TArray<FResourceValue>& InBuyResources,
                                              const TArray<FResourceValue>& InSellResources)
{
    if (FindPlan(PlanClass))
    {
        return nullptr;
    }
    UAIPlan* Plan = MakePlan(this, PlanClass, InHostPlan);
    if (Plan)
    {
        Plan->BuyResources = InBuyResources;
        Plan->SellResources = InSellResources;
        StartPlan(Plan);
    }
    return Plan;
}

namespace
{
// Removes the plan after everything nested under it. Visited guards against host cycles read
// from a save; the nested plans are taken from a snapshot, since each removal changes the list.
bool RemovePlanVisited(UFamilyBase* Family, UAIPlan* InPlan, TSet<UAIPlan*>& Visited)
{
    // A plan that has already left the list is refused, so OnEnd is not run twice for it and
    // PlansEnded is not raised again.
    if (!InPlan || !Family->Plans.Contains(InPlan) || Visited.Contains(InPlan))
    {
        return false;
    }
    Visited.Add(InPlan);
    const TArray<UAIPlan*> Snapshot = Family->Plans;
    // Nested plans go first, depth first. If B is hosted by A and C by B, removing A ends C, then
    // B, then A, and PlansEnded rises by 3.
    for (UAIPlan* Other : Snapshot)
    {
        if (Other != InPlan && IsLive(Other) && Other->GetLiveHost() == InPlan)
        {
            RemovePlanVisited(Family, Other, Visited);
        }
    }
    // The plan leaves the list before its OnEnd runs, so a lookup made from OnEnd no longer finds
    // it. Remove keeps the order of the rest, which IsPrimaryPlan depends on.
    Family->Plans.Remove(InPlan);
    ++Family->PlansEnded;
    if (AStrategyPlayerController* Controller = Family->Controller.Get())
    {
        Controller->CurrentlyCreatedObjects.Remove(InPlan);
    }
    InPlan->OnEnd();
    InPlan->UnbindFromProfession();
    return true;
}
} // namespace

bool UFamilyBase::RemovePlan(UAIPlan* InPlan)
{
    TSet<UAIPlan*> Visited;
    return RemovePlanVisited(this, InPlan, Visited);
}

// Ends the live plans in list order, without putting nested plans before their hosts. Unlike in
// RemovePlan, the list stays filled while the OnEnd calls run and is emptied at the end. Entries
// that are no longer live are dropped without OnEnd and without counting in PlansEnded.
bool UFamilyBase::RemoveAllPlans()
{
    if (Plans.IsEmpty())
    {
        return false;
    }
    const TArray<UAIPlan*> Snapshot = Plans;
    AStrategyPlayerController* Owner = Controller.Get();
    for (UAIPlan* Plan : Snapshot)
    {
        if (!IsLive(Plan))
        {
            continue;
        }
        ++PlansEnded;
        Plan->OnEnd();
        Plan->UnbindFromProfession();
        if (Owner)
        {
            Owner->CurrentlyCreatedObjects.Remove(Plan);
        }
    }
    Plans.Reset();
    return true;
}

bool UFamilyBase::HasPlan(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> HostPlan) const
{
    if (!IsPlanClass(PlanClass))
    {
        return false;
    }
    // Despite the flag's name, leaving out a valid host class asks for a plan without a live host.
    // If B is nested under A, HasPlan gives false for B with no host class and true for B with A's
    // class, while HasPlanUnderAny finds B either way.
    const bool bAnyHost = !IsPlanClass(HostPlan);
    for (const UAIPlan* Plan : Plans)
    {
        if (!IsOfClass(Plan, PlanClass))
        {
            continue;
        }
        const UAIPlan* Host = Plan->GetLiveHost();
        if (bAnyHost ? Host == nullptr : (Host && Host->GetClass() == HostPlan.Get()))
        {
            return true;
        }
    }
    return false;
}

bool UFamilyBase::HasPlanUnderAny(TSubclassOf<UObject> PlanClass) const
{
    return FindPlan(PlanClass) != nullptr;
}

bool UFamilyBase::HasPlanWithTree(UUtilityAITree* InTree) const
{
    return InTree && Plans.ContainsByPredicate([InTree](const UAIPlan* Plan) { return IsLive(Plan) && Plan->AITree == InTree; });
}

// Plans nested under PlanClass at any depth count as part of it and are ignored. With a null class
// nothing is excluded, so a single live plan is enough for true.
bool UFamilyBase::HasPlansOtherThan(TSubclassOf<UObject> PlanClass) const
{
    for (const UAIPlan* Plan : Plans)
    {
        if (IsLive(Plan) && Plan->GetClass() != PlanClass.Get() && !IsNestedUnder(Plan, PlanClass))
        {
            return true;
        }
    }
    return false;
}

bool UFamilyBase::HasPlanForResource(UResourceData* InResource) const
{
    if (!InResource)
    {
        return false;
    }
    for (const UAIPlan* Plan : Plans)
    {
        if (IsLive(Plan) && Plan->BuyResources.ContainsByPredicate([InResource](const FResourceValue& Value) { return Value.Resource == InResource; }))
        {
            return true;
        }
    }
    return false;
}

int32 UFamilyBase::GetPlannedPurchase(const UResourceData* InResource) const
{
    // Summed in 64 bits and clamped at the end, so large purchases cannot wrap. Two entries of
    // 1500000000 make 3000000000, which is returned as 2147483647.
    int64 Sum = 0;
    for (const UAIPlan* Plan : Plans)
    {
        if (!IsLive(Plan))
        {
            continue;
        }
        for (const FResourceValue& Value : Plan->BuyResources)
        {
            Sum += Value.Resource == InResource ? Value.Value : 0;
        }
    }
    return static_cast<int32>(FMath::Clamp<int64>(Sum, MIN_int32, MAX_int32));
}

// Counts the live plans that have no live host, whether or not they host others. A nested plan is
// counted too once its host is no longer live.
int32 UFamilyBase::GetNumberOfHostPlans() const
{
    int32 Count = 0;
    for (const UAIPlan* Plan : Plans)
    {
        Count += IsLive(Plan) && !Plan->GetLiveHost() ? 1 : 0;
    }
    return Count;
}

bool UFamilyBase::IsPlanHostingPlans(TSubclassOf<UObject> PlanClass) const
{
    if (!IsPlanClass(PlanClass))
    {
        return false;
    }
    return Plans.ContainsByPredicate([&](const UAIPlan* Plan)
                                     { return IsLive(Plan) && Plan->GetLiveHost() && Plan->GetLiveHost()->GetClass() == PlanClass.Get(); });
}

// Looks only at the first entry of the list. As new plans are appended, this is the oldest one
// left, and when it ends the next in line becomes primary.
bool UFamilyBase::IsPrimaryPlan(TSubclassOf<UObject> PlanClass) const
{
    return !Plans.IsEmpty() && IsPlanClass(PlanClass) && IsOfClass(Plans[0], PlanClass);
}

bool UFamilyBase::IsFamilyUsedInOtherPlans(TSubclassOf<UObject> HostPlan, UFamilyBase* InFamily) const
{
    // Here the flag does mean any host or none, unlike in HasPlan: without a valid host class, the
    // target family alone decides.
    const bool bAnyHost = !IsPlanClass(HostPlan);
    for (const UAIPlan* Plan : Plans)
    {
        if (!IsLive(Plan) || Plan->TargetFamily.Get() != InFamily)
        {
            continue;
        }
        const UAIPlan* Host = Plan->GetLiveHost();
        if (bAnyHost || (Host && Host->GetClass() == HostPlan.Get()))
        {
            return true;
        }
    }
    return false;
}

bool UFamilyBase::MarkActionDoneByPlan(TSubclassOf<UObject> PlanClass, UFamilyAIActionNode* Action)
{
    UAIPlan* Plan = FindPlan(PlanClass);
    if (!Plan)
    {
        return false;
    }
    // Every call counts, even with a null action, while UniqueActionsDone keeps one entry per
    // action class. Three actions of the same class raise the count by 3 and the unique list by 1.
    ++Plan->ActionsDoneCount;
    Plan->TimeSinceLastAction = 0;
    if (Action)
    {
        const TSoftClassPtr<UFamilyAIActionNode> ActionClass(Action->GetClass());
        if (!Plan->UniqueActionsDone.Contains(ActionClass))
        {
            Plan->UniqueActionsDone.Add(ActionClass);
        }
    }
    return true;
}

UCharacterBase* UFamilyBase::GetPlanCharacter(TSubclassOf<UObject> PlanClass) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    UCharacterBase* Target = Plan ? Plan->TargetCharacter.Get() : nullptr;
    return IsLive(Target) ? Target : nullptr;
}

UFamilyBase* UFamilyBase::GetPlanFamily(TSubclassOf<UObject> PlanClass) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    UFamilyBase* Target = Plan ? Plan->TargetFamily.Get() : nullptr;
    return IsLive(Target) ? Target : nullptr;
}

AFiefdom* UFamilyBase::GetPlanFiefdom(TSubclassOf<UObject> PlanClass) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    AFiefdom* Target = Plan ? Plan->TargetFiefdom.Get() : nullptr;
    return IsLive(Target) ? Target : nullptr;
}

UProfessionData* UFamilyBase::GetPlanProfession(TSubclassOf<UObject> PlanClass) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    return Plan ? Plan->GetLiveProfession() : nullptr;
}

// Gives the first buy entry that names a resource. The sell list is not consulted, so a plan that
// only sells yields null.
UResourceData* UFamilyBase::GetPlanResource(TSubclassOf<UObject> PlanClass) const
{
    if (const UAIPlan* Plan = FindPlan(PlanClass))
    {
        for (const FResourceValue& Value : Plan->BuyResources)
        {
            if (Value.Resource)
            {
                return Value.Resource;
            }
        }
    }
    return nullptr;
}

FText UFamilyBase::GetPlanConditionDescription(TSubclassOf<UObject> PlanClass) const
{
    return FText();
}

bool UFamilyBase::ShouldPlanBeActive(TSubclassOf<UObject> PlanClass)
{
    if (UAIPlan* Plan = FindPlan(PlanClass))
    {
        return Plan->ShouldPlanBeActive(this, true);
    }
    if (IsPlanClass(PlanClass))
    {
        // Without a running plan the class default object answers for the class. The second
        // argument tells the plan which case it is in: true for an existing plan, false for one
        // not yet created.
        return CastChecked<UAIPlan>(PlanClass->GetDefaultObject())->ShouldPlanBeActive(this, false);
    }
    return false;
}

// A missing plan or a target that is no longer live sets no restriction, so any character passes,
// null included. The family and fiefdom filters below follow the same rule.
bool UFamilyBase::PassesPlanCharacterFilter(TSubclassOf<UObject> PlanClass, UCharacterBase* InCharacter) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    const UCharacterBase* Target = Plan ? Plan->TargetCharacter.Get() : nullptr;
    return !IsLive(Target) || InCharacter == Target;
}

bool UFamilyBase::PassesPlanFamilyFilter(TSubclassOf<UObject> PlanClass, UFamilyBase* InFamily) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    const UFamilyBase* Target = Plan ? Plan->TargetFamily.Get() : nullptr;
    return !IsLive(Target) || InFamily == Target;
}

bool UFamilyBase::PassesPlanFiefdomFilter(TSubclassOf<UObject> PlanClass, AFiefdom* InFiefdom) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    const AFiefdom* Target = Plan ? Plan->TargetFiefdom.Get() : nullptr;
    return !IsLive(Target) || InFiefdom == Target;
}

// Without a live target profession everything passes, even in reverse. Otherwise the profession is
// compared first, and the building ID only when both sides have one. For a plan aimed at
// profession P and building B1, asking for P with B1 gives true and P with B2 gives false;
// InReverse swaps the two answers.
bool UFamilyBase::PassesPlanProfessionFilter(TSubclassOf<UObject> PlanClass, UProfessionData* InProfession, FName InBuildingID, bool InReverse) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    const UProfessionData* Target = Plan ? Plan->GetLiveProfession() : nullptr;
    if (!Target)
    {
        return true;
    }
    if (InProfession != Target)
    {
        return InReverse;
    }
    if (!InBuildingID.IsNone() && !Plan->BuildingID.IsNone())
    {
        return InReverse != (InBuildingID == Plan->BuildingID);
    }
    return !InReverse;
}

bool UFamilyBase::PassesPlanProfessionFilterForResource(TSubclassOf<UObject> PlanClass, UProfessionData* InProfession, bool InReverse) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    if (!Plan || Plan->BuyResources.IsEmpty())
    {
        // With nothing planned to buy there is no restriction, so InReverse plays no part.
        return true;
    }
    ALocationBase* Location = InProfession ? InProfession->CachedLocation.Get() : nullptr;
    if (!IsLive(Location))
    {
        return false;
    }
    TMap<UResourceData*, UProfessionData*> ResourceMap;
    Location->GetBuildingResourceMap(ResourceMap);
    for (const TPair<UResourceData*, UProfessionData*>& Pair : ResourceMap)
    {
        if (Pair.Value == InProfession)
        {
            const bool bPlanned =
                Plan->BuyResources.ContainsByPredicate([&Pair](const FResourceValue& Value) { return Value.Resource == Pair.Key; });
            return bPlanned ? !InReverse : InReverse;
        }
    }
    // A profession missing from its location's resource map fails in both directions, as there is
    // no resource to compare with the plan.
    return false;
}

bool UFamilyBase::PassesPlanResourceFilter(TSubclassOf<UObject> PlanClass, UResourceData* InResource, bool IsBuyResource) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    if (!Plan)
    {
        return true;
    }
    const TArray<FResourceValue>& List = IsBuyResource ? Plan->BuyResources : Plan->SellResources;
    // An empty list places no limit, so a plan that names only buy resources lets any resource
    // through when the sell side is asked about.
    return List.IsEmpty() || List.ContainsByPredicate([InResource](const FResourceValue& Value) { return Value.Resource == InResource; });
}

bool UFamilyBase::PassesPlanUnitFilter(TSubclassOf<UObject> PlanClass, UUnitData* InUnit) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    return !Plan || Plan->TargetUnits.IsEmpty() || Plan->TargetUnits.Contains(InUnit);
}

bool UFamilyBase::PlanProfessionIsOfClass(TSubclassOf<UObject> PlanClass, TSoftClassPtr<UProfessionData> ProfessionClass) const
{
    const UAIPlan* Plan = FindPlan(PlanClass);
    const UProfessionData* Target = Plan ? Plan->GetLiveProfession() : nullptr;
    // Get on a soft class pointer does not load the class. If it is not in memory the result is
    // null and the answer is false.
    const UClass* Wanted = ProfessionClass.Get();
    return Target && Wanted && Wanted->IsChildOf(UProfessionData::StaticClass()) && Target->GetClass() == Wanted;
}

namespace
{
// The walk of the objective tree from its root: nodes in order, each once. A node that Stop
// answers true for is not walked through.
template <typename FVisit> void WalkObjectives(const UTechTree* Tree, FVisit&& Visit)
{
    if (!Tree || !IsLive(Tree->TreeRoot))
    {
        return;
    }
    TArray<UTechBaseNode*> Listed = {Tree->TreeRoot};
    // Listed is both the queue and the record of what was reached. AddUnique lets a node with
    // several parents in only once and makes cycles end. The list grows during the loop, so it is
    // read by index and Num is checked anew on each step.
    for (int32 Index = 0; Index < Listed.Num(); ++Index)
    {
        if (Visit(Listed[Index]))
        {
            continue;
        }
        TArray<UTechBaseNode*> Next;
        Listed[Index]->GetConnectedNodes(Next);
        for (UTechBaseNode* Node : Next)
        {
            Listed.AddUnique(Node);
        }
    }
}
} // namespace

// Collects the first uncompleted objectives met on the way out from the root. In a chain A, B, C
// with only A completed, A is walked through, B is added and ends that branch, and C is left out
// unless another completed path reaches it. Nodes that are not objectives are walked through.
bool UFamilyBase::GetCurrentObjectives(TArray<UObjectiveTechNode*>& OutNodes) const
{
    OutNodes.Reset();
    WalkObjectives(LoadedObjectives,
                   [&](UTechBaseNode* Node)
                   {
                       auto* Objective = Cast<UObjectiveTechNode>(Node);
                       if (Objective && !HasCompletedObjective(Objective->Objective))
                       {
                           OutNodes.Add(Objective);
                           return true;
                       }
                       return false;
                   });
    return !OutNodes.IsEmpty();
}

UObjectiveTechNode* UFamilyBase::GetNodeFromObjectiveEvent(UTessaron_Event* InEvent) const
{
    UObjectiveTechNode* Found = nullptr;
    WalkObjectives(LoadedObjectives,
                   [&](UTechBaseNode* Node)
                   {
                       auto* Objective = Cast<UObjectiveTechNode>(Node);
                       // The walk cannot be broken off from here, so it goes on after a match, and
                       // the test of Found keeps the first node rather than the last.
                       if (!Found && IsLive(Objective) && Objective->Objective == InEvent)
                       {
                           Found = Objective;
                       }
                       return false;
                   });
    return Found;
}

UDelegationBase* UFamilyBase::GetDelegationForBuilding(UProfessionData* InBuilding) const
{
    for (UDelegationBase* Delegation : Delegations)
    {
        if (IsLive(Delegation) && Delegation->GetBuilding() == InBuilding)
        {
            return Delegation;
        }
    }
    return nullptr;
}

bool UFamilyBase::StopDelegationForBuilding(UProfessionData* InBuilding)
{
    UDelegationBase* Delegation = GetDelegationForBuilding(InBuilding);
    if (!Delegation)
    {
        return false;
    }
    Delegation->CancelDelegation();
    return true;
}

void UFamilyBase::UpdatePlans()
{
    // A plan's update may stop itself or a host with nested plans elsewhere in the list: walk a
    // snapshot and skip what has left.
    const TArray<UAIPlan*> Snapshot = Plans;
    // Runs from newest to oldest. MakePlan looks up the host among existing plans, so a nested
    // plan normally comes after its host and is updated before it. Plans created during this pass
    // are not in the snapshot and get their first update on the next one.
    for (int32 Index = Snapshot.Num() - 1; Index >= 0; --Index)
    {
        UAIPlan* Plan = Snapshot[Index];
        if (!IsLive(Plan) || !Plans.Contains(Plan))
        {
            continue;
        }
        // Both counters rise before OnUpdate, so a new plan's first update sees DaysSinceStarted
        // at 1. An action marked during OnUpdate leaves TimeSinceLastAction at 0 until the next
        // pass.
        ++Plan->DaysSinceStarted;
        ++Plan->TimeSinceLastAction;
        Plan->OnUpdate();
    }
}
