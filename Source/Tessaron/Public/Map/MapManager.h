#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Locations/Modifiers.h"
#include "Map/MapTypes.h"
#include "UObject/SoftObjectPath.h"
#include "MapManager.generated.h"

class ACaravanVisualizer;
class AEENM_EventManager;
class AFiefdom;
class AHiddenLocation;
class AKingNode;
class ALocationBase;
class ANodeBase;
class APopulationCenter;
class AProvince;
class AStrategyPlayerController;
class ATessaron_GameState;
class UCaravanBase;
class UFamilyBase;
class UMaterialInterface;
class UProceduralMeshComponent;
class UResourceData;
class USceneComponent;
class USplineComponent;
class UTessaron_GameInstance;

// The one actor per campaign map that ties it together: it gathers the provinces and nodes into
// registries every map query reads, starts every node, binds itself to the campaign clock and, on
// a new campaign, makes the starting relations and the feudal order from the fiefdoms.
UCLASS(Blueprintable)
class AMapManager : public AActor
{
    GENERATED_BODY()

public:
    AMapManager();

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<AProvince>> CachedProvinces;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ANodeBase>> CachedNodes;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<AHiddenLocation>> CachedHiddenLocations;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ALocationBase>> CachedLocations;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<AFiefdom>> CachedFiefdoms;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AKingNode> CachedKingNode;

    // Scale of the map icons; the camera pawn writes it.
    UPROPERTY(BlueprintReadWrite)
    float MapWidgetScale = 1.f;
    UPROPERTY(BlueprintReadOnly)
    bool WasShowingProvinces = false;
    UPROPERTY(BlueprintReadOnly)
    bool WasSelectingProvinces = false;
    UPROPERTY(BlueprintReadOnly)
    int32 PreviousZoomLevel = -1;
    UPROPERTY(BlueprintReadWrite)
    bool ShouldUpdateVisibility = false;
    UPROPERTY(BlueprintReadWrite)
    bool ProvinceVisibilityCheat = false;

    // Travel speeds, in distance per in-game hour.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MoveSpeedNormal = 250.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MoveSpeedArmy = 187.5f;

    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ACaravanVisualizer>> CaravanVisualizers;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ACaravanVisualizer>> StoredCaravanVisualizers;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> Tessaron_GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AEENM_EventManager> EventManager;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ACaravanVisualizer>> FakeCaravanVisualizers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FakeVisualizerCount = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<ACaravanVisualizer> FakeCaravanVisualizerClass;
    UPROPERTY(Transient)
    TSubclassOf<ACaravanVisualizer> LoadedFakeCaravanVisualizerClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float FakeWaitTimeMin = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float FakeWaitTimeMax = 10.f;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* MapManagerParent = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ProceduralMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ArrowProceduralMesh = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UObject> CurrentPathOwner;
    UPROPERTY(Transient)
    TWeakObjectPtr<ANodeBase> CurrentPathStart;
    UPROPERTY(Transient)
    float CurrentPathStartOffset = 0.f;
    UPROPERTY(Transient)
    TWeakObjectPtr<ANodeBase> CurrentPathEnd;
    UPROPERTY(Transient)
    float CurrentPathEndOffset = 0.f;
    UPROPERTY(Transient)
    TWeakObjectPtr<ALocationBase> HighlightLocation;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* HilightRoadSplineMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* HilighReturningHomeMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* RoadSplineMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* WaterSplineMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* TraderouteSplineMaterial = nullptr;
    // Target length of one road ribbon segment, and the ribbon's half width.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float RoadSplineSegment = 500.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float RoadSplineRadius = 10.f;

    // Percentage chance per level of the nodes' own events.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EEventProbability, float> EventProbabilities;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCaravanBase>> PendingMove_Caravans;
    // The global modifiers, added to every profession slot's totals.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FModifiers Modifiers;
    UFUNCTION(BlueprintCallable)
    bool AddGlobalModifier(EModifierEffectType InModifierEffectType, float InValue, int32 InDuration, UObject* InInvoker,
                           EModifierInvokerType InInvokerType)
    {
        return Modifiers.AddModifier(InModifierEffectType, InValue, InDuration, InInvoker, InInvokerType);
    }
    UFUNCTION(BlueprintCallable)
    bool AddGlobalResourceModifier(UResourceData* InResource, float InValue, int32 InDuration, UObject* InInvoker)
    {
        return Modifiers.AddResourceModifier(InResource, InValue, InDuration, InInvoker);
    }
    UFUNCTION(BlueprintCallable)
    void RemoveGlobalModifiers(UObject* InInvoker) { Modifiers.RemoveModifiers(InInvoker); }
    UFUNCTION(BlueprintCallable)
    void RemoveGlobalModifiersOfType(EModifierEffectType InModifierEffectType, UObject* InInvoker)
    {
        Modifiers.RemoveModifiersOfType(InModifierEffectType, InInvoker);
    }

