#pragma once

#include "CoreMinimal.h"
#include "Widgets/TooltipWidget.h"
#include "CharacterTooltip.generated.h"

class UCharacterBase;

// The tooltip of one character, known by the character's object name.
UCLASS(Abstract, Blueprintable)
class UCharacterTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> Character;

    // Hovering the widget opens the character's tooltip; the ID it will have, none without a
    // widget or a character.
    UFUNCTION(BlueprintCallable)
    static FName SetWidgetCharacterTooltip(UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter, float InStartTime,
                                      TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnCharacterTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass,
                                   UCharacterBase* InCharacter, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnCharacterTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget, FName CharacterFName);
    // For widgets whose content handles the hover itself: opens (InHover) or releases the tooltip.
    UFUNCTION(BlueprintCallable)
    static void DoCharacterTooltipHover(UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter, float InStartTime, bool InHover);
    // None when the character is missing or its ID ("Character" for none) is open.
    static UCharacterTooltip* CreateCharacterTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter,
                                            FName ID, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};
