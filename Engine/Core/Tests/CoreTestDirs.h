#pragma once

#include "Containers/String.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

// A fresh, empty scratch directory below TESSARON_TEST_TMP (or the system temp directory).
inline FString MakeCoreTestDir(const char* Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir = Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= std::string("Core_") + Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return FString(Dir.string());
}

// Lets test failures print strings readably.
inline void PrintTo(const FString& Text, std::ostream* Stream)
{
    *Stream << '"' << Text.ToStdString() << '"';
}
