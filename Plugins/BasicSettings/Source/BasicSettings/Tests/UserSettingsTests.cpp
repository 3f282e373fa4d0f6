/*
 * Checks how user settings move between controller fields, console variables, the settings object,
 * the ini text and the display device. Setters change memory or the device, and the Save methods
 * write a group to its ini. The round-trip tests save, drop the cached config and load through a
 * new controller, so a value that comes back must have been read from the saved text. Console
 * variables and the engine's settings objects are shared between tests, so some tests put back
 * what they changed.
 */
#include "BasicSettings_GameInstance.h"
#include "InputSettings.h"
#include "Internationalization/Internationalization.h"
#include "PlayerInput.h"
#include "SettingsSaving.h"
#include "SettingsTestFixture.h"
#include "VerdanholmUserSettings.h"

#include "HAL/ConsoleManager.h"

#include <limits>

namespace
{
// Uses EXPECT because an ASSERT can't be placed in a function that returns a value. A missing
// variable is therefore reported by name and null is returned to the caller.
IConsoleVariable* Variable(const char* Name)
{
    IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name);
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
}

// The cast gives null when the engine's settings object is of another class, which is how the
// defaults test notices a wrong class in the config.
UVerdanholmUserSettings* GameSettings()
{
    return Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
}
} // namespace

using UserSettings = FSettingsTest;

TEST_F(UserSettings, TheConsoleVariablesExistFromProgramStart)
{
    // No controller is created first, so the variables can't depend on one having loaded its
    // settings.
    for (const char* Name : {"Tessaron.MainVolume", "Tessaron.MusicVolume", "Tessaron.FxVolume", "Tessaron.AlwaysShowSkills"})
    {
        ASSERT_NE(Variable(Name), nullptr);
        EXPECT_TRUE(Variable(Name)->GetHelp().IsEmpty());
    }
}

TEST_F(UserSettings, AFreshProfileLoadsTheDefaultsOfEveryGroup)
{
    // Created without a world or a pawn: loading a group needs neither.
    AInputController* Controller = NewObject<AInputController>();
    Controller->LoadAudioSettings();
    EXPECT_FLOAT_EQ(Variable("Tessaron.MainVolume")->GetFloat(), 0.8f);
    EXPECT_FLOAT_EQ(Variable("Tessaron.MusicVolume")->GetFloat(), 1.f);
    EXPECT_FLOAT_EQ(Variable("Tessaron.FxVolume")->GetFloat(), 1.f);

    Controller->LoadGameplaySettings();
    EXPECT_EQ(Controller->CurrentLanguage, ELanguage::English);
    EXPECT_TRUE(Controller->CurrentDayNightCycle);
    EXPECT_FLOAT_EQ(Controller->CurrentTooltipDespawnTime, 0.2f);
    EXPECT_FLOAT_EQ(Controller->CurrentTooltipLockTime, 0.5f);
    EXPECT_FALSE(Controller->CurrentTooltipSpawnTimeOverride);
    EXPECT_FLOAT_EQ(Controller->CurrentTooltipSpawnTime, 0.2f);
    EXPECT_EQ(Variable("Tessaron.AlwaysShowSkills")->GetInt(), 0);

    UVerdanholmUserSettings* Settings = GameSettings();
    ASSERT_NE(Settings, nullptr) << "the Engine config names the game's settings class";
    EXPECT_TRUE(Settings->Animals);
    EXPECT_TRUE(Settings->PostProcessEnabled);
    EXPECT_EQ(Settings->AgreementVersion, 1);
    // Loading alone writes no group.
    EXPECT_TRUE(UserConfigText("Audio").IsEmpty());
    EXPECT_TRUE(UserConfigText("Gameplay").IsEmpty());
}

