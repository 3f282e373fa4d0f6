/*
 * Checks how object properties travel between layered config files, class defaults and live
 * objects, and how the game's user settings and the display build on that. A usual test loads an
 * object, changes it, saves it, drops the cached config and loads a new object, so that the values
 * must come from the user file. The settings tests add a second step: setters change memory, and
 * applying pushes the values to the display and the file. Class defaults, the command line and the
 * display are shared by the whole process, so tests put back the defaults and command line they
 * change.
 */
#include "ObjectConfig.h"
#include "PersistenceTestPaths.h"
#include "PersistenceTestTypes.h"
#include "UserInterfaceSettings.h"

#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using PersistenceConfig = PersistenceTest::FConfigTest;

// The first half reads the values the default config supplies; the second half saves changed
// values and reads them into a new object. NotConfig is set to 99 but is not a config property, so
// the new object shows its default of 5.
TEST_F(PersistenceConfig, ConfigPropertiesComeFromTheDefaultsAndGoToTheUserFile)
{
    UPersistenceTestConfig* Config = NewObject<UPersistenceTestConfig>();
    FObjectConfig::LoadConfig(Config);
    EXPECT_EQ(Config->Volume, 0.5f);
    EXPECT_STREQ(*Config->Language, "de");
    ASSERT_EQ(Config->Mappings.Num(), 1);
    EXPECT_EQ(Config->Mappings[0], FInputActionKeyMapping("Back", EKeys::Escape));
    EXPECT_EQ(Config->Names, (TArray<FName>{"First", "Second"}));
    EXPECT_EQ(Config->Fixed[0], 0);
    EXPECT_EQ(Config->Fixed[1], 9);
    EXPECT_EQ(Config->Shared, 3);
    EXPECT_EQ(Config->Rank, EPersistenceTestRank::Baron);

    Config->Volume = 0.3f;
    // The outer spaces have to survive, although ini values are commonly trimmed when read.
    Config->Language = " two words ";
    Config->Rank = EPersistenceTestRank::Duke;
    // The default config supplies two names. A reload must give the one saved here, so the saved
    // list has to replace the default entries and not add to them.
    Config->Names = {"Only"};
    Config->Mappings.Add(FInputActionKeyMapping("QuickSave", EKeys::S, false, true));
    Config->NotConfig = 99;
    // With false the class defaults stay as they were. Otherwise a new object would start with the
    // changed values and the reload below would prove nothing about the file.
    ASSERT_TRUE(FObjectConfig::SaveConfig(Config, false));

    const FString Text = UserConfigText("PersistenceTest");
    EXPECT_TRUE(Text.Contains("[/Script/EngineTests.PersistenceTestConfig]")) << *Text;
    EXPECT_TRUE(Text.Contains("Volume=0.3")) << *Text;
    // The false and true passed to the mapping above are Shift and Ctrl, which come out as
    // bShift=False and bCtrl=True. The plus sign adds this entry to the list.
    EXPECT_TRUE(Text.Contains("+Mappings=(ActionName=\"QuickSave\",bShift=False,bCtrl=True,bAlt=False,bCmd=False,Key=S)")) << *Text;
    EXPECT_FALSE(Text.Contains("NotConfig")) << *Text;

    // Without this the next load could be answered from the config held in memory instead of from
    // the written file.
    ForgetCachedConfig();
    UPersistenceTestConfig* Reloaded = NewObject<UPersistenceTestConfig>();
    FObjectConfig::LoadConfig(Reloaded);
    EXPECT_EQ(Reloaded->Volume, 0.3f);
    EXPECT_TRUE(Reloaded->Language.Equals(" two words ", ESearchCase::CaseSensitive)) << *Reloaded->Language;
    EXPECT_EQ(Reloaded->Rank, EPersistenceTestRank::Duke);
    EXPECT_EQ(Reloaded->Names, (TArray<FName>{"Only"}));
    EXPECT_EQ(Reloaded->Mappings, Config->Mappings);
    EXPECT_EQ(Reloaded->Fixed[1], 9);
    EXPECT_EQ(Reloaded->NotConfig, 5);
}

