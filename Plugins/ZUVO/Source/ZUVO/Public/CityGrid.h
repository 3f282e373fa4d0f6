#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GridTypes.h"
#include "CityGrid.generated.h"

class AGridBuilding;
class UCityFoliageComponent;
class UFXSystemComponent;
class UInstancedStaticMeshComponent;
class UMaterialInterface;
class UProceduralMeshComponent;
class USceneComponent;
class UShapeComponent;
class USplineComponent;
class UStaticMesh;

// One placement pass of a city grid: the cells (indices into SavedQuads) it gives out, the
// buildings it hands them to, and the parts the outer pass leaves out.
struct FCityPlacement
{
    TArray<int32> Cells;
    TArray<AGridBuilding*>* List = nullptr;
    // Receives the centre of every cell taken, in order.
    TArray<FVector>* Centers = nullptr;
    // Cells past this count without a game building stay empty; -1 for no limit.
    int32 BuildingCount = -1;
    int32 SectorCount = -1;
    // Receives the cells left empty; also asks for cell levels.
    TArray<int32>* Empty = nullptr;
};

// A procedural town around a location: building meshes on stored grid cells, a wall with
// pillars and gates, ground inside the wall, roads outside it and scattered foliage. The cells
// are authored data; a rebuild only decides which of them carry buildings, from a fixed seed,
// so the same counts always give the same town.
UCLASS(Blueprintable)
class ACityGrid : public AActor
{
    GENERATED_BODY()

public:
    ACityGrid();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 RandomSeed = 0;
    // The inner town is taken from the front of the list.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FGridQuad> SavedQuads;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FGridQuad> SavedRoadQuads;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 GridSize = 6;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BuildingSize = 100.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BuildingZScale = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float ReducedRoadSize = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxZHeightDifference = 50.f;
    // Snap wall and ground points to the terrain.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool DoTrace = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float TraceStartHeight = 20000.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float ForcedEasing = 0.5f;
    // Building cells inside the walls at most, stored with the cells.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxBuildings = 0;
    // The counts of the last rebuild; -1 until the first.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 Buildings = -1;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 EmptySpacesInsideWalls = 0;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 BuildingOutsideWalls = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UBuildingRandomization* CityRandomization = nullptr;
    // In the root's space: where cell levels are measured from.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector HeightCenterVector = FVector::ZeroVector;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float PillarFrequency = 50.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundTriangleSize = 40.f;
    // The ground's green ramp, in lattice spacings.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundColorDistance = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UMaterialInterface* GroundMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundOffset = 5.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundRoadFallOff = 30.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundRoadBias = 20.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UMaterialInterface* OutsideRoadMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OutsideFoliagePercentage = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float InsideFoliagePercentage = 1.f;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* CityParent = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* GroundMesh = nullptr;
    // Never made; kept for content that names it.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* CityMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TArray<UInstancedStaticMeshComponent*> BuildingsMeshes;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* OutsideRoadMesh = nullptr;
    // Never made; kept for content that names it.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UShapeComponent* VisualRepresentationOfCenter = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UInstancedStaticMeshComponent* WallPillarsMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UInstancedStaticMeshComponent* WallMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UInstancedStaticMeshComponent* GateMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USplineComponent* WallSpline = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TArray<UFXSystemComponent*> ParticleComponents;

    // Where gates replace wall pieces; the base has none.
    UFUNCTION(BlueprintCallable)
    virtual bool FindGatePositions(TArray<FVector>& WallPoints, TArray<FVector>& OutGates);
    // Whether a city item may stand at a point; the base allows every point.
    UFUNCTION(BlueprintCallable)
    virtual bool CheckPositionForItem(FVector Point, bool bCheck) { return true; }

    // Rebuilds the whole town from the stored cells.
    UFUNCTION(BlueprintCallable)
    void UpdateCity();
    UFUNCTION(BlueprintCallable)
    void SetBuildings(int32 InBuildings, int32 InEmptySpaces, int32 InBuildingsOutsideWalls, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void RandomizeCity() {}
    // The first grid in the level of Actor.
    UFUNCTION(BlueprintCallable)
    static ACityGrid* FindCityGrid(UObject* Actor);
    UFUNCTION(BlueprintCallable)
    static void GenerateGridForProceduralMesh(UProceduralMeshComponent* Component, UMaterialInterface* Material, int32 Seed,
                                              int32 RingCount, float RingRadius, bool Trace, float TraceHeight,
                                              int32 EaseIterations, float InMaxZHeightDifference);
    UFUNCTION(BlueprintCallable)
    void ClearCityComponents();
    // Within 5 of the wall line counts as inside.
    UFUNCTION(BlueprintPure)
    bool IsInsideWalls(FVector Point) const;
    UFUNCTION(BlueprintPure)
    static bool IsWaterObject(UObject* Object);

    // The steps of a rebuild, in the order UpdateCity runs them.
    void PlaceBuildings(FCityPlacement& Placement);
    // The wall around the centres of the inner cells taken: hull, push-out, tightening, gates,
    // then the spline and its pieces.
    void BuildWalls(const TArray<FVector>& Centers);
    // Spline points every PillarFrequency along the closed wall line, dropped onto the terrain.
    void LayWallSpline(const TArray<FVector>& WallPoints);
    // Pillars on the spline points, wall or gate pieces along its spans.
    void DressWall(const TArray<FVector>& Gates);
    void BuildGroundMesh();
    void BuildOutsideRoadMesh();
    void ScatterFoliage(float Percentage, const TArray<UCityFoliageComponent*>& Foliage, int32 TotalWeight,
                        const TArray<int32>& CellList);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

private:
    UStaticMesh* PickRandomBuildingMesh(bool bInside) const;
    UInstancedStaticMeshComponent* FindOrAddBuildingsMesh(UStaticMesh* Mesh);
    void AddBuildingInstance(UStaticMesh* Mesh, const FGridQuad& Cell, int32 Level);
    FVector RootLocation() const;
    // The terrain under a point, from TraceStartHeight above it; false over water or nothing.
    bool TraceTerrain(const FVector& Point, FHitResult& OutHit) const;
    void ClearWall(bool bUpdateSpline);
};
