/*
 * Finds the enabled mods, answers queries about the assets under each mod's mounted path, and
 * keeps the table from a replaced class to its replacement. Queries go through the asset registry
 * with a path filter, and blueprint assets become classes by loading the object named in their
 * GeneratedClass tag. Applying a mod's overrides takes agreement from both sides: the mod class
 * names its target, and a marker on the target accepts the mod class. The queries work on whatever
 * package they are given and do not consult UGCPackages, which stays empty until FindUGCPackages
 * runs.
 */
#include "UGCRegistry.h"

#include "ActorClassMarkers.h"
#include "AssetRegistry.h"
#include "Blueprint.h"
#include "EENM_EventCollection.h"
#include "LocalAnalytics.h"
#include "PluginManager.h"
#include "UGCMarkerComponents.h"
#include "UGCModCheck.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogUGC, Log, All);

namespace
{
const FName GeneratedClassTag("GeneratedClass");

// "/Script/Engine.BlueprintGeneratedClass'/MyMod/BP_X.BP_X_C'" -> "/MyMod/BP_X.BP_X_C"
FString ExportTextPathToObjectPath(const FString& ExportTextPath)
{
    const std::string& Text = ExportTextPath.ToStdString();
    const size_t First = Text.find('\'');
    const size_t Last = Text.rfind('\'');
    // Without a quote both searches give npos, and with a single quote First equals Last. Either
    // way the text is returned as it came, so a plain object path passes through.
    if (First == std::string::npos || Last <= First)
    {
        return ExportTextPath;
    }
    // For "A'/M/X.X_C'" First is 1 and Last is 10, so 8 characters from index 2 are kept:
    // "/M/X.X_C".
    return FString(Text.substr(First + 1, Last - First - 1));
}

// Gives null when the asset has no GeneratedClass tag or the class does not load, so callers check
// the result or pass it to a function that accepts null.
UClass* LoadGeneratedClass(const FAssetData& Data)
{
    FString Tag;
    if (!Data.GetTagValue(GeneratedClassTag, Tag))
    {
        return nullptr;
    }
    return LoadObject<UClass>(nullptr, *ExportTextPathToObjectPath(Tag));
}

// Matches assets of the class or of classes derived from it, at any depth below the mod's folder.
FARFilter PackageFilter(const FUGCPackage& Package, FName ClassName)
{
    FARFilter Filter;
    Filter.PackagePaths.Add(FName(Package.PackagePath));
    Filter.ClassNames.Add(ClassName);
    Filter.bRecursivePaths = true;
    Filter.bRecursiveClasses = true;
    Filter.bIncludeOnlyOnDiskAssets = true;
    return Filter;
}

// The class's root markers of one kind, when the class is a content actor class with markers.
template <typename TMarker> TArray<TMarker*> RootMarkersOf(const UClass* Class)
{
    TArray<TMarker*> Found;
    // Null, native and non-actor classes give an empty list, so a load result can be passed in
    // unchecked.
    if (!Class || Class->IsNative() || !Class->IsChildOf(AActor::StaticClass()))
    {
        return Found;
    }
    if (const TArray<UActorComponent*>* Markers = FActorClassMarkers::Find(Class))
    {
        for (UActorComponent* Template : *Markers)
        {
            // The list can hold both marker kinds; the cast picks out the wanted one.
            if (TMarker* Marker = Cast<TMarker>(Template); IsValid(Marker))
            {
                Found.Add(Marker);
            }
        }
    }
    return Found;
}

// Also true for a class whose marker list is present but empty; RootMarkersOf alone cannot tell
// that from a missing list.
bool IsContentActorClassWithMarkers(const UClass* Class)
{
    return Class && !Class->IsNative() && Class->IsChildOf(AActor::StaticClass()) && FActorClassMarkers::Find(Class);
}
} // namespace

