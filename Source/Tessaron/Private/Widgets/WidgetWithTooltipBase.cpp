/*
 * Keeps the strategy controller for derived widgets, and on destruction has it destroy the tooltip
 * held under TooltipID, provided the controller is still valid and an ID is set.
 */
#include "Widgets/WidgetWithTooltipBase.h"

#include "Strategy/StrategyPlayerController.h"
#include "Widgets/TooltipWidget.h"

void UWidgetWithTooltipBase::SetupStrategyController()
{
    if (AStrategyPlayerController* Controller = UTooltipWidget::FindStrategyController(this))
    {
        StrategyController = Controller;
    }
}

void UWidgetWithTooltipBase::NativeDestruct()
{
    UUserWidget::NativeDestruct();
    if (AStrategyPlayerController* Controller = StrategyController.Get(); IsValid(Controller) && !TooltipID.IsNone())
    {
        Controller->DestroyTooltip(TooltipID, true);
    }
}
