#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictTypes.h"
#include "DataAsset.h"
#include "GameplayTagContainer.h"
#include "SpecialAbility.generated.h"

// A unit's ability in conflicts: a percentage added to one value against targets of some tags.
UCLASS(BlueprintType)
class USpecialAbility : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EPlaygroundRanged RangedAttack = EPlaygroundRanged::MeleeOnly;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Strength = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EPlaygroundEffect Effect = EPlaygroundEffect::None;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer GoodAgainstIncluded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer GoodAgainstExluded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool TargetAll = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxDistance = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Ammo = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UsesAmmo = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DisableVisualCompare = false;

    // At least one included tag (when any is listed) and no excluded tag is among InTags,
    // matched by exact name.
    UFUNCTION(BlueprintPure)
    bool IsGoodAgainst(const FGameplayTagContainer& InTags) const;
    // With no tag lists, good against anything; else against the playground's tags or the
    // target's.
    UFUNCTION(BlueprintPure)
    bool CheckIsGoodAgainst(const FGameplayTagContainer& InPlaygroundTags, const UUnitBase* InAgainst, bool InAgainstPlayground) const;
    UFUNCTION(BlueprintPure)
    bool HasGoodAgainsTags() const { return !GoodAgainstIncluded.IsEmpty() || !GoodAgainstExluded.IsEmpty(); }
    UFUNCTION(BlueprintPure)
    FText GetTitle() const;
    UFUNCTION(BlueprintPure)
    FText GetDescription() const;
    float GetStrengthFraction() const { return Strength * 0.01f; }

private:
    FText FormatWithArguments(const FText& Pattern) const;
};
