#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundEffect.h"
#include "WinningEffect.generated.h"

class AFiefdom;
class UCaravanBase;
class UFamilyData;

// The outcome of one playground: copied for each conflict from the playground's data, it
// records who won and lost; content reacts in OnPermanentEffect.
UCLASS(Blueprintable, EditInlineNew, DefaultToInstanced)
class UWinningEffect : public UPlaygroundEffect
{
    GENERATED_BODY()

public:
    UWinningEffect();

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> HostFiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UObject> CallbackObject;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UUnitBase>> Winners;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UUnitBase>> Losers;
    // The first is the primary winner.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> WinnerFamilies;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> LoserFamilies;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FPlaygroundFocusModifier> AIModifiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool WinningTemporaryEffect = false;

    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetWinnerFamilies() const;
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetLoserFamilies() const;
    UFUNCTION(BlueprintPure)
    TArray<UUnitBase*> GetWinnerUnits() const;
    UFUNCTION(BlueprintPure)
    TArray<UUnitBase*> GetLoserUnits() const;
    // The losers, then the winners.
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetAllFamilies() const;
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetAllFamiliesConst() const { return GetAllFamilies(); }
    UFUNCTION(BlueprintCallable)
    bool GetAllParticipants(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintPure)
    UObject* GetCallbackObject() const { return CallbackObject.Get(); }
    UFUNCTION(BlueprintPure)
    AFiefdom* GetHostFiefdom() const;
    // The first of the family's armies standing at the host fiefdom that has a leader.
    UFUNCTION(BlueprintPure)
    UCaravanBase* GetArmyCaravanForFamily(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsAWinner(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsFamilyAWinner(UFamilyData* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsPrimaryWinner(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerInvolved(bool AllowHostFiefdom) const;

    // Raised once for every winning family when the outcome is applied.
    UFUNCTION(BlueprintNativeEvent)
    void OnPermanentEffect(UFamilyBase* InFamily);
};
