#pragma once

#include "CoreMinimal.h"

// Content roots ("/Game/", "/MyMod/") and the conversion between package names and files.
// A package "/Game/Dir/Name" is the file "<Content>/Dir/Name.json"; its main object is
// "/Game/Dir/Name.Name".
class FPackageName
{
public:
    // RootPath is "/Name/"; ContentPath is a directory. A root registered twice keeps the first.
    static bool RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
    static void UnRegisterMountPoint(const FString& RootPath);
    static bool MountPointExists(const FString& RootPath);
    static TArray<FString> GetRegisteredMountPoints();
    static FString GetContentPathForMountPoint(const FString& RootPath);

    // "/Game/Dir/Name": a registered root, then segments of letters, digits, '_', '-' and spaces.
    static bool IsValidLongPackageName(const FString& LongPackageName, FString* OutReason = nullptr);
    static bool TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                    const FString& Extension = FString(".json"));
    static bool TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName);

    // "/Game/Dir/Name.Name:Sub" -> "/Game/Dir/Name"
    static FString ObjectPathToPackageName(const FString& ObjectPath);
    // "/Game/Dir/Name.Name:Sub" -> "Name"
    static FString ObjectPathToObjectName(const FString& ObjectPath);
    // "/Game/Dir/Name" -> "Name"
    static FString GetShortName(const FString& LongPackageName);
    // "/Game/Dir/Name" -> "/Game/Dir"
    static FString GetLongPackagePath(const FString& LongPackageName);
    // The root of a package name: "/Game/Dir/Name" -> "/Game/"
    static FString GetPackageMountPoint(const FString& LongPackageName);
};
