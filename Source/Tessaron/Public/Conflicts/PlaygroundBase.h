#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "PlaygroundBase.generated.h"

class AConflictResolutionState;
class AStrategyPlayerController;
class ATessaron_GameState;
class UFamilyBase;
class UFightingEffect;
class UPlaygroundData;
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
};
