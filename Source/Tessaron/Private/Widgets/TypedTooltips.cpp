/*
 * Shared steps for tooltips that open when the pointer enters a widget and are released when it
 * leaves. The enter handler finds the controller, then runs Make, Setup and Show in that order:
 * Show files the tooltip under its own TooltipID, which the callers hand over through Setup. The
 * leave handler calls Release with the same ID. The controller's TooltipWidgets map ties the steps
 * together, since Make refuses an ID that is still in it.
 */
#include "Widgets/TypedTooltips.h"

#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/WidgetWithTooltipBase.h"

namespace TypedTooltip
{
UTooltipWidget* Make(AStrategyPlayerController* Controller, const FSoftObjectPtr& WidgetClass, UClass* Expected, FName ID,
                     ECreation Creation, int32 ZOrder)
{
    if (!IsValid(Controller))
    {
        // The two modes differ on a missing controller: Kept stops the program, Pooled just
        // returns null.
        if (Creation == ECreation::Kept)
        {
            LowLevelFatalError("No controller!");
        }
        return nullptr;
    }
    // A second enter event while the tooltip is open ends here, so callers must take null as
    // "nothing new to show".
    if (Controller->TooltipWidgets.Contains(ID) || WidgetClass.IsNull())
    {
        return nullptr;
    }
    // Get finds the class only if it is already loaded; the blocking load below is the fallback.
    UClass* Class = Cast<UClass>(WidgetClass.Get());
    if (!Class)
    {
        Class = Cast<UClass>(WidgetClass.LoadSynchronous());
    }
    // This check is what lets the Make template static_cast the result to T.
    if (!Class || !Class->IsChildOf(Expected))
    {
        return nullptr;
    }
    UTooltipWidget* Tooltip = nullptr;
    if (Creation == ECreation::Pooled)
    {
        Tooltip = Cast<UTooltipWidget>(Controller->CreateWidget(Class));
    }
    else
    {
        Tooltip = Cast<UTooltipWidget>(::CreateWidget(Controller, Class));
        if (Tooltip)
        {
            Controller->CurrentlyCreatedObjects.Add(Tooltip);
        }
    }
    if (!Tooltip || !Tooltip->IsA(Expected))
    {
        return nullptr;
    }
    // The default of 100 goes on screen at once; -1 skips this step.
    if (ZOrder >= 0)
    {
        Tooltip->AddToViewport(ZOrder);
    }
    return Tooltip;
}

void Setup(UTooltipWidget* Tooltip, AStrategyPlayerController* Controller, FName ID, UObject* CustomObject, float StartTime,
           TSoftClassPtr<ATutorialStepState> Tutorial)
{
    // Tooltip is used unchecked, so callers test Make's result first.
    Tooltip->SetupTooltip(Controller, ID, FText(), nullptr, FText(), CustomObject, nullptr, true, false, StartTime, {}, Tutorial);
}

AStrategyPlayerController* ControllerFor(UWidget* Widget)
{
    return IsValid(Widget) ? UTooltipWidget::FindStrategyController(Widget) : nullptr;
}

void Show(AStrategyPlayerController* Controller, UWidget* Widget, UTooltipWidget* Tooltip)
{
    // Registration reads TooltipID from the tooltip, so Setup has to come before Show.
    Controller->RegisterTooltip(Widget, Tooltip->TooltipID, Tooltip);
    Tooltip->SetOwnerFromWidget(Widget);
    Tooltip->SetIsOwnerHovered(true);
}

void RememberInOwner(UWidget* Widget, FName ID)
{
    if (UWidgetWithTooltipBase* Owner = Cast<UWidgetWithTooltipBase>(Widget); IsValid(Owner))
    {
        Owner->TooltipID = ID;
    }
}

FName OwnerIDOr(UWidget* Widget, FName Fallback)
{
    const UWidgetWithTooltipBase* Owner = Cast<UWidgetWithTooltipBase>(Widget);
    // An owner of the right type returns its own TooltipID even when none was ever stored;
    // Fallback serves only null or other widget types.
    return Owner ? Owner->TooltipID : Fallback;
}

bool Bind(UWidget* Widget, std::function<void(const FGeometry&, const FPointerEvent&)> OnEnter,
          std::function<void(const FPointerEvent&)> OnLeave)
{
    if (!IsValid(Widget))
    {
        return false;
    }
    // TakeWidget builds the Slate widget if there is none yet. The handlers sit on that Slate
    // widget, so one that is rebuilt later needs binding again.
    TSharedRef<SWidget> Slate = Widget->TakeWidget();
    Slate->SetOnMouseEnter(std::move(OnEnter));
    Slate->SetOnMouseLeave(std::move(OnLeave));
    return true;
}

void Release(UWidget* Widget, FName ID)
{
    if (AStrategyPlayerController* Controller = ControllerFor(Widget))
    {
        Controller->UnhoverTooltip(ID);
    }
}
} // namespace TypedTooltip
