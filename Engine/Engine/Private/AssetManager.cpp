/*
 * Keeps an index of the primary assets in the asset registry and loads and holds them on request.
 * Initialize creates the single manager and scans the registry, so the registry has to be filled
 * by then; later additions stay unknown until another scan. Lookups by id, object path or type all
 * lead to positions in Entries. A load turns ids into paths and streams them, and on completion
 * the objects go into Held and their bundles are loaded before the caller's delegate runs. Held is
 * reported to the garbage collector, which keeps those assets alive until they are unloaded.
 */
#include "AssetManager.h"

#include "AssetBundles.h"
#include "AssetRegistry.h"
#include "ContentClassHierarchy.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetManager, Log, All);

namespace
{
UAssetManager* GAssetManager = nullptr;
const char* const EngineSection = "/Script/Engine.Engine";
} // namespace

UClass* UAssetManager::GetConfiguredClass(FString& OutError)
{
    FString ClassName;
    // No config, no key or an empty value all mean the base manager, without an error. Only a name
    // that does not lead to a concrete manager class gives null and a message.
    if (!GConfig || !GConfig->GetString(EngineSection, "AssetManagerClassName", ClassName, GEngineIni) || ClassName.IsEmpty())
    {
        return UAssetManager::StaticClass();
    }
    UClass* Class = FindClassByName(ClassName);
    if (!Class || !Class->IsChildOf(UAssetManager::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        OutError = FString::Printf("Engine ini [%s] AssetManagerClassName=%s is not an asset manager class", EngineSection, *ClassName);
        return nullptr;
    }
    return Class;
}

UAssetManager* UAssetManager::Initialize(UClass* ManagerClass, FString& OutError)
{
    // Checked before Shutdown, so a bad class leaves the current manager in place.
    if (!ManagerClass || !ManagerClass->IsChildOf(UAssetManager::StaticClass()) || ManagerClass->HasAnyClassFlags(CLASS_Abstract))
    {
        OutError = FString::Printf("%s is not an asset manager class", ManagerClass ? *ManagerClass->GetPathName() : "None");
        return nullptr;
    }
    Shutdown();
    GAssetManager = NewObject<UAssetManager>(GetTransientPackage(), ManagerClass, FName("AssetManager"));
    // The global is a plain pointer the garbage collector does not see, so the root set is what
    // keeps the manager alive.
    GAssetManager->AddToRoot();
    GAssetManager->ScanPrimaryAssets();
    return GAssetManager;
}

void UAssetManager::Shutdown()
{
    if (GAssetManager)
    {
        // Emptied first, so the old manager no longer keeps assets alive while it waits to be
        // collected.
        GAssetManager->Held.Empty();
        GAssetManager->RemoveFromRoot();
        GAssetManager->MarkPendingKill();
        GAssetManager = nullptr;
    }
}

UAssetManager* UAssetManager::GetIfValid()
{
    // Also gives null for a manager that has been marked for kill although the global still points
    // to it.
    return ::IsValid(GAssetManager) ? GAssetManager : nullptr;
}

UAssetManager& UAssetManager::Get()
{
    UAssetManager* Manager = GetIfValid();
    if (!Manager)
    {
        LowLevelFatalError("The asset manager is used before it was created");
    }
    return *Manager;
}

void UAssetManager::ScanPrimaryAssets()
{
    // All four are cleared together because the maps store positions in Entries, which would be
    // stale after a rescan.
    Entries.Empty();
    EntryById.Empty();
    EntryByObjectPath.Empty();
    EntriesByType.Empty();

    TArray<FAssetData> Assets;
    IAssetRegistry::Get().GetAllAssets(Assets);
    for (FAssetData& Data : Assets)
    {
        // Skipped ahead of the class lookup, so blueprints and levels cause no warning about
        // unknown classes.
        if (Data.AssetClassPath == "/Script/Engine.Blueprint" || Data.AssetClass == "World")
        {
            continue;
        }
        const UClass* Native = ContentClassHierarchy::FindNativeClass(Data.AssetClassPath);
        if (!Native)
        {
            UE_LOG(LogAssetManager, Warning, "%s: class %s is unknown", *Data.SourceFile, *Data.AssetClassPath);
            continue;
        }
        // The type is read from the native class's default object, so no asset has to be loaded
        // for the scan. The name comes from the registry: type Item and asset Sword give the id
        // Item:Sword.
        const FPrimaryAssetType Type = Native->GetDefaultObject()->GetPrimaryAssetId().PrimaryAssetType;
        if (!Type.IsValid())
        {
            // Without a valid type the class does not take part in primary assets, which is normal
            // and not logged.
            continue;
        }
        const FPrimaryAssetId Id(Type, Data.AssetName);
        // Ids hold no folder, so two assets of one type and name collide even in different
        // folders. The first one found wins, and the other enters none of the maps.
        if (const int32* Existing = EntryById.Find(Id))
        {
            UE_LOG(LogAssetManager, Warning, "%s: primary asset %s is already %s; this one is left out", *Data.SourceFile, *Id.ToString(),
                   *Entries[*Existing].Data.ObjectPath.ToString());
            continue;
        }
        // Taken before the entry is added, so it is the position the entry will get: 5 when five
        // exist. Data must be moved last, since its object path is still needed for the map.
        const int32 Index = Entries.Num();
        EntryById.Add(Id, Index);
        EntryByObjectPath.Add(Data.ObjectPath, Index);
        EntriesByType.FindOrAdd(Type).Add(Index);
        Entries.Add({Id, std::move(Data)});
    }
}

bool UAssetManager::GetPrimaryAssetIdList(FPrimaryAssetType PrimaryAssetType, TArray<FPrimaryAssetId>& OutIds) const
{
    // Results are appended, so the return value compares sizes: an array that already held three
    // ids gives false if this type adds none.
    const int32 Before = OutIds.Num();
    if (const TArray<int32>* Indices = EntriesByType.Find(PrimaryAssetType))
    {
        for (const int32 Index : *Indices)
        {
            OutIds.Add(Entries[Index].Id);
        }
    }
    return OutIds.Num() > Before;
}

bool UAssetManager::GetPrimaryAssetPathList(FPrimaryAssetType PrimaryAssetType, TArray<FSoftObjectPath>& OutPaths) const
{
    const int32 Before = OutPaths.Num();
    if (const TArray<int32>* Indices = EntriesByType.Find(PrimaryAssetType))
    {
        for (const int32 Index : *Indices)
        {
            OutPaths.Add(FSoftObjectPath(Entries[Index].Data.ObjectPath.ToString()));
        }
    }
    return OutPaths.Num() > Before;
}

FSoftObjectPath UAssetManager::GetPrimaryAssetPath(const FPrimaryAssetId& Id) const
{
    const int32* Index = EntryById.Find(Id);
    return Index ? FSoftObjectPath(Entries[*Index].Data.ObjectPath.ToString()) : FSoftObjectPath();
}

bool UAssetManager::GetPrimaryAssetData(const FPrimaryAssetId& Id, FAssetData& OutData) const
{
    const int32* Index = EntryById.Find(Id);
    if (!Index)
    {
        return false;
    }
    OutData = Entries[*Index].Data;
    return true;
}

UObject* UAssetManager::GetPrimaryAssetObject(const FPrimaryAssetId& Id) const
{
    const FSoftObjectPath Path = GetPrimaryAssetPath(Id);
    // Resolving finds an object that is already in memory and does not load it.
    return Path.IsNull() ? nullptr : Path.ResolveObject();
}

bool UAssetManager::GetPrimaryAssetObjectList(FPrimaryAssetType PrimaryAssetType, TArray<UObject*>& OutObjects) const
{
    const int32 Before = OutObjects.Num();
    if (const TArray<int32>* Indices = EntriesByType.Find(PrimaryAssetType))
    {
        for (const int32 Index : *Indices)
        {
            // Assets not in memory are left out, so this list can be shorter than the id list for
            // the same type.
            if (UObject* Object = GetPrimaryAssetObject(Entries[Index].Id))
            {
                OutObjects.Add(Object);
            }
        }
    }
    return OutObjects.Num() > Before;
}

FPrimaryAssetId UAssetManager::GetPrimaryAssetIdForObject(const UObject* Object) const
{
    return Object ? GetPrimaryAssetIdForPath(FSoftObjectPath(Object)) : FPrimaryAssetId();
}

FPrimaryAssetId UAssetManager::GetPrimaryAssetIdForPath(const FSoftObjectPath& Path) const
{
    // A path to a subobject inside an asset is not an asset path and gets an empty id, as does a
    // null path.
    if (!Path.IsAsset())
    {
        return FPrimaryAssetId();
    }
    const int32* Index = EntryByObjectPath.Find(Path.GetAssetPathName());
    return Index ? Entries[*Index].Id : FPrimaryAssetId();
}

TArray<FPrimaryAssetType> UAssetManager::GetPrimaryAssetTypes() const
{
    TArray<FPrimaryAssetType> Types;
    EntriesByType.GetKeys(Types);
    return Types;
}

std::shared_ptr<FStreamableHandle> UAssetManager::LoadPrimaryAssets(const TArray<FPrimaryAssetId>& AssetsToLoad, const TArray<FName>& LoadBundles,
                                                                    FStreamableDelegate DelegateToCall, int32 Priority)
{
    TArray<FPrimaryAssetId> Ids;
    TArray<FSoftObjectPath> Paths;
    for (const FPrimaryAssetId& Id : AssetsToLoad)
    {
        const FSoftObjectPath Path = GetPrimaryAssetPath(Id);
        if (Path.IsNull())
        {
            UE_LOG(LogAssetManager, Warning, "LoadPrimaryAssets: %s is not a known primary asset", *Id.ToString());
            // One unknown id does not stop the request; the remaining ids are still loaded.
            continue;
        }
        Ids.AddUnique(Id);
        Paths.AddUnique(Path);
    }
    // Only the first id goes into the name, and the empty case is split off because Ids[0] would
    // not exist.
    FString DebugName = Ids.IsEmpty() ? FString("LoadPrimaryAssets (nothing)") : FString::Printf("LoadPrimaryAssets(%s)", *Ids[0].ToString());
    // The weak lambda does not run once the manager is gone, and then the caller's delegate is not
    // called either. Ids and bundles are captured by value because the caller's arrays may no
    // longer exist when loading ends.
    return StreamableManager.RequestAsyncLoad(
        Paths,
        FStreamableDelegate::CreateWeakLambda(this,
                                              [this, Ids, LoadBundles, DelegateToCall]() {
                                                  // Comes before the delegate, so the caller's code
                                                  // finds the assets held and their bundles already
                                                  // loaded.
                                                  OnPrimaryAssetsLoaded(Ids, LoadBundles);
                                                  DelegateToCall.ExecuteIfBound();
                                              }),
        Priority, false, DebugName);
}

std::shared_ptr<FStreamableHandle> UAssetManager::LoadPrimaryAsset(const FPrimaryAssetId& AssetToLoad, const TArray<FName>& LoadBundles,
                                                                   FStreamableDelegate DelegateToCall, int32 Priority)
{
    return LoadPrimaryAssets(TArray<FPrimaryAssetId>{AssetToLoad}, LoadBundles, std::move(DelegateToCall), Priority);
}

std::shared_ptr<FStreamableHandle> UAssetManager::LoadPrimaryAssetsWithType(FPrimaryAssetType PrimaryAssetType, const TArray<FName>& LoadBundles,
                                                                            FStreamableDelegate DelegateToCall, int32 Priority)
{
    TArray<FPrimaryAssetId> Ids;
    GetPrimaryAssetIdList(PrimaryAssetType, Ids);
    return LoadPrimaryAssets(Ids, LoadBundles, std::move(DelegateToCall), Priority);
}

void UAssetManager::OnPrimaryAssetsLoaded(const TArray<FPrimaryAssetId>& Ids, const TArray<FName>& Bundles)
{
    for (const FPrimaryAssetId& Id : Ids)
    {
        UObject* Object = GetPrimaryAssetObject(Id);
        if (!Object)
        {
            // The asset did not load or is no longer in memory, so there is nothing to hold.
            continue;
        }
        // Held has one entry per id, not a count of loads, so a single unload releases an asset
        // that was loaded several times.
        Held.Add(Id, Object);
        if (!Bundles.IsEmpty())
        {
            // This load is synchronous, so large bundles block inside the completion callback.
            AssetBundles::LoadBundleReferences(Object, Bundles);
        }
    }
}

int32 UAssetManager::UnloadPrimaryAssets(const TArray<FPrimaryAssetId>& AssetsToUnload)
{
    int32 Count = 0;
    for (const FPrimaryAssetId& Id : AssetsToUnload)
    {
        // Ids that are not held add 0. Removal only drops this manager's reference; the object
        // stays in memory until garbage collection finds no other.
        Count += Held.Remove(Id);
    }
    return Count;
}

int32 UAssetManager::UnloadPrimaryAsset(const FPrimaryAssetId& AssetToUnload)
{
    return Held.Remove(AssetToUnload);
}

int32 UAssetManager::UnloadPrimaryAssetsWithType(FPrimaryAssetType PrimaryAssetType)
{
    TArray<FPrimaryAssetId> Ids;
    GetPrimaryAssetIdList(PrimaryAssetType, Ids);
    return UnloadPrimaryAssets(Ids);
}

std::shared_ptr<FStreamableHandle> UAssetManager::LoadAssetList(const TArray<FSoftObjectPath>& AssetList, FStreamableDelegate DelegateToCall,
                                                                int32 Priority, const FString& DebugName)
{
    // These assets never enter Held, so the unload methods above do not affect them.
    return StreamableManager.RequestAsyncLoad(AssetList, std::move(DelegateToCall), Priority, false, DebugName);
}

void UAssetManager::AddReferencedObjects(FReferenceCollector& Collector)
{
    Super::AddReferencedObjects(Collector);
    for (TPair<FPrimaryAssetId, UObject*>& Pair : Held)
    {
        // The pointer is passed by reference so that the collector can null it when the object is
        // being destroyed.
        Collector.AddReferencedObject(Pair.Value);
    }
    // Drops the pairs nulled above, after the loop because removing entries during iteration would
    // disturb it.
    Held.RemoveAll([](const TPair<FPrimaryAssetId, UObject*>& Pair) { return Pair.Value == nullptr; });
}
