#include "Characters/DelegationBase.h"

#include "Families/FamilyBase.h"
#include "Map/CaravanBase.h"

bool UDelegationBase::IsPlayerDelegation() const
{
    const UFamilyBase* Sender = FamilyBase.Get();
    return Sender && Sender->bIsPlayer;
}

bool UDelegationBase::GetIsPlayerInvolved() const
{
    const UFamilyBase* Target = OtherFamilyBase.Get();
    return IsPlayerDelegation() || (Target && Target->bIsPlayer);
}

bool UDelegationBase::IsFamilyInvolved(UFamilyBase* InFamily) const
{
    return IsValid(InFamily) && (FamilyBase.Get() == InFamily || OtherFamilyBase.Get() == InFamily);
}

void UDelegationBase::SetCaravan(UCaravanBase* InCaravan)
{
    Caravan = InCaravan;
}

void UDelegationBase::OnRunAI_Implementation(bool DayChanged)
{
}
