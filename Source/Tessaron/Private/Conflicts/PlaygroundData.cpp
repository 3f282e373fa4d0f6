/*
 * Describes a kind of playground as an asset: its tags, its board templates and the effects that
 * apply on it. Templates are soft references that LoadTemplates resolves on demand, and the
 * questions about boards are answered by going through that loaded list.
 */
#include "Conflicts/PlaygroundData.h"

#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/WinningEffect.h"
#include "GameInstance/Tessaron_AssetManager.h"

UPlaygroundData::UPlaygroundData()
{
    GameplayClass = TSoftClassPtr<UPlaygroundBase>(UPlaygroundBase::StaticClass());
}

FPrimaryAssetId UPlaygroundData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UTessaron_AssetManager::PlaygroundType, GetFName());
}

bool UPlaygroundData::HasTag(FGameplayTag InTag) const
{
    // Exact match: a tag below InTag in the hierarchy does not count, unlike in DoesHaveTags,
    // where HasAny also accepts child tags.
    return InTag.IsValid() && Tags.HasTagExact(InTag);
}

bool UPlaygroundData::DoesHaveTags(const FGameplayTagContainer& InTags) const
{
    return InTags.IsEmpty() || Tags.HasAny(InTags);
}

TArray<UPlaygroundTemplate*> UPlaygroundData::LoadTemplates() const
{
    TArray<UPlaygroundTemplate*> Loaded;
    for (const TSoftObjectPtr<UPlaygroundTemplate>& Template : Templates)
    {
        // Unset references and failed loads are left out, so the loops over this list need no null
        // check.
        if (UPlaygroundTemplate* Object = Template.IsNull() ? nullptr : Template.LoadSynchronous())
        {
            Loaded.Add(Object);
        }
    }
    return Loaded;
}

bool UPlaygroundData::DoesHaveOnlyNeutralSlots() const
{
    for (const UPlaygroundTemplate* Template : LoadTemplates())
    {
        // One such template is enough for true; the others may have different slots.
        if (Template->HasOnlyNeutralSlots())
        {
            return true;
        }
    }
    return false;
}

// Applies the same test InitializePlayground uses to pick candidates, so true means a board can be
// found for that number of teams.
bool UPlaygroundData::DoesSupportTeamsCount(int32 Teams) const
{
    for (const UPlaygroundTemplate* Template : LoadTemplates())
    {
        if (Template->SupportsTeamsCount(Teams))
        {
            return true;
        }
    }
    return false;
}

bool UPlaygroundData::GetFightingEffects(TArray<UFightingEffect*>& OutEffects) const
{
    OutEffects.Reset();
    for (const FEffectSelector& Selector : Effects)
    {
        // These are the asset's own instances, not copies. Null instances are added too, so a true
        // result means there are selectors, and callers must check each element.
        OutEffects.Add(Selector.Instance);
    }
    return !OutEffects.IsEmpty();
}

bool UPlaygroundData::GetWinningEffects(TArray<UWinningEffect*>& OutEffects) const
{
    OutEffects.Reset();
    for (const FWinningEffectSelector& Selector : WinningEffects)
    {
        OutEffects.Add(Selector.Instance);
    }
    return !OutEffects.IsEmpty();
}
