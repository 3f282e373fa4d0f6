/*
 * Caches configuration files by short name and gives typed access to their values. Reads and
 * writes go through FindOrLoad, which on first use combines the project's default file with the
 * user's file. The typed getters and setters convert to and from text on top of GetString and
 * SetString. Changes stay in memory until a flush writes them to the user's file; the default file
 * is never written here.
 */
#include "Misc/ConfigCacheIni.h"

#include "Misc/Paths.h"

namespace
{
FConfigCacheIni GConfigInstance;
} // namespace

// Points to a static object, so it must not be deleted.
FConfigCacheIni* GConfig = &GConfigInstance;
const FString GEngineIni("Engine");
const FString GGameIni("Game");
const FString GInputIni("Input");
const FString GGameUserSettingsIni("GameUserSettings");

// "Engine" becomes DefaultEngine.ini in the project's configuration directory, and the user's
// counterpart is Engine.ini in the generated one.
FString FConfigCacheIni::GetDefaultConfigFilename(const FString& ConfigName)
{
    return FPaths::ProjectConfigDir() + "Default" + ConfigName + ".ini";
}

FString FConfigCacheIni::GetUserConfigFilename(const FString& ConfigName)
{
    return FPaths::GeneratedConfigDir() + ConfigName + ".ini";
}

FConfigFile& FConfigCacheIni::FindOrLoad(const FString& ConfigName)
{
    if (FConfigFile* Existing = Find(ConfigName))
    {
        return *Existing;
    }
    auto File = std::make_shared<FConfigFile>();
    // The defaults go in first, so the user's file is combined on top of them.
    File->CombineFromFile(GetDefaultConfigFilename(ConfigName), false);
    File->CombineFromFile(GetUserConfigFilename(ConfigName), true);
    // The map holds a shared pointer, so a returned reference survives the map growing, but not
    // the removal of its entry by Reload or Clear.
    Files.Add(ConfigName, File);
    return *File;
}

FConfigFile* FConfigCacheIni::Find(const FString& ConfigName)
{
    const std::shared_ptr<FConfigFile>* Found = Files.Find(ConfigName);
    return Found ? Found->get() : nullptr;
}

// Changes that were not flushed are lost, since the entry is dropped before the files are read
// again.
void FConfigCacheIni::Reload(const FString& ConfigName)
{
    Files.Remove(ConfigName);
    FindOrLoad(ConfigName);
}

void FConfigCacheIni::Clear()
{
    Files.Empty();
}

bool FConfigCacheIni::ParseBool(const FString& Text)
{
    if (Text.Equals("True", ESearchCase::IgnoreCase) || Text.Equals("Yes", ESearchCase::IgnoreCase) ||
        Text.Equals("On", ESearchCase::IgnoreCase))
    {
        return true;
    }
    // Other text counts as a number: "1" and "-1" are true, while "0", "False" and "Off" give 0
    // and so false.
    return FCString::Atoi(*Text) != 0;
}

bool FConfigCacheIni::GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& ConfigName)
{
    return FindOrLoad(ConfigName).GetString(Section, Key, OutValue);
}

bool FConfigCacheIni::GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& ConfigName)
{
    FString Text;
    if (!GetString(Section, Key, Text, ConfigName))
    {
        // OutValue is untouched when the key is missing, so a caller can preset its default. The
        // float, double and bool getters do the same.
        return false;
    }
    // Text that is no number gives 0, and the call still returns true.
    OutValue = FCString::Atoi(*Text);
    return true;
}

bool FConfigCacheIni::GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& ConfigName)
{
    FString Text;
    if (!GetString(Section, Key, Text, ConfigName))
    {
        return false;
    }
    OutValue = FCString::Atof(*Text);
    return true;
}

bool FConfigCacheIni::GetDouble(const FString& Section, const FString& Key, double& OutValue, const FString& ConfigName)
{
    FString Text;
    if (!GetString(Section, Key, Text, ConfigName))
    {
        return false;
    }
    OutValue = FCString::Atod(*Text);
    return true;
}