    // The world's live manager of exactly Class (of any class when Class is empty); without one,
    // a manager of Class is spawned at the origin. None without a world or a usable class.
    UFUNCTION(BlueprintCallable)
    static AMapManager* FindMapManager(UObject* WorldContextObject, const TSoftClassPtr<AMapManager>& Class);

    // --- Start-up --------------------------------------------------------------------------

    // The manager's start-up; a loaded campaign gets its map back here, before the feudal step.
    UFUNCTION(BlueprintCallable)
    virtual void Initialize(AStrategyPlayerController* Controller);
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnInitialize() {}
    // Fills the registries from the world and starts every node.
    void GatherMapActors();
    // On a new campaign: levels, the viceroy, dukes under it, counts under the dukes, the rest
    // under the counts.
    void SetupFeudalHierarchy();
    // Places the owner families of InFiefdoms under those of InOverloards: preferences first,
    // then in turns, each overlord taking the nearest remaining fiefdom.
    UFUNCTION(BlueprintCallable)
    void SetOverLords(TArray<AFiefdom*> InOverloards, TArray<AFiefdom*> InFiefdoms);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // --- Clock handlers, bound by name -----------------------------------------------------

    // One clock step of the caravans: DeltaTime in-game hours.
    UFUNCTION()
    virtual void OnTimerChanged(float DeltaTime);
    UFUNCTION()
    virtual void OnHourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}
    // The global modifiers lose a day.
    UFUNCTION()
    virtual void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) { Modifiers.UpdateModifiers(); }
    // Moves what an active event held back, without adding distance.
    UFUNCTION()
    virtual void CheckUpdateCaravans();

    // --- Display ---------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizersScale(float Scale);
    // Re-applies every province's display for the current screen and map mode.
    UFUNCTION(BlueprintCallable)
    virtual void OnZoomLevelChanged(int32 ZoomLevel);
    UFUNCTION(BlueprintCallable)
    virtual void SetShowingProvinces(bool Show);
    UFUNCTION(BlueprintCallable)
    virtual void SetShowAllProvinces(bool Show);
    UFUNCTION(BlueprintCallable)
    virtual void QueueVisibilityUpdate() { ShouldUpdateVisibility = true; }
    // Recomputes the provinces and caravans the player sees when an update was queued; run
    // every frame.
    UFUNCTION(BlueprintCallable)
    virtual void CheckUpdateVisibility();

    // --- Registries and queries ------------------------------------------------------------

    // The live entries of the registries, in order.
    UFUNCTION(BlueprintCallable)
    virtual void GetNodesCallable(TArray<ANodeBase*>& OutNodes);
    UFUNCTION(BlueprintCallable)
    virtual void GetLocationsCallable(TArray<ALocationBase*>& OutLocations);
    UFUNCTION(BlueprintCallable)
    virtual void GetProvincesCallable(TArray<AProvince*>& OutProvinces);
    // With CheckHasFamily only those with an owner family; true when any.
    UFUNCTION(BlueprintCallable)
    virtual bool GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily);
    UFUNCTION(BlueprintCallable)
    bool GetPopulationCentersCallable(TArray<APopulationCenter*>& OutLocations, bool CheckHasFamily) const;
    UFUNCTION(BlueprintCallable)
    bool GetKingNodeCallable(AKingNode*& OutKingNode) const;
    UFUNCTION(BlueprintPure)
    ANodeBase* FindNodeByName(FString Name) const;
    // Nearest within MaxRadius (strictly below it; 0 or less for no limit), by horizontal
    // distance; the first registered wins a tie.
    UFUNCTION(BlueprintPure)
    AFiefdom* GetClosestFiefdom(FVector Position, float MaxRadius) const;
    UFUNCTION(BlueprintPure)
    ALocationBase* GetClosestLocation(FVector Position, float MaxRadius) const;
    UFUNCTION(BlueprintPure)
    APopulationCenter* GetClosestPopulationCenter(FVector Position, float MaxRadius) const;
    // The nearest with any of the tags, else the nearest of all.
    UFUNCTION(BlueprintPure)
    AHiddenLocation* GetClosestHiddenLocation(FVector Position, const FGameplayTagContainer& InTags, float MaxRadius) const;
    UFUNCTION(BlueprintCallable)
    TArray<AFiefdom*> GetClosestFiefdoms(FVector Position, int32 NumFiefdoms) const;
    UFUNCTION(BlueprintCallable)
    TArray<AFiefdom*> GetFiefdomsInRange(FVector Position, float MaxRadius) const;
    // -1 when no entry counts.
    UFUNCTION(BlueprintPure)
    int32 GetClosestIndexByType(AFiefdom* InFiefdom, const TArray<AFiefdom*>& InFiefdoms) const;
    // A random live hidden location with one of the tags.
    UFUNCTION(BlueprintCallable)
    virtual AHiddenLocation* GetHiddenLocationByTag(const FGameplayTagContainer& InTags);
    UFUNCTION(BlueprintCallable)
    bool GetHiddenLocationsInProvince(AProvince* InProvince, const FGameplayTagContainer& InTags, TArray<AHiddenLocation*>& OutLocations) const;
    UFUNCTION(BlueprintPure)
    AProvince* GetProvinceFor(ANodeBase* InNode) const;
    UFUNCTION(BlueprintPure)
    AProvince* GetProvinceForVector(FVector InLocation) const;
    UFUNCTION(BlueprintCallable)
    TArray<AFiefdom*> GetRandomFiefdomsDistanceAwayEachOther(const TArray<AFiefdom*>& InFiefdoms, float MinRadius) const;
    // The farthest step towards InDirectionPosition still in the fiefdom's province, blended
    // from the fiefdom by InScale.
    UFUNCTION(BlueprintCallable)
    void LimitPositionToProvince(AFiefdom* InFiefdom, FVector InDirectionPosition, FVector& OutVector, float InDistance, float InScale) const;
    // The road link the ray passes within Radius of; false when no road is near.
    UFUNCTION(BlueprintCallable)
    virtual bool FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End, float& Distance,
                                    USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds);

    // The C library's draw, raw; only its low 15 bits count. Tests script it.
    virtual int32 DrawRandom() const;

    // --- Travel and paths ------------------------------------------------------------------

    // Days a path length takes: 0 without a live game state or with no speed to divide by.
    UFUNCTION(BlueprintPure)
    virtual float CalculateTravelDuration(float Length, bool Army);
    // Highlights the route as road ribbons in mesh section InIndex (below 0: section 0, the others
    // cleared). InStartOffset is what is travelled of the first link, InEndOffset (0 or more) where
    // the last link's part ends. False when nothing new is drawn.
    UFUNCTION(BlueprintCallable)
    virtual bool ShowPath(ANodeBase* InStart, float InStartOffset, const TArray<ANodeBase*>& InPath, float InEndOffset, UObject* InOwner,
                          bool InReturningHome, int32 InIndex);
    // The route from InStart to InEnd; a character's caravan on a link starts from where it is.
    UFUNCTION(BlueprintCallable)
    virtual bool ShowPathFor(ANodeBase* InStart, ANodeBase* InEnd, UObject* InOwner, bool AllowWater, bool ReturningHome);
    // False when another owner's route is shown.
    UFUNCTION(BlueprintCallable)
    virtual bool ClearPathFor(UObject* InOwner, bool AllIndeces);
    // The cuts of a route's first, last or only link; content gives them, the defaults keep the
    // values passed in.
    UFUNCTION(BlueprintNativeEvent)
    void CalculateStartPathOffset(float Length, bool Reversed, float Offset, float& Start, float& End);
    virtual void CalculateStartPathOffset_Implementation(float Length, bool Reversed, float Offset, float& Start, float& End) {}
    UFUNCTION(BlueprintNativeEvent)
    void CalculateEndPathOffset(float Length, bool Reversed, float Offset, float& Start, float& End);
    virtual void CalculateEndPathOffset_Implementation(float Length, bool Reversed, float Offset, float& Start, float& End) {}
    UFUNCTION(BlueprintNativeEvent)
    void CalculateBothPathOffset(float Length, bool Reversed, float StartOffset, float EndOffset, float& Start, float& End);
    virtual void CalculateBothPathOffset_Implementation(float Length, bool Reversed, float StartOffset, float EndOffset, float& Start, float& End) {}
    UFUNCTION(BlueprintCallable)
    void EnableHilightFor(ALocationBase* InLocation);
    UFUNCTION(BlueprintCallable)
    void ClearHilightFor(ALocationBase* InLocation);
    // Points of an arrow arched InArch high from InStart to InEnd: the tip piece, or the body
    // from the tip length on in segments of InSegmentLenth (at least one).
    UFUNCTION(BlueprintCallable)
    bool GetArchPath(FVector InStart, FVector InEnd, TArray<FVector>& OutPath, float InTipLength, bool IsTip, float InArch, float InSegmentLenth);
    // A flat ribbon InWidth to each side along the points.
    UFUNCTION(BlueprintCallable)
    bool GenerateArrowMesh(const TArray<FVector>& InPath, int32 InVerticesOffset, TArray<FVector>& OutNormals, TArray<FVector>& OutVertices,
                           TArray<int32>& OutTriangles, TArray<FVector2D>& OutUVs, float InWidth);
    UFUNCTION(BlueprintCallable)
    void SetArrowMesh(int32 InSection, UMaterialInterface* InMaterial, const TArray<FVector>& InNormals, const TArray<FVector>& InVertices,
                      const TArray<int32>& InTriangles, const TArray<FVector2D>& InUVs);
    UFUNCTION(BlueprintCallable)
    virtual void ClearArrowMesh();

    // --- Caravans --------------------------------------------------------------------------

    // One clock step: the queue worked off, the fakes moved, every caravan with a visualizer
    // owed its distance and moved, idle profession caravans sent home, visualizers refreshed.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizers(float DeltaTime, float Hours);
    // Moves the queued caravans; false while an event is active or inside itself.
    bool UpdatePendingMoves();
    // Adds one hidden visualizer of the family's class to the store.
    UFUNCTION(BlueprintCallable)
    virtual void SpawnCaravanVisualizer(UFamilyBase* Family);
    TSubclassOf<ACaravanVisualizer> GetCaravanVisualizerClass(UFamilyBase* Family) const;
    // The caravan's visualizer, taken from the store or spawned.
    ACaravanVisualizer* GetVisualizerFor(UCaravanBase* Caravan);
    ACaravanVisualizer* TakeStoredVisualizer(UClass* Class);
    void StoreVisualizer(ACaravanVisualizer* Visualizer);
    void RemoveVisualizer(ACaravanVisualizer* Visualizer);
    ACaravanVisualizer* SpawnFakeVisualizer();
    void UpdateFakeVisualizer(ACaravanVisualizer* Visualizer, float DeltaTime, float MoveDistance);
    ALocationBase* GetFakeCaravanStart() const;
    ALocationBase* GetFakeCaravanGoal(ALocationBase* Start) const;
    // Puts the actor Distance along the link From-To and turns it along it; false without a spline.
    static bool PlaceOnLink(AActor* Actor, ANodeBase* From, ANodeBase* To, float Distance);

    // What the caravans did this run, by kind, for the headless summary.
    struct FCaravanCounts
    {
        int32 Created[7] = {};
        int32 Started[7] = {};
        int32 Arrived[7] = {};
        int32 Destroyed[7] = {};
        int32 Meetings = 0;
        // What tax caravans carried to their goals, hundredths.
        int64 TaxesArrived = 0;
        // Trips that arrived with their start known: days planned at the start and days taken.
        int32 Trips = 0;
        double PlannedDays = 0.0;
        double ActualDays = 0.0;
        float LongestPlannedDays = 0.f;
        float LongestActualDays = 0.f;
    };
    FCaravanCounts CaravanCounts;
    // In-game hours since the campaign's day 0; 0 without a game state.
    double GetCampaignHours() const;
    void GetCaravanSummary(TArray<FString>& OutLines) const;

    // Lines of the headless run's summary, counted from the live map.
    void GetMapSummary(TArray<FString>& OutLines) const;

    // Relations the start-up made between fiefdom owners.
    int32 StartingRelationsMade = 0;

private:
    void RegisterNode(ANodeBase* Node);
    void CreateStartingRelations(AFiefdom* Fiefdom);
    void PlaceUnder(AFiefdom* Vassal, UFamilyBase* OverlordFamily);
    int32 RandomIndex(int32 Count) const;
    void DestroyFakeVisualizers();
    void DestroyStoredVisualizers();
    // The fiefdoms a fake caravan may use: those on screen, filled up with the nearest.
    TArray<AFiefdom*> GetFakeCandidateFiefdoms(const ALocationBase* Leave) const;
    float FakeRandom() const;
    bool PendingMovesRunning = false;
};
