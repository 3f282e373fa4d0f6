/*
 * Handles paths as plain strings and works out the project's directories from three roots that can
 * be overridden. The content and saved roots fall back to subdirectories of the project directory,
 * which falls back to the working directory; results are computed per call, so a new override
 * takes effect at once. Making a path full normalizes separators, removes duplicate slashes and
 * then collapses dot segments, and the comparing functions work on that form. The work is on text,
 * so symbolic links are not resolved there.
 */
#include "Misc/Paths.h"

#include "Misc/Parse.h"

#include <filesystem>
#include <system_error>

namespace
{
// An empty string means no override. Nothing here locks, so the setters should run before other
// threads ask for directories.
struct FPathOverrides
{
    FString Project;
    FString Content;
    FString Saved;

    static FPathOverrides& Get()
    {
        static FPathOverrides Overrides;
        return Overrides;
    }
};

// Guarantees a trailing slash, which lets callers append "Content/" or "Logs/" directly. An empty
// argument would turn into the root "/", so callers test for empty overrides first.
FString AsDirectory(FString Dir)
{
    FPaths::NormalizeFilename(Dir);
    if (!Dir.EndsWith("/", ESearchCase::CaseSensitive))
    {
        Dir += '/';
    }
    return Dir;
}

FString WorkingDirectory()
{
    // The error_code overload reports a deleted or unreadable working directory without throwing;
    // the caller then gets ".", and ProjectDir "./".
    std::error_code Error;
    const std::filesystem::path Current = std::filesystem::current_path(Error);
    return Error ? FString(".") : FString(Current.string());
}
} // namespace

FString FPaths::ProjectDir()
{
    const FPathOverrides& O = FPathOverrides::Get();
    return AsDirectory(O.Project.IsEmpty() ? WorkingDirectory() : O.Project);
}

FString FPaths::ProjectContentDir()
{
    const FPathOverrides& O = FPathOverrides::Get();
    return O.Content.IsEmpty() ? ProjectDir() + "Content/" : AsDirectory(O.Content);
}

FString FPaths::ProjectSavedDir()
{
    const FPathOverrides& O = FPathOverrides::Get();
    return O.Saved.IsEmpty() ? ProjectDir() + "Saved/" : AsDirectory(O.Saved);
}

FString FPaths::ProjectConfigDir()
{
    return ProjectContentDir() + "Config/";
}

FString FPaths::GeneratedConfigDir()
{
    return ProjectSavedDir() + "Config/";
}

FString FPaths::ProjectPluginsDir()
{
    return ProjectDir() + "Plugins/";
}

FString FPaths::ProjectLogDir()
{
    return ProjectSavedDir() + "Logs/";
}

FString FPaths::ScreenShotDir()
{
    return ProjectSavedDir() + "Screenshots/";
}

void FPaths::SetProjectDir(const FString& Dir)
{
    FPathOverrides::Get().Project = Dir;
}

void FPaths::SetProjectContentDir(const FString& Dir)
{
    FPathOverrides::Get().Content = Dir;
}

void FPaths::SetProjectSavedDir(const FString& Dir)
{
    FPathOverrides::Get().Saved = Dir;
}

void FPaths::InitFromCommandLine(const char* CommandLine)
{
    FString Dir;
    if (FParse::Value(CommandLine, "-project=", Dir, false))
    {
        SetProjectDir(Dir);
    }
    if (FParse::Value(CommandLine, "-content=", Dir, false))
    {
        SetProjectContentDir(Dir);
    }
    if (FParse::Value(CommandLine, "-saved=", Dir, false))
    {
        SetProjectSavedDir(Dir);
    }
}

// Puts one slash at the join: "a/" + "/b", "a" + "/b" and "a" + "b" all give "a/b". An empty side
// adds no slash, and a Part with a leading slash is still appended to a non-empty Result rather
// than replacing it.
void FPaths::CombineInto(FString& Result, const FString& Part)
{
    if (Part.IsEmpty())
    {
        return;
    }
    if (Result.IsEmpty())
    {
        Result = Part;
        return;
    }
    const bool bResultSlash = Result.EndsWith("/", ESearchCase::CaseSensitive);
    const bool bPartSlash = Part.StartsWith("/", ESearchCase::CaseSensitive);
    if (bResultSlash && bPartSlash)
    {
        Result += Part.Mid(1);
    }
    else if (bResultSlash || bPartSlash)
    {
        Result += Part;
    }
    else
    {
        Result += '/';
        Result += Part;
    }
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
    int32 Slash = INDEX_NONE;
    for (int32 i = InPath.Len() - 1; i >= 0; --i)
    {
        if (InPath[i] == '/' || InPath[i] == '\\')
        {
            Slash = i;
            break;
        }
    }
    return Slash == INDEX_NONE ? InPath : InPath.Mid(Slash + 1);
}

