#pragma once

#include "CoreMinimal.h"
#include "Widgets/TooltipWidget.h"
#include "FamilyTooltip.generated.h"

class UFamilyBase;

// The tooltip of one family, known by the family's object name.
UCLASS(Abstract, Blueprintable)
class UFamilyTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> Family;

    // Hovering the widget opens the family's tooltip; the ID it will have, none without a
    // widget or a family.
    UFUNCTION(BlueprintCallable)
    static FName SetWidgetFamilyTooltip(UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime,
                                      TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnFamilyTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass,
                                   UFamilyBase* InFamily, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnFamilyTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget, FName FamilyFName);
    // For widgets whose content handles the hover itself: opens (InHover) or releases the tooltip.
    UFUNCTION(BlueprintCallable)
    static void DoFamilyTooltipHover(UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime, bool InHover);
    // None when the family is missing or its ID ("Family" for none) is open.
    static UFamilyTooltip* CreateFamilyTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily,
                                            FName ID, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};
