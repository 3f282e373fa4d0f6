/*
 * Creates the skill and delegation tooltips and binds them to the widgets that show them. Both
 * types follow one path: a SetWidget call binds hover and unhover callbacks, the hover callback
 * creates a tooltip and shows it through the controller, and the unhover callback releases it by
 * ID. The two sides must therefore arrive at the same ID. Skills derive theirs from the skill
 * object, while delegations receive one from the caller that also picks the row of texts.
 */
#include "Widgets/CharacterDetailTooltips.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Characters/SkillData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TypedTooltips.h"

// ---- Skill ---------------------------------------------------------------------------------

namespace
{
// Creation and release both build the ID here, so a change to the suffix stays in step. A skill
// object named Riding gives Riding_Details, which keeps it apart from a tooltip registered under
// the bare object name. InSkill is dereferenced, so callers check it first.
FName SkillID(const USkillData* InSkill)
{
    return FName(InSkill->GetName() + FString("_Details"));
}
} // namespace

USkillTooltip* USkillTooltip::CreateSkillTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<USkillTooltip> WidgetClass,
                                                 UCharacterBase* InCharacter, USkillData* InSkill, float InStartTime,
                                                 TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!TypedTooltip::IsLive(InCharacter) || !TypedTooltip::IsLive(InSkill))
    {
        return nullptr;
    }
    const FName ID = SkillID(InSkill);
    // Above the typed tooltips, with the data tooltips.
    USkillTooltip* Tooltip = TypedTooltip::Make<USkillTooltip>(Controller, WidgetClass, ID, TypedTooltip::ECreation::Pooled, 2000);
    if (!Tooltip)
    {
        return nullptr;
    }
    // The character and skill are in place before Setup runs, so setup code that reads them finds
    // this tooltip's values and not those left by an earlier use of a pooled widget.
    Tooltip->Character = InCharacter;
    Tooltip->Skill = InSkill;
    TypedTooltip::Setup(Tooltip, Controller, ID, InSkill, InStartTime, InTutorial);
    return Tooltip;
}

void USkillTooltip::OnSkillTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<USkillTooltip> WidgetClass,
                                        UCharacterBase* InCharacter, USkillData* InSkill, float InStartTime,
                                        TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (USkillTooltip* Tooltip = CreateSkillTooltip(Controller, WidgetClass, InCharacter, InSkill, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void USkillTooltip::OnSkillTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, USkillData* InSkill)
{
    // The ID comes from the skill, so once the skill is gone there is no ID to release and the
    // call does nothing.
    if (InSkill)
    {
        TypedTooltip::Release(Widget, SkillID(InSkill));
    }
}

void USkillTooltip::SetWidgetSkillTooltip(UWidget* Widget, TSoftClassPtr<USkillTooltip> WidgetClass, UCharacterBase* InCharacter, USkillData* InSkill,
                                          float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The callbacks live as long as the widget's binding, which can be longer than the character
    // or skill. Weak pointers keep the binding from holding them, and a dead one reaches the hover
    // handler as null, where CreateSkillTooltip returns without a tooltip.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UCharacterBase> WeakCharacter(InCharacter);
    const TWeakObjectPtr<USkillData> WeakSkill(InSkill);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnSkillTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakCharacter.Get(), WeakSkill.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnSkillTooltipUnhover(Event, WeakWidget.Get(), WeakSkill.Get()); });
}

// ---- Delegation ----------------------------------------------------------------------------

UDelegationTooltip* UDelegationTooltip::CreateDelegationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UDelegationTooltip> WidgetClass,
                                                                TSoftObjectPtr<UDataTable> DataSet, FName ID, UDelegationData* InDelegation,
                                                                const TArray<FDelegationCantSend>& InReasons, float InStartTime,
                                                                TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The delegation is checked first, so a dead one costs neither a widget nor a table lookup.
    if (!TypedTooltip::IsLive(InDelegation))
    {
        return nullptr;
    }
    UDelegationTooltip* Tooltip = TypedTooltip::Make<UDelegationTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // Without the row the texts and the image stay empty.
    FText Text;
    FText Title;
    UMaterialInterface* Material = nullptr;
    UTooltipWidget::FindTooltipRow(DataSet, ID, Text, Material, Title);
    // As with skills, the tooltip's own data is assigned before SetupTooltip, so it is available
    // to anything setup triggers. Reasons is a copy and does not follow later changes to the
    // caller's array.
    Tooltip->Delegation = InDelegation;
    Tooltip->Reasons = InReasons;
    Tooltip->SetupTooltip(Controller, ID, Text, Material, Title, nullptr, nullptr, true, false, InStartTime, {}, InTutorial);
    return Tooltip;
}

void UDelegationTooltip::OnDelegationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                                  TSoftClassPtr<UDelegationTooltip> WidgetClass, TSoftObjectPtr<UDataTable> DataSet, FName ID,
                                                  UDelegationData* InDelegation, TArray<FDelegationCantSend> InReasons, float InStartTime,
                                                  TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UDelegationTooltip* Tooltip = CreateDelegationTooltip(Controller, WidgetClass, DataSet, ID, InDelegation, InReasons, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
            // Records the ID the tooltip really carries, after it has been shown, for the unhover
            // handler to look up.
            TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
        }
    }
}

void UDelegationTooltip::OnDelegationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName DelegationFName)
{
    // Asks for the ID remembered on hover and passes DelegationFName as the fallback for a widget
    // that has none recorded.
    TypedTooltip::Release(Widget, TypedTooltip::OwnerIDOr(Widget, DelegationFName));
}

void UDelegationTooltip::SetWidgetDelegationTooltip(UWidget* Widget, TSoftClassPtr<UDelegationTooltip> WidgetClass, TSoftObjectPtr<UDataTable> DataSet,
                                                    FName ID, UDelegationData* InDelegation, TArray<FDelegationCantSend> InReasons, float InStartTime,
                                                    TSoftClassPtr<ATutorialStepState> InTutorial)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    // The widget and delegation are held weakly, but the data set, ID and reasons are captured by
    // value at binding time. If the reasons for refusing a delegation change, the widget has to be
    // bound again, or hovering it keeps showing the old ones.
    const TWeakObjectPtr<UDelegationData> WeakDelegation(InDelegation);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnDelegationTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, DataSet, ID, WeakDelegation.Get(), InReasons, InStartTime,
                                     InTutorial);
        },
        [=](const FPointerEvent& Event) { OnDelegationTooltipUnhover(Event, WeakWidget.Get(), ID); });
}
