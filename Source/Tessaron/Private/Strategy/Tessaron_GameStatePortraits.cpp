/*
 * Picks portrait details from tags: a skin colour whose tags match, and tags to add or exclude
 * when one skill is clearly a character's weakest.
 */
#include "Characters/CharacterBase.h"
#include "Strategy/Tessaron_GameState.h"

// The first colour sharing at least one tag wins; INDEX_NONE means no match.
int32 ATessaron_GameState::GetSkinColorIndex(const TArray<FName>& Tags) const
{
    return SkinColors.IndexOfByPredicate([&Tags](const FIL_TagSelector& Color)
                                         { return Color.Tags.ContainsByPredicate([&Tags](const FName& Tag) { return Tags.Contains(Tag); }); });
}

void ATessaron_GameState::GetPortraitSkillTags(const UCharacterBase* Character, int32 Margin, TArray<FName>& InOutPortraitTags,
                                               TArray<FName>& OutExcludeTags) const
{
    // Emptied first, so the early returns leave no exclusions and InOutPortraitTags untouched.
    OutExcludeTags.Reset();
    if (!Character || Character->Skills.IsEmpty())
    {
        return;
    }
    auto ValueOf = [Character](const FSkillValue& Entry)
    {
        const int32 Value = Character->GetSkill(Entry.Skill);
        return Value < 1 ? 0 : Value;
    };
    int32 Lowest = 0;
    for (int32 Index = 1; Index < Character->Skills.Num(); ++Index)
    {
        if (ValueOf(Character->Skills[Index]) < ValueOf(Character->Skills[Lowest]))
        {
            Lowest = Index;
        }
    }
    const int32 LowestValue = ValueOf(Character->Skills[Lowest]);
    for (int32 Index = 0; Index < Character->Skills.Num(); ++Index)
    {
        // Each other skill must be more than Margin above the lowest: with Margin 2 and a lowest
        // of 3, a 5 ends the search and a 6 doesn't.
        if (Index != Lowest && ValueOf(Character->Skills[Index]) - Margin <= LowestValue)
        {
            // No skill stands out as the weakest.
            return;
        }
    }
    if (const FIL_TagSelector* Mapped = SmallestSkillToTagsMap.Find(Character->Skills[Lowest].Skill))
    {
        OutExcludeTags = Mapped->Tags;
        OutExcludeTags.Append(SkillFallbackTags.Tags);
    }
    else
    {
        // A skill without a mapping adds the fallback tags instead of excluding them.
        InOutPortraitTags.Append(SkillFallbackTags.Tags);
    }
}
