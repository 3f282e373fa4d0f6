#pragma once

#include "TessaronTestDirs.h"

// Where the engine's tests find their checked-in files and where they may write.
namespace EngineTest
{
using TessaronTest::MakeScratchDir;
using TessaronTest::SourceDir;
} // namespace EngineTest
