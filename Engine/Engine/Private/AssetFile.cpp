/*
 * Turns a JSON asset file into an FAssetFile or an error message that names its source. ReadFile
 * limits the size, strips a byte order mark and hands the text to ParseText, which limits nesting,
 * parses, and picks a class asset, an object or a level from the top-level keys. The helpers
 * report a bare problem and return false, and their callers add where it happened. Extra class
 * asset keys live in one shared list, so AddClassAssetKey has to run before a file that uses them
 * is parsed.
 */
#include "AssetFile.h"

#include "Misc/MessageQuote.h"
#include "PackageName.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Bracket depth outside strings; stops counting once past the limit.
bool IsNestingWithinLimit(std::string_view Text)
{
    int32 Depth = 0;
    bool bInString = false;
    for (size_t i = 0; i < Text.size(); ++i)
    {
        const char C = Text[i];
        if (bInString)
        {
            if (C == '\\')
            {
                // Steps over the escaped character, so an escaped quote does not end the string
                // and brackets after it stay uncounted.
                ++i;
            }
            else if (C == '"')
            {
                bInString = false;
            }
        }
        else if (C == '"')
        {
            bInString = true;
        }
        else if (C == '[' || C == '{')
        {
            // The increment comes before the test, so a depth equal to MaxNestingDepth passes and
            // one more level fails.
            if (++Depth > FAssetFileReader::MaxNestingDepth)
            {
                return false;
            }
        }
        else if (C == ']' || C == '}')
        {
            --Depth;
        }
    }
    return true;
}

bool ReadClassKey(const nlohmann::ordered_json& Root, const char* Key, FString& Out, FString& OutError)
{
    const auto& Value = Root[Key];
    if (!Value.is_string())
    {
        OutError = FString::Printf("\"%s\" must be a class path string", Key);
        return false;
    }
    // Out is written before the path check, so after a failure it may hold the rejected text.
    Out = FString(Value.get<std::string>());
    if (!FAssetFileReader::IsPlausibleClassPath(Out))
    {
        OutError = FString::Printf("\"%s\" '%s' is not a class path such as /Script/Engine.DataAsset", Key, *QuoteForMessage(Out));
        return false;
    }
    return true;
}

bool ReadBody(const nlohmann::ordered_json& Root, const char* Key, FAssetFile& Out, FString& OutError)
{
    const auto It = Root.find(Key);
    if (It == Root.end())
    {
        // A missing body is allowed and leaves Out.Body as it was.
        return true;
    }
    if (!It->is_object())
    {
        OutError = FString::Printf("\"%s\" must be a JSON object", Key);
        return false;
    }
    Out.Body = *It;
    return true;
}

TArray<FString>& ClassAssetKeys()
{
    // Built on first use, so a key can be added even while other files' static objects are still
    // being initialized.
    static TArray<FString> Keys;
    return Keys;
}

bool CheckKeys(const nlohmann::ordered_json& Root, std::initializer_list<const char*> Allowed, FString& OutError,
               const TArray<FString>* MoreAllowed = nullptr)
{
    for (auto It = Root.begin(); It != Root.end(); ++It)
    {
        // Unknown keys are errors, so a misspelt "Propertys" is reported instead of being silently
        // ignored. MoreAllowed widens the fixed list at run time.
        bool bKnown = MoreAllowed && MoreAllowed->Contains(FString(It.key()));
        for (const char* Key : Allowed)
        {
            bKnown = bKnown || It.key() == Key;
        }
        if (!bKnown)
        {
            OutError = FString::Printf("unknown key \"%s\"", *QuoteForMessage(It.key()));
            return false;
        }
    }
    return true;
}
bool ReadSubObjects(const nlohmann::ordered_json& Root, FAssetFile& Out, FString& OutError)
{
    const auto It = Root.find("SubObjects");
    if (It == Root.end())
    {
        return true;
    }
    if (!It->is_array())
    {
        OutError = "\"SubObjects\" must be an array";
        return false;
    }
    for (size_t i = 0; i < It->size(); ++i)
    {
        const nlohmann::ordered_json& Entry = (*It)[i];
        FString ClassPath;
        const FString Where = FString::Printf("\"SubObjects\"[%d]", static_cast<int32>(i));
        if (!Entry.is_object())
        {
            OutError = Where + " must be a JSON object";
            return false;
        }
        if (!CheckKeys(Entry, {"Class", "Name", "Properties"}, OutError) || !ReadClassKey(Entry, "Class", ClassPath, OutError))
        {
            // Puts the entry's position in front of the helper's message, so a problem in the
            // third entry starts with "SubObjects"[2].
            OutError = Where + ": " + OutError;
            return false;
        }
        const auto Name = Entry.find("Name");
        const auto Properties = Entry.find("Properties");
        if (Name == Entry.end() || !Name->is_string() || (Properties != Entry.end() && !Properties->is_object()))
        {
            OutError = Where + " needs a \"Name\" string and may hold a \"Properties\" object";
            return false;
        }
    }
    // Copied as raw JSON only after every entry has passed the checks above.
    Out.SubObjects = *It;
    return true;
}
} // namespace

bool FAssetFileReader::IsPlausibleClassPath(const FString& Path)
{
    // The shortest accepted form is like "/A.B": four characters with the dot at index 2.
    if (Path.Len() < 4 || Path.Len() > 1024 || Path[0] != '/')
    {
        return false;
    }
    int32 Dot = INDEX_NONE;
    // At least one character must stand between the slash and the dot, and one after the dot. In
    // /Script/Engine.DataAsset the dot is at index 14.
    if (!Path.FindChar('.', Dot) || Dot < 2 || Dot == Path.Len() - 1)
    {
        return false;
    }
    for (int32 i = 0; i < Path.Len(); ++i)
    {
        const char C = Path[i];
        // A dot is accepted only at the position found above, so "/Game/A.B.C" fails on its other
        // dot.
        const bool bOk = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' ||
                         C == '/' || C == ' ' || (C == '.' && i == Dot);
        if (!bOk)
        {
            return false;
        }
    }
    return Path.Find("//", ESearchCase::CaseSensitive) == INDEX_NONE;
}