TEST_F(UserSettings, AudioReachesTheIniOnlyThroughSave)
{
    AInputController* Controller = NewObject<AInputController>();
    Controller->LoadAudioSettings();
    // Changing the variable alone must leave the ini untouched; only the explicit save below
    // writes it.
    Variable("Tessaron.MusicVolume")->Set(0.25f, ECVF_SetByConsole);
    EXPECT_TRUE(UserConfigText("Audio").IsEmpty());
    Controller->SaveAudioSettings();
    const FString Text = UserConfigText("Audio");
    EXPECT_TRUE(Text.Contains("[/Script/BasicSettings.AudioSaving]")) << *Text;
    EXPECT_TRUE(Text.Contains("MusicVolume=0.25")) << *Text;

    ForgetCachedConfig();
    // Overwrites the saved value, so 0.25 can only return from the ini. Console priority outranks
    // the other ways of setting a variable in Unreal, so loading has to win even over a value
    // typed at the console.
    Variable("Tessaron.MusicVolume")->Set(0.9f, ECVF_SetByConsole);
    NewObject<AInputController>()->LoadAudioSettings();
    EXPECT_FLOAT_EQ(Variable("Tessaron.MusicVolume")->GetFloat(), 0.25f);
    // Never changed in this test, so it comes back with its default of 0.8.
    EXPECT_FLOAT_EQ(Variable("Tessaron.MainVolume")->GetFloat(), 0.8f);
}

TEST_F(UserSettings, GameplaySetsChangeMemoryAndSaveWritesThem)
{
    AInputController* Controller = NewObject<AInputController>();
    Controller->LoadGameplaySettings();
    struct FCase
    {
        EGameplayOptionType Setting;
        float FloatValue;
        bool BoolValue;
        float ExpectedFloat;
        bool ExpectedBool;
    };
    // Each option reads only the argument of its own kind, and both getters are then asked.
    // TooltipSpawnTimeOverride given 9.0 and true stores true, which the float getter reports as
    // 1.0. TooltipDespawnTime given 1.5 and true stores 1.5, and the boolean getter answers false
    // for it. None stores nothing and reads as 0 and false.
    const FCase Cases[] = {
        {EGameplayOptionType::DayNightCycle, 7.f, false, 0.f, false},
        {EGameplayOptionType::TooltipDespawnTime, 1.5f, true, 1.5f, false},
        {EGameplayOptionType::TooltipLockTime, 2.5f, true, 2.5f, false},
        {EGameplayOptionType::TooltipSpawnTimeOverride, 9.f, true, 1.f, true},
        {EGameplayOptionType::TooltipSpawnTime, 0.75f, false, 0.75f, false},
        {EGameplayOptionType::None, 3.f, true, 0.f, false},
    };
    for (const FCase& Case : Cases)
    {
        Controller->SetGameplaySetting(Case.Setting, Case.FloatValue, Case.BoolValue);
        EXPECT_FLOAT_EQ(Controller->GetGameplayFloatSetting(Case.Setting), Case.ExpectedFloat) << int(Case.Setting);
        EXPECT_EQ(Controller->GetGameplayBooleanSetting(Case.Setting), Case.ExpectedBool) << int(Case.Setting);
    }
    // This option is held in its console variable rather than in a controller field, and the save
    // picks it up from there.
    Variable("Tessaron.AlwaysShowSkills")->Set(1, ECVF_SetByCode);
    EXPECT_TRUE(UserConfigText("Gameplay").IsEmpty());
    Controller->SaveGameplaySettings();
    const FString Text = UserConfigText("Gameplay");
    EXPECT_TRUE(Text.Contains("[/Script/BasicSettings.GameplaySaving]")) << *Text;
    EXPECT_TRUE(Text.Contains("AlwaysShowSkills=True")) << *Text;

    ForgetCachedConfig();
    // Set back to 0 so that the 1 checked after loading must come from the ini.
    Variable("Tessaron.AlwaysShowSkills")->Set(0, ECVF_SetByCode);
    AInputController* Next = NewObject<AInputController>();
    Next->LoadGameplaySettings();
    EXPECT_FALSE(Next->CurrentDayNightCycle);
    EXPECT_FLOAT_EQ(Next->CurrentTooltipDespawnTime, 1.5f);
    EXPECT_FLOAT_EQ(Next->CurrentTooltipLockTime, 2.5f);
    EXPECT_TRUE(Next->CurrentTooltipSpawnTimeOverride);
    EXPECT_FLOAT_EQ(Next->CurrentTooltipSpawnTime, 0.75f);
    EXPECT_EQ(Variable("Tessaron.AlwaysShowSkills")->GetInt(), 1);

    // Reset is memory only and leaves the language and the skills variable alone.
    Next->ResetGameplaySettings();
    EXPECT_TRUE(Next->CurrentDayNightCycle);
    EXPECT_FLOAT_EQ(Next->CurrentTooltipLockTime, 0.5f);
    EXPECT_EQ(Variable("Tessaron.AlwaysShowSkills")->GetInt(), 1);
    EXPECT_EQ(Next->CurrentLanguage, ELanguage::English);
    // Memory is back at 0.5 while the ini still holds 2.5: a reset is lost on the next load unless
    // it is saved.
    EXPECT_TRUE(UserConfigText("Gameplay").Contains("TooltipLockTime=2.5"));
    // The variable outlives this test, so it is returned to its default for those that follow.
    Variable("Tessaron.AlwaysShowSkills")->Set(0, ECVF_SetByCode);
}

