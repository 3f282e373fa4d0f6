#include "Characters/SkillData.h"

#include "Characters/CharacterBase.h"

const FPrimaryAssetType USkillData::SkillAssetType("Skill");

USkillData* USkillData::LoadSkillData(const TSoftObjectPtr<USkillData>& SkillData)
{
    return SkillData.IsNull() ? nullptr : SkillData.LoadSynchronous();
}

int32 USkillData::GetInheritedGrowthChance(const UCharacterBase* Character) const
{
    const int32 Middle = (DefaultMinValue + DefaultMaxValue) / 2;
    auto ParentValue = [this, Middle](const UCharacterBase* Parent) { return IsValid(Parent) ? Parent->GetSkill(const_cast<USkillData*>(this)) : Middle; };
    return Character ? ParentValue(Character->GetMother()) + ParentValue(Character->GetFather()) : 2 * Middle;
}

FPrimaryAssetId USkillData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(SkillAssetType, GetFName());
}

void FSkillValue::ClampValue()
{
    if (!Skill)
    {
        return;
    }
    if (Skill->ClampMin && Value < Skill->Min)
    {
        Value = Skill->Min;
    }
    if (Skill->ClampMax && Value > Skill->Max)
    {
        Value = Skill->Max;
    }
}