IAssetRegistry& UUGCRegistry::GetAssetRegistry()
{
    // Looked up on first use and kept for the life of this object.
    if (!AssetRegistry)
    {
        AssetRegistry = &IAssetRegistry::Get();
    }
    return *AssetRegistry;
}

bool UUGCRegistry::AcceptMod(const IPlugin& Plugin)
{
    // A mod refused once is turned down without a second check, so repeated searches neither
    // report it again nor withdraw it twice.
    if (RefusedMods.Contains(Plugin.GetName()))
    {
        return false;
    }
    FString Reason;
    if (FUGCModCheck::CheckMod(Plugin, Reason))
    {
        return true;
    }
    const FString Message = FString::Printf("Mod '%s' refused: %s", *Plugin.GetName(), *Reason);
    UE_LOG(LogUGC, Warning, "%s", *Message);
    FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Warning, Message);
    FUGCModCheck::WithdrawContent(Plugin);
    Refusals.Add(Message);
    RefusedMods.Add(Plugin.GetName());
    return false;
}

bool UUGCRegistry::FindUGCPackages()
{
    for (const IPlugin* Plugin : IPluginManager::Get().GetEnabledPlugins())
    {
        const FPluginDescriptor& Descriptor = Plugin->GetDescriptor();
        // AcceptMod stands last because it has side effects: a plug-in from elsewhere or of
        // another category must not be checked, reported or have its content withdrawn.
        if (Plugin->GetLoadedFrom() != EPluginLoadedFrom::Project || !Descriptor.Category.Equals("UGC", ESearchCase::IgnoreCase) ||
            !AcceptMod(*Plugin))
        {
            continue;
        }
        FUGCPackage Package;
        // Drops the trailing slash: "/MyMod/" becomes "/MyMod", the form the path filters use.
        Package.PackagePath = Plugin->GetMountedAssetPath().LeftChop(1);
        Package.EngineVersion = Descriptor.EngineVersion;
        Package.Author = Descriptor.CreatedBy;
        Package.Description = Descriptor.Description;
        UGCPackages.Add(Package);
    }
    return !UGCPackages.IsEmpty();
}

void UUGCRegistry::GetBlueprintAssets(const FUGCPackage& Package, TArray<FAssetData>& OutAssets)
{
    GetAssetRegistry().GetAssets(PackageFilter(Package, UBlueprint::StaticClass()->GetFName()), OutAssets);
}

bool UUGCRegistry::GetAllClassesInPackage(const FUGCPackage& Package, TArray<UClass*>& Classes)
{
    TArray<FAssetData> Assets;
    GetBlueprintAssets(Package, Assets);
    for (const FAssetData& Data : Assets)
    {
        if (UClass* Class = LoadGeneratedClass(Data))
        {
            Classes.Add(Class);
        }
    }
    // Judges the whole output array, so entries the caller passed in make it true even when the
    // package adds none. The replacement and map queries do the same.
    return !Classes.IsEmpty();
}

bool UUGCRegistry::GetActorClassesWithReplacementActorComponentsInPackage(const FUGCPackage& Package, TArray<UClass*>& ActorClasses)
{
    TArray<FAssetData> Assets;
    GetBlueprintAssets(Package, Assets);
    for (const FAssetData& Data : Assets)
    {
        UClass* Class = LoadGeneratedClass(Data);
        // Adds the class once per replacement marker; a null class has no markers and adds
        // nothing.
        for (int32 Count = RootMarkersOf<UReplacementActorComponent>(Class).Num(); Count > 0; --Count)
        {
            ActorClasses.Add(Class);
        }
    }
    return !ActorClasses.IsEmpty();
}

bool UUGCRegistry::GetEventCollectionsInPackage(const FUGCPackage& Package, TArray<UEENM_EventCollection*>& EventCollections)
{
    EventCollections.Reset();
    TArray<FAssetData> Assets;
    GetAssetRegistry().GetAssets(PackageFilter(Package, UEENM_EventCollection::StaticClass()->GetFName()), Assets);
    for (const FAssetData& Data : Assets)
    {
        UEENM_EventCollection* Collection = Cast<UEENM_EventCollection>(Data.GetAsset());
        if (IsValid(Collection))
        {
            EventCollections.Add(Collection);
        }
    }
    return !EventCollections.IsEmpty();
}

