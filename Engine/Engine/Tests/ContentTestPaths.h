#pragma once

#include "CoreMinimal.h"
#include "EngineTestDirs.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Paths of the content tests: the checked-in test project and a scratch folder per test.
namespace ContentTest
{
inline FString SourceDir()
{
    return FString(EngineTest::SourceDir());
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

inline FString MakeScratchDir(const char* Name)
{
    return FString(EngineTest::MakeScratchDir(std::string("Content_") + Name).string());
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
