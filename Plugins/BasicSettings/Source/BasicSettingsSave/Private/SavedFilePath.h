#pragma once

#include "CoreMinimal.h"

// Builds "<saved dir><file name>" for files that content names. The name comes from content
// or a mod, so it may only reach below the saved directory: absolute names, drive or colon
// forms, backslashes, control characters and ".." segments are refused, and the normalised
// result must still lie under the saved directory. Sub-folders separated by "/" are fine.
bool MakeSavedFilePath(const FString& SavedDir, const FString& FileName, FString& OutPath);
