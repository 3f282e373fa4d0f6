#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"
#include "Misc/DateTime.h"

#include <functional>

// File-system operations. Paths are UTF-8; listings are sorted by name so that every caller sees
// the same order on every machine. No operation throws: failures answer false, -1 or an empty list.
class IFileManager
{
public:
    static IFileManager& Get();

    bool FileExists(const FString& Filename) const;
    bool DirectoryExists(const FString& Directory) const;
    // Size in bytes; -1 when the file does not exist.
    int64 FileSize(const FString& Filename) const;
    // The last modification time (UTC); FDateTime::MinValue() when the file does not exist.
    FDateTime GetTimeStamp(const FString& Filename) const;
    bool SetTimeStamp(const FString& Filename, const FDateTime& Time) const;

    // Creates the directory, with every missing parent when bTree. True when it exists afterwards.
    bool MakeDirectory(const FString& Directory, bool bTree = true) const;
    // A missing file counts as deleted unless bRequireExists.
    bool Delete(const FString& Filename, bool bRequireExists = false) const;
    // Removes a directory; with bTree also everything inside it.
    bool DeleteDirectory(const FString& Directory, bool bRequireExists = false, bool bTree = false) const;
    // Copies a file, creating the destination's directory. Refused when the destination exists and !bReplace.
    bool Copy(const FString& Dest, const FString& Source, bool bReplace = true) const;
    // Renames, or copies and deletes across file systems.
    bool Move(const FString& Dest, const FString& Source, bool bReplace = true) const;

    // File names (no path) in Directory with the given extension ("json" or ".json"; empty: all).
    void FindFiles(TArray<FString>& OutFileNames, const FString& Directory, const FString& Extension) const;
    // Sub-directory names (no path) of Directory.
    void FindDirectories(TArray<FString>& OutDirectoryNames, const FString& Directory) const;
    // Full paths below StartDirectory whose names match Wildcard ('*' and '?', case-sensitive).
    void FindFilesRecursive(TArray<FString>& OutPaths, const FString& StartDirectory, const FString& Wildcard, bool bFiles,
                            bool bDirectories, bool bClearArray = true) const;
    // Visits the entries of Directory (full path, is-directory) in name order; the visitor returns
    // false to stop. False when the directory cannot be read.
    bool IterateDirectory(const FString& Directory, const std::function<bool(const FString&, bool)>& Visitor) const;

    static bool MatchesWildcard(const FString& Name, const FString& Wildcard);
};
