/*
 * Reads and writes text files under the project's Saved directory and looks up the project version
 * in the game config.
 */
#include "LocalSettingHelper.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SavedFilePath.h"

bool ULocalSettingHelper::FileLoadString(FString FileNameA, FString& SaveTextA)
{
    FString Path;
    // When no path can be made from the name, the load is not attempted.
    return MakeSavedFilePath(FPaths::ProjectSavedDir(), FileNameA, Path) && FFileHelper::LoadFileToString(SaveTextA, Path);
}

bool ULocalSettingHelper::FileSaveString(FString SaveTextB, FString FileNameB)
{
    FString Path;
    return MakeSavedFilePath(FPaths::ProjectSavedDir(), FileNameB, Path) && FFileHelper::SaveStringToFile(SaveTextB, Path);
}

FString ULocalSettingHelper::GetProjectVersion()
{
    FString Version;
    // Missing config or key gives an empty string.
    if (!GConfig || !GConfig->GetString("/Script/EngineSettings.GeneralProjectSettings", "ProjectVersion", Version, GGameIni))
    {
        return FString();
    }
    return Version;
}
