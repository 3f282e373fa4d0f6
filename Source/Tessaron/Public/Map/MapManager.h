#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "MapManager.generated.h"

class AFiefdom;
class AHiddenLocation;
class ALocationBase;
class ANodeBase;
class AProvince;
class AStrategyPlayerController;
class UFamilyBase;
class USplineComponent;

// The one actor per campaign map that knows its nodes, locations, fiefdoms and provinces, draws
// paths and moves the caravans. Its map work comes with the map subsystem; until then the
// hooks do nothing and the queries answer empty.
UCLASS(Blueprintable)
class AMapManager : public AActor
{
    GENERATED_BODY()

public:
    // Scale of the map icons; the camera pawn writes it.
    UPROPERTY(BlueprintReadWrite)
    float MapWidgetScale = 1.f;

    UPROPERTY(BlueprintReadOnly)
    int32 PreviousZoomLevel = 0;

    // The world's live manager of exactly Class (of any class when Class is empty); without one,
    // a manager of Class is spawned at the origin. None without a world or a usable class.
    UFUNCTION(BlueprintCallable)
    static AMapManager* FindMapManager(UObject* WorldContextObject, const TSoftClassPtr<AMapManager>& Class);

    // The manager's start-up; a loaded campaign gets its map back here first.
    UFUNCTION(BlueprintCallable)
    virtual void Initialize(AStrategyPlayerController* Controller);

    // --- Clock handlers, bound by name to the game state -----------------------------------

    UFUNCTION()
    virtual void OnTimerChanged(float DeltaTime) {}
    UFUNCTION()
    virtual void OnHourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}
    UFUNCTION()
    virtual void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}

    // --- Display ---------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizersScale(float Scale) {}
    UFUNCTION(BlueprintCallable)
    virtual void OnZoomLevelChanged(int32 ZoomLevel) {}
    UFUNCTION(BlueprintCallable)
    virtual void SetShowingProvinces(bool Show) {}
    UFUNCTION(BlueprintCallable)
    virtual void SetShowAllProvinces(bool Show) {}
    UFUNCTION(BlueprintCallable)
    virtual void QueueVisibilityUpdate() {}
    // Recomputes the provinces the player sees when an update was queued; run every frame.
    UFUNCTION(BlueprintCallable)
    virtual void CheckUpdateVisibility() {}

    // --- Registries ------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual bool GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily);
    UFUNCTION(BlueprintCallable)
    virtual void GetLocationsCallable(TArray<ALocationBase*>& Locations);
    UFUNCTION(BlueprintCallable)
    virtual void GetNodesCallable(TArray<ANodeBase*>& Nodes);
    UFUNCTION(BlueprintCallable)
    virtual void GetProvincesCallable(TArray<AProvince*>& Provinces);
    UFUNCTION(BlueprintPure)
    virtual AHiddenLocation* GetHiddenLocationByTag(const FGameplayTagContainer& InTags) { return nullptr; }

    // --- Travel and paths ------------------------------------------------------------------

    // Travel time in days for a path length.
    UFUNCTION(BlueprintPure)
    virtual float CalculateTravelDuration(float Length, bool Army) { return 0.f; }
    // Draws a path for an owner; one path per (owner, index).
    UFUNCTION(BlueprintCallable)
    virtual bool ShowPath(ANodeBase* InStart, float InStartOffset, const TArray<ANodeBase*>& InPath, float InEndOffset, UObject* InOwner,
                          bool InReturningHome, int32 InIndex)
    {
        return false;
    }
    UFUNCTION(BlueprintCallable)
    virtual bool ClearPathFor(UObject* InOwner, bool AllIndeces) { return false; }
    UFUNCTION(BlueprintCallable)
    virtual void ClearArrowMesh() {}
    // The road link the ray passes within Radius of; false when no road is near.
    UFUNCTION(BlueprintCallable)
    virtual bool FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End, float& Distance,
                                    USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds);

    // --- Caravans --------------------------------------------------------------------------

    // One timer step of the caravans and their visualizers.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizers(float DeltaTime, float Hours) {}
    // Adds one hidden visualizer of the family's class to the pool of free visualizers.
    UFUNCTION(BlueprintCallable)
    virtual void SpawnCaravanVisualizer(UFamilyBase* Family) {}
};
