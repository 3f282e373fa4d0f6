#include "Map/CaravanBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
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
    Resources.Reset();
    Delegation = nullptr;
    OverrideFamilyIcon = nullptr;
    DistanceTravelled = 0.f;
    TargetLength = 0.f;
}

void UCaravanBase::AddResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue)
{
    if (!InResource)
    {
        return;
    }
    const int32 Amount = static_cast<int32>((AsInternalValue ? Value : Value * 100) * Multiplier);
    FResourceValue* Entry = Resources.FindByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
    if (Entry)
    {
        Entry->Value += Amount;
        return;
    }
    FResourceValue Added;
    Added.Resource = InResource;
    Added.Value = Amount;
    Resources.Add(Added);
}

void UCaravanBase::SetDelegation(UDelegationBase* InDelegation)
{
    Delegation = InDelegation;
    CaravanType = ECaravanType::Delegation;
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
