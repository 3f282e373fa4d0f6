#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Map/MapTypes.h"
#include "Traderoute.generated.h"

class ALocationBase;
class ANodeBase;
class UCameraComponent;
class USceneComponent;
class USpringArmComponent;

// The preview of a trade route: the road segments along the path take the trade-route material
// while it is active, and its own camera looks straight down on the middle of the two places.
UCLASS(Blueprintable)
class ATraderoute : public AActor
{
    GENERATED_BODY()

public:
    ATraderoute();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* SceneComponent = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCameraComponent* NewCameraComp = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USpringArmComponent* SpringArmComponent = nullptr;
    UPROPERTY(BlueprintReadOnly)
    bool IsActive = false;
    // The segments, in path order; only ever appended to.
    UPROPERTY(BlueprintReadOnly)
    TArray<FPathElement> CachedPath;
    UPROPERTY(BlueprintReadOnly)
    FVector calculatedPosition = FVector::ZeroVector;

    // Path is FindPathTo's from From to To (water allowed). Nothing unless both are live.
    UFUNCTION(BlueprintCallable)
    virtual void SetLocations(ALocationBase* From, ALocationBase* To, const TArray<ANodeBase*>& Path);
    // Deactivating gives the segments their road or water material back.
    UFUNCTION(BlueprintCallable)
    virtual void SetActive(bool Active);
    UFUNCTION(BlueprintCallable)
    void UpdatePosition();

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnActivate() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnDeactivate() {}
};
