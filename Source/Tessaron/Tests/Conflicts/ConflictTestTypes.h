#pragma once

#include "Blueprint/UserWidget.h"
#include "CameraComponent.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionActor.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundActor.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundUnit.h"
#include "ShapeComponent.h"
#include "Conflicts/WinningEffect.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Widgets/UnitCardWidget.h"
#include "Widgets/UnitTooltips.h"
#include "EENM_TargetInterface.h"
#include "HostWidget.h"
#include "UObject/Object.h"
#include "ConflictTestTypes.generated.h"

class UCanvasPanel;

// The screen's host widget: one canvas over the whole viewport.
UCLASS()
class UConflictTestHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
    // Widgets that follow the board are placed by their top left corner.
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
    UWidget* GetChildParent_Implementation() override;
};

// A reserve card with a face of a card's size, so the pointer finds it where it stands.
UCLASS()
class UConflictTestReserveCard : public UUnitCardWidget
{
    GENERATED_BODY()

public:
    void NativeOnInitialized() override;
};

// The unit tooltip content makes of the abstract one.
UCLASS()
class UConflictTestUnitTooltip : public UUnitTooltip
{
    GENERATED_BODY()
};

// The conflict screen's start button, as content puts it there.
UCLASS()
class UConflictTestStartButton : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    AConflictResolutionState* Conflict = nullptr;

    void NativeOnInitialized() override;
    UFUNCTION()
    void Clicked();
};

// A winning effect that counts the families it was raised for.
UCLASS()
class UCountingWinningEffect : public UWinningEffect
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UFamilyBase*> RaisedFor;

    void OnPermanentEffect_Implementation(UFamilyBase* InFamily) override { RaisedFor.Add(InFamily); }
};

// A conflict state that notes the hooks content hears on the conflict's way.
UCLASS()
class AConflictTestHookState : public AConflictResolutionState
{
    GENERATED_BODY()

public:
    TArray<FString> Heard;

    void OnConflictSetup_Implementation() override { Heard.Add("Setup"); }
    void OnConflictStarted_Implementation() override { Heard.Add("Started"); }
    void OnConflictGameOver_Implementation() override { Heard.Add("GameOver"); }
    void OnConflictVictory_Implementation() override { Heard.Add("Victory"); }
};

// A callback object that counts the ends it heard of.
UCLASS()
class UConflictTestCallback : public UObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Completed = 0;

    void OnConflictCompleted_Implementation() override { ++Completed; }
};

// An action whose answers the test sets, counting what it was asked to do.
UCLASS()
class UScriptedPlaygroundAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool CanEver = true;
    UPROPERTY()
    bool CanDo = true;
    UPROPERTY()
    bool Moves = true;
    UPROPERTY()
    bool AffectsNobody = false;
    UPROPERTY()
    TArray<UUnitBase*> Activated;
    UPROPERTY()
    int32 DelaysStarted = 0;
    UPROPERTY()
    int32 DelaysCancelled = 0;

    bool CanEverDoAction_Implementation(UUnitBase* InUnit) override { return CanEver; }
    bool CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override { return CanDo; }
    bool DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit) override
    {
        return Moves && InNewSlot != InOldSlot;
    }
    void GetAffectedUnits_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits) override
    {
        if (!AffectsNobody)
        {
            OutUnits.Add(InUnit);
        }
    }
    void ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override { Activated.Add(InUnit); }
    void DelayStarted_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override { ++DelaysStarted; }
    void DelayCancelled_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override { ++DelaysCancelled; }
    bool OverrideIsEffectActive_Implementation(UUnitBase* InUnit) override { return EffectActive; }

    // Content claims its effect is on every unit.
    UPROPERTY()
    bool EffectActive = false;
};

// A morale event: -20 per stack, up to three stacks, for five seconds, raised when a unit dies.
UCLASS()
class UTestGriefModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestGriefModifier()
    {
        Value = -20;
        MaxStackValue = 3;
        ImplementsOnUnitDead = true;
    }

    bool OnUnitDead_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* DeadUnit) const override { return InUnit != DeadUnit; }
};

