#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Conflicts/ConflictTypes.h"
#include "GameInstance/RestoredObject.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "PlaygroundEffect.generated.h"

class AStrategyPlayerController;
class UCharacterBase;
class UFamilyBase;
class UMaterialInterface;
class UPlaygroundBase;
class UPlaygroundData;
class UTessaron_GameInstance;
class UUnitBase;

// A bonus a playground gives one side: which value, by how many percent, for which units.
UCLASS(Blueprintable, EditInlineNew, DefaultToInstanced)
class UPlaygroundEffect : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UPlaygroundBase> Playground;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UPlaygroundData* PlaygroundData = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EPlaygroundRole, FAutoText> Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    int32 Strength = 20;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    EPlaygroundEffect Effect = EPlaygroundEffect::Damage;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FGameplayTagContainer UnitsWithTagsIncluded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FGameplayTagContainer UnitsWithTagsExcluded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    EPlaygroundRole Role = EPlaygroundRole::Defender;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UUnitBase>> AllParticipants;

    // The unit filter: exact tag names, empty tags skipped.
    UFUNCTION(BlueprintPure)
    bool DoesPassTags(const FGameplayTagContainer& InTags) const;
    // The families of the participants after the first one's, each once.
    UFUNCTION(BlueprintCallable)
    bool GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const;
    // The first participant's family.
    UFUNCTION(BlueprintCallable)
    bool GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const;
    UFUNCTION(BlueprintCallable)
    bool GetAttackerCharacters(TArray<UCharacterBase*>& Attackers) const;
    UFUNCTION(BlueprintCallable)
    bool GetDefenderCharacters(TArray<UCharacterBase*>& Defenders) const;
    UFUNCTION(BlueprintPure)
    FText GetDescription(EPlaygroundRole InRole) const;
    // The description of the other side; empty for Both, or when the effect serves both.
    UFUNCTION(BlueprintPure)
    FText GetLoserDescription(EPlaygroundRole InRole) const;
    UFUNCTION(BlueprintPure)
    FText GetLoserDescriptionFromFamilies(EPlaygroundRole InRole, const TArray<UFamilyBase*>& Defenders, const TArray<UFamilyBase*>& Attackers,
                                          const TArray<UCharacterBase*>& DefenderCharacters,
                                          const TArray<UCharacterBase*>& AttackerCharacters) const;

    UFUNCTION(BlueprintNativeEvent)
    FText GetTitle() const;
    UFUNCTION(BlueprintNativeEvent)
    FText GetDescriptionFromFamilies(EPlaygroundRole InRole, const TArray<UFamilyBase*>& Defenders, const TArray<UFamilyBase*>& Attackers,
                                     const TArray<UCharacterBase*>& DefenderCharacters, const TArray<UCharacterBase*>& AttackerCharacters) const;
    UFUNCTION(BlueprintNativeEvent)
    void OnPlaygroundStarted();
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitAttacked(UUnitBase* Attacker, UUnitBase* Victim);
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitKilled(UUnitBase* Attacker, UUnitBase* Victim);
    UFUNCTION(BlueprintNativeEvent)
    void OnPlaygroundKilled(UUnitBase* Attacker);

    // After a load: the links that are not saved, then the playground's events again.
    virtual void RestoreEffect(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController);
    // Once, when the playground creates the effect: its links, OnPlaygroundStarted, then the
    // playground's events.
    virtual void InitializeEffect(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController, UPlaygroundBase* InPlayground);

private:
    void BindToPlayground();
    UFamilyBase* GetDefendingFamily() const;
    void GetCharacters(TArray<UCharacterBase*>& OutCharacters, bool Defenders) const;
};

// A bonus while the playground is fought.
UCLASS(Blueprintable, EditInlineNew, DefaultToInstanced)
class UFightingEffect : public UPlaygroundEffect
{
    GENERATED_BODY()
};
