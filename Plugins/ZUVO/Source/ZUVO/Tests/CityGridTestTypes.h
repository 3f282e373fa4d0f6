#pragma once

#include "CityGrid.h"
#include "CoreMinimal.h"
#include "GridBuilding.h"
#include "CityGridTestTypes.generated.h"

// A building of the game, as opposed to a plain grid building.
UCLASS()
class ATestGameBuilding : public AGridBuilding
{
    GENERATED_BODY()
};

// Stands where content put it, like a castle.
UCLASS()
class ATestFixedBuilding : public AGridBuilding
{
    GENERATED_BODY()

public:
    bool HasFixedPlacement() const override { return true; }
};

// Kept off the cells.
UCLASS()
class ATestParkedBuilding : public AGridBuilding
{
    GENERATED_BODY()

public:
    bool IsPlacedOnGrid() const override { return false; }
};

// A grid whose gates and forbidden ground the test sets.
UCLASS()
class ATestCityGrid : public ACityGrid
{
    GENERATED_BODY()

public:
    TArray<FVector> Gates;
    // Points inside this box (by X and Y) may hold no city item.
    FBox Forbidden = FBox(FVector(1e9f), FVector(1e9f));
    int32 GateCalls = 0;

    bool FindGatePositions(TArray<FVector>& WallPoints, TArray<FVector>& OutGates) override
    {
        ++GateCalls;
        OutGates = Gates;
        // The wall builder goes by the gates, whatever the answer.
        return false;
    }
    bool CheckPositionForItem(FVector Point, bool bCheck) override
    {
        return !bCheck || !(Point.X >= Forbidden.Min.X && Point.X <= Forbidden.Max.X && Point.Y >= Forbidden.Min.Y && Point.Y <= Forbidden.Max.Y);
    }
};
