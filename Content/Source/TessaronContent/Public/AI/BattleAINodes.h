#pragma once

#include "CoreMinimal.h"
#include "AI/ConflictAIActionNode.h"
#include "AI/ConflictAIConditionNode.h"
#include "BattleAINodes.generated.h"

// Brings the family's best reserve unit onto a start slot of a playground its team focuses on.
UCLASS()
class UBattleBringReserveOnAction : public UConflictAIActionNode
{
    GENERATED_BODY()

public:
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Orders the family's best unit that can use it to take the list action of that kind where it
// stands; the order waits the action's delay.
UCLASS()
class UBattleUseListAction : public UConflictAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UPlaygroundActionData* Action = nullptr;

    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Steps the best of the family's idle units forward on its playground.
UCLASS()
class UBattleAdvanceAction : public UConflictAIActionNode
{
    GENERATED_BODY()

public:
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Sends a ready unit toward the cheapest slot to win while nobody of the family fights.
UCLASS()
class UBattleTakeObjectiveAction : public UConflictAIActionNode
{
    GENERATED_BODY()

public:
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Whether the family still has units waiting in the reserve for a playground it focuses on.
UCLASS()
class UBattleHasReservesCondition : public UConflictAIConditionNode
{
    GENERATED_BODY()

public:
    bool IsValidCondition_Implementation(UFamilyBase* InFamily) override;
};
