/*
 * Answers questions about files and folders, changes them and searches them, over std::filesystem
 * and a few POSIX calls. Failures come back as return values such as false, -1 or the minimum
 * date, because the file system calls used take an error code or return a status. Searches and
 * directory visits share ListDirectory, whose name order makes their results repeatable, and the
 * recursive search tests each name with WildcardMatch. Move falls back on Copy and Delete when a
 * rename is refused. The manager is a single shared instance that the code here gives no state of
 * its own.
 */
#include "HAL/FileManager.h"

#include <algorithm>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
fs::path ToPath(const FString& Text)
{
    return fs::path(Text.ToStdString());
}

FString JoinPath(const FString& Directory, const std::string& Name)
{
    // An empty directory yields the bare name, not "/name", which would point at the root.
    if (Directory.IsEmpty() || Directory.EndsWith("/", ESearchCase::CaseSensitive))
    {
        return Directory + FString(Name);
    }
    return Directory + "/" + FString(Name);
}

// Entries of one directory, sorted by name; false when it cannot be read.
bool ListDirectory(const FString& Directory, TArray<std::pair<std::string, bool>>& OutEntries)
{
    std::error_code Error;
    fs::directory_iterator It(ToPath(Directory), Error);
    if (Error)
    {
        return false;
    }
    for (const fs::directory_iterator End; It != End; It.increment(Error))
    {
        if (Error)
        {
            break;
        }
        std::error_code TypeError;
        // is_directory follows symbolic links, so a link to a folder is listed as a folder. An
        // entry whose type cannot be found out counts as a file.
        const bool bIsDirectory = It->is_directory(TypeError);
        OutEntries.Add({It->path().filename().string(), bIsDirectory});
    }
    std::sort(OutEntries.begin(), OutEntries.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    return true;
}

// Matches the whole name, case-sensitively, where '*' stands for any run of characters, even none,
// and '?' for exactly one.
bool WildcardMatch(const char* Name, const char* Pattern)
{
    // Iterative match with backtracking to the last '*'.
    const char* StarPattern = nullptr;
    const char* StarName = nullptr;
    while (*Name)
    {
        // The star is tested before the literal comparison, so that a '*' within the name cannot
        // use up the pattern's star as an ordinary character.
        if (*Pattern == '*')
        {
            StarPattern = Pattern++;
            StarName = Name;
        }
        else if (*Pattern == '?' || *Pattern == *Name)
        {
            ++Pattern;
            ++Name;
        }
        else if (StarPattern)
        {
            // The last star takes one more character and matching resumes behind it. For "abcbd"
            // against "*bd", the first "b" matches but "c" is not "d", so the star grows until it
            // covers "abc" and "bd" fits.
            Pattern = StarPattern + 1;
            Name = ++StarName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, each matching
    // nothing.
    while (*Pattern == '*')
    {
        ++Pattern;
    }
    return *Pattern == '\0';
}

void FindRecursive(TArray<FString>& OutPaths, const FString& Directory, const FString& Wildcard, bool bFiles, bool bDirectories, int32 Depth)
{
    // Guards against symbolic-link cycles.
    if (Depth > 64)
    {
        return;
    }
    TArray<std::pair<std::string, bool>> Entries;
    if (!ListDirectory(Directory, Entries))
    {
        return;
    }
    for (const auto& Entry : Entries)
    {
        const FString Full = JoinPath(Directory, Entry.first);
        const bool bMatches = WildcardMatch(Entry.first.c_str(), *Wildcard);
        if (bMatches && ((Entry.second && bDirectories) || (!Entry.second && bFiles)))
        {
            OutPaths.Add(Full);
        }
        // Folders are entered whether or not their own name matches, since the wildcard applies to
        // each entry's name and not to the path. A matching folder comes before its contents in
        // the output.
        if (Entry.second)
        {
            FindRecursive(OutPaths, Full, Wildcard, bFiles, bDirectories, Depth + 1);
        }
    }
}
} // namespace

IFileManager& IFileManager::Get()
{
    static IFileManager Instance;
    return Instance;
}

bool IFileManager::FileExists(const FString& Filename) const
{
    std::error_code Error;
    return fs::is_regular_file(ToPath(Filename), Error);
}

bool IFileManager::DirectoryExists(const FString& Directory) const
{
    std::error_code Error;
    return fs::is_directory(ToPath(Directory), Error);
}

// Gives -1 for a missing file, a folder or an error, which keeps those apart from an empty file's
// 0.
int64 IFileManager::FileSize(const FString& Filename) const
{
    std::error_code Error;
    if (!fs::is_regular_file(ToPath(Filename), Error))
    {
        return -1;
    }
    const auto Size = fs::file_size(ToPath(Filename), Error);
    return Error ? -1 : static_cast<int64>(Size);
}

FDateTime IFileManager::GetTimeStamp(const FString& Filename) const
{
    struct stat Info;
    if (::stat(*Filename, &Info) != 0)
    {
        return FDateTime::MinValue();
    }
    // Dividing by 100 turns nanoseconds into the 100-nanosecond ticks that FTimespan counts; any
    // finer remainder is dropped.
    return FDateTime::FromUnixTimestamp(Info.st_mtim.tv_sec) + FTimespan(Info.st_mtim.tv_nsec / 100);
}

bool IFileManager::SetTimeStamp(const FString& Filename, const FDateTime& Time) const
{
    const int64 Ticks = (Time - FDateTime::FromUnixTimestamp(0)).GetTicks();
    struct timespec Times[2];
    // Splits the ticks into whole seconds and nanoseconds: 1.5 seconds after the epoch is
    // 15,000,000 ticks, giving 1 second and 5,000,000 * 100 = 500,000,000 nanoseconds.
    Times[0].tv_sec = Ticks / ETimespan::TicksPerSecond;
    Times[0].tv_nsec = (Ticks % ETimespan::TicksPerSecond) * 100;
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    Times[1] = Times[0];
    return ::utimensat(AT_FDCWD, *Filename, Times, 0) == 0;
}

bool IFileManager::MakeDirectory(const FString& Directory, bool bTree) const
{
    std::error_code Error;
    const fs::path Path = ToPath(Directory);
    if (fs::is_directory(Path, Error))
    {
        return true;
    }
    if (bTree)
    {
        fs::create_directories(Path, Error);
    }
    else
    {
        fs::create_directory(Path, Error);
    }
    // Success is judged by whether the folder exists now, so it also holds when another process
    // created it in the meantime.
    return fs::is_directory(Path, Error);
}

bool IFileManager::Delete(const FString& Filename, bool bRequireExists) const
{
    std::error_code Error;
    const fs::path Path = ToPath(Filename);
    // symlink_status looks at the link itself, so deleting a link removes the link and leaves its
    // target. Folders are refused. A path that does not exist counts as success unless
    // bRequireExists is set.
    if (!fs::is_regular_file(fs::symlink_status(Path, Error)) && !fs::is_symlink(fs::symlink_status(Path, Error)))
    {
        return !bRequireExists && !fs::exists(fs::symlink_status(Path, Error));
    }
    return fs::remove(Path, Error) && !Error;
}

bool IFileManager::DeleteDirectory(const FString& Directory, bool bRequireExists, bool bTree) const
{
    std::error_code Error;
    const fs::path Path = ToPath(Directory);
    // A link to a folder is not a folder here and is refused, which keeps remove_all away from the
    // link's target.
    if (!fs::is_directory(fs::symlink_status(Path, Error)))
    {
        return !bRequireExists && !fs::exists(fs::symlink_status(Path, Error));
    }
    if (bTree)
    {
        fs::remove_all(Path, Error);
    }
    else
    {
        // Without bTree only an empty folder can be removed; one with contents makes remove report
        // an error.
        fs::remove(Path, Error);
    }
    return !Error && !fs::exists(Path, Error);
}

// Copies one regular file, creating the destination's folder if needed. With bReplace false an
// existing destination fails the call before anything is created.
bool IFileManager::Copy(const FString& Dest, const FString& Source, bool bReplace) const
{
    if (!FileExists(Source) || (!bReplace && FileExists(Dest)))
    {
        return false;
    }
    const FString DestDir = FString(ToPath(Dest).parent_path().string());
    if (!DestDir.IsEmpty() && !MakeDirectory(DestDir))
    {
        return false;
    }
    std::error_code Error;
    const auto Options = bReplace ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(ToPath(Source), ToPath(Dest), Options, Error) && !Error;
}

// Renames a file or folder, creating the destination's parent first. Copy accepts regular files
// only, so a folder whose rename fails cannot be moved by the fallback. The source is deleted only
// after a successful copy, and a failed deletion makes the result false with both files present.
bool IFileManager::Move(const FString& Dest, const FString& Source, bool bReplace) const
{
    std::error_code Error;
    if (!fs::exists(ToPath(Source), Error) || (!bReplace && fs::exists(ToPath(Dest), Error)))
    {
        return false;
    }
    const FString DestDir = FString(ToPath(Dest).parent_path().string());
    if (!DestDir.IsEmpty() && !MakeDirectory(DestDir))
    {
        return false;
    }
    fs::rename(ToPath(Source), ToPath(Dest), Error);
    if (!Error)
    {
        return true;
    }
    // Across file systems rename fails; copy and delete instead.
    return Copy(Dest, Source, bReplace) && Delete(Source);
}

void IFileManager::FindFiles(TArray<FString>& OutFileNames, const FString& Directory, const FString& Extension) const
{
    OutFileNames.Reset();
    // "txt" and ".txt" both become the suffix ".txt", so "notes.TXT" matches, as case is ignored,
    // while "mytxt" does not. An empty extension accepts every file.
    const FString Suffix = Extension.IsEmpty() || Extension.StartsWith(".", ESearchCase::CaseSensitive) ? Extension : FString(".") + Extension;
    TArray<std::pair<std::string, bool>> Entries;
    // The result is not needed: a folder that cannot be opened adds no entries, so the caller gets
    // an empty array.
    ListDirectory(Directory, Entries);
    for (const auto& Entry : Entries)
    {
        const FString Name(Entry.first);
        if (!Entry.second && (Suffix.IsEmpty() || Name.EndsWith(Suffix, ESearchCase::IgnoreCase)))
        {
            OutFileNames.Add(Name);
        }
    }
}

void IFileManager::FindDirectories(TArray<FString>& OutDirectoryNames, const FString& Directory) const
{
    OutDirectoryNames.Reset();
    TArray<std::pair<std::string, bool>> Entries;
    ListDirectory(Directory, Entries);
    for (const auto& Entry : Entries)
    {
        if (Entry.second)
        {
            OutDirectoryNames.Add(FString(Entry.first));
        }
    }
}

void IFileManager::FindFilesRecursive(TArray<FString>& OutPaths, const FString& StartDirectory, const FString& Wildcard, bool bFiles,
                                      bool bDirectories, bool bClearArray) const
{
    if (bClearArray)
    {
        OutPaths.Reset();
    }
    // An empty wildcard means everything. With bClearArray false, results are appended, so several
    // searches can gather into one array.
    FindRecursive(OutPaths, StartDirectory, Wildcard.IsEmpty() ? FString("*") : Wildcard, bFiles, bDirectories, 0);
}

bool IFileManager::IterateDirectory(const FString& Directory, const std::function<bool(const FString&, bool)>& Visitor) const
{
    TArray<std::pair<std::string, bool>> Entries;
    if (!ListDirectory(Directory, Entries))
    {
        return false;
    }
    for (const auto& Entry : Entries)
    {
        // The listing was completed beforehand, so the visitor may create or delete entries
        // without disturbing the loop. Its false only ends the visit early; the function still
        // returns true.
        if (!Visitor(JoinPath(Directory, Entry.first), Entry.second))
        {
            break;
        }
    }
    return true;
}

bool IFileManager::MatchesWildcard(const FString& Name, const FString& Wildcard)
{
    return WildcardMatch(*Name, *Wildcard);
}
