#pragma once

#include "CoreMinimal.h"
#include "DisplayDevice.h"
#include "Math/IntPoint.h"
#include "UObject/Object.h"
#include "GameUserSettings.generated.h"

#include <functional>

// The scalability groups: levels 0 (low) to 4 (cinematic); ResolutionQuality is a percentage.
struct FQualityLevels
{
    float ResolutionQuality = 100.f;
    int32 ViewDistanceQuality = 3;
    int32 AntiAliasingQuality = 3;
    int32 ShadowQuality = 3;
    int32 PostProcessQuality = 3;
    int32 TextureQuality = 3;
    int32 EffectsQuality = 3;
    int32 FoliageQuality = 3;
    int32 ShadingQuality = 3;

    bool operator==(const FQualityLevels& Other) const = default;
};

// A list of native handlers run together ("the UI needs an update").
class FSimpleEvent
{
public:
    int32 Add(std::function<void()> Handler);
    void Remove(int32 Handle);
    void Broadcast() const;

private:
    TArray<TPair<int32, std::function<void()>>> Handlers;
    int32 NextHandle = 1;
};

// The player's video settings, kept in the GameUserSettings config: the config properties in
// the section of the object's class ("[/Script/Engine.GameUserSettings]", or a subclass's), the
// quality levels in "[ScalabilityGroups]" as "sg.<Group>=<level>".
//
// Set operations change memory only; ApplySettings applies the resolution and window mode to
// the display and saves; SaveSettings saves. The engine's object is of the class named by
// "[/Script/Engine.Engine] GameUserSettingsClassName=" in the Engine config (this class when
// absent or not a subclass), made and loaded on first use.
UCLASS(config = GameUserSettings, configdonotcheckdefaults)
class UGameUserSettings : public UObject
{
    GENERATED_BODY()

public:
    UGameUserSettings();

    static UGameUserSettings* GetGameUserSettings();
    // Drops the engine's object; the next GetGameUserSettings makes and loads a fresh one.
    static void ReleaseGameUserSettings();

    // Resolution and window mode as set (not necessarily applied or confirmed).
    FIntPoint GetScreenResolution() const { return FIntPoint(ResolutionSizeX, ResolutionSizeY); }
    void SetScreenResolution(FIntPoint Resolution);
    EWindowMode GetFullscreenMode() const { return FullscreenMode; }
    void SetFullscreenMode(EWindowMode InFullscreenMode) { FullscreenMode = InFullscreenMode; }
    FIntPoint GetLastConfirmedScreenResolution() const { return FIntPoint(LastUserConfirmedResolutionSizeX, LastUserConfirmedResolutionSizeY); }
    EWindowMode GetLastConfirmedFullscreenMode() const { return LastConfirmedFullscreenMode; }
    // The current values become the confirmed ones.
    void ConfirmVideoMode();
    // The confirmed values become the current ones (not applied).
    void RevertVideoMode();
    static FIntPoint GetDesktopResolution();
    static FIntPoint GetDefaultResolution() { return GetDesktopResolution(); }
    static EWindowMode GetDefaultWindowMode() { return EWindowMode::WindowedFullscreen; }

    bool IsVSyncEnabled() const { return bUseVSync; }
    void SetVSyncEnabled(bool bEnable) { bUseVSync = bEnable; }
    // Frames per second; 0 means no limit.
    float GetFrameRateLimit() const { return FrameRateLimit; }
    void SetFrameRateLimit(float NewLimit) { FrameRateLimit = NewLimit; }
    // The resolution scale in [0, 1] (the percentage over 100).
    float GetResolutionScaleNormalized() const;
    // Clamped to [0, 1]; NaN gives 0.
    void SetResolutionScaleNormalized(float NewScaleNormalized);

