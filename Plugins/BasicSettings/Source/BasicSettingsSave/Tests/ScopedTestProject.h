#pragma once

#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh content and saved folder under the test temp dir for the life of a test, so that
// config and saved files never touch the source tree.
class FScopedTestProject
{
public:
    FScopedTestProject()
    {
        const char* Tmp = std::getenv("TESSARON_TEST_TMP");
        const std::filesystem::path Base = Tmp ? std::filesystem::path(Tmp) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(Base);
        std::string Template = (Base / "BasicSettingsSaveXXXXXX").string();
        if (!mkdtemp(Template.data()))
        {
            ADD_FAILURE() << "no temp dir under " << Base;
        }
        Root = Template;
        std::filesystem::create_directories(Root / "Content" / "Config");
        FPaths::SetProjectContentDir(FString((Root / "Content").string()));
        FPaths::SetProjectSavedDir(FString((Root / "Saved").string()));
        GConfig->Clear();
    }
    ~FScopedTestProject()
    {
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
        GConfig->Clear();
        std::filesystem::remove_all(Root);
    }
    FScopedTestProject(const FScopedTestProject&) = delete;
    FScopedTestProject& operator=(const FScopedTestProject&) = delete;

    FString Path(const char* Relative) const { return FString((Root / Relative).string()); }

private:
    std::filesystem::path Root;
};
