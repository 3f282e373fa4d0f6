/*
 * Moves player options between the live game and its stored settings. Audio, gameplay and input
 * options share one pattern: a load reloads a lazily created saving object and pushes its fields
 * into console variables, controller fields or player input, and a save copies the live values
 * back before writing the config. Video and quality options live in the engine's user settings
 * object instead. A resolution change takes effect at once, but can be reverted to the last
 * confirmed mode until it is confirmed. A wanted resolution is just a remembered selection,
 * dropped when a resolution is applied, confirmed or reverted.
 */
#include "InputController.h"

#include "GameUserSettings.h"
#include "HAL/ConsoleManager.h"
#include "Internationalization/Internationalization.h"
#include "ObjectConfig.h"
#include "PlayerInput.h"
#include "SettingsSaving.h"
#include "VerdanholmUserSettings.h"

#include <cmath>
#include <cstdlib>

namespace
{
IConsoleVariable* FindVariable(const char* Name)
{
    return IConsoleManager::Get().FindConsoleVariable(Name);
}

// Limits a value to 0 to 1: -0.2 gives 0 and 1.7 gives 1. NaN needs its own test because it fails
// both comparisons and would otherwise be returned unchanged.
float ClampUnit(float Value)
{
    return std::isnan(Value) || Value < 0.f ? 0.f : (Value > 1.f ? 1.f : Value);
}

// Saving is a reference to the controller's own pointer, so the object made on the first call is
// kept there and later loads and saves share it. The controller is its outer.
template <typename T> T* MakeSaving(AInputController* Controller, T*& Saving)
{
    if (!Saving)
    {
        Saving = NewObject<T>(Controller);
    }
    return Saving;
}

// Shared by LoadGameplaySettings and SetLanguage, so a stored language and a newly picked one take
// effect in the same way.
void ApplyCulture(ELanguage Language)
{
    const FString Culture = GetLanguageCultureCode(Language);
    FInternationalization::Get().SetCurrentLanguageAndLocale(Culture);
    FInternationalization::Get().SetCurrentCulture(Culture);
}
} // namespace

// The console variables hold the live volumes, so loading ends by writing the three stored values
// into them. A variable that is not registered is skipped.
void AInputController::LoadAudioSettings()
{
    UAudioSaving* Saving = MakeSaving(this, AudioSaving);
    FObjectConfig::ReloadConfig(Saving);
    const TPair<const char*, float> Volumes[] = {
        {"Tessaron.MainVolume", Saving->MasterVolume}, {"Tessaron.MusicVolume", Saving->MusicVolume}, {"Tessaron.FxVolume", Saving->FxVolume}};
    for (const auto& [Name, Volume] : Volumes)
    {
        if (IConsoleVariable* Variable = FindVariable(Name))
        {
            Variable->Set(Volume, ECVF_SetByConsole);
        }
    }
}

// Reads the live volumes back from the console variables. If a variable is not found, its field
// keeps the value it already had, and that value is saved.
void AInputController::SaveAudioSettings()
{
    UAudioSaving* Saving = MakeSaving(this, AudioSaving);
    // The table holds pointers to the fields, so that the loop writes into the saving object and
    // not into copies.
    const TPair<const char*, float*> Volumes[] = {
        {"Tessaron.MainVolume", &Saving->MasterVolume}, {"Tessaron.MusicVolume", &Saving->MusicVolume}, {"Tessaron.FxVolume", &Saving->FxVolume}};
    for (const auto& [Name, Field] : Volumes)
    {
        if (IConsoleVariable* Variable = FindVariable(Name))
        {
            *Field = Variable->GetFloat();
        }
    }
    FObjectConfig::SaveConfig(Saving, true);
}

