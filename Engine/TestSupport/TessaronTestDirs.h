#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Where every module's tests find their checked-in files and where they may write.
namespace TessaronTest
{
// The source tree (TESSARON_SOURCE_DIR, set by CTest), else the working folder.
inline std::string SourceDir()
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return Dir ? Dir : ".";
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder); never in the source tree.
inline std::filesystem::path MakeScratchDir(const std::string& Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir = Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return Dir;
}
} // namespace TessaronTest
