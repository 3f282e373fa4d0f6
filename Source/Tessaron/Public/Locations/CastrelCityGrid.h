#pragma once

#include "CityGrid.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "CastrelCityGrid.generated.h"

class AActor;
class ALocationBase;

// The game's city grid: it knows its location, keeps city items off the castle's footprint and
// lets the location's map paths open gates in the wall.
UCLASS(Blueprintable)
class ACastrelCityGrid : public ACityGrid
{
    GENERATED_BODY()

public:
    // Authoring parameters of the tools that lay out a town; not read while the game runs.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CreateMarketplace = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RandomRoadsCount = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxRandomRoadLength = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PathFindingSubdivide = 3;
    // How near the wall the gate search looks for the location's map paths.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float GateCheckClosestNodes = 0.f;
    // Set by the location when it binds its buildings to the grid.
    UPROPERTY(BlueprintReadOnly)
    TSoftObjectPtr<ALocationBase> CachedLocation;

    // Gates where the location's map paths reach the wall.
    bool FindGatePositions(TArray<FVector>& WallPoints, TArray<FVector>& OutGates) override;
    // The map's gate step: for each road of the location the wall edge it comes nearest, a gate
    // there, and the outline opened around it. True when a gate was placed.
    bool PlaceRoadGates(TArray<FVector>& Outline, TArray<FVector>& OutGates);
    // False on the footprint of the location's castle.
    bool CheckPositionForItem(FVector Point, bool bCheck) override;

    // Whether a vertical line through Point misses every static mesh of Castle; a line that starts
    // inside one counts as a hit.
    static bool IsPointClearOf(const AActor* Castle, const FVector& Point);
};
