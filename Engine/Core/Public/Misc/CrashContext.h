#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

// Key/value data printed with every fatal-error report (the game sets "GameVersion", for one).
// Game thread and fatal-report thread may both use it; access is locked.
namespace FCrashContext
{
// An empty value removes the key.
void SetGameData(const FString& Key, const FString& Value);
// Empty when the key is not set.
FString GetGameData(const FString& Key);
void ResetGameData();
// "Key=Value" lines in the order the keys were first set; empty when there is no data.
FString Dump();
} // namespace FCrashContext
