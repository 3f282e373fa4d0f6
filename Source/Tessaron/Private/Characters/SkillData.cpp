/*
 * Loads skill assets, works out how strongly a character's parents and custodian favour a skill,
 * and keeps skill values within the asset's limits.
 */
#include "Characters/SkillData.h"

#include "Characters/CharacterBase.h"

const FPrimaryAssetType USkillData::SkillAssetType("Skill");

USkillData* USkillData::LoadSkillData(const TSoftObjectPtr<USkillData>& SkillData)
{
    return SkillData.IsNull() ? nullptr : SkillData.LoadSynchronous();
}

// Adds up both parents and the custodian. With defaults of 2 and 7 the middle is 4.5, cut to 4; a
// mother at 6, a missing father and a custodian at 3 give 6 + 4 + 3 = 13.
int32 USkillData::GetInheritedGrowthChance(const UCharacterBase* Character) const
{
    const int32 Middle = FMath::TruncToInt(static_cast<float>(DefaultMinValue + DefaultMaxValue) * 0.5f);
    auto ValueOf = [this](const UCharacterBase* Someone)
    {
        const FSkillValue* Entry = Someone->Skills.FindByPredicate([this](const FSkillValue& Value) { return Value.Skill == this; });
        // Values below 1 count as 0, so a negative skill does not lower the sum.
        return Entry && Entry->Value >= 1 ? Entry->Value : 0;
    };
    // A missing parent counts as the skill's middle value; a parent without the skill gives 0.
    auto ParentValue = [&ValueOf, Middle](const UCharacterBase* Parent) { return IsValid(Parent) ? ValueOf(Parent) : Middle; };
    if (!Character)
    {
        return 2 * Middle;
    }
    const UCharacterBase* Custodian = Character->GetCustodian();
    // Unlike a parent, a missing custodian adds nothing.
    return ParentValue(Character->GetMother()) + ParentValue(Character->GetFather()) + (Custodian ? ValueOf(Custodian) : 0);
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
    // Each limit has its own switch, so a skill can be bounded on one side only.
    if (Skill->ClampMin && Value < Skill->Min)
    {
        Value = Skill->Min;
    }
    if (Skill->ClampMax && Value > Skill->Max)
    {
        Value = Skill->Max;
    }
}
