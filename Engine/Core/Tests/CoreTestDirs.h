#pragma once

#include "Containers/String.h"
#include "TessaronTestDirs.h"
#include "TessaronTestPrinters.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

// A fresh, empty scratch directory below TESSARON_TEST_TMP (or the system temp directory).
inline FString MakeCoreTestDir(const char* Name)
{
    return FString(TessaronTest::MakeScratchDir(std::string("Core_") + Name).string());
}

