/*
 * Translates between long package names such as /Game/Maps/Town and file names, using a table of
 * mount points that pairs each root with a directory. The table is shared by the whole process and
 * is read and changed under MountLock. A name is split into its root and the rest, the root is
 * looked up, and the rest is checked segment by segment before a file name is built. The functions
 * at the end only cut strings and do not need a mounted root.
 */
#include "PackageName.h"

#include "Misc/MessageQuote.h"

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct FMountPoint
{
    FString Root;      // "/Game/"
    FString Directory; // absolute, normalised, no trailing separator
};

// Not recursive: a function that holds it must not call another one that locks it, such as
// MountPointExists.
std::mutex MountLock;
// Built on first use, so roots can be registered during static initialisation. Callers hold
// MountLock for as long as they use the reference.
std::vector<FMountPoint>& MountPoints()
{
    static std::vector<FMountPoint> Points;
    return Points;
}

// Works on the text of the path: symbolic links are not resolved and the path need not exist. On a
// system with / as its root, /Proj/Maps/../Content/ becomes /Proj/Content.
FString NormaliseDirectory(const FString& Path)
{
    std::error_code Error;
    std::filesystem::path Absolute = std::filesystem::absolute(std::filesystem::path(Path.ToStdString()), Error);
    if (Error)
    {
        Absolute = std::filesystem::path(Path.ToStdString());
    }
    std::string Text = Absolute.lexically_normal().generic_string();
    while (Text.size() > 1 && Text.back() == '/')
    {
        Text.pop_back();
    }
    return FString(std::move(Text));
}

bool IsValidRoot(const FString& Root)
{
    // The shortest root is two slashes around one character, such as /G/.
    if (Root.Len() < 3 || Root[0] != '/' || Root[Root.Len() - 1] != '/')
    {
        return false;
    }
    // A slash inside is refused, so a root is a single segment. GetPackageMountPoint depends on
    // this, as it cuts a name at its second slash.
    for (int32 i = 1; i < Root.Len() - 1; ++i)
    {
        const char C = Root[i];
        const bool bOk = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-';
        if (!bOk)
        {
            return false;
        }
    }
    return true;
}

bool IsSegmentChar(char C)
{
    // The characters of a root plus the space. A dot is not among them, which keeps .. and object
    // suffixes out of package names.
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == ' ';
}
} // namespace

bool FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
    if (!IsValidRoot(RootPath))
    {
        return false;
    }
    std::lock_guard<std::mutex> Guard(MountLock);
    for (const FMountPoint& Point : MountPoints())
    {
        // A root that is already mounted keeps its first directory; it has to be unregistered
        // before it can point elsewhere.
        if (Point.Root == RootPath)
        {
            return false;
        }
    }
    MountPoints().push_back({RootPath, NormaliseDirectory(ContentPath)});
    return true;
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath)
{
    std::lock_guard<std::mutex> Guard(MountLock);
    std::erase_if(MountPoints(), [&](const FMountPoint& Point) { return Point.Root == RootPath; });
}

bool FPackageName::MountPointExists(const FString& RootPath)
{
    std::lock_guard<std::mutex> Guard(MountLock);
    for (const FMountPoint& Point : MountPoints())
    {
        if (Point.Root == RootPath)
        {
            return true;
        }
    }
    return false;
}

TArray<FString> FPackageName::GetRegisteredMountPoints()
{
    std::lock_guard<std::mutex> Guard(MountLock);
    TArray<FString> Roots;
    for (const FMountPoint& Point : MountPoints())
    {
        Roots.Add(Point.Root);
    }
    return Roots;
}

FString FPackageName::GetContentPathForMountPoint(const FString& RootPath)
{
    std::lock_guard<std::mutex> Guard(MountLock);
    for (const FMountPoint& Point : MountPoints())
    {
        if (Point.Root == RootPath)
        {
            return Point.Directory;
        }
    }
    return FString();
}

FString FPackageName::GetPackageMountPoint(const FString& LongPackageName)
{
    if (LongPackageName.Len() < 2 || LongPackageName[0] != '/')
    {
        return FString();
    }
    // The search starts at 1 to pass the leading slash: /Game/Maps/Town finds 5 and returns
    // /Game/. A bare /Game has no second slash and gives an empty root.
    const int32 Slash = LongPackageName.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
    return Slash == INDEX_NONE ? FString() : LongPackageName.Left(Slash + 1);
}