bool UUGCRegistry::GetMapsInPackage(const FUGCPackage& Package, TArray<FName>& Maps)
{
    TArray<FAssetData> Assets;
    GetAssetRegistry().GetAssets(PackageFilter(Package, FName("World")), Assets);
    for (const FAssetData& Data : Assets)
    {
        // Takes the name from the asset data, without loading the map.
        Maps.Add(Data.AssetName);
    }
    return !Maps.IsEmpty();
}

bool UUGCRegistry::ApplyAllOverridesInPackage(const FUGCPackage& Package)
{
    FARFilter Filter;
    Filter.PackagePaths.Add(FName(Package.PackagePath));
    // Selects by the tag that LoadGeneratedClass reads instead of by the blueprint class.
    Filter.TagsAndValues.Add({GeneratedClassTag, FString()});
    Filter.bRecursivePaths = true;
    TArray<FAssetData> Assets;
    GetAssetRegistry().GetAssets(Filter, Assets);
    bool bAny = false;
    for (const FAssetData& Data : Assets)
    {
        // The call stands before bAny so that the short circuit cannot skip the classes after the
        // first success.
        bAny = ApplyOverridesForActorClass(LoadGeneratedClass(Data)) || bAny;
    }
    return bAny;
}

bool UUGCRegistry::ApplyOverridesForActorClass(UClass* ActorClass)
{
    const TArray<UClass*> Replaced = GetClassesReplacedBy(ActorClass);
    for (UClass* Class : Replaced)
    {
        RegisterOverrideForClass(Class, ActorClass);
    }
    return !Replaced.IsEmpty();
}

// Changes nothing, so it can tell what would be replaced without registering it.
TArray<UClass*> UUGCRegistry::GetClassesReplacedBy(const UClass* ActorClass) const
{
    TArray<UClass*> Replaced;
    if (!IsContentActorClassWithMarkers(ActorClass))
    {
        return Replaced;
    }
    for (const UReplacementActorComponent* Replacement : RootMarkersOf<UReplacementActorComponent>(ActorClass))
    {
        for (const TSubclassOf<AActor>& Class : Replacement->ActorClassesToReplace)
        {
            // A target that is null, native or without markers gives no markers here and is passed
            // over.
            for (const UMakeReplaceableActorComponent* Replaceable : RootMarkersOf<UMakeReplaceableActorComponent>(Class.Get()))
            {
                const UClass* Compatible = Replaceable->CompatibleReplacement.Get();
                // An unset CompatibleReplacement accepts no class. Naming a target is therefore
                // not enough: the replacing class must be the compatible class or derive from it.
                if (Compatible && ActorClass->IsChildOf(Compatible))
                {
                    Replaced.Add(Class.Get());
                }
            }
        }
    }
    return Replaced;
}

void UUGCRegistry::RegisterOverrideForClass(TSubclassOf<AActor> ClassToOverride, TSubclassOf<AActor> OverrideClass)
{
    // A key holds one value, so a later registration for the same class takes the place of the
    // earlier one: the mod applied last wins.
    RegisteredOverrides.Add(ClassToOverride, OverrideClass);
}

void UUGCRegistry::ClearOverrideForClass(TSubclassOf<AActor> ActorClass)
{
    RegisteredOverrides.Remove(ActorClass);
}

TSubclassOf<AActor> UUGCRegistry::GetOverrideForActorClass(TSubclassOf<AActor> ActorClass)
{
    // Looks up one step only. With A replaced by B and B by C, asking for A gives B.
    if (const TSubclassOf<AActor>* Found = RegisteredOverrides.Find(ActorClass))
    {
        return *Found;
    }
    return ActorClass;
}
