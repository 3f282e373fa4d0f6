#pragma once

#include "CoreMinimal.h"
#include "Characters/DelegationTypes.h"
#include "GameInstance/RestoredObject.h"
#include "DelegationBase.generated.h"

class ALocationBase;
class ANodeBase;
class UCaravanBase;
class UCharacterBase;
class UDelegationData;
class UFamilyBase;
class UResourceData;
class UWarBase;

// A delegation under way.
UCLASS(Blueprintable)
class UDelegationBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TradeMeter = 0;

    UFUNCTION(BlueprintCallable)
    void SaveTradeMeter(int32 InValue) { TradeMeter = InValue; }
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UDelegationData* DelegationData = nullptr;
    // The sending family and the target family.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> FamilyBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> OtherFamilyBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> CharacterBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UWarBase> WarBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool InTargetBuilding = false;
    // Set once the delegation has stayed its days at the target: from then on it trades.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TriggeredDayLimitReached = false;
    // The trip's days and its length between the two locations; their product spreads the
    // trade over the days of a round.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Duration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float DurationBetweenLocations = 0.f;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> Caravan;

    UFUNCTION(BlueprintCallable)
    virtual void SetCaravan(UCaravanBase* InCaravan);
    // The location the trip goes to; the delegation subsystem fills it.
    UFUNCTION(BlueprintPure)
    virtual ALocationBase* GetGoalLocation() const { return nullptr; }
    // The sending family is the player's.
    UFUNCTION(BlueprintPure)
    virtual bool IsPlayerDelegation() const;
    // The sending or the target family is the player's.
    UFUNCTION(BlueprintPure)
    virtual bool GetIsPlayerInvolved() const;

    // The sending or the target family.
    UFUNCTION(BlueprintPure)
    virtual bool IsFamilyInvolved(UFamilyBase* InFamily) const;
    // The amount of the resource the delegation gives the family (Production) or takes from it;
    // the delegation subsystem fills it.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceForFamily(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const { return 0; }

    // Day work, the day-limit check, the pending event and the end are bound by name; the
    // delegation subsystem builds them.
    UFUNCTION(BlueprintCallable)
    virtual void DayChanged() {}
    UFUNCTION(BlueprintCallable)
    virtual void TriggerDayLimitReached() {}
    UFUNCTION(BlueprintCallable)
    virtual void DoTriggerEvent() {}
    UFUNCTION(BlueprintCallable)
    virtual void StopDelegation(EDelegationStatus InStatus) {}
    // Content's hook on the leader's day; raised instead of the leader's own.
    UFUNCTION(BlueprintNativeEvent)
    void OnRunAI(bool DayChanged);
};
