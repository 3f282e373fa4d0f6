#include "Map/CaravanBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Map/NodeBase.h"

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

void UCaravanBase::Initialize(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* InFamily)
{
    Family = InFamily;
    CurrentNode = StartNode;
    CaravanType = ECaravanType::None;
    CaravanLeader = nullptr;
    Path.Reset();
    DistanceTravelled = 0.f;
    TargetLength = 0.f;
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
