/*
 * Holds the base state and default answers of a morale modifier: whom it belongs to, when it
 * started and how far it has stacked. Initialize ties it to a conflict and a unit, and Reset
 * restarts its clock and may raise the stack. The event hooks are queries that answer false until
 * a subclass overrides them.
 */
#include "Conflicts/PlaygroundMoraleModifier.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "GameInstance/Tessaron_GameInstance.h"

// Leaves Stack as it is; only the links and the start time are set here.
void UPlaygroundMoraleModifier::Initialize(UTessaron_GameInstance* InGameInstance, AConflictResolutionState* InState, UUnitBase* InUnit,
                                           float InStartTime)
{
    GameInstance = InGameInstance;
    State = InState;
    Unit = InUnit;
    StartTime = InStartTime;
}

// Refreshes just the game instance. State, Unit and StartTime are not touched, so they must come
// from elsewhere when a modifier is restored.
void UPlaygroundMoraleModifier::OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
}

// The start time moves on every call, but the stack grows only when Event is true and
// MaxStackValue allows more than one.
void UPlaygroundMoraleModifier::Reset(float TimeStamp, bool Event)
{
    StartTime = TimeStamp;
    if (MaxStackValue > 1 && Event)
    {
        // With MaxStackValue at 3, a stack of 2 goes to 3 and then stays there. The first test
        // catches the largest int32, where Stack + 1 would overflow, and starts again from 1.
        Stack = Stack > 2147483646 ? 1 : FMath::Min(Stack + 1, MaxStackValue);
    }
}

// Like the hooks below, this is const and changes nothing, so an override reports its answer
// through the return value and leaves updates such as Reset to the caller.
bool UPlaygroundMoraleModifier::OnUnitHealthIsChanging_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* InAttacker,
                                                                      float Damage, float OldHealth, float NewHealth, bool RangedAttack) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnUnitDead_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* DeadUnit) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnUnitHumiliated_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnUnitPanicked_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnUnitSocialStaminaDepleted_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit,
                                                                           UUnitBase* VictimUnit) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnPlaygroundHealthChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground,
                                                                         UUnitBase* InUnit, bool Winning) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnPlaygroundUnitsChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground,
                                                                        UUnitBase* InUnit, const TArray<UUnitBase*>& InTeammates,
                                                                        const TArray<UUnitBase*>& InEnemies) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnTotalUnitsHealthChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground,
                                                                         UUnitBase* InUnit, const TArray<UUnitBase*>& InTeammates,
                                                                         const TArray<UUnitBase*>& InEnemies) const
{
    return false;
}

bool UPlaygroundMoraleModifier::OnActionDone_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* PerformingUnit,
                                                            UPlaygroundSlot* OldSlot, UPlaygroundSlot* NewSlot, UPlaygroundActionBase* Action) const
{
    return false;
}
