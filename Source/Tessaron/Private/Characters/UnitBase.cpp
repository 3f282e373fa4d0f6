#include "Characters/UnitBase.h"

#include "Families/FamilyBase.h"

UFamilyBase* UUnitBase::GetFamily() const
{
    return Families.IsEmpty() ? nullptr : Families.Last().Get();
}

void UUnitBase::AddToFamily(UFamilyBase* Family)
{
    if (IsValid(Family))
    {
        Families.Add(Family);
    }
}

void UUnitBase::OnValuesChanged_Implementation()
{
}
