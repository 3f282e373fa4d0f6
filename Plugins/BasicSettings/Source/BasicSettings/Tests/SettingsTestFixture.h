#pragma once

#include "AudioDevice.h"
#include "DisplayDevice.h"
#include "GameUserSettings.h"
#include "InputController.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TessaronTestDirs.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh profile: saved data in a scratch folder, config defaults from the tests' content
// (which names the game's user-settings class), nothing cached, the display and audio reset.
class FSettingsTest : public ::testing::Test
{
protected:
    std::filesystem::path SavedDir;

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        SavedDir = TessaronTest::MakeScratchDir("BasicSettings_" + std::string(Info->test_suite_name()) + "_" + Info->name());
        FPaths::SetProjectSavedDir(FString(SavedDir.string()));
        FPaths::SetProjectContentDir(FString(TessaronTest::SourceDir() + "/Plugins/BasicSettings/Source/BasicSettings/Tests/Content"));
        ForgetCachedConfig();
    }
    void TearDown() override
    {
        ForgetCachedConfig();
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
    }
    // What a new run of the program sees: only the files.
    static void ForgetCachedConfig()
    {
        UGameUserSettings::ReleaseGameUserSettings();
        GConfig->Clear();
        FDisplayDevice::Get().Reset();
        FAudioDevice::Get().Reset();
    }
    static FString UserConfigText(const char* ConfigName)
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, FConfigCacheIni::GetUserConfigFilename(ConfigName));
        return Text;
    }
};