    int32 GetViewDistanceQuality() const { return ScalabilityQuality.ViewDistanceQuality; }
    void SetViewDistanceQuality(int32 Value) { ScalabilityQuality.ViewDistanceQuality = ClampLevel(Value); }
    int32 GetShadowQuality() const { return ScalabilityQuality.ShadowQuality; }
    void SetShadowQuality(int32 Value) { ScalabilityQuality.ShadowQuality = ClampLevel(Value); }
    int32 GetAntiAliasingQuality() const { return ScalabilityQuality.AntiAliasingQuality; }
    void SetAntiAliasingQuality(int32 Value) { ScalabilityQuality.AntiAliasingQuality = ClampLevel(Value); }
    int32 GetTextureQuality() const { return ScalabilityQuality.TextureQuality; }
    void SetTextureQuality(int32 Value) { ScalabilityQuality.TextureQuality = ClampLevel(Value); }
    int32 GetVisualEffectQuality() const { return ScalabilityQuality.EffectsQuality; }
    void SetVisualEffectQuality(int32 Value) { ScalabilityQuality.EffectsQuality = ClampLevel(Value); }
    int32 GetPostProcessingQuality() const { return ScalabilityQuality.PostProcessQuality; }
    void SetPostProcessingQuality(int32 Value) { ScalabilityQuality.PostProcessQuality = ClampLevel(Value); }
    int32 GetFoliageQuality() const { return ScalabilityQuality.FoliageQuality; }
    void SetFoliageQuality(int32 Value) { ScalabilityQuality.FoliageQuality = ClampLevel(Value); }
    int32 GetShadingQuality() const { return ScalabilityQuality.ShadingQuality; }
    void SetShadingQuality(int32 Value) { ScalabilityQuality.ShadingQuality = ClampLevel(Value); }
    // Every group but the resolution; the overall level is -1 when the groups differ.
    void SetOverallScalabilityLevel(int32 Value);
    int32 GetOverallScalabilityLevel() const;
    const FQualityLevels& GetQualityLevels() const { return ScalabilityQuality; }
    int32 GetAudioQualityLevel() const { return AudioQualityLevel; }
    void SetAudioQualityLevel(int32 QualityLevel) { AudioQualityLevel = QualityLevel; }

    // The engine's defaults: the desktop resolution in windowed fullscreen (also as the
    // confirmed values), no v-sync, no frame-rate limit, quality 3, full resolution scale.
    virtual void SetToDefaults();
    // Puts out-of-range values back in range (a resolution below 1 x 1 becomes the default).
    virtual void ValidateSettings();
    // Applies resolution and window mode, then the other settings, then saves.
    virtual void ApplySettings(bool bCheckForCommandLineOverrides);
    void ApplyResolutionSettings(bool bCheckForCommandLineOverrides);
    void ApplyNonResolutionSettings();
    // Asks the display for the resolution and mode; with bDoOverrideCommandLine the command
    // line's "-ResX=", "-ResY=", "-windowed" and "-fullscreen" win.
    static void RequestResolutionChange(int32 InResolutionX, int32 InResolutionY, EWindowMode InWindowMode, bool bDoOverrideCommandLine = true);

    virtual void SaveSettings();
    // With bForceReload the ini is read from disk again first.
    virtual void LoadSettings(bool bForceReload = false);

    FSimpleEvent& OnGameUserSettingsUINeedsUpdate() { return UINeedsUpdate; }

protected:
    UPROPERTY(config)
    bool bUseVSync = false;

    UPROPERTY(config)
    int32 ResolutionSizeX = 1920;

    UPROPERTY(config)
    int32 ResolutionSizeY = 1080;

    UPROPERTY(config)
    int32 LastUserConfirmedResolutionSizeX = 1920;

    UPROPERTY(config)
    int32 LastUserConfirmedResolutionSizeY = 1080;

    UPROPERTY(config)
    EWindowMode FullscreenMode = EWindowMode::WindowedFullscreen;

    UPROPERTY(config)
    EWindowMode LastConfirmedFullscreenMode = EWindowMode::WindowedFullscreen;

    UPROPERTY(config)
    float FrameRateLimit = 0.f;

    UPROPERTY(config)
    int32 AudioQualityLevel = 0;

    FQualityLevels ScalabilityQuality;

private:
    FSimpleEvent UINeedsUpdate;

    static int32 ClampLevel(int32 Value);
    void LoadScalability();
    void SaveScalability() const;
};
