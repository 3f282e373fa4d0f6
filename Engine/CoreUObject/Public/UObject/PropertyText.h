#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

// Pieces of the property text forms (FORMATS.md) for code that reads or writes them around
// the properties' own ExportTextItem/ImportText.
namespace FPropertyText
{
const TCHAR* SkipBlanks(const TCHAR* Buffer);
// Appends "Value" with backslash escapes for \ " and control characters \n \r \t.
void AppendQuoted(FString& Out, const FString& Value);
// Buffer at '"': reads the quoted string with escapes; null with OutError on an unterminated one.
const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out, FString& OutError);
// Letters, digits and _ - + . / : (the characters of unquoted tokens).
bool IsTokenCharacter(char C);
// A quoted string, or a run of letters, digits and _ - + . / : characters.
const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, FString& OutError);
// Whether C may stand in a bare object path: every character an object name may hold (any
// byte of a non-ASCII character, '?', ...) and the separators / . : of paths.
bool IsPathCharacter(char C);
// A quoted string, or a bare object path: a run of path characters.
const TCHAR* ReadPath(const TCHAR* Buffer, FString& Out, FString& OutError);
// Appends Path bare, or quoted when bQuote or when a bare form would not read back.
void AppendPath(FString& Out, const FString& Path, bool bQuote);
// Shortest text that reads back as the same value ("0.1", "1e+20", "inf", "nan").
FString FormatFloat(float Value);
FString FormatDouble(double Value);
} // namespace FPropertyText

// Text of one property of an object (every element of a fixed-size array with its index in
// the struct form "(0)=..."): convenience over ExportTextItem/ImportText.
bool ExportObjectPropertyText(const UObject* Object, FName PropertyName, FString& OutText, uint32 PortFlags = PPF_None);
bool ImportObjectPropertyText(UObject* Object, FName PropertyName, const FString& Text, uint32 PortFlags = PPF_None, FString* OutError = nullptr);
