#pragma once

#include "CoreMinimal.h"

#include <string_view>

// The text pieces of the object-save record that do not need reflection: the sub-object
// marker, the scanner of the record's own struct form and the re-rooting of soft paths.
// Save files are outside input, so every reader here is bounded and never trusts a number.
namespace SaveRecordText
{
inline constexpr const char* SubObjectPrefix = "!SaveObject:";

FString MakeSubObjectMarker(int32 Index);

// Finds the first "!SaveObject:" (case-insensitive) and reads the number after it as atoi
// would (leading white space, optional sign, digits; no digits gives 0). False when the
// prefix is absent or nothing follows it. A number outside 0..INT32_MAX gives INDEX_NONE,
// so callers only need one range check.
bool ParseSubObjectMarker(const FString& Text, int32& OutIndex);
bool ParseSubObjectMarkerInView(std::string_view Text, int32& OutIndex);

// Where the first "!SaveObject:" (case-insensitive) at or after From starts; npos when none does.
size_t FindSubObjectPrefix(std::string_view Text, size_t From = 0);

// "!SaveObject:<Index>.<FunctionName>": a delegate bound to a sub-object of the save.
FString MakeBoundSubObject(int32 Index, const FString& FunctionName);

// Reads a binding written by MakeBoundSubObject: the marker's index (as ParseSubObjectMarker
// reads it) and the function name after the first "." that follows the marker. False when
// the text holds no marker, or no "." with a name after it.
bool ParseBoundSubObject(const FString& Text, int32& OutIndex, FString& OutFunctionName);

// Splits "(A=1,B=(X=2),C="a, b")" into its (name, text) pairs. Nesting depth and double
// quoted strings (with backslash escapes) are tracked, so "," "(" and ")" inside a nested
// value or a string stay part of that value. A later pair of one name replaces the earlier
// value in its place. False unless the text is longer than 2 characters and is wrapped in
// "(" and ")".
bool SplitStructForm(const FString& Text, TMap<FString, FString>& OutPairs);

// Splits the inside of "((A),(B))" into "A" and "B": the outer pair of parentheses is
// dropped, the rest cut at top-level "," (empty pieces dropped) and each piece loses its
// first and last character. False unless the text is longer than 2 characters.
bool SplitReferenceList(const FString& Text, TArray<FString>& OutElements);

// Splits the list "(a,(b,c),"d, e")" into "a", "(b,c)" and "\"d, e\"": the outer pair of
// parentheses is dropped and the rest cut at the "," outside brackets and strings; empty
// pieces are dropped. "()" is the empty list. False unless the text is wrapped in "(" and ")".
bool SplitList(const FString& Text, TArray<FString>& OutElements);

// "<world path>:<everything after the last ':'>"; a text without ':' is returned as it is.
// A text wrapped in double quotes keeps its quotes around the new path.
FString ReRootSoftPath(const FString& Text, const FString& WorldPathName);
} // namespace SaveRecordText