// The stored values become the controller's live ones, and the language is applied at once. Values
// are taken as stored, without a range check.
void AInputController::LoadGameplaySettings()
{
    UGameplaySaving* Saving = MakeSaving(this, GameplaySaving);
    FObjectConfig::ReloadConfig(Saving);
    CurrentLanguage = Saving->Language;
    ApplyCulture(CurrentLanguage);
    CurrentDayNightCycle = Saving->DayNightCycle;
    CurrentTooltipDespawnTime = Saving->TooltipDespawnTime;
    CurrentTooltipLockTime = Saving->TooltipLockTime;
    CurrentTooltipSpawnTimeOverride = Saving->TooltipSpawnTimeOverride;
    CurrentTooltipSpawnTime = Saving->TooltipSpawnTime;
    if (IConsoleVariable* Variable = FindVariable("Tessaron.AlwaysShowSkills"))
    {
        // This option has no controller field; the console variable is its live value. The text 1
        // or 0 written here is what SaveGameplaySettings reads back as a number.
        Variable->Set(Saving->AlwaysShowSkills ? "1" : "0", ECVF_SetByCode);
    }
}

// Collects the live values from the controller fields and the console variable. If that variable
// is missing, the saved flag keeps its previous value.
void AInputController::SaveGameplaySettings()
{
    UGameplaySaving* Saving = MakeSaving(this, GameplaySaving);
    Saving->Language = CurrentLanguage;
    Saving->DayNightCycle = CurrentDayNightCycle;
    Saving->TooltipDespawnTime = CurrentTooltipDespawnTime;
    Saving->TooltipLockTime = CurrentTooltipLockTime;
    Saving->TooltipSpawnTimeOverride = CurrentTooltipSpawnTimeOverride;
    Saving->TooltipSpawnTime = CurrentTooltipSpawnTime;
    if (IConsoleVariable* Variable = FindVariable("Tessaron.AlwaysShowSkills"))
    {
        Saving->AlwaysShowSkills = Variable->GetInt() != 0;
    }
    FObjectConfig::SaveConfig(Saving, true);
}

// Resets just these five controller fields. The language and the skills console variable keep
// their values, and the config is unchanged until SaveGameplaySettings runs.
void AInputController::ResetGameplaySettings()
{
    CurrentDayNightCycle = true;
    CurrentTooltipDespawnTime = 0.2f;
    CurrentTooltipLockTime = 0.5f;
    CurrentTooltipSpawnTimeOverride = false;
    CurrentTooltipSpawnTime = 0.2f;
}

// Answers for the two on/off options. A time option or None gives false, so false does not show
// that an option is switched off.
bool AInputController::GetGameplayBooleanSetting(EGameplayOptionType Setting) const
{
    switch (Setting)
    {
    case EGameplayOptionType::DayNightCycle:
        return CurrentDayNightCycle;
    case EGameplayOptionType::TooltipSpawnTimeOverride:
        return CurrentTooltipSpawnTimeOverride;
    default:
        return false;
    }
}

// Covers the on/off options too, as 1 or 0, so one caller can read any option as a number. None
// gives 0.
float AInputController::GetGameplayFloatSetting(EGameplayOptionType Setting) const
{
    switch (Setting)
    {
    case EGameplayOptionType::DayNightCycle:
        return CurrentDayNightCycle ? 1.f : 0.f;
    case EGameplayOptionType::TooltipDespawnTime:
        return CurrentTooltipDespawnTime;
    case EGameplayOptionType::TooltipLockTime:
        return CurrentTooltipLockTime;
    case EGameplayOptionType::TooltipSpawnTimeOverride:
        return CurrentTooltipSpawnTimeOverride ? 1.f : 0.f;
    case EGameplayOptionType::TooltipSpawnTime:
        return CurrentTooltipSpawnTime;
    case EGameplayOptionType::None:
        break;
    }
    return 0.f;
}

// The option decides which of the two values is used, and the other is ignored: TooltipLockTime
// with 0.8 and true stores 0.8. The change is live at once but is not written to the config here.
void AInputController::SetGameplaySetting(EGameplayOptionType Setting, float FloatValue, bool BoolValue)
{
    switch (Setting)
    {
    case EGameplayOptionType::DayNightCycle:
        CurrentDayNightCycle = BoolValue;
        break;
    case EGameplayOptionType::TooltipDespawnTime:
        CurrentTooltipDespawnTime = FloatValue;
        break;
    case EGameplayOptionType::TooltipLockTime:
        CurrentTooltipLockTime = FloatValue;
        break;
    case EGameplayOptionType::TooltipSpawnTimeOverride:
        CurrentTooltipSpawnTimeOverride = BoolValue;
        break;
    case EGameplayOptionType::TooltipSpawnTime:
        CurrentTooltipSpawnTime = FloatValue;
        break;
    case EGameplayOptionType::None:
        break;
    }
}

