#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "EventWidget.generated.h"

// The widget that shows an active event and its choices.
UCLASS(Blueprintable)
class UEventWidget : public UUserWidget
{
    GENERATED_BODY()
};