bool FAssetFileReader::ParseText(std::string_view Text, const FString& SourceName, const FString& PackageName, FAssetFile& Out,
                                 FString& OutError)
{
    auto Fail = [&](const FString& Problem) {
        OutError = FString::Printf("%s: %s", *SourceName, *Problem);
        return false;
    };
    // Runs on the raw text, so a document nested too deeply is refused before any tree is built
    // from it.
    if (!IsNestingWithinLimit(Text))
    {
        return Fail(FString::Printf("JSON is nested deeper than %d levels", MaxNestingDepth));
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    nlohmann::ordered_json Root = nlohmann::ordered_json::parse(Text, nullptr, false);
    if (Root.is_discarded())
    {
        return Fail("not valid JSON");
    }
    if (!Root.is_object())
    {
        return Fail("an asset must be a JSON object");
    }

    // Filled separately and moved to Out at the end, so a failed parse leaves the caller's Out
    // untouched.
    FAssetFile Result;
    Result.SourceName = SourceName;
    Result.PackageName = PackageName;
    Result.AssetName = FPackageName::GetShortName(PackageName);
    FString Problem;
    // Tested before "Class", so a file with both keys counts as a class asset, and "Class" is then
    // an unknown key unless it was added to the shared list.
    if (Root.contains("ParentClass"))
    {
        Result.Kind = EAssetFileKind::ClassAsset;
        if (!CheckKeys(Root, {"ParentClass", "Defaults"}, Problem, &ClassAssetKeys()) ||
            !ReadClassKey(Root, "ParentClass", Result.ClassPath, Problem) || !ReadBody(Root, "Defaults", Result, Problem))
        {
            return Fail(Problem);
        }
        for (auto It = Root.begin(); It != Root.end(); ++It)
        {
            if (It.key() != "ParentClass" && It.key() != "Defaults")
            {
                // CheckKeys has already refused unregistered keys, so what remains here came from
                // AddClassAssetKey and is kept as raw JSON.
                Result.Extensions[It.key()] = It.value();
            }
        }
    }
    else if (Root.contains("Class"))
    {
        Result.Kind = EAssetFileKind::Object;
        // The chain stops at the first failure, so Problem describes just that one.
        if (!CheckKeys(Root, {"Class", "Name", "Properties", "SubObjects"}, Problem) || !ReadSubObjects(Root, Result, Problem) ||
            !ReadClassKey(Root, "Class", Result.ClassPath, Problem) || !ReadBody(Root, "Properties", Result, Problem))
        {
            return Fail(Problem);
        }
        if (const auto Name = Root.find("Name"); Name != Root.end())
        {
            // "Name" is optional, but when present it must equal the short package name:
            // /Game/UI/Menu accepts only "Menu".
            if (!Name->is_string() || FString(Name->get<std::string>()) != Result.AssetName)
            {
                return Fail(FString::Printf("\"Name\" must be the file's name '%s'", *Result.AssetName));
            }
        }
    }
    else if (Root.contains("Actors") || Root.contains("GameMode"))
    {
        // A level may have "GameMode" without "Actors". Its other top-level keys are not checked,
        // and they stay in the body because the whole root is moved there.
        if (Root.contains("Actors") && !Root["Actors"].is_array())
        {
            return Fail("\"Actors\" must be an array");
        }
        Result.Kind = EAssetFileKind::Level;
        Result.ClassPath = "/Script/Engine.World";
        Result.Body = std::move(Root);
    }
    else
    {
        return Fail("an asset needs \"Class\", \"ParentClass\" or, for a level, \"Actors\"");
    }
    Out = std::move(Result);
    return true;
}

void FAssetFileReader::AddClassAssetKey(const char* Key)
{
    // Adding the same key twice has no further effect.
    ClassAssetKeys().AddUnique(FString(Key));
}

bool FAssetFileReader::ReadFile(const FString& Filename, const FString& PackageName, FAssetFile& Out, FString& OutError)
{
    std::error_code Error;
    // The error_code overload reports a missing file without throwing. Asking for the size first
    // means an oversized file is never read into memory; a file of exactly MaxFileBytes passes.
    const auto Size = std::filesystem::file_size(std::filesystem::path(Filename.ToStdString()), Error);
    if (Error)
    {
        OutError = FString::Printf("%s: the file cannot be read", *Filename);
        return false;
    }
    if (static_cast<int64>(Size) > MaxFileBytes)
    {
        OutError = FString::Printf("%s: the file is larger than %lld bytes", *Filename, static_cast<long long>(MaxFileBytes));
        return false;
    }
    // Binary mode keeps the platform from translating line endings, so the parser sees the bytes
    // as stored.
    std::ifstream Stream(Filename.ToStdString(), std::ios::binary);
    if (!Stream)
    {
        OutError = FString::Printf("%s: the file cannot be opened", *Filename);
        return false;
    }
    std::ostringstream Buffer;
    Buffer << Stream.rdbuf();
    std::string Text = Buffer.str();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test for the three-byte UTF-8 byte order mark.
    if (Text.rfind("\xEF\xBB\xBF", 0) == 0)
    {
        Text.erase(0, 3);
    }
    return ParseText(Text, Filename, PackageName, Out, OutError);
}
