/*
 * Tells whether an ability suits a target by its tags, and fills the ability's numbers into its
 * title and description.
 */
#include "Conflicts/SpecialAbility.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictTags.h"

bool USpecialAbility::IsGoodAgainst(const FGameplayTagContainer& InTags) const
{
    return ConflictTags::PassesExactFilter(InTags, GoodAgainstIncluded, GoodAgainstExluded);
}

bool USpecialAbility::CheckIsGoodAgainst(const FGameplayTagContainer& InPlaygroundTags, const UUnitBase* InAgainst,
                                         bool InAgainstPlayground) const
{
    if (!HasGoodAgainsTags())
    {
        // Without a filter the ability suits everything, even a null unit; with one, a missing
        // unit never passes.
        return true;
    }
    if (InAgainstPlayground)
    {
        return IsGoodAgainst(InPlaygroundTags);
    }
    return IsValid(InAgainst) && IsGoodAgainst(InAgainst->PlaygroundTags);
}

FText USpecialAbility::FormatWithArguments(const FText& Pattern) const
{
    FNumberFormattingOptions Signed;
    // Strength reads as a bonus or penalty, so 3 becomes "+3". Ammo is supplied only when above
    // zero.
    Signed.AlwaysSign = true;
    FFormatNamedArguments Arguments;
    Arguments.Add("Strength", FText::AsNumber(Strength, &Signed));
    if (Ammo > 0)
    {
        Arguments.Add("Ammo", FText::AsNumber(Ammo));
    }
    return FText::Format(Pattern, Arguments);
}

FText USpecialAbility::GetTitle() const
{
    return FormatWithArguments(Title.Text);
}

FText USpecialAbility::GetDescription() const
{
    return FormatWithArguments(Description.Text);
}
