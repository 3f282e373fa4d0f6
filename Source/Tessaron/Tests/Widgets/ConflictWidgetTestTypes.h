#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardWidget.h"
#include "Widgets/UnitDetailsList.h"
#include "Widgets/UnitWidget.h"
#include "Widgets/WarListWidget.h"
#include "ConflictWidgetTestTypes.generated.h"

// What the conflict screen's widgets raised, in order, as "<widget> <event>[ <detail>]".
TArray<FString>& ConflictWidgetLog();

UCLASS()
class UConflictTestCard : public UUnitCardWidget
{
    GENERATED_BODY()

public:
    // A root to switch on and off.
    void NativeOnInitialized() override;
    void CloseWidget_Implementation() override;
    void OnHoveredChanged_Implementation(bool IsHovered) override;
    void OnSelectedChanged_Implementation(bool IsSelected) override;
};

UCLASS()
class UConflictTestUnitWidget : public UUnitWidget
{
    GENERATED_BODY()

public:
    void OnHealthChanged_Implementation(UUnitBase* InUnit) override;
    void OnMoraleChanged_Implementation(UUnitBase* InUnit) override;
    void OnModifiersChanged_Implementation(UUnitBase* InUnit) override;
    void OnUnitChanged_Implementation() override;
};

// Adds nothing to its parent. It exists so that a lookup by exact class has a subclass it must not
// mistake for the parent.
UCLASS()
class UConflictTestOtherUnitWidget : public UConflictTestUnitWidget
{
    GENERATED_BODY()
};

UCLASS()
class UConflictTestPlaygroundWidget : public UPlaygroundWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnUpdateTimer_Implementation(float Time) override;
    void OnPlaygroundFinished_Implementation() override;
};

UCLASS()
class UConflictTestDetails : public UUnitDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

UCLASS()
class UConflictTestWarList : public UWarListWidget
{
    GENERATED_BODY()

public:
    void OnCaravansChanged_Implementation() override;
};

// An action whose targets the test sets; it notes every preview effect it makes.
UCLASS()
class UConflictTestPreviewAction : public UPlaygroundActionBase
{
    GENERATED_BODY()

public:
    // Marked as properties so that the garbage collector sees the references and keeps the targets
    // alive.
    UPROPERTY()
    TArray<UUnitBase*> Targets;
    UPROPERTY()
    TArray<UPlaygroundSlot*> TargetSlots;

    void GetAffectedUnits_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits) override;
    void GetAffectedSlots_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots) override;
    // The returned component is new on each call, so the caller's stored effects can be counted.
    UFXSystemComponent* CreateEffectFor_Implementation(UUnitBase* InUnit, UUnitBase* InAttacker, UPlaygroundSlot* InAttackerSlot) override;
    UFXSystemComponent* CreateEffectForSlot_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot) override;
};
