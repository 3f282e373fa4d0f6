#pragma once

#include "GameplayTagContainer.h"

namespace ConflictTags
{
// The filter of abilities and effects: when Included lists a tag, one of its tags must be in
// Tags; none of Excluded may be. Exact names; empty tags in the lists are skipped.
inline bool PassesExactFilter(const FGameplayTagContainer& Tags, const FGameplayTagContainer& Included, const FGameplayTagContainer& Excluded)
{
    bool AnyIncluded = false;
    bool FoundIncluded = false;
    for (int32 Index = 0; Index < Included.Num(); ++Index)
    {
        const FGameplayTag Tag = Included.GetByIndex(Index);
        if (!Tag.IsValid())
        {
            continue;
        }
        AnyIncluded = true;
        FoundIncluded = FoundIncluded || Tags.HasTagExact(Tag);
    }
    if (AnyIncluded && !FoundIncluded)
    {
        return false;
    }
    for (int32 Index = 0; Index < Excluded.Num(); ++Index)
    {
        const FGameplayTag Tag = Excluded.GetByIndex(Index);
        if (Tag.IsValid() && Tags.HasTagExact(Tag))
        {
            return false;
        }
    }
    return true;
}
} // namespace ConflictTags
