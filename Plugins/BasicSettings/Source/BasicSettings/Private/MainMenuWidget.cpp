#include "MainMenuWidget.h"

bool UMainMenuWidget::OverrideBackButton()
{
    UUserWidget* Override = OverrideWidget.Get();
    if (!IsValid(Override) || !Override->IsVisible())
    {
        return false;
    }
    Override->RemoveFromParent();
    OverrideWidget.Reset();
    return true;
}

void UMainMenuWidget::OnSetup_Implementation() {}

void UMainMenuWidget::OnClose_Implementation()
{
    RemoveFromParent();
}
