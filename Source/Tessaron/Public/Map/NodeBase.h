#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "EENM_EventCollection.h"
#include "GameplayTagContainer.h"
#include "Map/MapTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "NodeBase.generated.h"

class AInputController;
class AMapManager;
class AStrategyPlayerController;
class ATessaron_GameState;
class UCaravanBase;
class UCharacterBase;
class UFamilyBase;
class UMaterialInterface;
class UProceduralMeshComponent;
class USceneComponent;
class USplineComponent;
class UTessaron_GameInstance;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNodeEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNodeCharacterEvent, UCharacterBase*, Character);

// A place of the campaign map a traveller can stand at; every location is one. Nodes are joined
// by links drawn along splines, searched for shortest paths (each start node caching what it
// found) and raise their own random events when characters arrive.
UCLASS(Abstract, Blueprintable)
class ANodeBase : public AActor
{
    GENERATED_BODY()

public:
    ANodeBase();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* NodeParent = nullptr;

    // Authored with the map; never saved.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FNodeLink> Links;

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AMapManager> MapManager;
    // The map manager's player controller, which also owns the objects made at this node.
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AInputController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> Tessaron_GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;

    // Paths found from this node; kept until the node ends play.
    UPROPERTY(Transient)
    TArray<FCachedPath> CachedPaths;

    // One section per link index, for the links whose spline this node holds.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ProceduralMesh = nullptr;

    UPROPERTY(BlueprintAssignable)
    FNodeEvent CharactersChanged;
    UPROPERTY(BlueprintAssignable)
    FNodeCharacterEvent CharacterAdded;
    UPROPERTY(BlueprintAssignable)
    FNodeCharacterEvent CharacterRemoved;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> Characters;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCaravanBase>> Caravans;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector Events;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEventProbability EventsProbability = EEventProbability::Never;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FGameplayTagContainer EventTags;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FGameplayTagTimer> EventTagTimers;

    // --- Node operations subclasses extend -------------------------------------------------

    // A node answering true is never passed through by the path search (it can still be the
    // target) and draws no roads.
    virtual bool IsExcludedFromTravel() const { return false; }
    // Start-up, run by the map manager once it has gathered the map.
    virtual void Initialize(AMapManager* InMapManager);
    // After a save is loaded: drops the caravans that no longer stand here.
    virtual void OnRestored();
    // The set-up of a node the loaded save holds no record of; population centres fill it.
    virtual void InitializeNewGame() {}
    // Removes every binding of Object, and of objects that are gone, from the character events.
    virtual void UnbindCharacterEvents(UObject* Object);
    // False when nothing changed.
    virtual bool AddCaravan(UCaravanBase* Caravan);
    virtual bool RemoveCaravan(UCaravanBase* Caravan);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // --- Paths -----------------------------------------------------------------------------

