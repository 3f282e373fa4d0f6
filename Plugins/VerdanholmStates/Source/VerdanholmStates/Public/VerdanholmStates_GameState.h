#pragma once

#include "CoreMinimal.h"
#include "GameStateBase.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "VerdanholmStates_GameState.generated.h"

class AStateBase;
class AVerdanholmStates_PlayerController;
class USoundCue;
class UBasicSettings_GameInstance;

// Owner of the stack of open states. Index 0 is the default state, the last entry the current
// one. A state destroyed elsewhere leaves a dead entry that stays until a stack operation
// removes it; every query skips it. Classes match exactly unless said otherwise.
//
// Widgets follow the stack a tick late: a stack change marks the states, and each state
// builds or updates its widget in its own next tick.
UCLASS()
class AVerdanholmStates_GameState : public AGameStateBase
{
    GENERATED_BODY()

public:
    AVerdanholmStates_GameState();

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<AStateBase> DefaultState;

    // No state widget is created while set.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool HideHUD = false;

    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<AStateBase>> ActiveStates;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_PlayerController> StatesController;

    UPROPERTY(BlueprintReadOnly)
    bool HasBeenInitialized = false;

    // Makes State current: pops back to it when it is open (with ClearPreviousStates every
    // state above the bottom that is not it goes first), else pushes it. A state that cannot
    // be made leaves the default state alone on the stack. Calling it before InitializeStates
    // is a programming error and fatal.
    UFUNCTION(BlueprintCallable)
    bool SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates);
    // Makes the stack exactly DefaultState, ParentState, ChildState (unset or repeated levels
    // left out), keeping the bottom entries that already match.
    UFUNCTION(BlueprintCallable)
    bool SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState);
    UFUNCTION(BlueprintCallable)
    bool DeactivateCurrentState();
    // Takes State out of the stack from anywhere above the bottom.
    bool RemoveState(AStateBase* State);
    // Marks every state for a widget update and tells the top one it is current.
    UFUNCTION(BlueprintCallable)
    void UpdateStateWidget();

    UFUNCTION(BlueprintPure)
    int32 GetActiveStatesCount() const { return ActiveStates.Num(); }
    UFUNCTION(BlueprintPure)
    AStateBase* GetCurrentState() const;
    UFUNCTION(BlueprintPure)
    AStateBase* GetCurrentStateActuallyActive() const;
    // The topmost state of the class or of a class derived from it.
    UFUNCTION(BlueprintCallable)
    AStateBase* GetState(TSoftClassPtr<AStateBase> State) const;
    UFUNCTION(BlueprintPure)
    bool HasStateActive(TSoftClassPtr<AStateBase> State) const;
    UFUNCTION(BlueprintPure)
    bool IsCurrentState(TSoftClassPtr<AStateBase> State) const;
    UFUNCTION(BlueprintPure)
    bool IsInDefaultState() const { return ActiveStates.Num() == 1; }
    // Every entry above State (dead ones as null); true when there is one.
    UFUNCTION(BlueprintCallable)
    bool GetChildStates(AStateBase* State, TArray<AStateBase*>& OutStates) const;
    // Whether a state of another class lies above the lowest state of the class. Tutorial
    // steps above never count, whatever IgnoreTutorials says.
    UFUNCTION(BlueprintPure)
    bool HasChildStates(TSoftClassPtr<AStateBase> State, bool IgnoreTutorials) const;
    // The stack as actors, bottom first, dead entries as null.
    UFUNCTION(BlueprintCallable)
    TArray<AStateBase*> GetActiveStates() const;
    UFUNCTION(BlueprintCallable)
    TSoftObjectPtr<USoundCue> GetCurrentLoopingMusic() const;

    UFUNCTION(BlueprintNativeEvent)
    void OnInitialize();
    UFUNCTION(BlueprintNativeEvent)
    void OnStateActivate(AStateBase* State);
    UFUNCTION(BlueprintNativeEvent)
    void OnStateDeactivate(AStateBase* State);
    UFUNCTION(BlueprintNativeEvent)
    void OnCurrentActiveStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent);

    // Runs before a pushed state is on the stack and before the last popped entry leaves it.
    virtual void OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent);
    // After a push, and at the end of DeactivateCurrentState and RemoveState; popping back to
    // an open state does not call it.
    virtual void OnStateAddedOrRemoved() {}
    // After every stack change that reports true.
    virtual void OnStatesRefreshed() {}
    virtual bool SetStatesController(AVerdanholmStates_PlayerController* Controller);
    // Once per game state: empties the stack and pushes the default state.
    virtual bool InitializeStates(AVerdanholmStates_PlayerController* Controller);
    // Before the default state is pushed.
    virtual void OnInitializeStates() {}
    virtual void BroadcastMainMenu(bool InMainMenu);

    void BeginPlay() override;

    // The entry's state while it lives and is not being destroyed.
    static AStateBase* LiveState(const TWeakObjectPtr<AStateBase>& Entry);

private:
    // Deactivates and destroys a live state; the caller handles its entry.
    void PopState(AStateBase* State);
    // Removes the top entry, then pops its state.
    void RemoveAndPopTop();
    // Spawns, sets up and activates a state, then pushes it; null when the class cannot be
    // had or spawned.
    AStateBase* SpawnState(const TSoftClassPtr<AStateBase>& Class, int32 Depth);
    // UpdateStateWidget and OnStatesRefreshed, the end of every change that reports true.
    void FinishStackChange();
    int32 FindEntry(const AStateBase* State) const;
};
