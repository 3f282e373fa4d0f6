#pragma once

#include "CoreMinimal.h"
#include "GameUserSettings.h"
#include "VerdanholmUserSettings.generated.h"

// The game's video settings: the engine's, plus two quality flags and a number content keeps.
UCLASS(config = GameUserSettings)
class UVerdanholmUserSettings : public UGameUserSettings
{
    GENERATED_BODY()

public:
    UPROPERTY(config)
    bool Animals = true;

    UPROPERTY(config)
    bool PostProcessEnabled = true;

    UPROPERTY(config)
    int32 AgreementVersion = 1;

    // The engine's defaults with a 60 frames per second limit; the three fields above stay.
    void SetToDefaults() override;
};