TEST_F(UserSettings, SavedInputMappingsReplaceOnlyTheKindsThatWereSaved)
{
    UInputSettings* Project = UInputSettings::GetInputSettings();
    // The input settings are one shared object, so the project's mappings are copied here and put
    // back at the end.
    const TArray<FInputActionKeyMapping> ProjectActions = Project->ActionMappings;
    const TArray<FInputAxisKeyMapping> ProjectAxes = Project->AxisMappings;
    Project->ActionMappings = {FInputActionKeyMapping("Back", EKeys::Escape)};
    Project->AxisMappings = {FInputAxisKeyMapping("MoveForward", EKeys::W, 1.f)};

    AInputController* Controller = NewObject<AInputController>();
    Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
    // Passing true restores the defaults, filling the player input from the project's mappings
    // before the test edits them.
    Controller->PlayerInput->ForceRebuildingKeyMaps(true);
    // One kind is changed and the other emptied: the axis moves from W to Up, and no action
    // mapping is left. After loading, the axis must be Up while Back is still on Escape, since an
    // empty array counts as nothing saved.
    Controller->PlayerInput->AxisMappings = {FInputAxisKeyMapping("MoveForward", EKeys::Up, 1.f)};
    Controller->PlayerInput->ActionMappings.Reset();
    Controller->SaveInputSettings();
    EXPECT_TRUE(UserConfigText("Input").Contains("[/Script/BasicSettings.InputSaving]"));

    ForgetCachedConfig();
    AInputController* Next = NewObject<AInputController>();
    Next->PlayerInput = NewObject<UPlayerInput>(Next);
    Next->PlayerInput->ForceRebuildingKeyMaps(true);
    Next->LoadInputSettings();
    EXPECT_EQ(Next->PlayerInput->ActionMappings, Project->ActionMappings) << "an empty saved array keeps the project's";
    EXPECT_EQ(Next->PlayerInput->AxisMappings, (TArray<FInputAxisKeyMapping>{FInputAxisKeyMapping("MoveForward", EKeys::Up, 1.f)}));

    // Reset goes back to the project's mappings, so MoveForward is on W again whatever was saved.
    Next->ResetInputSettings();
    EXPECT_EQ(Next->PlayerInput->AxisMappings, Project->AxisMappings);

    // The checks above are all EXPECT, which don't leave the test on failure, so the restore is
    // still reached.
    Project->ActionMappings = ProjectActions;
    Project->AxisMappings = ProjectAxes;
}

