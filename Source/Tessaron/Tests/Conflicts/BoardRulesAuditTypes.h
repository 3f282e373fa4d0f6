#pragma once

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "BoardRulesAuditTypes.generated.h"

// A morale event: +7 for every unit that sees one of its own family act beside it.
UCLASS()
class UTestRallyModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestRallyModifier()
    {
        Value = 7;
        MaxStackValue = 5;
        ImplementsOnActionDone = true;
    }

    bool OnActionDone_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* PerformingUnit, UPlaygroundSlot* OldSlot,
                                     UPlaygroundSlot* NewSlot, UPlaygroundActionBase* Action) const override
    {
        return InUnit != PerformingUnit && InUnit->GetFamily() == PerformingUnit->GetFamily();
    }
};

// Counts the board's timer notifications it is bound to.
UCLASS()
class UTestTimerListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Moves = 0;
    int32 Disengagements = 0;

    UFUNCTION()
    void OnMoves(UUnitBase* Unit) { ++Moves; }
    UFUNCTION()
    void OnDisengagements(UUnitBase* Unit) { ++Disengagements; }
};
