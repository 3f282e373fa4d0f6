/*
 * Finds the native class behind a content path or a class name. Register fills a list of package
 * names with class getters, and FindClass matches paths against it. FindNativeClass adds reflected
 * classes and the parent tags of the asset registry, climbing from one class asset to its parent
 * until a native class is reached.
 */
#include "ContentClassRegistry.h"

#include "AssetRegistry.h"
#include "ContentClassHierarchy.h"
#include "PackageName.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

namespace
{
TArray<FContentClassRegistry::FEntry>& Entries()
{
    // Created on first use, so Register also works from static initialisers, in whatever order
    // they run.
    static TArray<FContentClassRegistry::FEntry> List;
    return List;
}

// Bounds the climb in FindNativeClass: class assets that name each other as parents end in null
// and not in an endless loop.
constexpr int32 MaxClassChain = 64;
} // namespace

void FContentClassRegistry::Register(const char* PackageName, FClassGetter GetClass)
{
    // The getter is stored and not called, so the class is fetched only when a lookup matches. If
    // a package is registered twice, the first entry wins in FindClass.
    Entries().Add({FString(PackageName), GetClass});
}

const TArray<FContentClassRegistry::FEntry>& FContentClassRegistry::GetEntries()
{
    return Entries();
}

UClass* FContentClassRegistry::FindClass(const FString& PathOrPackageName)
{
    const FString PackageName = FPackageName::ObjectPathToPackageName(PathOrPackageName);
    const FString ObjectName = FPackageName::ObjectPathToObjectName(PathOrPackageName);
    const FString AssetName = FPackageName::GetShortName(PackageName);
    // The object must be the asset itself or its class: "/Game/Dir/BP_X.BP_X_C" passes,
    // "/Game/Dir/BP_X.Other" does not.
    if (ObjectName != AssetName && ObjectName != AssetName + "_C")
    {
        return nullptr;
    }
    for (const FEntry& Entry : Entries())
    {
        if (Entry.PackageName == PackageName)
        {
            return Entry.GetClass();
        }
    }
    return nullptr;
}

TArray<FName> ContentClassHierarchy::GetNativeDerivedClassNames(FName ClassName)
{
    TArray<FName> Result;
    const UClass* Base = FindClassByName(ClassName.ToString());
    if (!Base)
    {
        return Result;
    }
    for (TObjectIterator<UClass> It; It; ++It)
    {
        if (It->IsNative() && It->IsChildOf(Base))
        {
            Result.AddUnique(It->GetFName());
        }
    }
    return Result;
}

FString ContentClassHierarchy::GetNativeSuperClassPath(UClass* (*GetClass)())
{
    // A null getter, a null class and a class without a super all give an empty path.
    const UClass* Class = GetClass ? GetClass() : nullptr;
    const UClass* Super = Class ? Class->GetSuperClass() : nullptr;
    return Super ? Super->GetPathName() : FString();
}

FString ContentClassHierarchy::StripExportText(const FString& Text)
{
    int32 Quote = INDEX_NONE;
    // For "Class'/Game/A.A_C'" the quote is at 5 and the length is 18, so 11 characters from
    // position 6 are kept. The length check refuses text whose only quote is its last character.
    if (Text.FindChar('\'', Quote) && Text.EndsWith("'") && Text.Len() > Quote + 1)
    {
        return Text.Mid(Quote + 1, Text.Len() - Quote - 2);
    }
    return Text;
}

UClass* ContentClassHierarchy::FindNativeClass(const FString& ClassPath)
{
    FString Path = ClassPath;
    for (int32 Depth = 0; Depth < MaxClassChain && !Path.IsEmpty(); ++Depth)
    {
        if (Path.StartsWith("/Script/"))
        {
            UClass* Class = FindClassByName(Path);
            // A script path ends the climb, whether or not its class is known.
            return Class ? Class->GetNativeClass() : nullptr;
        }
        if (UClass* Content = FContentClassRegistry::FindClass(Path))
        {
            return Content->GetNativeClass();
        }
        // A class asset's class "/Game/Dir/BP_X.BP_X_C": its parent is in the registry.
        if (!Path.EndsWith("_C"))
        {
            return nullptr;
        }
        // Without its "_C" the path names the asset, which is what the registry is asked for.
        const FAssetData Data = IAssetRegistry::Get().GetAssetByObjectPath(FName(Path.LeftChop(2)));
        FString Parent;
        if (!Data.GetTagValue("ParentClass", Parent))
        {
            return nullptr;
        }
        Path = StripExportText(Parent);
    }
    return nullptr;
}
