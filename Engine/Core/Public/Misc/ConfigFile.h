#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/String.h"

// One config name's values, combined from a hierarchy of ini texts (defaults, then the user's).
//
// Ini text:
//   [Section]            a section; names such as "/Script/Module.Class" are plain text
//   Key=Value            sets Key to this single value (replacing every earlier value)
//   +Key=Value           adds Value to the array Key unless an equal value is already there
//   .Key=Value           adds Value to the array Key even when it is already there
//   -Key=Value           removes every value of Key equal to Value
//   !Key=                clears Key (the value is ignored; "!Key" alone works too)
//   ; text   or  # text  a comment line
// Sections and keys ignore case; values are compared exactly. Blanks around keys and values are
// trimmed; a value in double quotes keeps its blanks and may use \" \\ \n \t. A ';' after a value
// belongs to the value. A line that fits none of these (no '=', no section yet, an empty key, an
// unclosed quote or section header) is skipped with a warning naming the file and line.
//
// Changes made through Set/Remove are recorded as the user's layer; Write stores that layer (the
// lines read from the user's file plus the changes), never the defaults.
class FConfigFile
{
public:
    using FSection = TMap<FString, TArray<FString>>;

    // Applies an ini text over the current values. bUserLayer marks the user's own file, whose
    // lines Write keeps. SourceName appears in warnings.
    void Combine(const FString& Text, const FString& SourceName, bool bUserLayer);
    // Combine with a file's text; false when the file cannot be read (nothing changes).
    bool CombineFromFile(const FString& Filename, bool bUserLayer);
    void Empty();

    const FSection* FindSection(const FString& Section) const { return Sections.Find(Section); }
    bool DoesSectionExist(const FString& Section) const { return Sections.Contains(Section); }
    void GetSectionNames(TArray<FString>& OutNames) const { Sections.GetKeys(OutNames); }
    // The first (usually only) value of Key.
    bool GetString(const FString& Section, const FString& Key, FString& OutValue) const;
    bool GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues) const;

    void SetString(const FString& Section, const FString& Key, const FString& Value);
    void SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values);
    bool RemoveKey(const FString& Section, const FString& Key);
    void EmptySection(const FString& Section);

    bool IsDirty() const { return bDirty; }
    // The user's layer as ini text.
    FString UserLayerText() const;
    // Writes the user's layer atomically; clears the dirty mark on success.
    bool Write(const FString& Filename);

    static FString QuoteValueIfNeeded(const FString& Value);

private:
    struct FLine
    {
        char Op = '\0';
        FString Key;
        FString Value;
    };

    void Apply(FSection& Section, char Op, const FString& Key, const FString& Value);
    void ReplaceUserLines(const FString& Section, const FString& Key, TArray<FLine> Lines);

    TMap<FString, FSection> Sections;
    TMap<FString, TArray<FLine>> UserLayer;
    bool bDirty = false;
};
