#pragma once

#include "CoreMinimal.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Paths of the content tests: the checked-in test project and a scratch folder per test.
namespace ContentTest
{
inline FString SourceDir()
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return FString(Dir ? Dir : ".");
}

// The test project: Content/ (mounted as /Game/), Plugins/, Mods/ and EnginePlugins/.
inline FString ProjectDir()
{
    return SourceDir() + "/Engine/Engine/Tests/Content/Assets";
}

inline FString ContentDir()
{
    return ProjectDir() + "/Content";
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline FString MakeScratchDir(const char* Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir = Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= std::string("Content_") + Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return FString(Dir.string());
}

inline void WriteTextFile(const FString& Path, const char* Text)
{
    std::filesystem::create_directories(std::filesystem::path(Path.ToStdString()).parent_path());
    FILE* File = std::fopen(*Path, "wb");
    if (File)
    {
        std::fputs(Text, File);
        std::fclose(File);
    }
}
} // namespace ContentTest
