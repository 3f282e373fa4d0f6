/*
 * Keeps the player's video, quality and audio settings in one shared object and moves them between
 * memory, the config file and the window. GetGameUserSettings creates and loads that object on
 * first use. Setters change fields only; ApplySettings validates them, sets the window and saves.
 * Values from the config pass through ValidateSettings before use. FSimpleEvent, a small list of
 * callbacks with handles, is also implemented here.
 */
#include "GameUserSettings.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "ObjectConfig.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogGameUserSettings, Log, All)

namespace
{
const char* const ScalabilitySection = "ScalabilityGroups";
constexpr int32 MaxQualityLevel = 4;

// Returns a reference to the pointer itself, so that getting and releasing the settings work on
// the same variable.
UGameUserSettings*& EngineSettingsObject()
{
    static UGameUserSettings* Object = nullptr;
    return Object;
}

UClass* FindSettingsClass()
{
    FString ClassName;
    if (!GConfig->GetString("/Script/Engine.Engine", "GameUserSettingsClassName", ClassName, GEngineIni) || ClassName.IsEmpty())
    {
        return UGameUserSettings::StaticClass();
    }
    UClass* Class = FindClassByName(ClassName);
    // The class must derive from UGameUserSettings, because the object is used through that type,
    // and must not be abstract, because it is about to be instantiated. A bad name costs a
    // warning, not the settings.
    if (!Class || !Class->IsChildOf(UGameUserSettings::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogGameUserSettings, Warning, "Engine.ini GameUserSettingsClassName=%s is not a game user settings class; the engine's own is used.",
               *ClassName);
        return UGameUserSettings::StaticClass();
    }
    return Class;
}
} // namespace

// The returned number is the one stored with the handler, and the counter then moves on, so a
// removed handler's number is not handed out again by the next Add. The caller needs it for
// Remove.
int32 FSimpleEvent::Add(std::function<void()> Handler)
{
    Handlers.Emplace(NextHandle, std::move(Handler));
    return NextHandle++;
}

// An unknown handle matches no entry and leaves the list as it was.
void FSimpleEvent::Remove(int32 Handle)
{
    Handlers.RemoveAll([Handle](const TPair<int32, std::function<void()>>& Entry) { return Entry.Key == Handle; });
}

void FSimpleEvent::Broadcast() const
{
    // A handler may add or remove handlers; those added now wait for the next broadcast.
    const TArray<TPair<int32, std::function<void()>>> Snapshot = Handlers;
    // The loop walks the copy, so a handler removed by an earlier one during this broadcast is
    // still called once more.
    for (const auto& Entry : Snapshot)
    {
        if (Entry.Value)
        {
            Entry.Value();
        }
    }
}

UGameUserSettings::UGameUserSettings()
{
    SetToDefaults();
}

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
    UGameUserSettings*& Object = EngineSettingsObject();
    // Tests validity and not just null, so an object that was destroyed elsewhere is replaced by a
    // new one.
    if (!IsValid(Object))
    {
        Object = NewObject<UGameUserSettings>(GetTransientPackage(), FindSettingsClass());
        // The static pointer is not a reference the garbage collector can see; the root set keeps
        // the object alive until ReleaseGameUserSettings.
        Object->AddToRoot();
        Object->LoadSettings();
    }
    return Object;
}

// Drops the shared object without saving it. Pointers obtained earlier must not be used
// afterwards, and the next GetGameUserSettings builds a new object from the config.
void UGameUserSettings::ReleaseGameUserSettings()
{
    UGameUserSettings*& Object = EngineSettingsObject();
    if (IsValid(Object))
    {
        Object->RemoveFromRoot();
        Object->MarkPendingKill();
    }
    Object = nullptr;
}

FIntPoint UGameUserSettings::GetDesktopResolution()
{
    return FDisplayDevice::Get().GetPrimaryDisplaySize();
}

void UGameUserSettings::SetScreenResolution(FIntPoint Resolution)
{
    ResolutionSizeX = Resolution.X;
    ResolutionSizeY = Resolution.Y;
}

// Marks the current mode and size as the ones RevertVideoMode goes back to. Call it once the
// player has accepted the new picture.
void UGameUserSettings::ConfirmVideoMode()
{
    LastConfirmedFullscreenMode = FullscreenMode;
    LastUserConfirmedResolutionSizeX = ResolutionSizeX;
    LastUserConfirmedResolutionSizeY = ResolutionSizeY;
}

// Restores the fields only; the window changes when the settings are applied again.
void UGameUserSettings::RevertVideoMode()
{
    FullscreenMode = LastConfirmedFullscreenMode;
    ResolutionSizeX = LastUserConfirmedResolutionSizeX;
    ResolutionSizeY = LastUserConfirmedResolutionSizeY;
}

float UGameUserSettings::GetResolutionScaleNormalized() const
{
    return ScalabilityQuality.ResolutionQuality / 100.f;
}