// The child's own section gives Volume 0.25 where the parent has 0.5, while Language is not
// overridden and comes through as the parent's value, de.
TEST_F(PersistenceConfig, ASubclassStartsFromItsSuperClassSection)
{
    UPersistenceTestConfigChild* Child = NewObject<UPersistenceTestConfigChild>();
    FObjectConfig::LoadConfig(Child);
    EXPECT_EQ(Child->Volume, 0.25f);
    EXPECT_STREQ(*Child->Language, "de");
    EXPECT_TRUE(Child->Extra);
    EXPECT_EQ(Child->Shared, 3);

    // Shared is a global config value and Volume is not: after this save through the child, the
    // parent reads 4 for Shared but still 0.5 for Volume.
    Child->Shared = 4;
    ASSERT_TRUE(FObjectConfig::SaveConfig(Child, false));
    const FString Text = UserConfigText("PersistenceTest");
    EXPECT_TRUE(Text.Contains("[/Script/EngineTests.PersistenceTestConfigChild]")) << *Text;
    // A global config value belongs to the declaring class, so the parent sees it too.
    ForgetCachedConfig();
    UPersistenceTestConfig* Parent = NewObject<UPersistenceTestConfig>();
    FObjectConfig::LoadConfig(Parent);
    EXPECT_EQ(Parent->Shared, 4);
    EXPECT_EQ(Parent->Volume, 0.5f);
}

// Saving without the second argument also copies the values to the class defaults, so a new object
// has the volume without loading any config. 0.125 is exact in binary, so rounding in the text
// form cannot disturb the comparison.
TEST_F(PersistenceConfig, SavingCopiesToTheClassDefaultsWhenAsked)
{
    UPersistenceTestConfig* Defaults = GetMutableDefault<UPersistenceTestConfig>();
    const float OldVolume = Defaults->Volume;
    UPersistenceTestConfig* Config = NewObject<UPersistenceTestConfig>();
    Config->Volume = 0.125f;
    ASSERT_TRUE(FObjectConfig::SaveConfig(Config));
    EXPECT_EQ(Defaults->Volume, 0.125f);
    EXPECT_EQ(NewObject<UPersistenceTestConfig>()->Volume, 0.125f);
    // The class default object outlives this test, so its old volume is put back for the tests
    // that follow.
    Defaults->Volume = OldVolume;
}

TEST_F(PersistenceConfig, ValuesThatDoNotReadAreKeptAndReported)
{
    // The user file is layered over the default config. Lines with a plus extend the lists, so
    // Third follows First and Second, while the value loud hides the default config's 0.5 without
    // being readable itself.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("[/Script/EngineTests.PersistenceTestConfig]\nVolume=loud\nRank=Emperor\n+Names=Third\n"
                                              "+Mappings=(ActionName=\"Broken\",Key=\n+Mappings=(ActionName=\"Fine\",Key=F)\nFixed[0]=x\n",
                                              FConfigCacheIni::GetUserConfigFilename("PersistenceTest")));
    UPersistenceTestConfig* Config = NewObject<UPersistenceTestConfig>();
    FObjectConfig::LoadConfig(Config);
    // 0.8 is what the object held before the load: an unreadable value leaves the property alone
    // and does not fall back to the default config's 0.5.
    EXPECT_EQ(Config->Volume, 0.8f);
    EXPECT_EQ(Config->Rank, EPersistenceTestRank::Baron);
    EXPECT_EQ(Config->Names, (TArray<FName>{"First", "Second", "Third"}));
    // The entry for Broken stops in the middle and is dropped by itself. Back from the default
    // config and Fine from the user file remain, so Fine sits at index 1.
    ASSERT_EQ(Config->Mappings.Num(), 2);
    EXPECT_EQ(Config->Mappings[1].ActionName, FName("Fine"));
    EXPECT_EQ(Config->Fixed[0], 0);
}

// Reads the settings with no user file written by the test. The object is of the test's own
// subclass, and a second call must return the same object, since callers share one instance.
TEST_F(PersistenceConfig, GameUserSettingsOfAFreshProfile)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(Settings->GetClass(), UPersistenceTestUserSettings::StaticClass());
    EXPECT_EQ(Settings, UGameUserSettings::GetGameUserSettings());
    EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1920, 1080));
    EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
    EXPECT_EQ(Settings->GetLastConfirmedScreenResolution(), FIntPoint(1920, 1080));
    EXPECT_FALSE(Settings->IsVSyncEnabled());
    EXPECT_EQ(Settings->GetFrameRateLimit(), 0.f);
    EXPECT_EQ(Settings->GetResolutionScaleNormalized(), 1.f);
    EXPECT_EQ(Settings->GetOverallScalabilityLevel(), 3);
    EXPECT_TRUE(Cast<UPersistenceTestUserSettings>(Settings)->Animals);

    // The limit was 0 as loaded. Resetting gives 60, so the reset goes through the subclass and
    // does not simply read the config again.
    Settings->SetToDefaults();
    EXPECT_EQ(Settings->GetFrameRateLimit(), 60.f) << "a subclass's defaults";
}

