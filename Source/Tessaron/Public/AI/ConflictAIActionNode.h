#pragma once

#include "CoreMinimal.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "UObject/WeakObjectPtr.h"
#include "Conflicts/PlaygroundActionData.h"
#include "UtilityAIActionNode.h"
#include "ConflictAIActionNode.generated.h"

class AConflictResolutionState;

// An action of the battle AI tree: what one family does at one think of a fought conflict.
// While the tree is tested, content picks a unit, a slot, an enemy or an action into the
// selection fields; PerformAction then acts on them.
UCLASS(Blueprintable)
class UConflictAIActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()

public:
    // What the node picked during one pass for one family.
    UPROPERTY(Transient, BlueprintReadOnly)
    bool DidSelectPositions = false;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> SelectedSlot;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundBase> SelectedPlayground;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> SelectedFamily;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> SelectedUnit;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> SelectedEnemy;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> SelectedAction;

    // --- Hooks of the tree (ConflictAIActionNode.cpp) ---

    bool CanPerformAction(UObject* Controller) override;
    // Once a pass: the selections start empty, the conflict is found, then PrePerformAction.
    void SelectPositions(UObject* Controller) override;
    void ResetSelectionCache(UObject* Controller) override;
    void ResetSelectionState(UObject* Controller) override;
    void RemoveInvalidChildNodes() override;

    UFUNCTION(BlueprintNativeEvent)
    bool GetCanPerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PrePerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PostPerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    bool IsValidRandomUnit(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    int32 CalculateUnitScore(UUnitBase* InUnit);

    // --- Setters ---

    UFUNCTION(BlueprintCallable)
    void SetSelectedUnit(UUnitBase* InUnit) { SelectedUnit = InUnit; }
    UFUNCTION(BlueprintCallable)
    void SetSelectedPlayground(UPlaygroundBase* InPlayground) { SelectedPlayground = InPlayground; }
    UFUNCTION(BlueprintCallable)
    void SetSelectedFamily(UFamilyBase* InFamily) { SelectedFamily = InFamily; }
    UFUNCTION(BlueprintCallable)
    void SetSelectedAction(UPlaygroundActionBase* InAction) { SelectedAction = InAction; }
    // The enemy, and as asked its family and the slot it stands on.
    UFUNCTION(BlueprintCallable)
    void SetSelectedEnemy(UUnitBase* InUnit, bool SetSelectedFamily, bool SetSelectedSlot);
    // The slot, and as asked its playground, its unit as the enemy and that unit's family.
    UFUNCTION(BlueprintCallable)
    void SetSelectedSlot(UPlaygroundSlot* InSlot, bool SetSelectedPlayground, bool SetSelectedEnemy, bool SetSelectedFamily);

    // --- Tests of the selections; each false when what it tests is missing ---

    UFUNCTION(BlueprintCallable)
    void SelectedEnemyIsPlayer(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedFamilyIsPlayer(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedSlotIsFrontRow(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedSlotIsBackRow(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedUnitIsCharacter(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedUnitIsCompanion(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void SelectedUnitIsMilitaryUnit(bool& Return) const;
    // The unit stands ready and has something left of its pool.
    UFUNCTION(BlueprintCallable)
    void CanSelectedUnitDoAction(bool& Return) const;
    // The selected action is of that kind.
    UFUNCTION(BlueprintCallable)
    void SelectedActionIs(UPlaygroundActionData* InAction, bool& IsSelected) const;
    // A linked slot of another type holds a unit to fight.
    UFUNCTION(BlueprintCallable)
    void CanAttackFromSelectedSlot(bool& Return) const;

    // --- Unit scorers: modifiers named Unit_ read SelectedUnit (ConflictAIUnitScorers.cpp) ---

    UFUNCTION(BlueprintCallable)
    void Unit_Health(float& Return) const;
    // The unit's attack and defense in the fight as it stands: its data's value times the
    // playground's effects on it.
    UFUNCTION(BlueprintCallable)
    void Unit_Attack(float& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_Defense(float& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsGoodAgainstCurrentEnemy(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsBadAgainstCurrentEnemy(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsIdling(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsInPlayground(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsInReserve(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_NotInReserve(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_HasNoEnemiesItIsFighting(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_AloneAttackingObjective(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_IsBlockingEnemyFromAttackingObjective(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_CanOnlyMoveSlotWhereIsBadAgainstEnemy(bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void Unit_PossibleToMoveSlotWhereIsGoodAgainstEnemy(bool& Return) const;

    // --- Picks (ConflictAIUnitPicks.cpp) ---

    // The sum of the node's unit modifiers with the unit selected; 1 when none applies.
    UFUNCTION(BlueprintCallable)
    int32 CalculateUnitScoreFromModifiers(UUnitBase* InUnit);
    // A draw among the valid units sharing the highest score of at least 1.
    UFUNCTION(BlueprintCallable)
    UUnitBase* SelectBestUnit(const TArray<UUnitBase*>& InUnits);
    // One draw for the start, then the first valid unit from there on, wrapping round.
    UFUNCTION(BlueprintCallable)
    UUnitBase* SelectRandomUnit(const TArray<UUnitBase*>& InUnits);
    // The ready unit and the step it should take toward the cheapest slot to win; false at once
    // while any of the units fights.
    UFUNCTION(BlueprintCallable)
    bool SelectBestUnitToObjective(const TArray<UUnitBase*>& InUnits, UUnitBase*& Best, UPlaygroundSlot*& Slot);

    // --- Board queries (ConflictAIMoveForward.cpp) ---

    // The slot an idle unit should step to next on its playground, toward enemies and ground not
    // yet its side's; none while it fights, waits or has nowhere better to be. Debug has no effect.
    UFUNCTION(BlueprintCallable)
    static UPlaygroundSlot* SelectUnitBestMoveForward(UUnitBase* InUnit, bool Debug);
    // The enemy-held slots next to slots the unit may enter where it has the edge.
    UFUNCTION(BlueprintCallable)
    static bool GetGoodAgainstSlots(UUnitBase* InUnit, UPlaygroundBase* InPlayground, TArray<UPlaygroundSlot*>& OutSlots);
    // An enemy next to the slot has the edge over the unit.
    UFUNCTION(BlueprintPure)
    static bool IsBadAgainstSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot);

    // The step toward a candidate slot of the forward move and its length in slots: the
    // candidate itself when linked or on another playground (10 slots), else the first slot of
    // a route, one around own units first, then one through them. None without a route.
    static UPlaygroundSlot* FindMoveForwardStep(UUnitBase* InUnit, UPlaygroundSlot* InCurrent, UPlaygroundSlot* InCandidate, int32& OutLength);
    // What stepping onto InStep toward InCandidate costs the unit; lower is better.
    static int32 GetMoveForwardCost(UUnitBase* InUnit, UPlaygroundSlot* InCandidate, UPlaygroundSlot* InStep, int32 InLength);
    // The slot to step onto toward a slot to win and what it costs: linked 1, a route's length
    // (through own units) or another playground 10, then +500 onto neutral start ground and
    // +1000 unless another family is there to fight. None without a route.
    static UPlaygroundSlot* FindObjectiveStep(UUnitBase* InUnit, UPlaygroundSlot* InCurrent, UPlaygroundSlot* InCandidate, int32& OutCost);
    // A live unit of another family stands next to the slot or within the unit's ranged reach,
    // anywhere on the slot's playground.
    static bool IsEngagedWithOtherFamily(UUnitBase* InUnit, UPlaygroundSlot* InSlot);

    // The conflict state on top of the family's game state, or none.
    static AConflictResolutionState* FindConflictFor(const UObject* InController);

private:
    // The selected unit's current slot while the unit and slot are alive.
    UPlaygroundSlot* GetSelectedUnitSlot() const;
    UUnitBase* GetLiveSelectedUnit() const;
};
