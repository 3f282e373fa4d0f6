/*
 * Gives the data assets for relations, companions, characters, delegations and name lists their
 * identity in Unreal's asset manager, and sets a default gameplay class for those that create
 * units or relations. Each id pairs a type name fixed here with the asset's own object name. The
 * load helpers resolve soft pointers on the spot, and the TakesSkillType methods decide which
 * skills suit a companion or a character.
 */
#include "Characters/CharacterDataAssets.h"

#include "Characters/CharacterBase.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationData.h"
#include "Characters/NamesDataAsset.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"

// The asset manager finds assets by these type names, so they must agree with the project's asset
// manager settings. Changing one changes each id built from it.
const FPrimaryAssetType URelationData::RelationAssetType("Relation");
const FPrimaryAssetType UCompanionData::CompanionAssetType("Companion");
const FPrimaryAssetType UCharacterData::CharacterAssetType("Character");
const FPrimaryAssetType UDelegationData::DelegationAssetType("Delegation");
const FPrimaryAssetType UNamesDataAsset::NamesAssetType("NamesData");

URelationData::URelationData()
{
    GameplayClass = URelationBase::StaticClass();
}

URelationData* URelationData::LoadRelationData(const TSoftObjectPtr<URelationData>& RelationData)
{
    // LoadSynchronous blocks until the asset is in memory, so the first call for an asset can
    // cause a stall.
    return RelationData.IsNull() ? nullptr : RelationData.LoadSynchronous();
}

FPrimaryAssetId URelationData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(RelationAssetType, GetFName());
}

FPrimaryAssetId UDelegationData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(DelegationAssetType, GetFName());
}

FPrimaryAssetId UNamesDataAsset::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(NamesAssetType, GetFName());
}

UCompanionData::UCompanionData()
{
    GameplayClass = UCompanionBase::StaticClass();
}

UCompanionData* UCompanionData::LoadCompanionData(const TSoftObjectPtr<UCompanionData>& Data)
{
    return Data.IsNull() ? nullptr : Data.LoadSynchronous();
}

bool UCompanionData::TakesSkillType(ESkillType Type) const
{
    // ESkillType::All is accepted by companions and characters alike, while the other two types
    // here are refused by UCharacterData.
    return Type == ESkillType::CompanionOnly || Type == ESkillType::All || Type == ESkillType::MilitaryUnitOrCompanion;
}

FPrimaryAssetId UCompanionData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CompanionAssetType, GetFName());
}

UCharacterData::UCharacterData()
{
    GameplayClass = UCharacterBase::StaticClass();
}

void UCharacterData::Initialize(const TSoftClassPtr<UCharacterBase>& InCharacterClass, UFamilyBase* InFamily, ETextGender InGender,
                                int32 InBirthday)
{
    GameplayClass = InCharacterClass;
    // Family stays null when no family is given or the family has no data asset.
    Family = InFamily && InFamily->FamilyData ? InFamily->FamilyData : nullptr;
    Birthday = FTessaronDate(InBirthday);
    Gender = InGender;
    // Skills come last, once class, family, birthday and gender are in place.
    InitializeSkills();
}

UClass* UCharacterData::LoadGameplayClass() const
{
    UClass* Class = GameplayClass.LoadSynchronous();
    // A loaded class that does not derive from UCharacterBase is reported as null, so callers must
    // be ready for null.
    return Class && Class->IsChildOf(UCharacterBase::StaticClass()) ? Class : nullptr;
}

UCharacterData* UCharacterData::LoadCharacterData(const TSoftObjectPtr<UCharacterData>& Data)
{
    return Data.IsNull() ? nullptr : Data.LoadSynchronous();
}

bool UCharacterData::TakesSkillType(ESkillType Type) const
{
    return Type == ESkillType::CharacterOnly || Type == ESkillType::All;
}

FPrimaryAssetId UCharacterData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CharacterAssetType, GetFName());
}