bool FPackageName::IsValidLongPackageName(const FString& LongPackageName, FString* OutReason)
{
    auto Fail = [&](const char* Reason) {
        if (OutReason)
        {
            *OutReason = FString::Printf("'%s' %s", *QuoteForMessage(LongPackageName), Reason);
        }
        return false;
    };
    const FString Root = GetPackageMountPoint(LongPackageName);
    if (Root.IsEmpty())
    {
        return Fail("does not start with a content root such as /Game/");
    }
    if (!MountPointExists(Root))
    {
        return Fail("names a content root that is not mounted");
    }
    const FString Rest = LongPackageName.RightChop(Root.Len());
    if (Rest.IsEmpty())
    {
        return Fail("names no package below its root");
    }
    TArray<FString> Segments;
    // Passing false keeps empty segments, so the check below catches /Game//Town and a trailing
    // slash.
    Rest.ParseIntoArray(Segments, "/", false);
    for (const FString& Segment : Segments)
    {
        if (Segment.IsEmpty())
        {
            return Fail("has an empty path segment");
        }
        // Reading the first and last character relies on the empty check above.
        if (Segment[0] == ' ' || Segment[Segment.Len() - 1] == ' ')
        {
            return Fail("has a path segment that starts or ends with a space");
        }
        for (int32 i = 0; i < Segment.Len(); ++i)
        {
            if (!IsSegmentChar(Segment[i]))
            {
                return Fail("has a character that package names may not hold");
            }
        }
    }
    return true;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename, const FString& Extension)
{
    if (!IsValidLongPackageName(LongPackageName))
    {
        return false;
    }
    const FString Root = GetPackageMountPoint(LongPackageName);
    const FString Directory = GetContentPathForMountPoint(Root);
    // With /Game/ mounted at /Proj/Content and the extension .uasset, /Game/Maps/Town becomes
    // /Proj/Content/Maps/Town.uasset.
    OutFilename = Directory + "/" + LongPackageName.RightChop(Root.Len()) + Extension;
    return true;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName)
{
    // The file name goes through the same normalising as the mounted directories, since the two
    // are compared as text.
    const FString File = NormaliseDirectory(Filename);
    std::lock_guard<std::mutex> Guard(MountLock);
    for (const FMountPoint& Point : MountPoints())
    {
        // The added slash stops /Proj/Content from matching a file in /Proj/ContentExtra.
        const FString Prefix = Point.Directory + "/";
        if (!File.StartsWith(Prefix, ESearchCase::CaseSensitive))
        {
            continue;
        }
        FString Relative = File.RightChop(Prefix.Len());
        int32 Dot = INDEX_NONE;
        int32 Slash = INDEX_NONE;
        Relative.FindLastChar('.', Dot);
        Relative.FindLastChar('/', Slash);
        // Only a dot after the last slash starts an extension: Maps/Town.umap loses its ending,
        // while Maps.v2/Town stays whole.
        if (Dot != INDEX_NONE && Dot > Slash)
        {
            Relative.LeftInline(Dot);
        }
        if (Relative.IsEmpty())
        {
            return false;
        }
        // The first matching mount in order of registration wins, which matters when one mounted
        // directory lies inside another.
        OutPackageName = Point.Root + Relative;
        return true;
    }
    return false;
}

FString FPackageName::ObjectPathToPackageName(const FString& ObjectPath)
{
    int32 Dot = INDEX_NONE;
    // The first dot ends the package part: /Game/Maps/Town.Town:Level gives /Game/Maps/Town. The
    // colon is looked for only if there is no dot.
    if (ObjectPath.FindChar('.', Dot))
    {
        return ObjectPath.Left(Dot);
    }
    int32 Colon = INDEX_NONE;
    return ObjectPath.FindChar(':', Colon) ? ObjectPath.Left(Colon) : ObjectPath;
}

FString FPackageName::ObjectPathToObjectName(const FString& ObjectPath)
{
    int32 Dot = INDEX_NONE;
    if (!ObjectPath.FindChar('.', Dot))
    {
        // Without a dot the path names just a package, so its last segment serves as the object
        // name: /Game/Maps/Town gives Town.
        return GetShortName(ObjectPath);
    }
    FString Name = ObjectPath.RightChop(Dot + 1);
    int32 Colon = INDEX_NONE;
    // Anything after a colon is a subobject and is cut off: Town:Level becomes Town.
    if (Name.FindChar(':', Colon))
    {
        Name.LeftInline(Colon);
    }
    return Name;
}

FString FPackageName::GetShortName(const FString& LongPackageName)
{
    int32 Slash = INDEX_NONE;
    // A name without a slash is returned whole.
    return LongPackageName.FindLastChar('/', Slash) ? LongPackageName.RightChop(Slash + 1) : LongPackageName;
}

FString FPackageName::GetLongPackagePath(const FString& LongPackageName)
{
    int32 Slash = INDEX_NONE;
    // The slash itself is dropped, so /Game/Maps/Town gives /Game/Maps; a name without a slash has
    // an empty path.
    return LongPackageName.FindLastChar('/', Slash) ? LongPackageName.Left(Slash) : FString();
}
