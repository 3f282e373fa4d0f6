#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "MapModeWidget.generated.h"

// The base of the widgets a map mode shows: on each fiefdom and as the mode's information panel.
// Content classes give them their look.
UCLASS()
class UMapModeWidget : public UUserWidget
{
    GENERATED_BODY()
};
