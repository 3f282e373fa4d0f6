/*
 * Names the options and languages that the settings widgets and saved settings refer to.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SettingsTypes.generated.h"

// USettingsWidget starts its option fields at None, which marks a widget tied to no such option.
UENUM(BlueprintType)
enum class EQualityOptionType : uint8
{
    None = 0,
    ViewDistance = 1,
    Shadow = 2,
    AntiAliasing = 3,
    Texture = 4,
    VisualEffect = 5,
    PostProcessing = 6,
    Foliage = 7,
    Audio = 8,
    Animals = 9,
    PostProcessEnabled = 10,
    AllSettings = 11,
};

UENUM(BlueprintType)
enum class EGameplayOptionType : uint8
{
    None = 0,
    DayNightCycle = 1,
    TooltipDespawnTime = 2,
    TooltipLockTime = 3,
    TooltipSpawnTimeOverride = 4,
    TooltipSpawnTime = 5,
};

// Config text stores the entry's name, so renaming one loses a saved choice.
UENUM(BlueprintType)
enum class ELanguage : uint8
{
    English = 0,
};

// The culture code the engine's language, locale and culture are set to.
FString GetLanguageCultureCode(ELanguage Language);
