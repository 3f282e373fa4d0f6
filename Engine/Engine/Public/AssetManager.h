#pragma once

#include "AssetData.h"
#include "StreamableManager.h"
#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "AssetManager.generated.h"

// The engine's one asset manager: lists the primary assets of the asset registry by type and
// loads and holds them. The class is the one named by
//   [/Script/Engine.Engine] AssetManagerClassName=/Script/Module.Class
// in the Engine ini (this class when none is named), so a game subclass is what Get returns.
//
// Ids of a type are in registry order: content roots in mount order, files by path. Loads are
// asynchronous: assets load at the start of a later frame and the completion runs then on the
// game thread, never inside the request. A request that finds nothing to load completes the
// same way. Loaded primary assets stay held until unloaded.
UCLASS()
class UAssetManager : public UObject
{
    GENERATED_BODY()
public:
    // Makes the asset manager (rooted) and lists the registry's primary assets; a second call
    // replaces the first manager. A class that is not an asset manager is refused.
    static UAssetManager* Initialize(UClass* ManagerClass, FString& OutError);
    // The class named in the Engine ini, or UAssetManager; OutError when the name is bad.
    static UClass* GetConfiguredClass(FString& OutError);
    static void Shutdown();

    static bool IsValid() { return GetIfValid() != nullptr; }
    static UAssetManager* GetIfValid();
    // Fatal when there is no asset manager.
    static UAssetManager& Get();
    static FStreamableManager& GetStreamableManager() { return Get().StreamableManager; }

    // Rebuilds the lists from the asset registry (after mods were mounted, say).
    virtual void ScanPrimaryAssets();

    bool GetPrimaryAssetIdList(FPrimaryAssetType PrimaryAssetType, TArray<FPrimaryAssetId>& OutIds) const;
    bool GetPrimaryAssetPathList(FPrimaryAssetType PrimaryAssetType, TArray<FSoftObjectPath>& OutPaths) const;
    FSoftObjectPath GetPrimaryAssetPath(const FPrimaryAssetId& Id) const;
    bool GetPrimaryAssetData(const FPrimaryAssetId& Id, FAssetData& OutData) const;
    // The asset when it is in memory; never loads.
    UObject* GetPrimaryAssetObject(const FPrimaryAssetId& Id) const;
    template <typename T> T* GetPrimaryAssetObject(const FPrimaryAssetId& Id) const { return Cast<T>(GetPrimaryAssetObject(Id)); }
    // The assets of a type that are in memory, in list order.
    bool GetPrimaryAssetObjectList(FPrimaryAssetType PrimaryAssetType, TArray<UObject*>& OutObjects) const;
    // The id the registry lists for this object or path; invalid for anything else.
    FPrimaryAssetId GetPrimaryAssetIdForObject(const UObject* Object) const;
    FPrimaryAssetId GetPrimaryAssetIdForPath(const FSoftObjectPath& Path) const;
    TArray<FPrimaryAssetType> GetPrimaryAssetTypes() const;

    // Loads the assets (unknown ids are skipped) and calls the delegate when they are in
    // memory. Bundles name the soft references to load with them: a soft property whose
    // "AssetBundles" metadata lists one of them. The handle may be dropped at once.
    std::shared_ptr<FStreamableHandle> LoadPrimaryAssets(const TArray<FPrimaryAssetId>& AssetsToLoad, const TArray<FName>& LoadBundles = {},
                                                         FStreamableDelegate DelegateToCall = {},
                                                         int32 Priority = FStreamableManager::DefaultAsyncLoadPriority);
    std::shared_ptr<FStreamableHandle> LoadPrimaryAsset(const FPrimaryAssetId& AssetToLoad, const TArray<FName>& LoadBundles = {},
                                                        FStreamableDelegate DelegateToCall = {},
                                                        int32 Priority = FStreamableManager::DefaultAsyncLoadPriority);
    std::shared_ptr<FStreamableHandle> LoadPrimaryAssetsWithType(FPrimaryAssetType PrimaryAssetType, const TArray<FName>& LoadBundles = {},
                                                                 FStreamableDelegate DelegateToCall = {},
                                                                 int32 Priority = FStreamableManager::DefaultAsyncLoadPriority);
    // Ends the manager's hold; an asset still referenced elsewhere stays in memory. Returns
    // how many were held.
    int32 UnloadPrimaryAssets(const TArray<FPrimaryAssetId>& AssetsToUnload);
    int32 UnloadPrimaryAsset(const FPrimaryAssetId& AssetToUnload);
    int32 UnloadPrimaryAssetsWithType(FPrimaryAssetType PrimaryAssetType);
    bool IsPrimaryAssetHeld(const FPrimaryAssetId& Id) const { return Held.Contains(Id); }

    // Loads soft paths (not necessarily primary assets) and calls the delegate.
    std::shared_ptr<FStreamableHandle> LoadAssetList(const TArray<FSoftObjectPath>& AssetList, FStreamableDelegate DelegateToCall = {},
                                                     int32 Priority = FStreamableManager::DefaultAsyncLoadPriority,
                                                     const FString& DebugName = FString("LoadAssetList"));

    void AddReferencedObjects(FReferenceCollector& Collector) override;

protected:
    FStreamableManager StreamableManager;

private:
    struct FPrimaryAssetEntry
    {
        FPrimaryAssetId Id;
        FAssetData Data;
    };
    TArray<FPrimaryAssetEntry> Entries;
    TMap<FPrimaryAssetId, int32> EntryById;
    TMap<FName, int32> EntryByObjectPath;
    TMap<FPrimaryAssetType, TArray<int32>> EntriesByType;
    TMap<FPrimaryAssetId, UObject*> Held;

    void OnPrimaryAssetsLoaded(const TArray<FPrimaryAssetId>& Ids, const TArray<FName>& Bundles);
};