bool FConfigCacheIni::GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& ConfigName)
{
    FString Text;
    if (!GetString(Section, Key, Text, ConfigName))
    {
        return false;
    }
    OutValue = ParseBool(Text);
    return true;
}

int32 FConfigCacheIni::GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues, const FString& ConfigName)
{
    FindOrLoad(ConfigName).GetArray(Section, Key, OutValues);
    return OutValues.Num();
}

bool FConfigCacheIni::GetSection(const FString& Section, TArray<FString>& OutLines, const FString& ConfigName)
{
    // Cleared before the lookup, so a missing section doesn't leave old lines behind. An existing
    // section without values returns true with no lines.
    OutLines.Reset();
    const FConfigFile::FSection* Found = FindOrLoad(ConfigName).FindSection(Section);
    if (!Found)
    {
        return false;
    }
    for (const auto& Pair : *Found)
    {
        // A key with several values gives one line for each: "Key=A" and then "Key=B".
        for (const FString& Value : Pair.Value)
        {
            OutLines.Add(Pair.Key + "=" + Value);
        }
    }
    return true;
}

bool FConfigCacheIni::DoesSectionExist(const FString& Section, const FString& ConfigName)
{
    return FindOrLoad(ConfigName).DoesSectionExist(Section);
}

void FConfigCacheIni::SetString(const FString& Section, const FString& Key, const FString& Value, const FString& ConfigName)
{
    // Loading before the change keeps the values already on disk beside the new one.
    FindOrLoad(ConfigName).SetString(Section, Key, Value);
}

void FConfigCacheIni::SetInt(const FString& Section, const FString& Key, int32 Value, const FString& ConfigName)
{
    SetString(Section, Key, FString::Printf("%i", Value), ConfigName);
}

void FConfigCacheIni::SetFloat(const FString& Section, const FString& Key, float Value, const FString& ConfigName)
{
    // %f stores six decimals, so 0.1234567 is kept as 0.123457.
    SetString(Section, Key, FString::Printf("%f", Value), ConfigName);
}

void FConfigCacheIni::SetDouble(const FString& Section, const FString& Key, double Value, const FString& ConfigName)
{
    SetString(Section, Key, FString::Printf("%f", Value), ConfigName);
}

void FConfigCacheIni::SetBool(const FString& Section, const FString& Key, bool Value, const FString& ConfigName)
{
    // ParseBool reads both words back: "True" by its name and "False" through the number 0.
    SetString(Section, Key, Value ? FString("True") : FString("False"), ConfigName);
}

void FConfigCacheIni::SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values, const FString& ConfigName)
{
    FindOrLoad(ConfigName).SetArray(Section, Key, Values);
}

bool FConfigCacheIni::RemoveKey(const FString& Section, const FString& Key, const FString& ConfigName)
{
    return FindOrLoad(ConfigName).RemoveKey(Section, Key);
}

void FConfigCacheIni::EmptySection(const FString& Section, const FString& ConfigName)
{
    FindOrLoad(ConfigName).EmptySection(Section);
}

bool FConfigCacheIni::Flush(const FString& ConfigName, bool bForce)
{
    // Uses Find, so a name that was never loaded is not read from disk and counts as success, even
    // with bForce.
    FConfigFile* File = Find(ConfigName);
    if (!File || (!File->IsDirty() && !bForce))
    {
        return true;
    }
    return File->Write(GetUserConfigFilename(ConfigName));
}

bool FConfigCacheIni::FlushAll()
{
    bool bAllWritten = true;
    for (const auto& Pair : Files)
    {
        if (Pair.Value->IsDirty())
        {
            // Write stands left of &&, so one failed file doesn't stop the others from being
            // written.
            bAllWritten = Pair.Value->Write(GetUserConfigFilename(Pair.Key)) && bAllWritten;
        }
    }
    return bAllWritten;
}
