#pragma once

#include "CoreMinimal.h"
#include "InputMappings.h"
#include "UObject/Object.h"
#include "InputSettings.generated.h"

// The project's input mappings: section "[/Script/Engine.InputSettings]" of the Input config,
// that is Content/Config/DefaultInput.ini overlaid by the user's Saved/Config/Input.ini. The
// class default object reads them when it is made. Player inputs copy them when they are made
// and when they restore the defaults.
UCLASS(config = Input, defaultconfig)
class UInputSettings : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(config, EditAnywhere)
    TArray<FInputAxisConfigEntry> AxisConfig;

    UPROPERTY(config, EditAnywhere)
    TArray<FInputActionKeyMapping> ActionMappings;

    UPROPERTY(config, EditAnywhere)
    TArray<FInputAxisKeyMapping> AxisMappings;

    // The class default object, with the mappings read from the config.
    static UInputSettings* GetInputSettings();

    // Adding a mapping that is already there changes nothing. With bForceRebuildKeymaps every
    // player input takes the project's mappings again.
    void AddActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
    void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
    void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
    void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
    // Writes the mappings to the user's Input.ini.
    void SaveKeyMappings();
    // Every live player input restores the project's mappings.
    void ForceRebuildKeymaps();

    void GetActionMappingByName(FName InActionName, TArray<FInputActionKeyMapping>& OutMappings) const;
    void GetAxisMappingByName(FName InAxisName, TArray<FInputAxisKeyMapping>& OutMappings) const;
    // Each name once, in mapping order.
    void GetActionNames(TArray<FName>& OutActionNames) const;
    void GetAxisNames(TArray<FName>& OutAxisNames) const;

    void PostInitProperties() override;
};