void UGameUserSettings::SetResolutionScaleNormalized(float NewScaleNormalized)
{
    // NaN needs its own test because std::clamp would return it unchanged: its comparisons with
    // NaN are all false. An input of 1.5 becomes 1 and is stored as 100.
    const float Scale = std::isnan(NewScaleNormalized) ? 0.f : std::clamp(NewScaleNormalized, 0.f, 1.f);
    ScalabilityQuality.ResolutionQuality = Scale * 100.f;
}

int32 UGameUserSettings::ClampLevel(int32 Value)
{
    return std::clamp(Value, 0, MaxQualityLevel);
}

// Sets the eight quality groups to one level and leaves the resolution quality alone. A value of 7
// is stored as 4, and -1 as 0.
void UGameUserSettings::SetOverallScalabilityLevel(int32 Value)
{
    const int32 Level = ClampLevel(Value);
    ScalabilityQuality.ViewDistanceQuality = Level;
    ScalabilityQuality.AntiAliasingQuality = Level;
    ScalabilityQuality.ShadowQuality = Level;
    ScalabilityQuality.PostProcessQuality = Level;
    ScalabilityQuality.TextureQuality = Level;
    ScalabilityQuality.EffectsQuality = Level;
    ScalabilityQuality.FoliageQuality = Level;
    ScalabilityQuality.ShadingQuality = Level;
}

// Returns the common level, or -1 when the groups differ. Do not pass that -1 back to
// SetOverallScalabilityLevel, which would clamp it to 0 and lower every group.
int32 UGameUserSettings::GetOverallScalabilityLevel() const
{
    const FQualityLevels& Q = ScalabilityQuality;
    const int32 Levels[] = {Q.ViewDistanceQuality, Q.AntiAliasingQuality, Q.ShadowQuality, Q.PostProcessQuality,
                            Q.TextureQuality,      Q.EffectsQuality,      Q.FoliageQuality, Q.ShadingQuality};
    for (const int32 Level : Levels)
    {
        if (Level != Levels[0])
        {
            return -1;
        }
    }
    return Levels[0];
}

void UGameUserSettings::SetToDefaults()
{
    const FIntPoint Resolution = GetDefaultResolution();
    // The confirmed values start out equal to the current ones, so a revert before any
    // confirmation leads back to the defaults.
    ResolutionSizeX = LastUserConfirmedResolutionSizeX = Resolution.X;
    ResolutionSizeY = LastUserConfirmedResolutionSizeY = Resolution.Y;
    FullscreenMode = LastConfirmedFullscreenMode = GetDefaultWindowMode();
    bUseVSync = false;
    FrameRateLimit = 0.f;
    AudioQualityLevel = 0;
    ScalabilityQuality = FQualityLevels();
}

// Repairs bad values in place instead of rejecting them, so it may be called repeatedly. Current
// values are repaired before confirmed ones, because the confirmed ones are copied from them.
void UGameUserSettings::ValidateSettings()
{
    auto ValidMode = [](EWindowMode Mode) { return Mode == EWindowMode::Fullscreen || Mode == EWindowMode::WindowedFullscreen || Mode == EWindowMode::Windowed; };
    // Width and height are replaced together: 1920 by 0 becomes the full default resolution, not
    // 1920 by the default height.
    if (ResolutionSizeX < 1 || ResolutionSizeY < 1)
    {
        SetScreenResolution(GetDefaultResolution());
    }
    if (LastUserConfirmedResolutionSizeX < 1 || LastUserConfirmedResolutionSizeY < 1)
    {
        LastUserConfirmedResolutionSizeX = ResolutionSizeX;
        LastUserConfirmedResolutionSizeY = ResolutionSizeY;
    }
    if (!ValidMode(FullscreenMode))
    {
        FullscreenMode = GetDefaultWindowMode();
    }
    if (!ValidMode(LastConfirmedFullscreenMode))
    {
        LastConfirmedFullscreenMode = FullscreenMode;
    }
    // The isfinite test is needed because NaN is not less than zero and would pass the second
    // test.
    if (!std::isfinite(FrameRateLimit) || FrameRateLimit < 0.f)
    {
        FrameRateLimit = 0.f;
    }
    // The round trip through the setter does the clamping: a stored 150 is read as 1.5, cut to 1
    // and written back as 100.
    SetResolutionScaleNormalized(GetResolutionScaleNormalized());
    FQualityLevels& Q = ScalabilityQuality;
    for (int32* Level : {&Q.ViewDistanceQuality, &Q.AntiAliasingQuality, &Q.ShadowQuality, &Q.PostProcessQuality, &Q.TextureQuality,
                         &Q.EffectsQuality, &Q.FoliageQuality, &Q.ShadingQuality})
    {
        *Level = ClampLevel(*Level);
    }
    AudioQualityLevel = std::max(AudioQualityLevel, 0);
}

