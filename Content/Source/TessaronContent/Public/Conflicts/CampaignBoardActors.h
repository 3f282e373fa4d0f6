#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActor.h"
#include "CampaignBoardActors.generated.h"

class UCameraComponent;

// The bundled conflict screen's backdrop: a camera high above the board, looking straight down,
// so the reserve rows and the playgrounds share one flat view.
UCLASS()
class ACampaignBoardBackground : public APlaygroundBackgroundActor
{
    GENERATED_BODY()

public:
    ACampaignBoardBackground();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCameraComponent* Camera = nullptr;
};
