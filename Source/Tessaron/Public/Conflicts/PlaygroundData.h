/*
 * Describes a kind of playground as a content asset that the battle reads but that holds no
 * progress of a fight. A UPlaygroundBase keeps a pointer to it and takes its effects and one slot
 * layout from here. Layouts, materials and the rules class are soft references, so loading the
 * asset does not load them, and a caller must resolve them before use.
 */
#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Conflicts/ConflictTypes.h"
#include "DataAsset.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "PlaygroundData.generated.h"

class UFightingEffect;
class UMaterialInterface;
class UNiagaraSystem;
class UPlaygroundBase;
class UPlaygroundTemplate;
class UWinningEffect;

USTRUCT(BlueprintType)
struct FEffectSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UFightingEffect> Class;
    // Instanced makes this a subobject of the asset, edited in place with its own values. An
    // effect also carries the state of one fight, such as Playground and AllParticipants, while
    // several playgrounds can point at this same asset.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UFightingEffect* Instance = nullptr;
};

// Same shape as FEffectSelector; the separate type limits the class and instance pickers in the
// editor to winning effects.
USTRUCT(BlueprintType)
struct FWinningEffectSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UWinningEffect> Class;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UWinningEffect* Instance = nullptr;
};

// A kind of playground: its tags, texts, slot layouts and effects; listed as ("Playground",
// the asset's own name).
UCLASS(BlueprintType)
class UPlaygroundData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPlaygroundData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Name;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HP = 2000;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EPlaygroundType Type = EPlaygroundType::Social;
    // Matching runs one way: with A.B listed here, HasTag(A) is false but DoesHaveTags with A is
    // true; with only A listed, DoesHaveTags with A.B is false.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer Tags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText LoreText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WinText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText LoseText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UNiagaraSystem> WinEffect;
    // A playground draws its board from those entries that suit its number of teams, so each team
    // count in use needs at least one.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UPlaygroundTemplate>> Templates;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> IntroGraphics;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> BackgroundMaterial;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEffectSelector> Effects;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FWinningEffectSelector> WinningEffects;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WinningTimer = 2.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowNeutralSlotsForStarting = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UPlaygroundBase> GameplayClass;

    // The id holds no path, so two of these assets with the same name would share one id. Without
    // the override the type would be the class name, PlaygroundData.
    FPrimaryAssetId GetPrimaryAssetId() const override;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Name.Text; }
    UFUNCTION(BlueprintPure)
    FText GetLoreText() const { return LoreText.Text; }
    UFUNCTION(BlueprintPure)
    FText GetWinText() const { return WinText.Text; }
    UFUNCTION(BlueprintPure)
    FText GetLoseText() const { return LoseText.Text; }
    UFUNCTION(BlueprintPure)
    EPlaygroundType GetType() const { return Type; }
    // Exactly one of the explicit tags; never the empty tag.
    UFUNCTION(BlueprintPure)
    bool HasTag(FGameplayTag InTag) const;
    // InTags is empty, or one of its tags is an explicit tag or a parent of one.
    UFUNCTION(BlueprintPure)
    bool DoesHaveTags(const FGameplayTagContainer& InTags) const;
    // A template without slots, or with only N and O slots.
    UFUNCTION(BlueprintPure)
    bool DoesHaveOnlyNeutralSlots() const;
    UFUNCTION(BlueprintPure)
    bool DoesSupportTeamsCount(int32 Teams) const;
    UFUNCTION(BlueprintCallable)
    bool GetFightingEffects(TArray<UFightingEffect*>& OutEffects) const;
    UFUNCTION(BlueprintCallable)
    bool GetWinningEffects(TArray<UWinningEffect*>& OutEffects) const;
    // The templates, loaded when needed; missing ones left out.
    TArray<UPlaygroundTemplate*> LoadTemplates() const;
};