// The dot is searched in the last component alone, so "v1.2/readme" keeps its directory intact.
// "a.tar.gz" loses just ".gz", and ".cfg" becomes empty.
FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
    const FString Clean = GetCleanFilename(InPath);
    int32 Dot = INDEX_NONE;
    Clean.FindLastChar('.', Dot);
    const FString Base = Dot == INDEX_NONE ? Clean : Clean.Left(Dot);
    if (bRemovePath)
    {
        return Base;
    }
    return InPath.Left(InPath.Len() - Clean.Len()) + Base;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
    const FString Clean = GetCleanFilename(InPath);
    int32 Dot = INDEX_NONE;
    if (!Clean.FindLastChar('.', Dot))
    {
        return FString();
    }
    return Clean.Mid(bIncludeDot ? Dot : Dot + 1);
}

// Cuts before the last separator: "a/b/" gives "a/b", while "/file" and "file" both give an empty
// string.
FString FPaths::GetPath(const FString& InPath)
{
    for (int32 i = InPath.Len() - 1; i >= 0; --i)
    {
        if (InPath[i] == '/' || InPath[i] == '\\')
        {
            return InPath.Left(i);
        }
    }
    return FString();
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
    FString Trimmed = InPath;
    // Trailing separators go first, or "a/b/" would yield an empty leaf instead of "b".
    while (Trimmed.Len() > 1 && (Trimmed.EndsWith("/", ESearchCase::CaseSensitive) || Trimmed.EndsWith("\\", ESearchCase::CaseSensitive)))
    {
        Trimmed.LeftChopInline(1);
    }
    return GetCleanFilename(Trimmed);
}

// Replaces an existing extension and leaves a name without a dot alone; SetExtension appends one
// in that case. The new extension may come with or without its dot, and an empty one strips the
// old.
FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
    const FString Clean = GetCleanFilename(InPath);
    int32 Dot = INDEX_NONE;
    if (!Clean.FindLastChar('.', Dot))
    {
        return InPath;
    }
    const FString Stem = InPath.Left(InPath.Len() - Clean.Len() + Dot);
    if (InNewExtension.IsEmpty())
    {
        return Stem;
    }
    return InNewExtension.StartsWith(".", ESearchCase::CaseSensitive) ? Stem + InNewExtension : Stem + "." + InNewExtension;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
    const FString Clean = GetCleanFilename(InPath);
    int32 Dot = INDEX_NONE;
    const FString Stem = Clean.FindLastChar('.', Dot) ? InPath.Left(InPath.Len() - Clean.Len() + Dot) : InPath;
    if (InNewExtension.IsEmpty())
    {
        return Stem;
    }
    return InNewExtension.StartsWith(".", ESearchCase::CaseSensitive) ? Stem + InNewExtension : Stem + "." + InNewExtension;
}

void FPaths::NormalizeFilename(FString& InPath)
{
    InPath.ReplaceInline("\\", "/", ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
    NormalizeFilename(InPath);
    while (InPath.Len() > 1 && InPath.EndsWith("/", ESearchCase::CaseSensitive))
    {
        InPath.LeftChopInline(1);
    }
}

void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
    // One pass does not rescan what it wrote: "///" becomes "//" and needs a second pass.
    while (InPath.Contains("//", ESearchCase::CaseSensitive))
    {
        InPath.ReplaceInline("//", "/", ESearchCase::CaseSensitive);
    }
}

// Resolves "." and ".." by keeping a stack of components: "/a/./b/../c/" becomes "/a/c/". A ".."
// with nothing left to pop returns false, and InPath is then unchanged because the work is done on
// a copy.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
    FString Path = InPath;
    NormalizeFilename(Path);
    const bool bAbsolute = Path.StartsWith("/", ESearchCase::CaseSensitive);
    const bool bTrailingSlash = Path.EndsWith("/", ESearchCase::CaseSensitive);
    TArray<FString> Parts;
    Path.ParseIntoArray(Parts, "/", true);
    TArray<FString> Kept;
    for (const FString& Part : Parts)
    {
        if (Part.Equals("."))
        {
            continue;
        }
        if (Part.Equals(".."))
        {
            if (Kept.IsEmpty())
            {
                return false;
            }
            Kept.Pop();
            continue;
        }
        Kept.Add(Part);
    }
    FString Result = bAbsolute ? FString("/") : FString();
    Result += FString::Join(Kept, "/");
    // When nothing is kept, a relative "a/../" must stay empty; a slash here would turn it into
    // the root.
    if (bTrailingSlash && !Kept.IsEmpty())
    {
        Result += '/';
    }
    InPath = Result;
    return true;
}

