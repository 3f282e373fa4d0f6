#pragma once

#include "CoreMinimal.h"
#include "EngineTestDirs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace MediaTest
{
// Reference files of the media tests, made by an encoder independent of the engine.
inline std::string ReferencePath(const char* Name)
{
    return EngineTest::SourceDir() + "/Engine/Engine/Tests/Content/Media/" + Name;
}

inline TArray<uint8> ReadReference(const char* Name)
{
    std::ifstream File(ReferencePath(Name), std::ios::binary);
    std::string Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
}

inline std::filesystem::path MakeScratchDir(const char* Name)
{
    return EngineTest::MakeScratchDir(std::string("Media_") + Name);
}
} // namespace MediaTest