TEST_F(UserSettings, VolumeVariablesDriveTheBaseSoundMixClampedToUnit)
{
    UBasicSettings_GameInstance* Instance = NewObject<UBasicSettings_GameInstance>();
    Instance->BaseSoundMix = NewObject<USoundMix>();
    Instance->MasterSoundClass = NewObject<USoundClass>();
    Instance->MusicSoundClass = NewObject<USoundClass>();
    Instance->FxSoundClass = NewObject<USoundClass>();
    // The volume overrides act on this mix, so it has to be active before they can be heard in a
    // class volume.
    FAudioDevice::Get().PushSoundMixModifier(Instance->BaseSoundMix);

    struct FCase
    {
        const char* Name;
        float Value;
        USoundClass* Class;
        float Expected;
    };
    // Values are held within 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and NaN becomes 0 rather than
    // spreading into the mix. 0.4 and 0.6 pass unchanged. Each variable drives its own sound
    // class, with MainVolume going to the master class.
    const FCase Cases[] = {
        {"Tessaron.MusicVolume", 1.5f, Instance->MusicSoundClass, 1.f},
        {"Tessaron.MusicVolume", -0.2f, Instance->MusicSoundClass, 0.f},
        {"Tessaron.MusicVolume", std::numeric_limits<float>::quiet_NaN(), Instance->MusicSoundClass, 0.f},
        {"Tessaron.FxVolume", 0.4f, Instance->FxSoundClass, 0.4f},
        {"Tessaron.MainVolume", 0.6f, Instance->MasterSoundClass, 0.6f},
    };
    for (const FCase& Case : Cases)
    {
        Variable(Case.Name)->Set(Case.Value, ECVF_SetByConsole);
        // The override fades in over one second.
        FAudioDevice::Get().Update(1.5f);
        // Compared with a tolerance because the volume is the result of a fade.
        EXPECT_NEAR(FAudioDevice::Get().GetSoundClassVolume(Case.Class), Case.Expected, 1e-4f) << Case.Name << " " << Case.Value;
    }
}

TEST_F(UserSettings, WindowedResolutionsAreThoseSmallerThanTheDisplay)
{
    FDisplayDevice::Get().SetPrimaryDisplaySize(FIntPoint(1920, 1080));
    FDisplayDevice::Get().SetSupportedFullscreenResolutions({{1280, 720}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1000}});
    TArray<FIntPoint> Windowed;
    NewObject<AInputController>()->GetWindowedResolutions(Windowed);
    // Both sizes kept are below 1920x1080 in width and in height. The display's own size is left
    // out, and so is 2560x1000, although its height alone would fit.
    EXPECT_EQ(Windowed, (TArray<FIntPoint>{{1280, 720}, {1680, 1050}}));
}

TEST_F(UserSettings, AWindowedResolutionSnapsToTheNearestWindowedOne)
{
    FDisplayDevice::Get().SetPrimaryDisplaySize(FIntPoint(1920, 1080));
    FDisplayDevice::Get().SetSupportedFullscreenResolutions({{800, 600}, {1024, 768}});
    struct FCase
    {
        FIntPoint Requested;
        EWindowMode Mode;
        FIntPoint Expected;
    };
    // For 1000x700 the differences are 24 and 68 to 1024x768 but 200 and 100 to 800x600, so the
    // larger entry is nearer. 912x684 lies 112 and 84 from both entries, a true tie. Fullscreen
    // requests aren't snapped, so 1000x700 stays as it is even though no entry matches it.
    const FCase Cases[] = {
        {{1000, 700}, EWindowMode::Windowed, {1024, 768}},
        {{800, 600}, EWindowMode::Windowed, {800, 600}},
        // Equal distance: the first entry wins.
        {{912, 684}, EWindowMode::Windowed, {800, 600}},
        {{1000, 700}, EWindowMode::Fullscreen, {1000, 700}},
    };
    AInputController* Controller = NewObject<AInputController>();
    for (const FCase& Case : Cases)
    {
        Controller->SetFullscreenResolution(Case.Requested.X, Case.Requested.Y, Case.Mode);
        int32 Wide = 0;
        int32 Tall = 0;
        EXPECT_EQ(Controller->GetScreenResolution(Wide, Tall), Case.Mode);
        EXPECT_EQ(FIntPoint(Wide, Tall), Case.Expected) << Case.Requested.X << "x" << Case.Requested.Y;
        EXPECT_EQ(FDisplayDevice::Get().GetWindowMode(), Case.Mode);
    }
}

