#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "BuildingDetailsWidget.generated.h"

// The panel that shows a selected building; its content comes with the building widgets.
UCLASS()
class UBuildingDetailsWidget : public UUserWidget
{
    GENERATED_BODY()
};
