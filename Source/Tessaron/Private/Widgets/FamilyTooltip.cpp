/*
 * Creates family tooltips and connects them to widgets, either through bound hover handlers or
 * through a direct call with a hover flag. CreateFamilyTooltip makes the widget and attaches the
 * family; the callers then register it with the controller, record its name for the owner, place
 * it and mark the owner as hovered. The name is the family's FName on both routes, and the
 * matching unhover uses the recorded name or falls back to that one.
 */
#include "Widgets/FamilyTooltip.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TypedTooltips.h"

UFamilyTooltip* UFamilyTooltip::CreateFamilyTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily,
                                                FName ID, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!TypedTooltip::IsLive(InFamily))
    {
        return nullptr;
    }
    static const FName FixedID("Family");
    // Callers that give no ID share the name "Family". The hover routes below give the family's
    // FName, so moving between two differently named families does not reuse one name.
    const FName TooltipName = ID.IsNone() ? FixedID : ID;
    // Uses the Kept creation mode, so changes to how this widget is made belong in Make's handling
    // of that mode.
    UFamilyTooltip* Tooltip = TypedTooltip::Make<UFamilyTooltip>(Controller, WidgetClass, TooltipName, TypedTooltip::ECreation::Kept);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Family = InFamily;
    TypedTooltip::Setup(Tooltip, Controller, TooltipName, InFamily, InStartTime, InTutorial);
    return Tooltip;
}

void UFamilyTooltip::OnFamilyTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass,
                                       UFamilyBase* InFamily, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller || !TypedTooltip::IsLive(InFamily))
    {
        return;
    }
    // Creation can still fail after the checks above, for example for want of a usable widget
    // class, so registration depends on its result.
    if (UFamilyTooltip* Tooltip = CreateFamilyTooltip(Controller, WidgetClass, InFamily, InFamily->GetFName(), InStartTime, InTutorial))
    {
        Controller->RegisterTooltip(Widget, Tooltip->TooltipID, Tooltip);
        TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
        Tooltip->SetOwnerFromWidget(Widget);
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UFamilyTooltip::OnFamilyTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget, FName FamilyFName)
{
    // The name recorded during the hover is preferred; FamilyFName serves when the widget offers
    // none.
    TypedTooltip::Release(Widget, TypedTooltip::OwnerIDOr(Widget, FamilyFName));
}

FName UFamilyTooltip::SetWidgetFamilyTooltip(UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime,
                                          TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The binding is named after the family: without one there is nothing to bind.
    if (!IsValid(Widget) || !TypedTooltip::IsLive(InFamily))
    {
        return NAME_None;
    }
    const TWeakObjectPtr<UUserWidget> WeakWidget(Widget);
    // A bound handler must not keep the family alive. After the family has gone, the hover handler
    // receives null and returns without a tooltip.
    const TWeakObjectPtr<UFamilyBase> WeakFamily(InFamily);
    const FName Name = InFamily->GetFName();
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnFamilyTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakFamily.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnFamilyTooltipUnhover(Event, WeakWidget.Get(), Name); });
    // The caller receives the name the tooltip will be registered under, or NAME_None if nothing
    // was bound.
    return Name;
}

void UFamilyTooltip::DoFamilyTooltipHover(UUserWidget* Widget, TSoftClassPtr<UFamilyTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime, bool InHover)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller || !TypedTooltip::IsLive(InFamily))
    {
        return;
    }
    const FName Name = InFamily->GetFName();
    if (!InHover)
    {
        // Leaving goes straight to the controller with the remembered ID, and no tooltip is
        // created on this branch.
        Controller->UnhoverTooltip(TypedTooltip::OwnerIDOr(Widget, Name));
        return;
    }
    if (UFamilyTooltip* Tooltip = CreateFamilyTooltip(Controller, WidgetClass, InFamily, Name, InStartTime, nullptr))
    {
        Controller->RegisterTooltip(Widget, Name, Tooltip);
        TypedTooltip::RememberInOwner(Widget, Name);
        Tooltip->SetOwnerFromWidget(Widget);
        Tooltip->SetIsOwnerHovered(true);
    }
}
