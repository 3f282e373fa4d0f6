// A character's side of the delegations: leaving one and being met by one.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"

bool UCharacterBase::LeaveDelegation()
{
    const UDelegationBase* Current = Delegation.Get();
    if (!Current)
    {
        return false;
    }
    const UFamilyBase* Target = Current->OtherFamilyBase.Get();
    const TSoftObjectPtr<ANodeBase> TargetSeat(Target ? Target->Fiefdom.Get() : nullptr);
    // The target's seat counts as visited only if the character stands there now.
    // GetCanSendToDelegation reads this list to refuse a repeat visit.
    if (!TargetSeat.IsNull() && CurrentNode == TargetSeat)
    {
        LocationsVisitedThisTrip.Add(TargetSeat);
    }
    const UCaravanBase* Riding = Caravan.Get();
    // Only a caravan that serves a delegation is left. In any other caravan the character stays.
    if (IsValid(Riding) && IsValid(Riding->Delegation.Get()))
    {
        RemoveFromCaravan(true);
    }
    Delegation.Reset();
    // The link is cleared first so that the update and the listeners find the character free.
    RunDailyUpdate(false);
    ValuesChanged.Broadcast();
    return true;
}

void UCharacterBase::UpdateSomeoneComingToMeetMe()
{
    const UFamilyBase* Family = GetFamily();
    // Worked out afresh on each call, so the flag drops once the delegation is stopped or gone, or
    // the character has no family.
    IsSomeoneComingToMeetMe = Family && Family->InvolvedDelegations.ContainsByPredicate(
                                            [this](const TWeakObjectPtr<UDelegationBase>& Entry)
                                            {
                                                const UDelegationBase* Involved = Entry.Get();
                                                return Involved && !Involved->Stopped && Involved->OtherCharacter.Get() == this;
                                            });
}
