#include "Characters/DelegationBase.h"

#include "Families/FamilyBase.h"

bool UDelegationBase::IsFamilyInvolved(UFamilyBase* InFamily) const
{
    return IsValid(InFamily) && (FamilyBase.Get() == InFamily || OtherFamilyBase.Get() == InFamily);
}
