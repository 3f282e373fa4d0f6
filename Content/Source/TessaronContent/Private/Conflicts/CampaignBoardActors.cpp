/*
 * Gives the board background a camera 400 units above PlaygroundParent, pitched to look straight
 * down.
 */
#include "Conflicts/CampaignBoardActors.h"

#include "CameraComponent.h"

ACampaignBoardBackground::ACampaignBoardBackground()
{
    Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
    Camera->SetupAttachment(PlaygroundParent);
    Camera->SetRelativeLocationAndRotation(FVector(0.f, 0.f, 400.f), FRotator(-90.f, 0.f, 0.f));
}
