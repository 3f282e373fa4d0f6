/*
 * Supplies the data units are made from, above all the default skill list that
 * UUnitBase::InitializeUnit copies. InitializeSkills brings that list in line with the skill
 * assets in memory, and the remaining methods hand out costs and tag texts.
 */
#include "Characters/UnitData.h"

#include "AssetManager.h"
#include "Characters/PlaygroundTagText.h"
#include "Math/MathUtility.h"

#include <utility>

UUnitData::UUnitData()
{
    MechanicalDescription.Text = FText::FromString("PLACEHOLDER MECHANICAL DESCRIPTION");
    LoreText.Text = FText::FromString("PLACEHOLDER LORE TEXT");
}

bool UUnitData::GetRaiseCosts(TArray<FResourceValue>& RaiseCosts) const
{
    // Replaces whatever the caller's array held; false means that raising costs nothing.
    RaiseCosts = RaiseCost;
    return !RaiseCosts.IsEmpty();
}

bool UUnitData::GetPlaygroundTagTexts(UDataTable* InDataTable, TArray<FText>& OutTexts) const
{
    return TessaronPlaygroundTags::GetTexts(PlaygroundTags, InDataTable, OutTexts);
}

bool UUnitData::GetPlaygroundTagText(UDataTable* InDataTable, const FText& Seperator, FText& OutText) const
{
    return TessaronPlaygroundTags::GetJoinedText(PlaygroundTags, InDataTable, Seperator, OutText);
}

void UUnitData::InitializeSkills()
{
    TArray<UObject*> Loaded;
    if (const UAssetManager* Manager = UAssetManager::GetIfValid())
    {
        // Lists only skill assets already loaded, so they must be in memory before this runs: a
        // default skill missing from the list is dropped at the end.
        Manager->GetPrimaryAssetObjectList(USkillData::SkillAssetType, Loaded);
    }
    TArray<USkillData*> Kept;
    for (UObject* Object : Loaded)
    {
        auto* Skill = Cast<USkillData>(Object);
        if (IsValid(Skill) && TakesSkillType(Skill->Type))
        {
            Kept.Add(Skill);
        }
    }
    for (USkillData* Skill : Kept)
    {
        // A skill with a set value keeps it, so running this again does not roll anew.
        if (DefaultSkills.ContainsByPredicate([Skill](const FSkillValue& Entry) { return Entry.Skill == Skill; }))
        {
            continue;
        }
        FSkillValue Entry;
        Entry.Skill = Skill;
        // Both ends are included: 2 to 5 can give 2, 3, 4 or 5. The roll is stored in this data,
        // so units initialized from it start with the same value.
        Entry.Value = FMath::RandRange(Skill->DefaultMinValue, Skill->DefaultMaxValue);
        Entry.ClampValue();
        DefaultSkills.Add(Entry);
    }
    // The first entry of a skill stays; later ones and skills this kind does not carry go.
    TArray<FSkillValue> Cleaned;
    for (const FSkillValue& Entry : DefaultSkills)
    {
        const bool Seen = Cleaned.ContainsByPredicate([&Entry](const FSkillValue& Other) { return Other.Skill == Entry.Skill; });
        if (!Seen && Kept.Contains(Entry.Skill))
        {
            Cleaned.Add(Entry);
        }
    }
    DefaultSkills = std::move(Cleaned);
}
