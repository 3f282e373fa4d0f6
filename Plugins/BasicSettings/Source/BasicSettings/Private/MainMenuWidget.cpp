/*
 * Lets a visible override widget take the back action: it is removed and true returned; otherwise
 * nothing changes and false returns.
 */
#include "MainMenuWidget.h"

bool UMainMenuWidget::OverrideBackButton()
{
    UUserWidget* Widget = OverrideWidget.Get();
    if (!IsValid(Widget) || !Widget->IsVisible())
    {
        return false;
    }
    Widget->RemoveFromParent();
    OverrideWidget = nullptr;
    return true;
}

void UMainMenuWidget::OnSetup_Implementation() {}

void UMainMenuWidget::OnClose_Implementation()
{
    RemoveFromParent();
}
