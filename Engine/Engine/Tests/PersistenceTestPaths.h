#pragma once

#include "CoreMinimal.h"
#include "EngineTestDirs.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace PersistenceTest
{
inline std::filesystem::path MakeScratchDir(const std::string& Name)
{
    return EngineTest::MakeScratchDir("Persistence_" + Name);
}

inline std::string SourcePath(const std::string& Relative)
{
    return EngineTest::SourceDir() + "/" + Relative;
}

// Points the saved-data folder at a fresh scratch folder for the test's lifetime.
class FSavedDirTest : public ::testing::Test
{
protected:
    std::filesystem::path SavedDir;

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        SavedDir = MakeScratchDir(std::string(Info->test_suite_name()) + "_" + Info->name());
        FPaths::SetProjectSavedDir(FString(SavedDir.string()));
    }
    void TearDown() override { FPaths::SetProjectSavedDir(FString()); }
};
} // namespace PersistenceTest

#include "DisplayDevice.h"
#include "GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"

namespace PersistenceTest
{
// Saved data in a scratch folder and config defaults from the tests' own content
// (Engine/Engine/Tests/Content/Persistence/Config/Default*.ini); the config cache, the display
// and the engine's game user settings start fresh.
class FConfigTest : public FSavedDirTest
{
protected:
    void SetUp() override
    {
        FSavedDirTest::SetUp();
        FPaths::SetProjectContentDir(FString(SourcePath("Engine/Engine/Tests/Content/Persistence")));
        GConfig->Clear();
        FDisplayDevice::Get().Reset();
        UGameUserSettings::ReleaseGameUserSettings();
    }
    void TearDown() override
    {
        UGameUserSettings::ReleaseGameUserSettings();
        FDisplayDevice::Get().Reset();
        GConfig->Clear();
        FPaths::SetProjectContentDir(FString());
        FSavedDirTest::TearDown();
    }
    // What a new run of the program would see: the files, nothing cached.
    static void ForgetCachedConfig() { GConfig->Clear(); }
    FString UserConfigText(const char* ConfigName) const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, FConfigCacheIni::GetUserConfigFilename(ConfigName));
        return Text;
    }
};
} // namespace PersistenceTest
