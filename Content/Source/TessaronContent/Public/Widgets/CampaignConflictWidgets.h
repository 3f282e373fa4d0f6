#pragma once

#include "CoreMinimal.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardActionWidget.h"
#include "Widgets/UnitCardWidget.h"
#include "Widgets/UnitWidget.h"
#include "Widgets/WarListWidget.h"
#include "CampaignConflictWidgets.generated.h"

// The campaign's conflict screen. Each layout fills the named widgets it has and ignores the
// others, so one class serves several layouts.

// A unit's card: its name in "CardName", its health (or stamina in a social conflict) in
// "CardStrength", a frame "CardFrame" and "CardSelected", shown while the card's unit is the
// selected one. The frame takes HoveredColor while the card is highlighted, PointedColor while
// the pointer is over it but another card holds the selection, RestingColor otherwise.
UCLASS()
class UCampaignUnitCardWidget : public UUnitCardWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FLinearColor RestingColor = FLinearColor(0.1f, 0.09f, 0.07f, 0.9f);
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FLinearColor HoveredColor = FLinearColor(0.55f, 0.42f, 0.12f, 0.95f);
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FLinearColor PointedColor = FLinearColor(0.28f, 0.24f, 0.16f, 0.92f);

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnHoveredChanged_Implementation(bool IsHovered) override;
    void OnSelectedChanged_Implementation(bool IsSelected) override;
    void CloseWidget_Implementation() override;

    // "Health 80" or "Stamina 80", in whole points.
    static FText GetStrengthText(const UUnitBase* InUnit, bool InUseSocial);

private:
    void ShowFrame(bool Highlighted);

    bool ShownPointed = false;
};

// The unit menu over a selected unit's actor: a UnitClass widget of the unit in "CardUnit", and
// one ActionClass widget per action the unit can order from the list, in "CardActions".
UCLASS()
class UCampaignUnitMenuWidget : public UCampaignUnitCardWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UUnitWidget> UnitClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UUnitCardActionWidget> ActionClass;

    void OnSetup_Implementation() override;
};

// One action of a card, titled in "ActionTitle"; the pointer over it previews the action.
UCLASS()
class UCampaignUnitCardActionWidget : public UUnitCardActionWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
};

// A unit's name in "UnitName", health or stamina in "UnitStrength" and morale in "UnitMorale".
UCLASS()
class UCampaignUnitWidget : public UUnitWidget
{
    GENERATED_BODY()

public:
    void OnHealthChanged_Implementation(UUnitBase* InUnit) override;
    void OnMoraleChanged_Implementation(UUnitBase* InUnit) override;
    void OnUnitChanged_Implementation() override;
};

// Over a playground: its name in "PlaygroundName", the units on it in "PlaygroundUnits" and the
// time of the battle in "PlaygroundTimer".
UCLASS()
class UCampaignPlaygroundWidget : public UPlaygroundWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnUpdateTimer_Implementation(float Time) override;
};

// Over a slot: the action's title in "ActionTitle", or the slot's holder when no action is shown.
UCLASS()
class UCampaignSlotActionWidget : public USlotActionWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
};

// One war of the player: the other side's name in "WarEnemy".
UCLASS()
class UCampaignWarButtonWidget : public UWarButtonWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
};

// The conflict state's own screen: "StartButton" starts the fight. It is shown only while the
// player places the side's units, and never while the battle tree plays the player's side.
UCLASS()
class UCampaignConflictStateWidget : public UTessaron_StateWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnConflictSetup_Implementation() override;
    void OnConflictStarted_Implementation() override;
    void OnConflictVictory_Implementation() override;
    void OnConflictGameOver_Implementation() override;

    // The conflict is where the player places units, and the player is the one to start it.
    bool CanPlayerStart() const;

private:
    UFUNCTION()
    void OnStartClicked();
    void ShowStartButton();
};