// Follows one set of values through the setters, the display, the user file and a newly made
// settings object. Before the apply step, neither the display nor the file may have changed.
TEST_F(PersistenceConfig, GameUserSettingsApplySaveAndReload)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    Settings->SetScreenResolution({1280, 720});
    Settings->SetFullscreenMode(EWindowMode::Windowed);
    Settings->SetVSyncEnabled(true);
    Settings->SetFrameRateLimit(30.f);
    Settings->SetResolutionScaleNormalized(0.5f);
    Settings->SetShadowQuality(1);
    Settings->SetFoliageQuality(7);
    Settings->SetAudioQualityLevel(2);
    Cast<UPersistenceTestUserSettings>(Settings)->Animals = false;
    EXPECT_EQ(FDisplayDevice::Get().GetWindowMode(), EWindowMode::WindowedFullscreen) << "set operations change memory only";
    EXPECT_TRUE(UserConfigText("GameUserSettings").IsEmpty());

    Settings->ApplySettings(false);
    EXPECT_EQ(FDisplayDevice::Get().GetWindowSize(), FIntPoint(1280, 720));
    EXPECT_EQ(FDisplayDevice::Get().GetWindowMode(), EWindowMode::Windowed);
    const FString Text = UserConfigText("GameUserSettings");
    EXPECT_TRUE(Text.Contains("[/Script/EngineTests.PersistenceTestUserSettings]")) << *Text;
    EXPECT_TRUE(Text.Contains("FullscreenMode=Windowed")) << *Text;
    EXPECT_TRUE(Text.Contains("[ScalabilityGroups]")) << *Text;
    EXPECT_TRUE(Text.Contains("sg.ShadowQuality=1")) << *Text;

    // Both steps are needed: releasing drops the shared settings object, and forgetting the cache
    // drops the config in memory. With either one left, old values could pass as reloaded ones.
    UGameUserSettings::ReleaseGameUserSettings();
    ForgetCachedConfig();
    UGameUserSettings* Reloaded = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(Reloaded, Settings);
    EXPECT_EQ(Reloaded->GetScreenResolution(), FIntPoint(1280, 720));
    EXPECT_EQ(Reloaded->GetFullscreenMode(), EWindowMode::Windowed);
    EXPECT_TRUE(Reloaded->IsVSyncEnabled());
    EXPECT_EQ(Reloaded->GetFrameRateLimit(), 30.f);
    EXPECT_EQ(Reloaded->GetResolutionScaleNormalized(), 0.5f);
    EXPECT_EQ(Reloaded->GetShadowQuality(), 1);
    EXPECT_EQ(Reloaded->GetFoliageQuality(), 4) << "levels are clamped to 0..4";
    // There is one overall level only when the groups agree. Shadows are at 1 and foliage at 4
    // here, so the result is -1, whereas the fresh profile reported 3.
    EXPECT_EQ(Reloaded->GetOverallScalabilityLevel(), -1);
    EXPECT_EQ(Reloaded->GetAudioQualityLevel(), 2);
    EXPECT_FALSE(Cast<UPersistenceTestUserSettings>(Reloaded)->Animals);
    EXPECT_EQ(Reloaded->GetLastConfirmedScreenResolution(), FIntPoint(1920, 1080)) << "not confirmed";
}

// Confirming stores the current size and mode as the point to return to. The later change to 800
// by 600 must leave that stored pair alone, and reverting copies it back over the current values.
TEST_F(PersistenceConfig, ConfirmAndRevertTheVideoMode)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    Settings->SetScreenResolution({1600, 900});
    Settings->SetFullscreenMode(EWindowMode::Fullscreen);
    Settings->ConfirmVideoMode();
    Settings->SetScreenResolution({800, 600});
    Settings->SetFullscreenMode(EWindowMode::Windowed);
    EXPECT_EQ(Settings->GetLastConfirmedScreenResolution(), FIntPoint(1600, 900));
    EXPECT_EQ(Settings->GetLastConfirmedFullscreenMode(), EWindowMode::Fullscreen);
    Settings->RevertVideoMode();
    EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1600, 900));
    EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::Fullscreen);
}

TEST_F(PersistenceConfig, OutOfRangeValuesAreMadeValid)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    // NaN needs its own case because comparisons with it are false, so a clamp made of plain
    // comparisons can let it through. It becomes 0, as does a value below the range.
    const struct
    {
        float In;
        float Out;
    } Scales[] = {{1.5f, 1.f}, {-1.f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}, {0.25f, 0.25f}};
    for (const auto& Case : Scales)
    {
        Settings->SetResolutionScaleNormalized(Case.In);
        EXPECT_EQ(Settings->GetResolutionScaleNormalized(), Case.Out) << Case.In;
    }

    // Bad values can also arrive from the file, past the setters. The negative width and the zero
    // height give way to 1920 by 1080, the nan frame limit becomes 0, and the shadow level of -3
    // is raised to 0.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("[/Script/EngineTests.PersistenceTestUserSettings]\nResolutionSizeX=-5\nResolutionSizeY=0\n"
                                              "FrameRateLimit=nan\nFullscreenMode=Sideways\n[ScalabilityGroups]\nsg.ShadowQuality=-3\n",
                                              FConfigCacheIni::GetUserConfigFilename("GameUserSettings")));
    ForgetCachedConfig();
    // Loads into the same object again, so the bad values have to be corrected during loading and
    // not when an object is made.
    Settings->LoadSettings(true);
    EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1920, 1080));
    EXPECT_EQ(Settings->GetFrameRateLimit(), 0.f);
    EXPECT_EQ(Settings->GetShadowQuality(), 0);
}

