#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Misc/Parse.h"

// The process command line as one string (program name left out). Read options with FParse:
//   FParse::Param(FCommandLine::Get(), "headless")      -headless, --headless
//   FParse::Value(FCommandLine::Get(), "days=", Days)   -days=3, --days=3, --days 3
namespace FCommandLine
{
void Set(const char* NewCommandLine);
// Joins argv[1..] with blanks, quoting arguments that hold blanks.
void SetFromArguments(int32 ArgCount, const char* const* Arguments);
void Append(const char* AppendString);
const char* Get();
} // namespace FCommandLine
