#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "CampaignPlaygroundActions.generated.h"

// A plain step onto another slot: the action every move of the board is.
UCLASS()
class UMoveSlotAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    UMoveSlotAction();

    bool DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit) override;
};

// A charge onto a slot an enemy holds: the unit strikes harder for a while.
UCLASS()
class UChargeEnemySlotAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    UChargeEnemySlotAction();

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float AttackBonus = 25.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float BonusLength = 5.f;

    bool DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit) override;
    void ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
};

// Ordered from the action list: after its delay the unit regains part of its strength. It has a
// cooldown and a limited number of uses.
UCLASS()
class URallyListAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    URallyListAction();

    // Share of the unit's starting value regained.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HealShare = 0.2f;

    bool CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
    void ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
};

// Taken by itself: a unit standing on its own team's ground digs in and defends better for a while.
UCLASS()
class UHoldGroundPassiveAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    UHoldGroundPassiveAction();

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DefenseBonus = 15.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float BonusLength = 10.f;

    bool CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
    void ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
};