// Switches the culture immediately; the choice reaches the config with the next
// SaveGameplaySettings.
void AInputController::SetLanguage(ELanguage Language)
{
    CurrentLanguage = Language;
    ApplyCulture(Language);
}

// Each stored list replaces its counterpart in the player input only if it has entries. With
// nothing stored yet, the mappings already in the player input therefore stay in use.
void AInputController::LoadInputSettings()
{
    UInputSaving* Saving = MakeSaving(this, InputSaving);
    FObjectConfig::ReloadConfig(Saving);
    if (!PlayerInput)
    {
        return;
    }
    if (!Saving->AxisConfig.IsEmpty())
    {
        PlayerInput->AxisConfig = Saving->AxisConfig;
    }
    if (!Saving->ActionMappings.IsEmpty())
    {
        PlayerInput->ActionMappings = Saving->ActionMappings;
    }
    if (!Saving->AxisMappings.IsEmpty())
    {
        PlayerInput->AxisMappings = Saving->AxisMappings;
    }
    if (!Saving->InvertedAxis.IsEmpty())
    {
        PlayerInput->InvertedAxis = Saving->InvertedAxis;
    }
    // The key maps are derived from the mapping lists, so they are rebuilt after the lists are
    // replaced. Passing false keeps the lists just copied; true would restore the defaults over
    // them. The key hints come last so that they follow the new mappings.
    PlayerInput->ForceRebuildingKeyMaps(false);
    RefreshKeyHints();
}

// Copies all four lists, including empty ones. Without a player input, the saving object is
// written with whatever it already holds.
void AInputController::SaveInputSettings()
{
    UInputSaving* Saving = MakeSaving(this, InputSaving);
    if (PlayerInput)
    {
        Saving->AxisConfig = PlayerInput->AxisConfig;
        Saving->ActionMappings = PlayerInput->ActionMappings;
        Saving->AxisMappings = PlayerInput->AxisMappings;
        Saving->InvertedAxis = PlayerInput->InvertedAxis;
    }
    FObjectConfig::SaveConfig(Saving, true);
}

// Passing true restores the default mappings. The stored ones stay in the config until
// SaveInputSettings is called.
void AInputController::ResetInputSettings()
{
    if (PlayerInput)
    {
        PlayerInput->ForceRebuildingKeyMaps(true);
    }
    RefreshKeyHints();
}

// Loads the engine's user settings and confirms the loaded video mode, which makes it the mode
// that RevertFullscreenResolution goes back to.
void AInputController::LoadUserSettings()
{
    HasWantedResolution = false;
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    if (!Settings)
    {
        return;
    }
    Settings->LoadSettings(false);
    const FIntPoint Resolution = Settings->GetScreenResolution();
    const EWindowMode Mode = Settings->GetFullscreenMode();
    // Read before the video mode is applied and put back at the end, limited to 0 to 1, so a
    // stored 1.5 becomes 1.
    const float Scale = Settings->GetResolutionScaleNormalized();
    SetFullscreenResolution(Resolution.X, Resolution.Y, Mode);
    ConfirmFullscreenResolution();
    Settings->SetResolutionScaleNormalized(ClampUnit(Scale));
}

void AInputController::SaveUserSettings()
{
    HasWantedResolution = false;
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        // Confirming comes before applying, so the current video mode already counts as confirmed
        // when the settings are applied.
        Settings->ConfirmVideoMode();
        Settings->ApplySettings(false);
    }
}

void AInputController::ResetUserSettings()
{
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->SetToDefaults();
        Settings->ApplySettings(true);
    }
}

// Without a settings object, Wide and Tall are left untouched and Fullscreen is returned, so
// callers should initialise both.
EWindowMode AInputController::GetScreenResolution(int32& Wide, int32& Tall) const
{
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    if (!Settings)
    {
        return EWindowMode::Fullscreen;
    }
    const FIntPoint Resolution = Settings->GetScreenResolution();
    Wide = Resolution.X;
    Tall = Resolution.Y;
    return Settings->GetFullscreenMode();
}

