#pragma once

#include "Characters/DelegationBase.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "CharacterTestTypes.generated.h"

// Counts its content events.
UCLASS()
class UCountingRelation : public URelationBase
{
    GENERATED_BODY()

public:
    int32 Activated = 0;
    int32 Deactivated = 0;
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
    TArray<EDelegationStatus> Stops;

    void OnStatusChanged_Implementation(EDelegationStatus InStatus) override { ++StatusChanges; }
    void OnCancelled_Implementation() override { ++Cancelled; }
    void OnCharacterRemoved_Implementation() override { ++CharacterRemoved; }
    void StopDelegation(EDelegationStatus InStatus) override { Stops.Add(InStatus); }
};
