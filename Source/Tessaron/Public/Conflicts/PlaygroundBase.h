#pragma once

#include "CoreMinimal.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Families/FamilyBase.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "PlaygroundBase.generated.h"

class AConflictResolutionState;
class AStrategyPlayerController;
class ATessaron_GameState;
class UFamilyBase;
class UFightingEffect;
class UPlaygroundData;
class UPlaygroundEffect;
class UPlaygroundTemplate;
class UTessaron_GameInstance;
class UUnitBase;
class UUserWidget;
class UWinningEffect;
class AActor;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FPlaygroundEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FPlaygroundAttackStartedEvent, UUnitBase*, Attacker, UUnitBase*, Victim, float, Delay);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FPlaygroundUnitsEvent, UUnitBase*, Attacker, UUnitBase*, Victim);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FPlaygroundUnitEvent, UUnitBase*, Unit);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FPlaygroundTimerEvent, float, Time);

// One playground of a fought conflict: its data, its own copy of a slot layout, its effects and
// the families that won or lost it. The battle builds, fights and restores it.
UCLASS(Blueprintable)
class UPlaygroundBase : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UPlaygroundData* PlaygroundData = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(Transient)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UPlaygroundTemplate* Playground = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Winners;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Losers;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasKilled = false;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundEvent OnUnitsChanged;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundAttackStartedEvent OnUnitAttackStarted;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundUnitsEvent OnUnitAttacked;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundUnitsEvent OnUnitKilled;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundEvent OnPlaygroundFinished;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundUnitEvent OnDragStarted;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundUnitEvent OnDragEnded;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundTimerEvent OnTimerChanged;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UFightingEffect*> Effects;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UWinningEffect*> WinningEffects;
    UPROPERTY(Transient)
    TWeakObjectPtr<AActor> PlaygroundActor;
    UPROPERTY(Transient)
    UUserWidget* TitleWidget = nullptr;
    UPROPERTY(Transient)
    UUserWidget* MainWidget = nullptr;
    UPROPERTY(Transient)
    UUserWidget* StatusWidget = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool AutomovePlayerUnits = false;

    UFUNCTION(BlueprintPure)
    bool WasMarkedKilled() const { return WasKilled; }
    UFUNCTION(BlueprintPure)
    AConflictResolutionState* GetConflictResolution() const;

    // Builds the playground for the conflict: its effects from the data, then its own copy of one
    // of the templates that suit the number of teams, drawn with the 15-bit generator. Without
    // such a template the playground has no board.
    virtual void InitializePlayground(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController,
                                      AConflictResolutionState* InConflictResolution, UPlaygroundData* InPlaygroundData);
    // After a load: the references a save does not keep. False, with the reason, for a playground
    // saved without its board, so the load is refused.
    virtual bool RestorePlayground(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController,
                                   AConflictResolutionState* InConflictResolution, FString& OutError);

    // The fighting effects, then the winning ones, without empty entries.
    TArray<UPlaygroundEffect*> GetAllEffects() const;
    UFUNCTION(BlueprintPure)
    bool DidFamilyWin(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool DidPlayerWin() const;
    UFUNCTION(BlueprintCallable)
    bool GetSharedEffects(TArray<UFightingEffect*>& OutEffects) const;
    UFUNCTION(BlueprintCallable)
    bool GetEffectsForFamily(UFamilyBase* InFamily, TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlayerEffects(TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemyEffects(TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const;
    // The units on the slots of the types most held, and those on all other slots; both empty
    // while every team holds as many.
    UFUNCTION(BlueprintCallable)
    bool GetWinningUnits(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetLosingUnits(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    static bool CombineTags(const FGameplayTagContainer& Tags1, const FGameplayTagContainer& Tags2, const FGameplayTagContainer& Tags3,
                            FGameplayTagContainer& OutTags, int32 InMax);

    // --- Deciding the playground (PlaygroundDecision.cpp) ---

    // Whether the family takes the playground: the only family on it, else the only type held,
    // else the only family still standing, else a standing family whose type is held.
    bool IsPlaygroundWinner(UFamilyBase* InFamily) const;
    // The family's fighting units and the family join every winning effect's winners or losers.
    void AddFamilyToWinningEffects(UFamilyBase* InFamily, bool IsWinner);
    // Decides the playground once: winners and losers, war weariness, allies joining the
    // winners, war score and the winners' experience in social conflicts.
    void OnPlaygroundWon();

private:
    void CreatePlaygroundEffects();
    void GetSideEffects(bool Defending, bool IncludeShared, TArray<UFightingEffect*>& OutEffects) const;
    void GetUnitsBySlotType(bool Winning, TArray<UUnitBase*>& OutUnits) const;
};

