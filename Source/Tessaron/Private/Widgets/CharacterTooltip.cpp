/*
 * Builds tooltips for a character and ties them to hovering over a widget.
 * SetWidgetCharacterTooltip installs hover and unhover handlers, while DoCharacterTooltipHover
 * drives the same steps directly from a bool. Both routes create the tooltip through
 * CreateCharacterTooltip, register it with the strategy controller under a name, record that name
 * against the hovered widget and then mark the owner as hovered. Leaving the widget looks the
 * recorded name up again, so showing and releasing have to agree on it.
 */
#include "Widgets/CharacterTooltip.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TypedTooltips.h"

UCharacterTooltip* UCharacterTooltip::CreateCharacterTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter,
                                                FName ID, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!TypedTooltip::IsLive(InCharacter))
    {
        return nullptr;
    }
    static const FName FixedID("Character");
    // An ID of None becomes "Character", which would be shared between characters. The hover paths
    // below pass the character's own FName, so differently named characters get separate tooltips.
    const FName TooltipName = ID.IsNone() ? FixedID : ID;
    UCharacterTooltip* Tooltip = TypedTooltip::Make<UCharacterTooltip>(Controller, WidgetClass, TooltipName, TypedTooltip::ECreation::Pooled);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Character = InCharacter;
    TypedTooltip::Setup(Tooltip, Controller, TooltipName, InCharacter, InStartTime, InTutorial);
    return Tooltip;
}

void UCharacterTooltip::OnCharacterTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass,
                                       UCharacterBase* InCharacter, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller || !TypedTooltip::IsLive(InCharacter))
    {
        return;
    }
    if (UCharacterTooltip* Tooltip = CreateCharacterTooltip(Controller, WidgetClass, InCharacter, InCharacter->GetFName(), InStartTime, InTutorial))
    {
        Controller->RegisterTooltip(Widget, Tooltip->TooltipID, Tooltip);
        // OnCharacterTooltipUnhover asks for this ID through OwnerIDOr, with the character's name
        // as the alternative. Recording a different name here would make the release miss the
        // tooltip registered above.
        TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
        Tooltip->SetOwnerFromWidget(Widget);
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UCharacterTooltip::OnCharacterTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget, FName CharacterFName)
{
    TypedTooltip::Release(Widget, TypedTooltip::OwnerIDOr(Widget, CharacterFName));
}

FName UCharacterTooltip::SetWidgetCharacterTooltip(UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter, float InStartTime,
                                          TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The binding is named after the character: without one there is nothing to bind.
    if (!IsValid(Widget) || !TypedTooltip::IsLive(InCharacter))
    {
        return NAME_None;
    }
    const TWeakObjectPtr<UUserWidget> WeakWidget(Widget);
    // The handlers may outlive both objects. Weak pointers keep neither alive, and Get() gives
    // null once the object is gone, which the hover handler tests before creating a tooltip.
    const TWeakObjectPtr<UCharacterBase> WeakCharacter(InCharacter);
    // The name is copied at binding time, so the unhover handler can still name the tooltip after
    // the character itself has gone.
    const FName Name = InCharacter->GetFName();
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnCharacterTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakCharacter.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnCharacterTooltipUnhover(Event, WeakWidget.Get(), Name); });
    return Name;
}

void UCharacterTooltip::DoCharacterTooltipHover(UUserWidget* Widget, TSoftClassPtr<UCharacterTooltip> WidgetClass, UCharacterBase* InCharacter, float InStartTime, bool InHover)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller || !TypedTooltip::IsLive(InCharacter))
    {
        return;
    }
    const FName Name = InCharacter->GetFName();
    if (!InHover)
    {
        Controller->UnhoverTooltip(TypedTooltip::OwnerIDOr(Widget, Name));
        return;
    }
    // Name serves as creation ID, registered ID and remembered ID alike, which is what the unhover
    // branch above looks for. This route has no tutorial to pass on.
    if (UCharacterTooltip* Tooltip = CreateCharacterTooltip(Controller, WidgetClass, InCharacter, Name, InStartTime, nullptr))
    {
        Controller->RegisterTooltip(Widget, Name, Tooltip);
        TypedTooltip::RememberInOwner(Widget, Name);
        Tooltip->SetOwnerFromWidget(Widget);
        Tooltip->SetIsOwnerHovered(true);
    }
}
