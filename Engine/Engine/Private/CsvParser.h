#pragma once

#include "CoreMinimal.h"

#include <string_view>

// Comma-separated rows: a field in double quotes may hold commas, line breaks and doubled
// quotes (""); line ends are \n or \r\n; blank lines are skipped.
namespace FCsvParser
{
bool Parse(std::string_view Text, TArray<TArray<FString>>& OutRows, FString& OutError);
}