TEST_F(UserSettings, WantedSetConfirmAndRevert)
{
    AInputController* Controller = NewObject<AInputController>();
    Controller->SetFullscreenResolution(1600, 900, EWindowMode::Fullscreen);
    // Only this call moves the confirmed size in this test; the set further down leaves it at
    // 1600x900.
    Controller->ConfirmFullscreenResolution();
    EXPECT_EQ(Controller->LastUserConfirmedResolutionSize, FIntPoint(1600, 900));

    Controller->SetWantedResolution(1280, 720, EWindowMode::Windowed);
    int32 Wide = 0;
    int32 Tall = 0;
    EXPECT_EQ(Controller->GetWantedResolution(Wide, Tall), EWindowMode::Windowed);
    EXPECT_EQ(FIntPoint(Wide, Tall), FIntPoint(1280, 720));

    Controller->SetFullscreenResolution(1280, 720, EWindowMode::Fullscreen);
    EXPECT_EQ(Controller->LastUserConfirmedResolutionSize, FIntPoint(1600, 900)) << "set is not confirmed";
    // Revert goes back to the confirmed size and mode, and also drops the wanted resolution.
    // GetWantedResolution then answers with the resolution in use, so it reports 1600x900
    // fullscreen instead of the earlier 1280x720 windowed.
    Controller->RevertFullscreenResolution();
    EXPECT_FALSE(Controller->HasWantedResolution);
    EXPECT_EQ(Controller->GetWantedResolution(Wide, Tall), EWindowMode::Fullscreen);
    EXPECT_EQ(FIntPoint(Wide, Tall), FIntPoint(1600, 900));
    EXPECT_EQ(FDisplayDevice::Get().GetWindowSize(), FIntPoint(1600, 900));
}

TEST_F(UserSettings, VideoSettingsRoundTripAndResetKeepsTheGameFields)
{
    AInputController* Controller = NewObject<AInputController>();
    // The values differ from the defaults where these are known from the tests, such as 144
    // against 60 frames, so a load that did nothing would show.
    Controller->SetResolutionScale(0.5f);
    Controller->SetVSync(true);
    Controller->SetFrameRateLimit(144.f);
    Controller->SetQualitySetting(EQualityOptionType::Shadow, 1);
    Controller->SetQualitySetting(EQualityOptionType::Audio, 2);
    Controller->SetQualitySetting(EQualityOptionType::Animals, 0);
    GameSettings()->AgreementVersion = 4;
    Controller->SetFullscreenResolution(1280, 720, EWindowMode::Fullscreen);
    Controller->SaveUserSettings();
    EXPECT_TRUE(UserConfigText("GameUserSettings").Contains("[/Script/BasicSettings.VerdanholmUserSettings]"));

    ForgetCachedConfig();
    AInputController* Next = NewObject<AInputController>();
    Next->LoadUserSettings();
    EXPECT_FLOAT_EQ(Next->GetResolutionScale(), 0.5f);
    EXPECT_TRUE(Next->GetVSync());
    EXPECT_FLOAT_EQ(Next->GetFrameRateLimit(), 144.f);
    EXPECT_EQ(Next->GetQualitySetting(EQualityOptionType::Shadow), 1);
    EXPECT_EQ(Next->GetQualitySetting(EQualityOptionType::Audio), 2);
    EXPECT_EQ(Next->GetQualitySetting(EQualityOptionType::Animals), 0);
    EXPECT_EQ(GameSettings()->AgreementVersion, 4);
    // The loaded resolution counts as confirmed, although this test never calls the confirm
    // method, and it is applied to the window as well.
    EXPECT_EQ(Next->LastUserConfirmedResolutionSize, FIntPoint(1280, 720));
    EXPECT_EQ(FDisplayDevice::Get().GetWindowSize(), FIntPoint(1280, 720));

    // Frame rate and vsync return to their defaults, but Animals stays 0 and the agreement version
    // stays 4. Those belong to the game's own settings class, and a player who accepted version 4
    // keeps that after a reset.
    Next->ResetUserSettings();
    EXPECT_FLOAT_EQ(Next->GetFrameRateLimit(), 60.f);
    EXPECT_FALSE(Next->GetVSync());
    EXPECT_EQ(Next->GetQualitySetting(EQualityOptionType::Animals), 0);
    EXPECT_EQ(GameSettings()->AgreementVersion, 4);

    // The scale is held within 0 to 1: NaN turns into 0 and 3 into 1.
    Next->SetResolutionScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Next->GetResolutionScale(), 0.f);
    Next->SetResolutionScale(3.f);
    EXPECT_FLOAT_EQ(Next->GetResolutionScale(), 1.f);
}

