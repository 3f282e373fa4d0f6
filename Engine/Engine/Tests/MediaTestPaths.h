#pragma once

#include "CoreMinimal.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace MediaTest
{
// Reference files of the media tests, made by an encoder independent of the engine.
inline std::string ReferencePath(const char* Name)
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return std::string(Dir ? Dir : ".") + "/Engine/Engine/Tests/Content/Media/" + Name;
}

inline TArray<uint8> ReadReference(const char* Name)
{
    std::ifstream File(ReferencePath(Name), std::ios::binary);
    std::string Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline std::filesystem::path MakeScratchDir(const char* Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir = Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= std::string("Media_") + Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return Dir;
}
} // namespace MediaTest