bool FPaths::IsRelative(const FString& InPath)
{
    return !(InPath.StartsWith("/", ESearchCase::CaseSensitive) || InPath.StartsWith("\\", ESearchCase::CaseSensitive));
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
    return ConvertRelativePathToFull(WorkingDirectory(), InPath);
}

// Falls back to the uncollapsed path when ".." climbs too far, so the result can still contain
// ".." segments: "/p" with "../../x" gives "/p/../../x".
FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
    FString Full = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
    NormalizeFilename(Full);
    RemoveDuplicateSlashes(Full);
    FString Collapsed = Full;
    if (CollapseRelativeDirectories(Collapsed))
    {
        return Collapsed;
    }
    return Full;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
    const FString Full = ConvertRelativePathToFull(InPath);
    const FString Project = ConvertRelativePathToFull(ProjectDir());
    // ProjectDir ends in a slash and collapsing keeps it, so "/game2/a" does not match a project
    // at "/game".
    if (Full.StartsWith(Project, ESearchCase::CaseSensitive))
    {
        InPath = Full.Mid(Project.Len());
        return;
    }
    InPath = Full;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const FString& InRelativeTo)
{
    const FString Target = ConvertRelativePathToFull(InPath);
    FString Base = ConvertRelativePathToFull(InRelativeTo);
    // Without a trailing separator the base counts as a file and its last component is dropped.
    // From "/p/b/y.txt" to "/p/a/x.txt" the base is "/p/b", one component is shared, and the
    // result is "../a/x.txt".
    if (!InRelativeTo.EndsWith("/", ESearchCase::CaseSensitive) && !InRelativeTo.EndsWith("\\", ESearchCase::CaseSensitive))
    {
        Base = GetPath(Base);
    }
    TArray<FString> TargetParts, BaseParts;
    Target.ParseIntoArray(TargetParts, "/", true);
    Base.ParseIntoArray(BaseParts, "/", true);
    int32 Common = 0;
    while (Common < TargetParts.Num() && Common < BaseParts.Num() && TargetParts[Common].Equals(BaseParts[Common]))
    {
        ++Common;
    }
    FString Result;
    for (int32 i = Common; i < BaseParts.Num(); ++i)
    {
        Result += "../";
    }
    TArray<FString> Rest;
    for (int32 i = Common; i < TargetParts.Num(); ++i)
    {
        Rest.Add(TargetParts[i]);
    }
    Result += FString::Join(Rest, "/");
    if (Target.EndsWith("/", ESearchCase::CaseSensitive) && !Rest.IsEmpty())
    {
        Result += '/';
    }
    InPath = Result;
    return true;
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
    FString Path = ConvertRelativePathToFull(InPath);
    FString Dir = ConvertRelativePathToFull(InDirectory);
    // Full conversion hides a failed collapse by returning the path uncollapsed, so the collapse
    // is repeated here to refuse paths whose ".." cannot be resolved.
    if (!CollapseRelativeDirectories(Path) || !CollapseRelativeDirectories(Dir))
    {
        return false;
    }
    NormalizeDirectoryName(Path);
    NormalizeDirectoryName(Dir);
    // Root needs its own case because Dir + "/" would be "//", which matches no normalized path.
    if (Dir == FString("/"))
    {
        return true;
    }
    // The added slash keeps "/a/bc" from counting as inside "/a/b".
    return Path.Equals(Dir) || Path.StartsWith(Dir + "/", ESearchCase::CaseSensitive);
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
    FString A = ConvertRelativePathToFull(PathA);
    FString B = ConvertRelativePathToFull(PathB);
    NormalizeDirectoryName(A);
    NormalizeDirectoryName(B);
    return A.Equals(B);
}

bool FPaths::FileExists(const FString& InPath)
{
    // With an error_code, a missing or inaccessible path yields false instead of an exception.
    std::error_code Error;
    return std::filesystem::is_regular_file(std::filesystem::path(InPath.ToStdString()), Error);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
    std::error_code Error;
    return std::filesystem::is_directory(std::filesystem::path(InPath.ToStdString()), Error);
}
