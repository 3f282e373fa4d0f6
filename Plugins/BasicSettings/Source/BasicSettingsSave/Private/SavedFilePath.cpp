/*
 * Turns a relative name into a path in two stages: the text of the name is checked first, then the
 * joined path is normalised and compared with the normalised root, and OutPath is written only
 * when both stages pass.
 */
#include "SavedFilePath.h"

#include <filesystem>

namespace
{
bool IsAcceptableName(const FString& FileName)
{
    if (FileName.IsEmpty() || FileName[0] == '/')
    {
        return false;
    }
    for (const char C : FileName.View())
    {
        if (C == '\\' || C == ':' || static_cast<unsigned char>(C) < 0x20 || C == 0x7f)
        {
            return false;
        }
    }
    TArray<FString> Segments;
    FileName.ParseIntoArray(Segments, "/", true);
    for (const FString& Segment : Segments)
    {
        if (Segment.Equals(".."))
        {
            return false;
        }
    }
    return !Segments.IsEmpty();
}
} // namespace

bool MakeSavedFilePath(const FString& SavedDir, const FString& FileName, FString& OutPath)
{
    if (SavedDir.IsEmpty() || !IsAcceptableName(FileName))
    {
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path Root = fs::path(SavedDir.ToStdString()).lexically_normal();
    const fs::path Full = (fs::path(SavedDir.ToStdString()) / FileName.ToStdString()).lexically_normal();
    const fs::path Relative = Full.lexically_relative(Root);
    // A name such as "Notes/" keeps its trailing slash through normalising, so its filename part
    // is empty and it is refused.
    if (Relative.empty() || *Relative.begin() == ".." || *Relative.begin() == "." || Full.filename().empty())
    {
        return false;
    }
    OutPath = FString(Full.string());
    return true;
}
