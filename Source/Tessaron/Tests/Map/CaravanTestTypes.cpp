/*
 * Turns caravan callbacks into text lines in one log shared by all instances, so a test can
 * compare which events were raised and in what order. The overridden hooks write to the log by
 * themselves, while the Record methods write only after RecordTripEvents has bound them to the
 * caravan's delegates. A missing other party or node is written as "None".
 */
#include "CaravanTestTypes.h"

#include "Map/NodeBase.h"

TArray<FString>& UTestCaravan::Log()
{
    // Function-local static: the lines outlive the caravans and the test that wrote them, so a
    // test must empty the list before relying on it.
    static TArray<FString> Lines;
    return Lines;
}

void UTestCaravan::OnMeetArmyCaravan_Implementation(UCaravanBase* OtherCaravan)
{
    Log().Add(GetName() + ".MeetArmy " + (OtherCaravan ? OtherCaravan->GetName() : FString("None")));
}

void UTestCaravan::OnMeetDelegation_Implementation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan)
{
    Log().Add(GetName() + ".MeetDelegation " + (OtherCaravan ? OtherCaravan->GetName() : FString("None")));
}

void UTestCaravan::OnReachedGoal_Implementation()
{
    Log().Add(GetName() + ".OnReachedGoal");
}

void UTestCaravan::OnReachedPlayerFiefdom_Implementation()
{
    Log().Add(GetName() + ".OnReachedPlayerFiefdom");
}

void UTestCaravan::RecordReachedNode(UCaravanBase* Caravan)
{
    // Only the node may be missing here; Caravan itself is dereferenced unchecked.
    Log().Add(GetName() + ".ReachedNode " + (Caravan->CurrentNode.Get() ? Caravan->CurrentNode.Get()->GetName() : FString("None")));
}

void UTestCaravan::RecordReachedGoal(UCaravanBase* Caravan)
{
    Log().Add(GetName() + ".ReachedGoal " + (Caravan->CurrentNode.Get() ? Caravan->CurrentNode.Get()->GetName() : FString("None")));
}

void UTestCaravan::RecordReachedHalfway(UCaravanBase* Caravan)
{
    Log().Add(GetName() + ".ReachedHalfway");
}

void UTestCaravan::RecordStartedTravelling(UCaravanBase* Caravan)
{
    Log().Add(GetName() + ".StartedTravelling");
}

void UTestCaravan::RecordTripEvents()
{
    // The unique form keeps a repeated call from binding a handler twice, which would double its
    // log lines.
    ReachedNode.AddUniqueDynamic(this, &UTestCaravan::RecordReachedNode);
    ReachedGoal.AddUniqueDynamic(this, &UTestCaravan::RecordReachedGoal);
    ReachedHalfway.AddUniqueDynamic(this, &UTestCaravan::RecordReachedHalfway);
    StartedTravelling.AddUniqueDynamic(this, &UTestCaravan::RecordStartedTravelling);
}

void UTestCaravan::MoveAgain(UCaravanBase* Caravan)
{
    // RecordTripEvents does not bind this handler, so a test that wants the nested move binds it
    // itself.
    float Distance = 10.f;
    MoveCaravan(Distance);
}

void UTestCaravan::OnResourcesGivenTo_Implementation(ALocationBase* Location)
{
    Log().Add(GetName() + ".GivenTo " + (Location ? Location->GetName() : FString("None")));
}

void UTestCaravan::OnResourcesTakenFrom_Implementation(ALocationBase* Location)
{
    Log().Add(GetName() + ".TakenFrom " + (Location ? Location->GetName() : FString("None")));
}

void UTestCaravan::OnStartLiberation(ANodeBase* Location, UCaravanBase* EnemyCaravan)
{
    Log().Add(GetName() + ".StartLiberation");
}

void UTestCaravan::OnLocationLiberated(bool PlayerInvolved)
{
    Log().Add(GetName() + ".Liberated");
}