// A condition without time limit: +10 while the unit's side outnumbers the other on its board.
UCLASS()
class UTestOutnumberModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestOutnumberModifier()
    {
        Value = 10;
        Length = 0.f;
        ImplementsOnPlaygroundUnitsChanged = true;
    }

    bool OnPlaygroundUnitsChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                 const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const override
    {
        return InTeammates.Num() > InEnemies.Num();
    }
};

// The same condition, but the class does not claim the hook: its no is no answer.
UCLASS()
class UTestSilentOutnumberModifier : public UTestOutnumberModifier
{
    GENERATED_BODY()

public:
    UTestSilentOutnumberModifier() { ImplementsOnPlaygroundUnitsChanged = false; }
};

// A morale event of a unit on the mend: +5 for five seconds whenever its health rises.
UCLASS()
class UTestMendingModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestMendingModifier()
    {
        Value = 5;
        ImplementsOnUnitHealthIsChanging = true;
    }

    bool OnUnitHealthIsChanging_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* InAttacker, float Damage,
                                               float OldHealth, float NewHealth, bool RangedAttack) const override
    {
        return !InAttacker && Damage < 0.f && NewHealth > OldHealth;
    }
};

// Counts who is asked about a rout: every humiliation and every retreat from a decided board.
inline int32 GRoutHumiliationsHeard = 0;
inline int32 GRoutRetreatsHeard = 0;

UCLASS()
class UTestRoutModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestRoutModifier()
    {
        Value = -5;
        ImplementsOnUnitHumiliated = true;
        ImplementsOnUnitPanicked = true;
    }

    bool OnUnitHumiliated_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const override
    {
        ++GRoutHumiliationsHeard;
        return false;
    }
    bool OnUnitPanicked_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const override
    {
        ++GRoutRetreatsHeard;
        return false;
    }
};

// A board background with the camera the conflict screen is seen through.
UCLASS()
class AConflictTestBackground : public APlaygroundBackgroundActor
{
    GENERATED_BODY()

public:
    AConflictTestBackground();

    UPROPERTY()
    UCameraComponent* Camera = nullptr;
};

// A slot actor that counts the screen's calls on it.
UCLASS()
class AConflictTestSlotActor : public APlaygroundSlotActor
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Setups = 0;
    UPROPERTY()
    TArray<FString> Events;
    UPROPERTY()
    int32 TypeChanges = 0;

    void OnSetup_Implementation() override { ++Setups; }
    void OnTypeChanged_Implementation() override { ++TypeChanges; }
    void OnCanAttack_Implementation(bool CanAttack) override { Events.Add(CanAttack ? "CanAttack" : "CannotAttack"); }
    void OnGameOver_Implementation(bool Restore, bool PlayerWon) override { Events.Add(Restore ? "GameOverRestored" : "GameOver"); }
    void OnHoverStart_Implementation() override { Events.Add("HoverStart"); }
    void OnHoverEnd_Implementation() override { Events.Add("HoverEnd"); }
    void OnDragEnd_Implementation() override { Events.Add("DragEnd"); }
    void OnUnitDragStart_Implementation(UUnitBase* InUnit) override { Events.Add("UnitDragStart"); }
};

// A unit actor with a ball a board ray can meet, counting the drag events it hears.
UCLASS()
class AConflictTestUnitActor : public APlaygroundUnit
{
    GENERATED_BODY()

public:
    AConflictTestUnitActor();

    UPROPERTY()
    USphereComponent* Ball = nullptr;
    UPROPERTY()
    TArray<FString> Events;

