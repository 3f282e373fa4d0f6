#include "Map/CaravanBase.h"

#include "Characters/CharacterBase.h"

bool UCaravanBase::GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters)
{
    OutCharacters.Reset();
    return false;
}

bool UCaravanBase::GetUnitsCallable(TArray<UUnitBase*>& OutUnits)
{
    OutUnits.Reset();
    return false;
}

bool UCaravanBase::GetPath(TArray<ANodeBase*>& Path)
{
    Path.Reset();
    return false;
}

void UCaravanBase::SetCaravanLeader(UCharacterBase* InCharacter)
{
    CaravanLeader = InCharacter;
}

bool UCaravanBase::CalculatePathHalfway(ANodeBase* Start, ANodeBase* End, float Distance, ANodeBase*& FromNode, TArray<ANodeBase*>& Path,
                                        float& StartOffset, float& EndOffset)
{
    Path.Reset();
    StartOffset = 0.f;
    EndOffset = 0.f;
    return false;
}
