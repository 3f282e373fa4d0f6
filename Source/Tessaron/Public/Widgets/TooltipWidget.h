#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TooltipWidget.generated.h"

// An open tooltip of the campaign interface, registered with the strategy controller.
UCLASS(Blueprintable)
class UTooltipWidget : public UUserWidget
{
    GENERATED_BODY()
};
