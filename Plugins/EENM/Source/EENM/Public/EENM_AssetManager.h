#pragma once

#include "CoreMinimal.h"
#include "AssetManager.h"
#include "EENM_EventCollection.h"
#include "LatentActionInfo.h"
#include "UObject/PrimaryAssetId.h"
#include "EENM_AssetManager.generated.h"

// The asset manager of games that use events: loading and unloading of events and
// collections for content, with a callback when a load has finished. The game's asset
// manager derives from it. Every function does nothing unless the engine's asset manager is
// one of these.
UCLASS(Config = Engine)
class UEENM_AssetManager : public UAssetManager
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType EventType;
    static const FPrimaryAssetType EventCollectionType;
    static const FPrimaryAssetType TemplateType;

    // Callback objects of requests that have not completed yet.
    UPROPERTY(Transient)
    TArray<UObject*> LatentTargets;

    UFUNCTION(BlueprintCallable)
    static void LoadEvents(const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventCollections(const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventArrayBundles(const TArray<UEENM_Event*>& Events, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventCollectionArrayBundles(const TArray<UEENM_EventCollection*>& EventCollections, const TArray<FName>& Bundles,
                                                FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventBundles(UEENM_Event* Event, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventCollectionBundles(UEENM_EventCollection* EventCollection, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventCachedEvents(const TArray<FCachedEvent>& Events, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void LoadEventsFromCollection(UEENM_EventCollection* Collection, const TArray<FName>& Bundles, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    static void UnloadEvents();
    UFUNCTION(BlueprintCallable)
    static void UnloadEventCollections();
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedEvents(TArray<UEENM_Event*>& Events);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedEventCollections(TArray<UEENM_EventCollection*>& EventCollections);

    // Loads every collection and calls OnLoaded when done (the loading stage of the game).
    static void LoadEventCollectionsWithCallback(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);

    // Resumes the waiting caller of a request.
    UFUNCTION()
    void OnLoadComplete(double Time, const FString& DebugName, FLatentActionInfo LatentInfo);

    // The engine's asset manager when it is one of these.
    static UEENM_AssetManager* GetEventAssetManager();

private:
    // Requests the ids and resumes LatentInfo's caller when they are in memory; with no id
    // the completion still comes (on a later frame).
    void RequestLoad(const TArray<FPrimaryAssetId>& Ids, const TArray<FName>& Bundles, const FString& DebugName, const FLatentActionInfo& LatentInfo);
    TArray<FPrimaryAssetId> ValidIdsOf(const TArray<UObject*>& Objects) const;
    template <typename T> static bool GetAllLoaded(FPrimaryAssetType Type, TArray<T*>& OutObjects);
};
