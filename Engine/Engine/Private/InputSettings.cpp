/*
 * Holds the project's action and axis key mappings on the class default object, which
 * GetInputSettings returns as the shared instance. Edits change the arrays in memory; player
 * inputs learn of them through ForceRebuildKeymaps, and the config keeps them only once
 * SaveKeyMappings is called.
 */
#include "InputSettings.h"

#include "ObjectConfig.h"
#include "PlayerInput.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

void UInputSettings::PostInitProperties()
{
    Super::PostInitProperties();
    // Only the default object reads the config, as it is the one GetInputSettings hands out.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        FObjectConfig::LoadConfig(this);
    }
}

UInputSettings* UInputSettings::GetInputSettings()
{
    return GetMutableDefault<UInputSettings>();
}

void UInputSettings::AddActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
    // A mapping equal to one already in the list is not added again.
    ActionMappings.AddUnique(KeyMapping);
    // Pass false while making several edits, then call ForceRebuildKeymaps once at the end.
    if (bForceRebuildKeymaps)
    {
        ForceRebuildKeymaps();
    }
}

void UInputSettings::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
    ActionMappings.Remove(KeyMapping);
    if (bForceRebuildKeymaps)
    {
        ForceRebuildKeymaps();
    }
}

void UInputSettings::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
    AxisMappings.AddUnique(KeyMapping);
    if (bForceRebuildKeymaps)
    {
        ForceRebuildKeymaps();
    }
}

void UInputSettings::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
    AxisMappings.Remove(KeyMapping);
    if (bForceRebuildKeymaps)
    {
        ForceRebuildKeymaps();
    }
}

void UInputSettings::SaveKeyMappings()
{
    FObjectConfig::SaveConfig(this);
}

void UInputSettings::ForceRebuildKeymaps()
{
    // Reaches player inputs through the global object list, so none has to register here.
    for (TObjectIterator<UPlayerInput> It; It; ++It)
    {
        It->ForceRebuildingKeyMaps(true);
    }
}

void UInputSettings::GetActionMappingByName(FName InActionName, TArray<FInputActionKeyMapping>& OutMappings) const
{
    // Replaces what the caller's array held; an unknown name leaves it empty.
    OutMappings = ActionMappings.FilterByPredicate([InActionName](const FInputActionKeyMapping& M) { return M.ActionName == InActionName; });
}

void UInputSettings::GetAxisMappingByName(FName InAxisName, TArray<FInputAxisKeyMapping>& OutMappings) const
{
    OutMappings = AxisMappings.FilterByPredicate([InAxisName](const FInputAxisKeyMapping& M) { return M.AxisName == InAxisName; });
}

void UInputSettings::GetActionNames(TArray<FName>& OutActionNames) const
{
    OutActionNames.Reset();
    for (const FInputActionKeyMapping& Mapping : ActionMappings)
    {
        // An action mapped to three keys is listed once, at the place of its first mapping.
        OutActionNames.AddUnique(Mapping.ActionName);
    }
}

void UInputSettings::GetAxisNames(TArray<FName>& OutAxisNames) const
{
    OutAxisNames.Reset();
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        OutAxisNames.AddUnique(Mapping.AxisName);
    }
}