// Only records the selection for GetWantedResolution; the display does not change until a
// resolution is applied.
void AInputController::SetWantedResolution(int32 Wide, int32 Tall, EWindowMode Mode)
{
    HasWantedResolution = true;
    WantedResolution = FIntPoint(Wide, Tall);
    WantedMode = Mode;
}

// Falls back to the current resolution while no selection is pending, including its rule that Wide
// and Tall may stay unset.
EWindowMode AInputController::GetWantedResolution(int32& Wide, int32& Tall) const
{
    if (!HasWantedResolution)
    {
        return GetScreenResolution(Wide, Tall);
    }
    Wide = WantedResolution.X;
    Tall = WantedResolution.Y;
    return WantedMode;
}

// Keeps the supported sizes that are smaller than the primary display in both directions. On a
// 1920 by 1080 display, 1600 by 900 stays, while 1280 by 1080 goes because its height equals the
// display's.
void AInputController::GetWindowedResolutions(TArray<FIntPoint>& Resolutions) const
{
    const FDisplayDevice& Display = FDisplayDevice::Get();
    Resolutions = Display.GetSupportedFullscreenResolutions();
    const FIntPoint DisplaySize = Display.GetPrimaryDisplaySize();
    // Walking backwards means that a removal shifts only entries that were already checked.
    for (int32 Index = Resolutions.Num() - 1; Index >= 0; --Index)
    {
        if (Resolutions[Index].X >= DisplaySize.X || Resolutions[Index].Y >= DisplaySize.Y)
        {
            Resolutions.RemoveAt(Index);
        }
    }
}

void AInputController::SetFullscreenResolution(int32 Wide, int32 Tall, EWindowMode Mode)
{
    ChangeFullscreenResolution(Wide, Tall, Mode);
}

// Returns true only when a resolution was applied. False means there are no settings or nothing
// differs; FollowDisplay relies on this to know that it must update the host widgets itself.
bool AInputController::ChangeFullscreenResolution(int32 Wide, int32 Tall, EWindowMode Mode)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    if (!Settings)
    {
        return false;
    }
    if (Settings->GetScreenResolution() == FIntPoint(Wide, Tall) && Settings->GetFullscreenMode() == Mode)
    {
        return false;
    }
    if (Mode == EWindowMode::Windowed)
    {
        TArray<FIntPoint> Windowed;
        GetWindowedResolutions(Windowed);
        // A windowed size must be one of the listed ones. If the list is empty there is nothing to
        // snap to, and the requested size is used as it is.
        if (!Windowed.IsEmpty() && !Windowed.Contains(FIntPoint(Wide, Tall)))
        {
            // The nearest by width plus height difference; the first wins a tie.
            const FIntPoint* Nearest = nullptr;
            int64 NearestDistance = 0;
            for (const FIntPoint& Candidate : Windowed)
            {
                // With 1280 by 720 and 1600 by 900 listed, a request for 1500 by 800 gives 220 +
                // 80 = 300 and 100 + 100 = 200, so 1600 by 900 is chosen. Widening before the
                // subtraction keeps it from overflowing.
                const int64 Distance = std::llabs(int64(Candidate.X) - Wide) + std::llabs(int64(Candidate.Y) - Tall);
                if (!Nearest || Distance < NearestDistance)
                {
                    Nearest = &Candidate;
                    NearestDistance = Distance;
                }
            }
            // Nearest is set here because the list was not empty, and it points into Windowed,
            // which must not be changed before this read.
            Wide = Nearest->X;
            Tall = Nearest->Y;
        }
    }
    // The settings are stored before ApplyResolution runs, because its ReadDisplay call takes the
    // mode, and the size outside windowed mode, from them.
    Settings->SetScreenResolution(FIntPoint(Wide, Tall));
    Settings->SetFullscreenMode(Mode);
    ApplyResolution(Wide, Tall, Mode);
    return true;
}

