#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

// Reading "Key=Value" fields out of a text (command lines, struct texts such as "X=1 Y=2").
//
// Matching ignores case and must start a word: "X=" does not match inside "MaxX=". A value runs
// to the next blank (and, when bShouldStopOnSeparator, to the next ',' or ')'); a value in double
// quotes may hold blanks and separators. For a Match ending in '=' the long option form
// "--Key Value" is accepted too, so "-seed=5", "--seed=5" and "--seed 5" all read 5.
namespace FParse
{
bool Value(const char* Stream, const char* Match, FString& Out, bool bShouldStopOnSeparator = true);
bool Value(const char* Stream, const char* Match, int32& Out);
bool Value(const char* Stream, const char* Match, uint32& Out);
bool Value(const char* Stream, const char* Match, int64& Out);
bool Value(const char* Stream, const char* Match, float& Out);
bool Value(const char* Stream, const char* Match, double& Out);
// "1", "true", "yes", "on" are true; "0", "false", "no", "off" are false; anything else fails.
bool Bool(const char* Stream, const char* Match, bool& Out);
// A blank-separated word "-Param" or "--Param", ignoring case.
bool Param(const char* Stream, const char* Param);
// Splits at blanks, keeping double-quoted parts together (the quotes are removed).
TArray<FString> Tokenize(const char* Stream);
} // namespace FParse
