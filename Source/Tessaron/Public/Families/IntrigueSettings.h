#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "IntrigueSettings.generated.h"

// Tuning of spies and intrigue actions, read from the Game ini; one object for the whole run.
UCLASS(config = Game)
class UIntrigueSettings : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config) float AttackerIntrigueLevelBonus = 0.f;
    UPROPERTY(Config) float FiefdomSafetyLevelPenalty = 0.f;
    UPROPERTY(Config) float OpposingCharacterSafetyLevelPenalty = 0.f;
    UPROPERTY(Config) int32 OpposingCharacterNeutralSafetyLevel = 0;
    UPROPERTY(Config) float Threshold_NoInformationKnown = 0.f;
    UPROPERTY(Config) float Threshold_Suspicion = 0.f;
    UPROPERTY(Config) float BaseSpyDetection = 0.f;
    UPROPERTY(Config) int32 AccuseTimeInDays = 0;

    // Made with its ini values on first use and kept for the rest of the run.
    UFUNCTION(BlueprintPure)
    static UIntrigueSettings* GetIntrigueSettings();
};
