#pragma once

#include "AutoText.h"
#include "Characters/TraitTypes.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationTypes.h"
#include "TechTree.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "TraditionData.generated.h"

class UCompanionData;
class UFamilyBase;
class UDelegationData;
class UMaterialInterface;
class UMilitaryUnitData;
class UPrimaryDataAsset;
class UProfessionData;

// A family-wide modifier value of a tradition.
USTRUCT(BlueprintType)
struct FTraditionFamilyModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EModifierEffectType Type = EModifierEffectType::HappinessConsumptionMultiplier;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;
};

// A modifier for one profession or building, optionally only in some months.
USTRUCT(BlueprintType)
struct FTraditionProfessionModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UProfessionData> ProfessionData;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EModifierEffectType Type = EModifierEffectType::HappinessConsumptionMultiplier;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UseMonths = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<int32> Months;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;
};

// A happiness bonus from wages for one profession.
USTRUCT(BlueprintType)
struct FTraditionProfessionBonus
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UProfessionData> ProfessionData;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UseMonths = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<int32> Months;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> Bonus;
};

// One lasting perk of a family, laid out on the family's tradition tree; listed as
// ("Tradition", the asset's own name). Each system reads the fields it needs.
UCLASS(BlueprintType)
class UTraditionData : public UDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType TraditionAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Quote;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText QuoteAuthor;
    // The tradition's own category, whose opposite is the category worked against.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FTechCategorySelector Category;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Cost = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool EnablesGivingDebt = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer TraditionTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UTraditionData>> RequiredTraditions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UTraditionData>> ExcludedTraditions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UMilitaryUnitData*> UnlockedMilitaryUnits;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UCompanionData*> UnlockedCompanions;
    // Unit multipliers, applied by GetMultiplier.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<ETraitMultiplier, int32> MultiplierPercentage;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FTraditionFamilyModifier> Modifiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FTraditionProfessionModifier> ProfessionModifiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 IntrigueModifierToSelf = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 IntrigueModifierToOthers = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HappinessBonus = 0;
    // Percent off army upkeep prices; several traditions compound.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ArmyUpkeepReduction = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool SetHappinessToMaxDuringUpgrade = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DiplomacyRelationRequirementReduction = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 WorkingEffortPenaltyReduction = 0;
    // A character or family trait given when the tradition is added.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UPrimaryDataAsset* TraitToGive = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FamilyRelationsModifier = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool EnableDebt = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RankPowerBonus = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 WarBonusIfDidntDeclareWar = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool StopPayingTaxes = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool PreventMilitaryUnitsPanicking = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HealOnDeathChance = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HealOnDeathAmount = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OtherRelationsTowardsMeModifier = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FTraditionProfessionBonus> WagesHappinessBonus;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FResourceValue CaravanPassingThroughResourceGiven;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float TradeCaravanTollPercentage = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CantStartWars = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool MustJoinAllies = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxHappinessLevel = 6;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FamilyRelationsPenalty = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UDelegationData*> DisabledDelegations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<UDelegationData*, int32> RequiredDelegationRelationOverrides;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    UFUNCTION(BlueprintPure)
    FText GetQuote() const { return Quote.Text; }
    UFUNCTION(BlueprintPure)
    FText GetQuoteAuthor() const { return QuoteAuthor.Text; }

    // Loaded at once; none when unset or not a material.
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetIconPtr() const;
    // The tag or one below it; never the empty tag.
    UFUNCTION(BlueprintPure)
    bool HasTag(FGameplayTag InTag) const;
    UFUNCTION(BlueprintPure)
    bool GetImplementsMultiplier(ETraitMultiplier InMultiplier) const;
    // Multiplying kinds scale by the percentage, the two flat objective kinds add a hundredth of
    // it, the rest add it whole.
    UFUNCTION(BlueprintPure)
    float GetMultiplier(ETraitMultiplier InMultiplier, float InValue) const;
    UFUNCTION(BlueprintCallable)
    static UTraditionData* LoadTraditionData(TSoftObjectPtr<UTraditionData> TraditionData);

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// A node of a tradition tree; the family whose progress is asked about is the context.
UCLASS(BlueprintType)
class UTraditionTechNode : public UTechNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* Tradition = nullptr;
    // When several traditions of a category can be unlocked, the lowest wins.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Priority = 0;

    // The player family of the first local player, or none.
    UFUNCTION(BlueprintPure)
    static UFamilyBase* GetPlayerFamily(UObject* WorldContextObject);

    bool CanUnlockInternal(UObject* WorldContextObject, bool Debug) override;
    // Selects the node and makes its tradition the one being unlocked; earlier points stay.
    bool UnlockInternal(UObject* WorldContextObject) override;
    bool HasUnlockedInternal(UObject* WorldContextObject) const override;
    bool IsUnlockingInternal(UObject* WorldContextObject) const override;
};
