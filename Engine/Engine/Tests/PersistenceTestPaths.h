#pragma once

#include "CoreMinimal.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace PersistenceTest
{
// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline std::filesystem::path MakeScratchDir(const std::string& Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir = Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= "Persistence_" + Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return Dir;
}

inline std::string SourcePath(const std::string& Relative)
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return std::string(Dir ? Dir : ".") + "/" + Relative;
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
