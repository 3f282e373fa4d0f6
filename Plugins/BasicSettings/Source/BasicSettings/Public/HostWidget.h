#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "HostWidget.generated.h"

class AInputController;

// The container content lays out for the game's widgets: one for the screen, one for the map.
// Its events are its whole contract; content gives them their behaviour.
UCLASS()
class UHostWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    // Places a game widget at a z-order (higher on top).
    UFUNCTION(BlueprintNativeEvent)
    void AddWidget(UUserWidget* Widget, int32 zOrder);
    // The panel the children go into; positions in the host widget are taken in its geometry.
    UFUNCTION(BlueprintNativeEvent)
    UWidget* GetChildParent();
    // The viewport size or one of its scales changed.
    UFUNCTION(BlueprintNativeEvent)
    void UpdateWidget(AInputController* InputController, int32 Wide, int32 Tall, float Scale, float UIScale);
};