TEST_F(UserSettings, QualityOptionsAndTheLastCustomLevels)
{
    AInputController* Controller = NewObject<AInputController>();
    // Audio gets a value other than the 2 set next, so an AllSettings write that reached it would
    // be noticed.
    Controller->SetQualitySetting(EQualityOptionType::Audio, 3);
    Controller->SetQualitySetting(EQualityOptionType::AllSettings, 2);
    for (EQualityOptionType Group : {EQualityOptionType::ViewDistance, EQualityOptionType::Shadow, EQualityOptionType::AntiAliasing,
                                     EQualityOptionType::Texture, EQualityOptionType::VisualEffect, EQualityOptionType::PostProcessing,
                                     EQualityOptionType::Foliage})
    {
        EXPECT_EQ(Controller->GetQualitySetting(Group), 2) << int(Group);
    }
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Audio), 3);
    // Boolean options are read as 0 or 1, and AllSettings leaves these two on.
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Animals), 1);
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::PostProcessEnabled), 1);
    // AllSettings is only a way to write the groups; reading it gives 0 even though they all stand
    // at 2.
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::AllSettings), 0);

    // Before any update the constructor's zeros apply, Animals included.
    Controller->ApplyLastCustomSettings();
    // Shadow drops from 2 to 0 and Animals from 1 to 0, while Audio keeps its 3.
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Shadow), 0);
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Animals), 0);
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Audio), 3);

    Controller->SetQualitySetting(EQualityOptionType::Texture, 4);
    // Takes a snapshot of the current levels: Texture 4, Audio 3 and Shadow 0, the last left over
    // from the apply above.
    Controller->UpdateLastCustomSettings();
    EXPECT_EQ(Controller->LastCustomSettings.Num(), 9);
    EXPECT_EQ(Controller->LastCustomSettings[EQualityOptionType::Texture], 4);
    EXPECT_EQ(Controller->LastCustomSettings[EQualityOptionType::Audio], 3);
    // Moves the groups away from the snapshot, so Texture 4 and Shadow 0 can only come from
    // applying it.
    Controller->SetQualitySetting(EQualityOptionType::AllSettings, 1);
    Controller->ApplyLastCustomSettings();
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Texture), 4);
    EXPECT_EQ(Controller->GetQualitySetting(EQualityOptionType::Shadow), 0);
}

TEST(InputControllerCamera, CalculateCameraEndPositionMeetsThePlane)
{
    struct FCase
    {
        FVector Origin;
        FVector Direction;
        float Height;
        bool Hits;
        FVector End;
    };
    // The ray is followed until its Z equals Height. In the first case (0 - 100) / -1 gives 100
    // steps, ending at (100, 200, 0). In the second (10 - 50) / -2 gives 20 steps, so the
    // direction need not have unit length. A level ray never meets the plane, and a rising one
    // would meet it only behind its origin, so both report false.
    const FCase Cases[] = {
        {FVector(0, 0, 100), FVector(1, 2, -1), 0.f, true, FVector(100, 200, 0)},
        {FVector(10, 0, 50), FVector(0, 0, -2), 10.f, true, FVector(10, 0, 10)},
        {FVector(0, 0, 100), FVector(1, 0, 0), 0.f, false, FVector(7, 7, 7)},
        {FVector(0, 0, 100), FVector(1, 0, 1), 0.f, false, FVector(7, 7, 7)},
    };
    for (const FCase& Case : Cases)
    {
        AInputController* Controller = NewObject<AInputController>();
        // A marker value: on a miss the output must be left as the caller set it.
        FVector End(7, 7, 7);
        EXPECT_EQ(Controller->CalculateCameraEndPosition(Case.Origin, Case.Direction, Case.Height, End), Case.Hits);
        EXPECT_EQ(End, Case.End);
    }
}
