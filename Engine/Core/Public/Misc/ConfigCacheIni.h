#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/String.h"
#include "Misc/ConfigFile.h"

#include <memory>

// Every config name ("Game", "Engine", "Input", "GameUserSettings", "Audio", "Gameplay", ...) is
// one FConfigFile, loaded on first use from <ProjectConfigDir>/Default<Name>.ini overlaid by
// <GeneratedConfigDir>/<Name>.ini (see FPaths). Save writes only the user's file, atomically.
// Game thread only.
class FConfigCacheIni
{
public:
    FConfigFile& FindOrLoad(const FString& ConfigName);
    FConfigFile* Find(const FString& ConfigName);
    // Reads the name's hierarchy again, dropping unsaved changes.
    void Reload(const FString& ConfigName);
    // Forgets every loaded name (after the project directories changed, or between tests).
    void Clear();

    static FString GetDefaultConfigFilename(const FString& ConfigName);
    static FString GetUserConfigFilename(const FString& ConfigName);

    bool GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& ConfigName);
    bool GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& ConfigName);
    bool GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& ConfigName);
    bool GetDouble(const FString& Section, const FString& Key, double& OutValue, const FString& ConfigName);
    // "True", "Yes", "On" (any case) and non-zero numbers are true.
    bool GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& ConfigName);
    // Number of values found.
    int32 GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues, const FString& ConfigName);
    // Every "Key=Value" of a section, one entry per value, in file order.
    bool GetSection(const FString& Section, TArray<FString>& OutLines, const FString& ConfigName);
    bool DoesSectionExist(const FString& Section, const FString& ConfigName);

    void SetString(const FString& Section, const FString& Key, const FString& Value, const FString& ConfigName);
    void SetInt(const FString& Section, const FString& Key, int32 Value, const FString& ConfigName);
    void SetFloat(const FString& Section, const FString& Key, float Value, const FString& ConfigName);
    void SetDouble(const FString& Section, const FString& Key, double Value, const FString& ConfigName);
    void SetBool(const FString& Section, const FString& Key, bool Value, const FString& ConfigName);
    void SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values, const FString& ConfigName);
    bool RemoveKey(const FString& Section, const FString& Key, const FString& ConfigName);
    void EmptySection(const FString& Section, const FString& ConfigName);

    // Writes the user's file of a name when it has changes (or always with bForce).
    bool Flush(const FString& ConfigName, bool bForce = false);
    bool FlushAll();

    static bool ParseBool(const FString& Text);

private:
    TMap<FString, std::shared_ptr<FConfigFile>> Files;
};

extern FConfigCacheIni* GConfig;

// The engine's config names.
extern const FString GEngineIni;
extern const FString GGameIni;
extern const FString GInputIni;
extern const FString GGameUserSettingsIni;
