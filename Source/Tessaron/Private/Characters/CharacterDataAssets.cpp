#include "Characters/CharacterDataAssets.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"

const FPrimaryAssetType URelationData::RelationAssetType("Relation");
const FPrimaryAssetType UCharacterTraitData::CharacterTraitAssetType("CharacterTrait");
const FPrimaryAssetType UCompanionData::CompanionAssetType("Companion");
const FPrimaryAssetType UCharacterData::CharacterAssetType("Character");
const FPrimaryAssetType UDelegationData::DelegationAssetType("Delegation");

FPrimaryAssetId URelationData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(RelationAssetType, GetFName());
}

FPrimaryAssetId UCharacterTraitData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CharacterTraitAssetType, GetFName());
}

FPrimaryAssetId UDelegationData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(DelegationAssetType, GetFName());
}

void UCharacterData::Initialize(const TSoftClassPtr<UCharacterBase>& InCharacterClass, UFamilyBase* InFamily, ETextGender InGender,
                                int32 InBirthday)
{
    GameplayClass = InCharacterClass;
    Family = InFamily ? InFamily->FamilyData : nullptr;
}

FPrimaryAssetId UCompanionData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CompanionAssetType, GetFName());
}

FPrimaryAssetId UCharacterData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CharacterAssetType, GetFName());
}
