/*
 * Keeps the player's audio, gameplay and input choices as config objects, one ini file per class.
 * The engine fills each marked property from that ini when it sets up the class defaults. A key
 * absent there leaves the initializer in force, so MasterVolume starts at 0.8. Changed values
 * reach the disk only through a config save.
 */
#pragma once

#include "CoreMinimal.h"
#include "InputMappings.h"
#include "SettingsTypes.h"
#include "UObject/Object.h"
#include "SettingsSaving.generated.h"

// The player's volumes; applied through the volume console variables.
UCLASS(config = Audio)
class UAudioSaving : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(config)
    float MasterVolume = 0.8f;

    UPROPERTY(config)
    float MusicVolume = 1.f;

    UPROPERTY(config)
    float FxVolume = 1.f;
};

// Property names are the ini keys, so renaming one drops the value a player has saved.
UCLASS(config = Gameplay)
class UGameplaySaving : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(config)
    ELanguage Language = ELanguage::English;

    UPROPERTY(config)
    bool DayNightCycle = true;

    UPROPERTY(config)
    float TooltipDespawnTime = 0.2f;

    UPROPERTY(config)
    float TooltipLockTime = 0.5f;

    UPROPERTY(config)
    bool TooltipSpawnTimeOverride = false;

    UPROPERTY(config)
    float TooltipSpawnTime = 0.2f;

    UPROPERTY(config)
    bool AlwaysShowSkills = false;
};

// The player's own input mappings; an empty array keeps the project's mappings of that kind.
UCLASS(config = Input)
class UInputSaving : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(config)
    TArray<FInputAxisConfigEntry> AxisConfig;

    UPROPERTY(config)
    TArray<FInputActionKeyMapping> ActionMappings;

    UPROPERTY(config)
    TArray<FInputAxisKeyMapping> AxisMappings;

    UPROPERTY(config)
    TArray<FName> InvertedAxis;
};