    // The shortest path to Node over the links (water ones only with AllowWater): the nodes after
    // this one, Node last, and its length. Answered from this node's cache when it can be.
    UFUNCTION(BlueprintCallable)
    virtual bool FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater);
    // The same without a path output; the cache is filled all the same.
    bool FindPathLength(ANodeBase* Node, float& OutLength, bool AllowWater);
    // Distance of the first link to Node; the largest float without one.
    UFUNCTION(BlueprintPure)
    float GetDistanceToNode(ANodeBase* Node) const;
    // Share of water, 0 to 1, of a path as FindPathTo gives it.
    UFUNCTION(BlueprintPure)
    float CalculatePathWaterPercentage(const TArray<ANodeBase*>& Path) const;
    // Empties the cache of found paths.
    void ClearCachedPaths();

    // --- Links -----------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool GetLinksCallable(TArray<ANodeBase*>& Nodes) const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetLinkByIndex(int32 Index) const;
    // Kept for content that skipped the range check; an index outside the links gives none.
    UFUNCTION(BlueprintPure)
    ANodeBase* GetLinkByIndexUnsafe(int32 Index) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumLinks() const { return Links.Num(); }
    // False for an index outside the links.
    UFUNCTION(BlueprintPure)
    bool GetIsLinkCreatedByMe(int32 Index) const;
    UFUNCTION(BlueprintCallable)
    USplineComponent* GetLinkSplineCallable(ANodeBase* Node) const;
    UFUNCTION(BlueprintPure)
    bool HasLinkTo(ANodeBase* Node) const;
    UFUNCTION(BlueprintPure)
    bool IsLinkToWater(ANodeBase* Node) const;
    // Every link is water; also true without links.
    UFUNCTION(BlueprintPure)
    bool IsInOcean() const;
    // The spline of this node's first link to Node when this node created it; else none.
    USplineComponent* GetOwnLinkSpline(const ANodeBase* Node) const;
    // The spline between this node and a neighbour, and whether it is this node's own (it then
    // starts here).
    UFUNCTION(BlueprintCallable)
    USplineComponent* GetLinkTo(ANodeBase* Neighbour, bool& CreatedByThis) const;
    // Index of the first link to Node, or INDEX_NONE.
    int32 FindLinkIndex(const ANodeBase* Node) const;
    // The resolved neighbour of a link when it is a live node.
    static ANodeBase* ResolveLink(const FNodeLink& Link);
    // Drops links whose neighbour or spline is missing and measures the rest.
    void RefreshLinks();

    // --- Road meshes -----------------------------------------------------------------------

    void BuildRoadMeshes(UMaterialInterface* RoadMaterial, UMaterialInterface* WaterMaterial, float SegmentLength, float Radius);
    // The flat ribbon of one link, cut by the offsets at both ends; false without a spline or
    // with nothing left between the offsets.
    bool GenerateLinkMesh(int32 LinkIndex, TArray<FVector>& Vertices, TArray<int32>& Triangles, TArray<FVector>& Normals,
                          TArray<FVector2D>& UVs, float SegmentLength, float HalfWidth, float StartOffset, float EndOffset) const;
    UFUNCTION(BlueprintCallable)
    virtual void ShowRoads(bool Show);

    // --- Who stands here -------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool GetCharacters(UFamilyBase* DisallowedFamily, TArray<UCharacterBase*>& OutCharacters, bool AllowTravelling) const;
    UFUNCTION(BlueprintCallable)
    bool GetCaravans(UFamilyBase* DisallowedFamily, TArray<UCaravanBase*>& OutCaravans, bool AllowTravelling) const;
    // False for a null character.
    UFUNCTION(BlueprintPure)
    bool IsCharacterInLocation(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsCaravanInLocation(UCaravanBase* InCaravan) const;
    bool AddCharacter(UCharacterBase* Character);
    bool RemoveCharacter(UCharacterBase* Character);

    // --- Events and tags -------------------------------------------------------------------

    // Duration > 0 also queues the change back for today + Duration.
    UFUNCTION(BlueprintCallable)
    void AddEventTag(FGameplayTag InTag, int32 Duration);
    UFUNCTION(BlueprintCallable)
    void RemoveEventTag(FGameplayTag InTag, int32 Duration);
    // Run when a character arrives: timeline events, due tag timers, then the node's own events.
    bool CheckTriggerNodeEvents(UCharacterBase* Character);
    // The draw of the node's event roll, raw; only its low 15 bits count. Tests script it.
    virtual int32 DrawEventRoll() const;
    // One roll against the map manager's percentage for the node's level; a level it gives no
    // percentage counts as 0 %.
    bool PassesEventRoll() const;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnInitialize() {}

    // Map-authoring tools: nothing in the game.
    UFUNCTION(BlueprintCallable)
    void DrawPath(const TArray<ANodeBase*>& Path, float Interval) {}
    UFUNCTION(BlueprintCallable)
    void ConvertActorsToExternal() {}
    UFUNCTION(BlueprintCallable)
    void DebugDistances() {}
    UFUNCTION(BlueprintCallable)
    void GenerateAllSplinesFromLandmass() {}
    UFUNCTION(BlueprintCallable)
    void GenerateSplinesFromLandmass() {}
    UFUNCTION(BlueprintCallable)
    void RecreateAllSplines() {}

    // The path search's per-node bookkeeping, stamped with the search that wrote it.
    uint32 SearchStamp = 0;
    int32 SearchRecord = INDEX_NONE;
    int32 SearchOpenSlot = INDEX_NONE;

private:
    // The cache of (target, water) keys to CachedPaths entries; each key is added once.
    TMap<const ANodeBase*, int32> CachedPathIndex[2];

    bool FindPathInternal(ANodeBase* Node, TArray<ANodeBase*>* Path, float& OutLength, bool AllowWater);
    int32 GetToday() const;
    void ExpireTagTimers();
};
