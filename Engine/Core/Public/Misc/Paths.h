#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

// Project directories and path-string helpers. Directories end with '/'.
//
// The project directory is the working directory unless set; Content/ and Saved/ lie in it unless
// overridden, by the command line ("--content DIR", "--saved DIR", "--project DIR") or by tests,
// so that tests never write into the source tree. Config defaults are read from
// <Content>/Config/, user config is written to <Saved>/Config/.
class FPaths
{
public:
    static FString ProjectDir();
    static FString ProjectContentDir();
    static FString ProjectSavedDir();
    static FString ProjectConfigDir();
    static FString GeneratedConfigDir();
    static FString ProjectPluginsDir();
    static FString ProjectLogDir();
    static FString ScreenShotDir();

    // An empty value restores the default.
    static void SetProjectDir(const FString& Dir);
    static void SetProjectContentDir(const FString& Dir);
    static void SetProjectSavedDir(const FString& Dir);
    // Applies "--project", "--content" and "--saved" (also "-content=DIR" style).
    static void InitFromCommandLine(const char* CommandLine);

    // Joins with single '/' separators; empty parts are skipped.
    template <typename... Parts> static FString Combine(const FString& First, const Parts&... Rest)
    {
        FString Result = First;
        (CombineInto(Result, FString(Rest)), ...);
        return Result;
    }

    // "Dir/Name.ext" -> "Name.ext"
    static FString GetCleanFilename(const FString& InPath);
    // "Dir/Name.ext" -> "Name" (or "Dir/Name" when !bRemovePath)
    static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
    // "Dir/Name.tar.gz" -> "gz" (".gz" with bIncludeDot); "" when the file name has no dot.
    static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
    // "Dir/Sub/Name.ext" -> "Dir/Sub"
    static FString GetPath(const FString& InPath);
    // "Dir/Sub/" or "Dir/Sub" -> "Sub"
    static FString GetPathLeaf(const FString& InPath);
    static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
    static FString SetExtension(const FString& InPath, const FString& InNewExtension);

    // Backslashes become slashes.
    static void NormalizeFilename(FString& InPath);
    // NormalizeFilename plus no trailing slash (except the root "/").
    static void NormalizeDirectoryName(FString& InPath);
    // Removes "." and "dir/.." parts. False (path unchanged) when ".." would climb above the start.
    static bool CollapseRelativeDirectories(FString& InPath);
    static void RemoveDuplicateSlashes(FString& InPath);
    static bool IsRelative(const FString& InPath);
    // Relative to the working directory (or to BasePath when given), normalized and collapsed.
    static FString ConvertRelativePathToFull(const FString& InPath);
    static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
    // Full, normalized and collapsed; relative to the project directory when it lies inside it.
    static void MakeStandardFilename(FString& InPath);
    // Rewrites InPath relative to the directory InRelativeTo (a path ending in '/' is a directory,
    // otherwise its last part is taken as a file name). False when they share no root.
    static bool MakePathRelativeTo(FString& InPath, const FString& InRelativeTo);
    // True when InPath (after collapsing) is InDirectory or lies below it.
    static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);
    static bool IsSamePath(const FString& PathA, const FString& PathB);

    static bool FileExists(const FString& InPath);
    static bool DirectoryExists(const FString& InPath);

private:
    static void CombineInto(FString& Result, const FString& Part);
};