    void OnUnitDragEnd_Implementation(UUnitBase* InUnit) override { Events.Add("DragEnd"); }
    void OnUnitDragStart_Implementation(UUnitBase* InUnit) override { Events.Add("DragStart"); }
    void OnActionDragStart_Implementation(UPlaygroundActionBase* InAction, bool CanDoAction) override
    {
        Events.Add(CanDoAction ? "ActionDragStart" : "ActionDragStartCannot");
    }
    void OnActionDragEnd_Implementation() override { Events.Add("ActionDragEnd"); }
    void OnSelectChanged_Implementation(UUnitBase* InUnit) override { Events.Add("SelectChanged"); }
};

// An action arrow with a ball a board ray can meet.
UCLASS()
class AConflictTestActionActor : public APlaygroundActionActor
{
    GENERATED_BODY()

public:
    AConflictTestActionActor();

    UPROPERTY()
    USphereComponent* Ball = nullptr;
};

// A unit actor that keeps the attackers its deaths were raised with, hiding as the default does.
UCLASS()
class AConflictTestMortalActor : public APlaygroundUnit
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<APlaygroundUnit*> Deaths;

    void OnDeath_Implementation(APlaygroundUnit* Attacker) override
    {
        Deaths.Add(Attacker);
        APlaygroundUnit::OnDeath_Implementation(Attacker);
    }
};

// A unit card that keeps the attackers its deaths were raised with.
UCLASS()
class UConflictTestUnitCard : public UUnitCardWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<APlaygroundUnit*> Deaths;

    void OnDeath_Implementation(APlaygroundUnit* Attacker) override { Deaths.Add(Attacker); }
};

// A state widget that lists the conflict's ends it heard of.
UCLASS()
class UConflictTestStateWidget : public UTessaron_StateWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FString> Events;

    void OnConflictVictory_Implementation() override { Events.Add("Victory"); }
    void OnConflictGameOver_Implementation() override { Events.Add("GameOver"); }
};

// Every health change and exhaustion the battle reports, in order.
inline TArray<FString> GWoundLog;

UCLASS()
class UTestWoundLogModifier : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UTestWoundLogModifier()
    {
        ImplementsOnUnitHealthIsChanging = true;
        ImplementsOnUnitSocialStaminaDepleted = true;
    }

    bool OnUnitHealthIsChanging_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* InAttacker, float Damage,
                                               float OldHealth, float NewHealth, bool RangedAttack) const override
    {
        GWoundLog.Add(FString::Printf("%s hurt %s", *InUnit->GetName(), FMath::IsNearlyEqual(Damage, OldHealth - NewHealth) ? "as felt" : "as rolled"));
        return false;
    }
    bool OnUnitSocialStaminaDepleted_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* VictimUnit) const override
    {
        if (InUnit == VictimUnit)
        {
            GWoundLog.Add(FString::Printf("%s exhausted", *VictimUnit->GetName()));
        }
        return false;
    }
};

// A unit actor writing down the battle's events, in order.
UCLASS()
class AEventLogUnitActor : public APlaygroundUnit
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FString> Events;

    void OnActionChanged_Implementation() override { Events.Add("ActionChanged"); }
    void OnAttack_Implementation(APlaygroundUnit* Victim, bool RangeAttack, float Time) override { Events.Add(RangeAttack ? "RangedAttack" : "Attack"); }
    void OnCooldownEnded_Implementation(UPlaygroundActionBase* InAction, bool Started) override
    {
        Events.Add(Started ? "CooldownStarted" : "CooldownEnded");
    }
    void OnDamageDone_Implementation(APlaygroundUnit* Victim, int32 Damage) override { Events.Add("DamageDone"); }
    void OnHealed_Implementation() override { Events.Add("Healed"); }
    void OnDeath_Implementation(APlaygroundUnit* Attacker) override { Events.Add(Attacker ? "DeathByHand" : "Death"); }
};

// A content node waiting for a latent delay: it notes the linkage it is resumed with.
UCLASS()
class ULatentWaiter : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<int32> Resumed;

    UFUNCTION()
    void Resume(int32 Linkage) { Resumed.Add(Linkage); }
};
