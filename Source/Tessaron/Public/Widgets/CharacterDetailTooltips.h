/*
 * Declares two tooltip widgets, one for a character's skill and one for a kind of delegation, each
 * with the static functions that attach, open and close it. A Set function takes a widget and
 * everything the tooltip needs; the hover handler takes the same values after the pointer event's
 * own, and the Create function takes them with a controller in place of the widget. A new input
 * therefore has to be added to all three signatures. The unhover handlers receive only what
 * identifies the tooltip.
 */
#pragma once

#include "CoreMinimal.h"
#include "Characters/DelegationTypes.h"
#include "DataTable.h"
#include "Widgets/TooltipWidget.h"
#include "CharacterDetailTooltips.generated.h"

class UCharacterBase;
class UDelegationData;
class USkillData;

// One skill of a character ("<skill>_Details"), drawn above the other typed tooltips.
UCLASS(Abstract, Blueprintable)
class USkillTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Weak, so an open tooltip does not keep the character alive; test it before each use.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<USkillData> Skill;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetSkillTooltip(UWidget* Widget, TSoftClassPtr<USkillTooltip> WidgetClass, UCharacterBase* InCharacter, USkillData* InSkill,
                                      float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnSkillTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<USkillTooltip> WidgetClass,
                                    UCharacterBase* InCharacter, USkillData* InSkill, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // Takes the skill but no character, in line with the tooltip's name being built from the skill
    // alone.
    UFUNCTION()
    static void OnSkillTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, USkillData* InSkill);
    // None without the character or the skill (which names it).
    static USkillTooltip* CreateSkillTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<USkillTooltip> WidgetClass, UCharacterBase* InCharacter,
                                             USkillData* InSkill, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};

// A kind of delegation and why it cannot be sent, with the text, image and title of a table row.
UCLASS(Abstract, Blueprintable)
class UDelegationTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TArray<FDelegationCantSend> Reasons;
    // Unlike the skill tooltip's weak pointers, this reflected raw pointer keeps the data from
    // being garbage collected while the widget lives.
    UPROPERTY(BlueprintReadOnly)
    UDelegationData* Delegation = nullptr;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetDelegationTooltip(UWidget* Widget, TSoftClassPtr<UDelegationTooltip> WidgetClass, TSoftObjectPtr<UDataTable> DataSet, FName ID,
                                           UDelegationData* InDelegation, TArray<FDelegationCantSend> InReasons, float InStartTime,
                                           TSoftClassPtr<ATutorialStepState> InTutorial);
    // The reasons travel by value, so the handler works on its own copy of the list, not on the
    // caller's array.
    UFUNCTION()
    static void OnDelegationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UDelegationTooltip> WidgetClass,
                                         TSoftObjectPtr<UDataTable> DataSet, FName ID, UDelegationData* InDelegation,
                                         TArray<FDelegationCantSend> InReasons, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // Identifies the delegation by name, so closing needs no pointer to its data.
    UFUNCTION()
    static void OnDelegationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName DelegationFName);
    static UDelegationTooltip* CreateDelegationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UDelegationTooltip> WidgetClass,
                                                       TSoftObjectPtr<UDataTable> DataSet, FName ID, UDelegationData* InDelegation,
                                                       const TArray<FDelegationCantSend>& InReasons, float InStartTime,
                                                       TSoftClassPtr<ATutorialStepState> InTutorial);
};
