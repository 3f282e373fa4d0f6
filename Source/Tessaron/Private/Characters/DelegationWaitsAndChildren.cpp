// What a delegation holds for later: the waiting at an intermediate place and the child events it
// passes on to its family.
#include "Characters/DelegationBase.h"
#include "EENM_ChildEvent.h"
#include "Families/FamilyBase.h"
#include "Map/NodeBase.h"

namespace
{
// A null entry matches nothing and an ID of None matches each child that is set, so the callers
// below read None as "all of them".
bool Matches(const UEENM_ChildEvent* Child, FName ID)
{
    return Child && (ID.IsNone() || Child->ID == ID);
}
} // namespace

// Returns true only for a day that counts as waiting: the day has changed and the delegation
// stands at the node, neither travelling nor inside its target building.
bool UDelegationBase::MoveOrWaitToLocation(ANodeBase* InNode, bool InDayChanged)
{
    if (IsTravelling() || InNode != CurrentNode.Get())
    {
        StartTravelling(InNode, false);
        return false;
    }
    if (InTargetBuilding || !InDayChanged)
    {
        return false;
    }
    // The count is held at 1 until TriggerWaitEvents has queued the starting event, so an event
    // that could not be queued is tried again while the count stands at 1.
    if (WaitingTime < 1 || DidTriggerStartWaiting)
    {
        ++WaitingTime;
    }
    return true;
}

bool UDelegationBase::TriggerWaitEvents(const FEENM_CollectionSelector& PlayerEvents, const FEENM_CollectionSelector& AIEvents,
                                        const FEENM_CollectionSelector& FinishWaitEvents, int32 WaitTime)
{
    const UFamilyBase* Family = FamilyBase.Get();
    // A family that is gone counts as not being the player's.
    const bool AIToPlayer = !(IsValid(Family) && Family->bIsPlayer) && GetIsPlayerInvolved();
    if (WaitingTime == 1)
    {
        const bool Queued = TriggerEvent(AIToPlayer ? AIEvents : PlayerEvents, true, false);
        DidTriggerStartWaiting = DidTriggerStartWaiting || Queued;
        return Queued;
    }
    // The coming day is counted in: with a WaitTime of 5 the finishing event is tried from a
    // WaitingTime of 4 on.
    if (!IsTravelling() && !InTargetBuilding && WaitingTime + 1 >= WaitTime)
    {
        return TriggerEvent(FinishWaitEvents, true, false);
    }
    return false;
}

void UDelegationBase::DeleteAllChildEvents()
{
    ChildEvents.Reset();
}

void UDelegationBase::DeleteChildEvent(FName ID)
{
    // Walking backwards keeps RemoveAt from shifting entries that have not been looked at yet.
    for (int32 Index = ChildEvents.Num() - 1; Index >= 0; --Index)
    {
        if (Matches(ChildEvents[Index], ID))
        {
            ChildEvents.RemoveAt(Index);
        }
    }
}

bool UDelegationBase::HasChildEvent(FName ID) const
{
    return ChildEvents.ContainsByPredicate([ID](const UEENM_ChildEvent* Child) { return Matches(Child, ID); });
}

// Moves the matching children to the family, last one first. Without a valid family the children
// stay here and the answer is false.
bool UDelegationBase::ProcessChildEvent(FName ID)
{
    UFamilyBase* Family = FamilyBase.Get();
    if (!IsValid(Family))
    {
        return false;
    }
    bool HandedOver = false;
    for (int32 Index = ChildEvents.Num() - 1; Index >= 0; --Index)
    {
        if (Matches(ChildEvents[Index], ID))
        {
            Family->AddChildEvent(ChildEvents[Index]);
            ChildEvents.RemoveAt(Index);
            HandedOver = true;
        }
    }
    // The family checks once, after the loop, when all matching children have reached it.
    if (HandedOver)
    {
        Family->CheckTriggerChildEvents();
    }
    return HandedOver;
}
