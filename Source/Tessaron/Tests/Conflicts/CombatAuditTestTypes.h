#pragma once

#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "Conflicts/PlaygroundUnit.h"
#include "NiagaraComponent.h"
#include "UObject/Object.h"
#include "CombatAuditTestTypes.generated.h"

// A fighting effect that counts what its playground told it.
UCLASS()
class UCountingFightingEffect : public UFightingEffect
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Started = 0;
    UPROPERTY()
    int32 Attacked = 0;
    UPROPERTY()
    int32 Killed = 0;

    void OnPlaygroundStarted_Implementation() override { ++Started; }
    void OnUnitAttacked_Implementation(UUnitBase* Attacker, UUnitBase* Victim) override { ++Attacked; }
    void OnUnitKilled_Implementation(UUnitBase* Attacker, UUnitBase* Victim) override { ++Killed; }
};

// Counts the announcements of a unit's started attacks.
UCLASS()
class UAttackAnnouncementListener : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Heard = 0;

    UFUNCTION()
    void OnStartedAttack() { ++Heard; }
};

// A unit actor that keeps the damage it was told its unit dealt.
UCLASS()
class ADamageLogUnitActor : public APlaygroundUnit
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<int32> Damages;

    void OnDamageDone_Implementation(APlaygroundUnit* Victim, int32 Damage) override { Damages.Add(Damage); }
};

// An action whose hover shows an effect on every unit and slot it is asked for.
UCLASS()
class UEffectShowingAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Created = 0;

    UFXSystemComponent* CreateEffectFor_Implementation(UUnitBase* InUnit, UUnitBase* InAttacker, UPlaygroundSlot* InAttackerSlot) override
    {
        ++Created;
        return NewObject<UNiagaraComponent>(this);
    }
    UFXSystemComponent* CreateEffectForSlot_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override
    {
        ++Created;
        return NewObject<UNiagaraComponent>(this);
    }
};

// Counts how often the two board-wide morale conditions are asked.
inline int32 GUnitsChangedAsked = 0;
inline int32 GTotalHealthAsked = 0;

UCLASS()
class UCountingConditionModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UCountingConditionModifier() { Length = 0.f; }

    bool OnPlaygroundUnitsChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                 const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const override
    {
        ++GUnitsChangedAsked;
        return false;
    }
    bool OnTotalUnitsHealthChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                  const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const override
    {
        ++GTotalHealthAsked;
        return false;
    }
};
