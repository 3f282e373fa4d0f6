#pragma once

#include "Characters/DelegationBase.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "CharacterTestTypes.generated.h"

// Counts its content events.
UCLASS()
class UCountingRelation : public URelationBase
{
    GENERATED_BODY()

public:
    int32 Activated = 0;
    int32 Deactivated = 0;
    // A subset of Deactivated: a deactivation by timer raises both counters, another one only the
    // first.
    int32 DeactivatedByTimer = 0;

    void OnActivate() override { ++Activated; }
    void OnDeactivate(bool FromTimer) override
    {
        ++Deactivated;
        DeactivatedByTimer += FromTimer ? 1 : 0;
    }
};

// Counts how often its timer ran out.
UCLASS()
class UCountingTrait : public UTraitBase
{
    GENERATED_BODY()

public:
    int32 Finished = 0;
    void OnTimerFinished_Implementation() override { ++Finished; }
};

// Counts its content events and records how it was stopped.
UCLASS()
class UCountingDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    int32 StatusChanges = 0;
    int32 Cancelled = 0;
    int32 CharacterRemoved = 0;
    // Holds the status of each stop request in the order received, so a double stop shows as two
    // entries.
    TArray<EDelegationStatus> Stops;

    void OnStatusChanged_Implementation(EDelegationStatus InStatus) override { ++StatusChanges; }
    void OnCancelled_Implementation() override { ++Cancelled; }
    void OnCharacterRemoved_Implementation() override { ++CharacterRemoved; }
    // The base version is not called, so the request is only noted and the base class does none of
    // its ending work. Use URecordingDelegation when that work must run.
    void StopDelegation(EDelegationStatus InStatus) override { Stops.Add(InStatus); }
};

// Records what a unit on a playground tells its listeners and its traits.
UCLASS()
class UPlaygroundRecorder : public UTraitBase
{
    GENERATED_BODY()

public:
    TArray<FString> Heard;

    // Subscribes to the unit's events, after which the delegates and the trait hooks below write
    // to the same list. Calling it twice for one unit is not allowed, since AddDynamic refuses a
    // binding that is already there.
    void Listen(UUnitBase* Unit)
    {
        Unit->PlaygroundStateChanged.AddDynamic(this, &UPlaygroundRecorder::StateChanged);
        Unit->PlaygroundMoraleChanged.AddDynamic(this, &UPlaygroundRecorder::MoraleChanged);
        Unit->PlaygroundMove.AddDynamic(this, &UPlaygroundRecorder::Moved);
        Unit->PlaygroundMoveEnded.AddDynamic(this, &UPlaygroundRecorder::MoveEnded);
        Unit->PlaygroundEngagingEnded.AddDynamic(this, &UPlaygroundRecorder::EngagingEnded);
        Unit->PlaygroundDisengagingEnded.AddDynamic(this, &UPlaygroundRecorder::DisengagingEnded);
        Unit->OnEnemyChanged.AddDynamic(this, &UPlaygroundRecorder::EnemyChanged);
    }
    // Dynamic delegates find their handler by name through reflection, so each handler needs
    // UFUNCTION and a signature that matches its delegate.
    UFUNCTION()
    void StateChanged(UUnitBase* Unit) { Heard.Add("State"); }
    UFUNCTION()
    void MoraleChanged(UUnitBase* Unit) { Heard.Add("Morale"); }
    UFUNCTION()
    void Moved(UPlaygroundSlot* From, UPlaygroundSlot* To) { Heard.Add("Move"); }
    UFUNCTION()
    void MoveEnded(UUnitBase* Unit) { Heard.Add("MoveEnded"); }
    UFUNCTION()
    void EngagingEnded(UUnitBase* Unit) { Heard.Add("EngagingEnded"); }
    UFUNCTION()
    void DisengagingEnded(UUnitBase* Unit) { Heard.Add("DisengagingEnded"); }
    UFUNCTION()
    void EnemyChanged() { Heard.Add("Enemy"); }

    void OnTraitMultiplierRemoved_Implementation(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue) override
    {
        // The %g format drops trailing zeros: 0.5 is noted as "Removed 0.5" and 2 as "Removed 2".
        Heard.Add(FString::Printf("Removed %g", InValue));
    }
    void OnUnitMoved_Implementation(UObject* InState, UUnitBase* InUnit, UObject* InOldSlot, UObject* InNewSlot, bool Started,
                                    bool InSetupState) override
    {
        // The trait hook has its own wording, so its entries can be told from "Move" and
        // "MoveEnded", which come through the delegates.
        Heard.Add(Started ? "Moved started" : "Moved arrived");
    }
};

// Records its content events in the order they came, and the day a status came.
UCLASS()
class URecordingDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    TArray<FString> Calls;

    void OnStarted_Implementation() override { Calls.Add("Started"); }
    void OnStatusChanged_Implementation(EDelegationStatus InStatus) override
    {
        // Any status other than Success is noted as "Failed", so the list does not tell the other
        // statuses apart.
        Calls.Add(InStatus == EDelegationStatus::Success ? "Success" : "Failed");
    }
    void OnEnded_Implementation() override
    {
        // Both references are checked at the moment of the call, which shows whether the leader
        // and the family were still reachable when the end was announced.
        Calls.Add(FString::Printf("Ended leader=%d family=%d", CharacterBase.IsValid() ? 1 : 0, FamilyBase.IsValid() ? 1 : 0));
    }
    void OnDayLimitReached_Implementation() override { Calls.Add(FString::Printf("DayLimit %d", DaysSpent)); }
    void OnTriggerEvent_Implementation() override { Calls.Add("TriggerEvent"); }
    void OnReachedTarget_Implementation() override { Calls.Add("ReachedTarget"); }
    void OnWaitingForOtherCharacter_Implementation() override { Calls.Add("Waiting"); }
};