// Expects the caller to have stored the size and mode in the settings already. The change is not
// confirmed here, so RevertFullscreenResolution can still undo it.
void AInputController::ApplyResolution(int32 Wide, int32 Tall, EWindowMode Mode)
{
    HasWantedResolution = false;
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    const float Scale = Settings ? Settings->GetResolutionScaleNormalized() : 1.f;
    // The request goes out even without a settings object; only the bookkeeping and notifications
    // below need one.
    UGameUserSettings::RequestResolutionChange(Wide, Tall, Mode, false);
    if (!Settings)
    {
        return;
    }
    // Remembers the last confirmed mode, not the one just requested, as the target for a revert.
    LastUserConfirmedResolutionSize = Settings->GetLastConfirmedScreenResolution();
    LastConfirmedFullscreenMode = Settings->GetLastConfirmedFullscreenMode();
    Settings->SetResolutionScaleNormalized(ClampUnit(Scale));
    Settings->OnGameUserSettingsUINeedsUpdate().Broadcast();
    // The host widgets hear of the new resolution now, not on the next tick; the values stored
    // are those the tick reads, so it does not tell them again.
    if (HostWidget || MapHostWidget)
    {
        EWindowMode ReadMode;
        ReadDisplay(PreviousWide, PreviousTall, ReadMode, PreviousScale, PreviousUIScale);
        UpdateHostWidgets(Wide, Tall, PreviousScale, PreviousUIScale);
    }
}

// Makes the current mode the confirmed one, both in the engine's settings and in the controller's
// revert fields. The fields are read last, after the settings have been applied.
void AInputController::ConfirmFullscreenResolution()
{
    HasWantedResolution = false;
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    if (!Settings)
    {
        return;
    }
    Settings->ConfirmVideoMode();
    Settings->ApplySettings(false);
    LastUserConfirmedResolutionSize = Settings->GetScreenResolution();
    LastConfirmedFullscreenMode = Settings->GetFullscreenMode();
}

// Goes back to the remembered mode through ApplyResolution directly, so the size is neither
// compared with the current one nor snapped to the windowed list.
void AInputController::RevertFullscreenResolution()
{
    HasWantedResolution = false;
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    if (!Settings)
    {
        return;
    }
    Settings->SetScreenResolution(LastUserConfirmedResolutionSize);
    Settings->SetFullscreenMode(LastConfirmedFullscreenMode);
    // The arguments are passed by value, so ApplyResolution can refill these same fields without
    // altering the size it is applying.
    ApplyResolution(LastUserConfirmedResolutionSize.X, LastUserConfirmedResolutionSize.Y, LastConfirmedFullscreenMode);
}

// Without a settings object the scale counts as full, 1.
float AInputController::GetResolutionScale() const
{
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    return Settings ? Settings->GetResolutionScaleNormalized() : 1.f;
}

// Out of range input is limited, and NaN becomes 0. FollowDisplay compares the scale as well, so
// the host widgets learn of the change there.
void AInputController::SetResolutionScale(float Scale)
{
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->SetResolutionScaleNormalized(ClampUnit(Scale));
    }
}

bool AInputController::GetVSync() const
{
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    return Settings && Settings->IsVSyncEnabled();
}

void AInputController::SetVSync(bool Enable)
{
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->SetVSyncEnabled(Enable);
    }
}

// Zero, which Unreal treats as no limit, is also the answer when there is no settings object.
float AInputController::GetFrameRateLimit() const
{
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    return Settings ? Settings->GetFrameRateLimit() : 0.f;
}

void AInputController::SetFrameRateLimit(float Limit)
{
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->SetFrameRateLimit(Limit);
    }
}

