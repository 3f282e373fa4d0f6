#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "UObject/Object.h"
#include "UserInterfaceSettings.generated.h"

// The interface scale: "[/Script/Engine.UserInterfaceSettings]" of the Engine config. The class
// default object reads it when it is made; GetDefault<UUserInterfaceSettings>() is the live value.
UCLASS(config = Engine, defaultconfig)
class UUserInterfaceSettings : public UObject
{
    GENERATED_BODY()

public:
    // A factor on top of the DPI scale.
    UPROPERTY(config, EditAnywhere)
    float ApplicationScale = 1.f;

    // The DPI scale for a viewport of this size, ApplicationScale included: the shortest side
    // over 1080 (so 720 gives 2/3 and 2160 gives 2), never below 0.1.
    float GetDPIScaleBasedOnSize(FIntPoint Size) const;

    void PostInitProperties() override;
};
