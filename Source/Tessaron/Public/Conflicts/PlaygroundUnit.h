#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActor.h"
#include "LatentActionInfo.h"
#include "PlaygroundUnit.generated.h"

class APlayerController;
class APlaygroundSlotActor;
class UMaterialInterface;
class UPlaygroundActionBase;
class UProceduralMeshComponent;
class UUnitBase;

// A content node waiting on a unit actor for battle time to pass.
USTRUCT(BlueprintType)
struct FPlaygroundTimers
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    float TimeLeft = 0.f;
    UPROPERTY(BlueprintReadOnly)
    FLatentActionInfo LatentInfo;
};

// A unit on the conflict screen: it stands on its slot's actor, hops between slots while it
// moves and draws its path as a flat arrow.
UCLASS(Blueprintable)
class APlaygroundUnit : public APlaygroundActor
{
    GENERATED_BODY()

public:
    APlaygroundUnit();

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<APlaygroundUnit> LatestVictim;
    // Set while the actor is dragged.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<APlayerController> PlayerController;
    UPROPERTY(BlueprintReadWrite)
    FVector2D DragAndDropPosition;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HeightOffset = 0.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float SnapRadius = 4.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DragAndDropOffset = 10.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> ArrowMaterial;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> EnemyArrowMaterial;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> CircleMaterial;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> CircleArrowMaterial;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float CircleRadius = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float CircleHeight = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ArrowHalfWidth = 0.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ArrowSegment = 1.f;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ArrowMesh = nullptr;
    UPROPERTY(BlueprintReadOnly)
    FVector ArrowPosition;
    UPROPERTY(BlueprintReadOnly)
    FVector MousePosition;
    // Run down by the conflict's frame, and only while the battle is not paused.
    UPROPERTY(BlueprintReadOnly)
    TArray<FPlaygroundTimers> Timers;
    // The action whose preview shows on this unit.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> HoveredAction;
    // What GetHasEffects answered when last asked.
    UPROPERTY(BlueprintReadOnly)
    bool HadEffects = false;
    UPROPERTY(BlueprintReadWrite)
    bool IsSelected = false;
    // OnActionChanged is owed on the next tick, at most once a frame.
    UPROPERTY(BlueprintReadOnly)
    bool bTriggerOnActionChanged = false;

    UFUNCTION(BlueprintCallable)
    void SetHoveredAction(UPlaygroundActionBase* InAction);
    // Clears the preview only when it is this action's.
    UFUNCTION(BlueprintCallable)
    void ClearHoveredAction(UPlaygroundActionBase* InAction);
    // An action or a trait has a modifier on the unit, or an action claims its effect is on it.
    UFUNCTION(BlueprintPure)
    bool GetHasEffects() const;
    UFUNCTION(BlueprintPure)
    bool IsActionHoveredOrHasEffect() const;
    // Run whenever the unit's playground modifiers or morale change.
    void UpdateHadEffects();
    // Turns the actor to face the other one, in the horizontal plane.
    UFUNCTION(BlueprintCallable)
    void SetDirectionTo(APlaygroundUnit* InUnit);
    // Resumes the waiting node after Time seconds of battle time.
    UFUNCTION(BlueprintCallable)
    void PlaygroundDelay(float Time, FLatentActionInfo LatentInfo);
    // Takes DeltaTime off every timer, the newest first, resuming those that ran out.
    void UpdateTimers(float DeltaTime);
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActionChanged();

    // Content hooks; a dead unit's actor hides by default.
    UFUNCTION(BlueprintNativeEvent)
    void OnHealthChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnDeath(APlaygroundUnit* Attacker);
    UFUNCTION(BlueprintNativeEvent)
    void OnMoveStarted();
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitDragStart(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitDragEnd(UUnitBase* InUnit);
    // An action arrow is being dragged: whether this unit could take it.
    UFUNCTION(BlueprintNativeEvent)
    void OnActionDragStart(UPlaygroundActionBase* InAction, bool CanDoAction);
    UFUNCTION(BlueprintNativeEvent)
    void OnActionDragEnd();
    UFUNCTION(BlueprintNativeEvent)
    void OnHoverChanged(bool Enabled);
    UFUNCTION(BlueprintNativeEvent)
    void OnAttack(APlaygroundUnit* Victim, bool RangeAttack, float Time);
    // Started is true when a use puts the action in cooldown, false when the cooldown has passed.
    UFUNCTION(BlueprintNativeEvent)
    void OnCooldownEnded(UPlaygroundActionBase* InAction, bool Started);
    UFUNCTION(BlueprintNativeEvent)
    void OnDamageDone(APlaygroundUnit* Victim, int32 Damage);
    UFUNCTION(BlueprintNativeEvent)
    void OnHealed();
    UFUNCTION(BlueprintNativeEvent)
    void OnHealedFromDeath();
    UFUNCTION(BlueprintNativeEvent)
    void OnSelectChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnSelectedChanged();

    // The drag position while the actor is dragged: over a hovered reserve card, on the slot a
    // drop would choose, on an enemy slot whose drop sets off an action, or under the mouse.
    // False when it is not dragged or the drag has not begun (the pointer has not moved far
    // enough yet); the first answer past that distance begins it.
    virtual bool GetDragTarget(FVector& OutPosition, bool& OutOnEnemySlot, FVector& OutSlotPosition) const;
    // The nearest slot within SnapRadius on the standing slot's board, not of the unit's own
    // type, whose drop would set off an enemy-slot action.
    APlaygroundSlotActor* GetEnemySlotActorForAction(FVector InPosition) const;
    // The slot a drop at the point would choose: the nearest usable or reachable slot within
    // SnapRadius; none when the standing slot is nearer and OwnSlotWins.
    APlaygroundSlotActor* GetSnapSlotActor(FVector InPosition, bool OwnSlotWins) const;
    // Puts the actor back on its unit's place after a drag.
    UFUNCTION(BlueprintCallable)
    void ReleaseFromDrag();
    // Rebuilds the path arrow: the target arrow when hovering, else the unit's route.
    UFUNCTION(BlueprintCallable)
    void UpdatePathArrow(bool Hover);
};
