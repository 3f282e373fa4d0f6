/*
 * Back opens the main menu, or closes it once open if CheckMainMenuOverrideBack returns true.
 */
#include "Player/CampaignPlayerController.h"

void ACampaignPlayerController::OnBack_Implementation()
{
    AStrategyPlayerController::OnBack_Implementation();
    if (!IsInMainMenu())
    {
        SetMainMenu(true);
    }
    else if (CheckMainMenuOverrideBack())
    {
        SetMainMenu(false);
    }
}