TEST_F(PersistenceConfig, CommandLineOverridesTheAppliedResolution)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    Settings->SetScreenResolution({1280, 720});
    Settings->SetFullscreenMode(EWindowMode::Fullscreen);
    // Keeps a copy of the process-wide command line before it is replaced, so that it can be put
    // back.
    const FString OldCommandLine = FCommandLine::Get();
    FCommandLine::Set("-ResX=1024 -ResY=768 -windowed");
    Settings->ApplyResolutionSettings(true);
    EXPECT_EQ(FDisplayDevice::Get().GetWindowSize(), FIntPoint(1024, 768));
    EXPECT_EQ(FDisplayDevice::Get().GetWindowMode(), EWindowMode::Windowed);
    // Runs while the override is still on the command line, which shows that false makes the call
    // ignore it and apply the stored 1280 by 720 in full screen.
    Settings->ApplyResolutionSettings(false);
    FCommandLine::Set(*OldCommandLine);
    EXPECT_EQ(FDisplayDevice::Get().GetWindowSize(), FIntPoint(1280, 720));
    EXPECT_EQ(FDisplayDevice::Get().GetWindowMode(), EWindowMode::Fullscreen);
    EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1280, 720)) << "the override is not stored";
}

// Works on the display object directly. In windowed fullscreen the window follows the primary
// display, so changing the display to 2560 by 1440 changes the window size as well.
TEST_F(PersistenceConfig, TheDisplayStandIn)
{
    FDisplayDevice& Display = FDisplayDevice::Get();
    Display.SetPrimaryDisplaySize({2560, 1440});
    EXPECT_EQ(UGameUserSettings::GetDesktopResolution(), FIntPoint(2560, 1440));
    EXPECT_EQ(Display.GetWindowSize(), FIntPoint(2560, 1440)) << "windowed fullscreen fills the display";
    Display.Resize({800, 600});
    EXPECT_EQ(Display.GetWindowSize(), FIntPoint(2560, 1440)) << "only a window can be resized";
    Display.SetWindow({1280, 720}, EWindowMode::Windowed);
    Display.Resize({1000, 700});
    EXPECT_EQ(Display.GetViewportSize(), FIntPoint(1000, 700));
    // Sizes of zero or below are raised to 1 per axis, so the viewport keeps a positive size that
    // is usable as a divisor.
    Display.Resize({0, -3});
    EXPECT_EQ(Display.GetViewportSize(), FIntPoint(1, 1));
    // The requested 1280 by 720 has no effect on the window size in this mode; the display's size
    // is used instead.
    Display.SetWindow({1280, 720}, EWindowMode::WindowedFullscreen);
    EXPECT_EQ(Display.GetWindowSize(), FIntPoint(2560, 1440));
    // The entry with a zero width is dropped and the other two keep their order.
    Display.SetSupportedFullscreenResolutions({{800, 600}, {0, 5}, {1920, 1200}});
    EXPECT_EQ(Display.GetSupportedFullscreenResolutions(), (TArray<FIntPoint>{{800, 600}, {1920, 1200}}));
}

TEST_F(PersistenceConfig, UserInterfaceScaleFromTheEngineConfig)
{
    UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
    const float Old = Settings->ApplicationScale;
    FObjectConfig::ReloadConfig(Settings);
    EXPECT_EQ(Settings->ApplicationScale, 1.25f);
    // The scale is 720 / 1080, about 0.667, times the configured 1.25, or about 0.833. An empty
    // viewport would give 0, but the result is 0.1, so the interface scale stays above zero.
    EXPECT_FLOAT_EQ(Settings->GetDPIScaleBasedOnSize({1280, 720}), 720.f / 1080.f * 1.25f);
    EXPECT_FLOAT_EQ(Settings->GetDPIScaleBasedOnSize({0, 0}), 0.1f);

    Settings->ApplicationScale = 1.5f;
    ASSERT_TRUE(FObjectConfig::SaveConfig(Settings));
    EXPECT_TRUE(UserConfigText("Engine").Contains("ApplicationScale=1.5"));
    // These settings are the class defaults themselves, so the old scale has to be restored by
    // hand.
    Settings->ApplicationScale = Old;
}
