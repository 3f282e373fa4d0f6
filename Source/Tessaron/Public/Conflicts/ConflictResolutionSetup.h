#pragma once

#include "CoreMinimal.h"
#include "Conflicts/ConflictTypes.h"
#include "GameplayTagContainer.h"
#include "Math/Vector.h"
#include "Strategy/Tessaron_StateBase.h"
#include "ConflictResolutionSetup.generated.h"

class AStrategyPlayerController;
class UCharacterBase;
class UCompanionData;
class UFamilyBase;
class UPlaygroundData;
class UTessaron_GameInstance;
class UUnitBase;
class UWinningEffect;

// The state in which the player looks at the sides of a conflict, picks the units that fight
// and chooses to fight or to let the simulation decide.
UCLASS(Blueprintable)
class AConflictResolutionSetup : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundType Type = EPlaygroundType::Social;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool UseAllies = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UUnitBase*> Participants;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UUnitBase*> SelectedParticipants;
    // How many units the automatic choice takes per family.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxMilitaryUnits = 12;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FVector Position;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FGameplayTagContainer> PlaygroundTags;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> NumCompanions;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FGameplayTagContainer CompanionTags;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UObject* CallbackObject = nullptr;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<UPlaygroundData*> PossiblePlaygrounds;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<UWinningEffect*> WinningEffects;
    // Set when the conflict was resolved from this screen: no battle follows.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool WasResolved = false;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<float> SelectedPlaygroundWeights;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool HasBeenSetup = false;

    UFUNCTION(BlueprintCallable)
    void StartSetup(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                    const TArray<FGameplayTagContainer>& InTags, const TArray<int32>& InNumCompanions,
                    const FGameplayTagContainer& InCompanionTags, bool InUseAllies, UObject* InCallbackObject);

    // Leaving the state hands the chosen units to the fought conflict, unless it was resolved.
    void Deactivate() override;

    // ---- Units and companions ----

    UFUNCTION(BlueprintPure)
    int32 GetMaxPlayerUnits() const;
    UFUNCTION(BlueprintPure)
    int32 GetNumSelectedCompanionsForFamily(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumSelectedCompanions() const;
    UFUNCTION(BlueprintPure)
    bool HasCompanionSelectedForFamily(UFamilyBase* InFamily, UCompanionData* InCompanion) const;
    UFUNCTION(BlueprintPure)
    bool HasCompanionSelected(UCompanionData* InCompanion) const;
    // A companion data with a big icon that carries one of CompanionTags (parents count).
    UFUNCTION(BlueprintPure)
    bool IsValidCompanion(UCompanionData* InCompanion) const;
    UFUNCTION(BlueprintCallable)
    bool GetUnlockedCompanionsForFamily(UFamilyBase* InFamily, TArray<UCompanionData*>& OutCompanions) const;
    // Select makes a companion and answers false; deselect answers whether one was removed.
    UFUNCTION(BlueprintCallable)
    bool SelectCompanionForFamily(UFamilyBase* InFamily, UCompanionData* InCompanion, bool Select);
    UFUNCTION(BlueprintCallable)
    bool SelectCompanion(UCompanionData* InCompanion, bool Select);
    // Brings the family's companions to its NumCompanions entry: the lowest tiers go first, the
    // highest come first.
    UFUNCTION(BlueprintCallable)
    bool SelectCompanionsForFamily(UFamilyBase* InFamily, int32 FamilyIndex);
    UFUNCTION(BlueprintCallable)
    void SelectMilitaryUnit(UUnitBase* InUnit, bool Select);

    // ---- Sides and families ----

    UFUNCTION(BlueprintCallable)
    bool GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const;
    UFUNCTION(BlueprintCallable)
    bool GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const;
    UFUNCTION(BlueprintCallable)
    bool GetDefenderCharacters(TArray<UCharacterBase*>& DefenderCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetAttackerCharacters(TArray<UCharacterBase*>& AttackerCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemyFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemyUnits(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const;
    // Split by the conflict's current value: health in military, stamina in social conflicts.
    UFUNCTION(BlueprintCallable)
    bool GetAliveUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const;
    // 0 when the player's family is not involved.
    UFUNCTION(BlueprintPure)
    int32 GetPlayerFamilyIndex() const;
    UFUNCTION(BlueprintCallable)
    int32 GetPlayerParticipants(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    int32 GetPlayerSelectedParticipants(TArray<UUnitBase*>& OutUnits) const;
    // False when no family is involved.
    UFUNCTION(BlueprintPure)
    bool IsPlayerDefender() const;
    UFUNCTION(BlueprintPure)
    bool IsUnitSelected(UUnitBase* InUnit) const;
    // Whether the first of the effects made for the playground names the family a winner.
    UFUNCTION(BlueprintPure)
    bool DidFamilyWinPlayground(UFamilyBase* InFamily, UPlaygroundData* InData, const TArray<UWinningEffect*>& InWinningEffects) const;

private:
    UFamilyBase* GetDefendingFamily() const;
    void GetCharactersBySide(TArray<UCharacterBase*>& OutCharacters, bool Defenders) const;
    void AutoSelectMilitaryUnitsForFamily(UFamilyBase* Family);
    UTessaron_GameInstance* GetTessaronGameInstance() const;
    AStrategyPlayerController* GetController() const;
};