void UGameUserSettings::ApplySettings(bool bCheckForCommandLineOverrides)
{
    // The window is set before saving, and validation has run by then, so the repaired values are
    // what reaches the config.
    ApplyResolutionSettings(bCheckForCommandLineOverrides);
    ApplyNonResolutionSettings();
    SaveSettings();
}

void UGameUserSettings::ApplyResolutionSettings(bool bCheckForCommandLineOverrides)
{
    ValidateSettings();
    RequestResolutionChange(ResolutionSizeX, ResolutionSizeY, FullscreenMode, bCheckForCommandLineOverrides);
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
    // The stand-in renderer has nothing to switch; the values are read where they are used.
    ValidateSettings();
}

// Overrides change the parameters and not the fields, so they act on the window without being
// saved. With 1280 by 720 stored and ResX=1920 on the command line, the window gets 1920 by 720
// while the settings keep 1280.
void UGameUserSettings::RequestResolutionChange(int32 InResolutionX, int32 InResolutionY, EWindowMode InWindowMode, bool bDoOverrideCommandLine)
{
    if (bDoOverrideCommandLine)
    {
        const char* CommandLine = FCommandLine::Get();
        int32 Value = 0;
        // Each dimension is overridden separately, and a value that is missing, zero or negative
        // leaves the requested one.
        if (FParse::Value(CommandLine, "ResX=", Value) && Value > 0)
        {
            InResolutionX = Value;
        }
        if (FParse::Value(CommandLine, "ResY=", Value) && Value > 0)
        {
            InResolutionY = Value;
        }
        // If both switches are given, windowed wins.
        if (FParse::Param(CommandLine, "windowed"))
        {
            InWindowMode = EWindowMode::Windowed;
        }
        else if (FParse::Param(CommandLine, "fullscreen"))
        {
            InWindowMode = EWindowMode::Fullscreen;
        }
    }
    FDisplayDevice::Get().SetWindow(FIntPoint(InResolutionX, InResolutionY), InWindowMode);
}

// The key names must match those in LoadScalability, or a saved level would not be found again.
void UGameUserSettings::SaveScalability() const
{
    FConfigFile& File = GConfig->FindOrLoad(GGameUserSettingsIni);
    const FQualityLevels& Q = ScalabilityQuality;
    File.SetString(ScalabilitySection, "sg.ResolutionQuality", FString::SanitizeFloat(Q.ResolutionQuality));
    const TPair<const char*, int32> Levels[] = {{"sg.ViewDistanceQuality", Q.ViewDistanceQuality}, {"sg.AntiAliasingQuality", Q.AntiAliasingQuality},
                                                {"sg.ShadowQuality", Q.ShadowQuality},             {"sg.PostProcessQuality", Q.PostProcessQuality},
                                                {"sg.TextureQuality", Q.TextureQuality},           {"sg.EffectsQuality", Q.EffectsQuality},
                                                {"sg.FoliageQuality", Q.FoliageQuality},           {"sg.ShadingQuality", Q.ShadingQuality}};
    for (const auto& Level : Levels)
    {
        File.SetString(ScalabilitySection, Level.Key, FString::FromInt(Level.Value));
    }
}

void UGameUserSettings::LoadScalability()
{
    FQualityLevels& Q = ScalabilityQuality;
    GConfig->GetFloat(ScalabilitySection, "sg.ResolutionQuality", Q.ResolutionQuality, GGameUserSettingsIni);
    const TPair<const char*, int32*> Levels[] = {{"sg.ViewDistanceQuality", &Q.ViewDistanceQuality}, {"sg.AntiAliasingQuality", &Q.AntiAliasingQuality},
                                                 {"sg.ShadowQuality", &Q.ShadowQuality},             {"sg.PostProcessQuality", &Q.PostProcessQuality},
                                                 {"sg.TextureQuality", &Q.TextureQuality},           {"sg.EffectsQuality", &Q.EffectsQuality},
                                                 {"sg.FoliageQuality", &Q.FoliageQuality},           {"sg.ShadingQuality", &Q.ShadingQuality}};
    for (const auto& Level : Levels)
    {
        GConfig->GetInt(ScalabilitySection, Level.Key, *Level.Value, GGameUserSettingsIni);
    }
}

void UGameUserSettings::SaveSettings()
{
    // Quality levels have their own section and are written by hand; SaveConfig handles the
    // object's own properties.
    SaveScalability();
    FObjectConfig::SaveConfig(this, false);
}

void UGameUserSettings::LoadSettings(bool bForceReload)
{
    if (bForceReload)
    {
        // Rereads the file first, so values come from disk and not from the copy held by GConfig.
        GConfig->Reload(GGameUserSettingsIni);
    }
    FObjectConfig::LoadConfig(this);
    LoadScalability();
    // Comes last, because both loads above can bring in hand-edited values that are out of range.
    ValidateSettings();
}