// On/off options are reported as 1 or 0. Zero is also returned for None, for AllSettings, which
// has no single level, and when the settings object is not of the expected class.
int32 AInputController::GetQualitySetting(EQualityOptionType Setting) const
{
    const UVerdanholmUserSettings* Settings = Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
    if (!Settings)
    {
        return 0;
    }
    switch (Setting)
    {
    case EQualityOptionType::ViewDistance:
        return Settings->GetViewDistanceQuality();
    case EQualityOptionType::Shadow:
        return Settings->GetShadowQuality();
    case EQualityOptionType::AntiAliasing:
        return Settings->GetAntiAliasingQuality();
    case EQualityOptionType::Texture:
        return Settings->GetTextureQuality();
    case EQualityOptionType::VisualEffect:
        return Settings->GetVisualEffectQuality();
    case EQualityOptionType::PostProcessing:
        return Settings->GetPostProcessingQuality();
    case EQualityOptionType::Foliage:
        return Settings->GetFoliageQuality();
    case EQualityOptionType::Audio:
        return Settings->GetAudioQualityLevel();
    case EQualityOptionType::Animals:
        return Settings->Animals ? 1 : 0;
    case EQualityOptionType::PostProcessEnabled:
        return Settings->PostProcessEnabled ? 1 : 0;
    case EQualityOptionType::None:
    case EQualityOptionType::AllSettings:
        break;
    }
    return 0;
}

// Changes the settings object without applying or saving it, then reports the option through
// OnQualitySettingChanged, even if the value is the same as before.
void AInputController::SetQualitySetting(EQualityOptionType Setting, int32 Value)
{
    UVerdanholmUserSettings* Settings = Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
    if (!Settings || Setting == EQualityOptionType::None)
    {
        return;
    }
    switch (Setting)
    {
    case EQualityOptionType::ViewDistance:
        Settings->SetViewDistanceQuality(Value);
        break;
    case EQualityOptionType::Shadow:
        Settings->SetShadowQuality(Value);
        break;
    case EQualityOptionType::AntiAliasing:
        Settings->SetAntiAliasingQuality(Value);
        break;
    case EQualityOptionType::Texture:
        Settings->SetTextureQuality(Value);
        break;
    case EQualityOptionType::VisualEffect:
        Settings->SetVisualEffectQuality(Value);
        break;
    case EQualityOptionType::PostProcessing:
        Settings->SetPostProcessingQuality(Value);
        break;
    case EQualityOptionType::Foliage:
        Settings->SetFoliageQuality(Value);
        break;
    case EQualityOptionType::Audio:
        Settings->SetAudioQualityLevel(Value);
        break;
    case EQualityOptionType::Animals:
        // Any positive value switches the option on; zero and negative values switch it off.
        Settings->Animals = Value > 0;
        break;
    case EQualityOptionType::PostProcessEnabled:
        Settings->PostProcessEnabled = Value > 0;
        break;
    // Sets the seven graphics levels together. Audio, Animals and PostProcessEnabled are not part
    // of it, and the change is reported once, as AllSettings.
    case EQualityOptionType::AllSettings:
        Settings->SetViewDistanceQuality(Value);
        Settings->SetShadowQuality(Value);
        Settings->SetAntiAliasingQuality(Value);
        Settings->SetTextureQuality(Value);
        Settings->SetVisualEffectQuality(Value);
        Settings->SetPostProcessingQuality(Value);
        Settings->SetFoliageQuality(Value);
        break;
    case EQualityOptionType::None:
        break;
    }
    OnQualitySettingChanged(Setting);
}

// Remembers the eight quality levels so that ApplyLastCustomSettings can bring them back. The two
// on/off options are not included.
void AInputController::UpdateLastCustomSettings()
{
    // Without this check GetQualitySetting would return 0 for each option, and those zeros would
    // replace the remembered levels.
    if (!Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings()))
    {
        return;
    }
    for (EQualityOptionType Option :
         {EQualityOptionType::ViewDistance, EQualityOptionType::Shadow, EQualityOptionType::AntiAliasing, EQualityOptionType::Texture,
          EQualityOptionType::VisualEffect, EQualityOptionType::PostProcessing, EQualityOptionType::Foliage, EQualityOptionType::Audio})
    {
        LastCustomSettings.Add(Option, GetQualitySetting(Option));
    }
}

// Each remembered option is set and reported separately. Before UpdateLastCustomSettings has
// stored anything, the map has no entries from it to restore.
void AInputController::ApplyLastCustomSettings()
{
    // SetQualitySetting does not touch the map, so walking it directly is safe.
    for (const auto& [Option, Value] : LastCustomSettings)
    {
        SetQualitySetting(Option, Value);
    }
}
