#pragma once

#include "CoreMinimal.h"
#include "Locations/BuildingBase.h"
#include "Math/Transform.h"
#include "UObject/SoftObjectPath.h"
#include "Castle.generated.h"

class AFiefdom;
class UMaterialInterface;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

// One hand-placed piece of a castle, shown at one level.
USTRUCT(BlueprintType)
struct FCastlePiece
{
    GENERATED_BODY()

    // Pieces show only at levels 1 to 4.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Level = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UStaticMesh> Mesh;
    // Relative to the parent of its level.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTransform Transform = FTransform::Identity;
    // Made the first time the piece is shown.
    UPROPERTY(Transient)
    TWeakObjectPtr<UStaticMeshComponent> Component;
};

// A fiefdom's castle: it keeps the place content gave it and shows the pieces of the level its
// built castle rows reach. The grid keeps city items off whatever pieces are shown.
UCLASS(Blueprintable)
class ACastle : public ABuildingBase
{
    GENERATED_BODY()

public:
    ACastle();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FCastlePiece> Pieces;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* Level1Pieces = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* Level2Pieces = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* Level3Pieces = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* Level4Pieces = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName BuildingMaterialSocket = FName("Building");
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UMaterialInterface> BuildingMaterial;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName RoofMaterialSocket = FName("Roof");
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UMaterialInterface> RoofMaterial;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName WallMaterialSocket = FName("Wall");
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UMaterialInterface> WallMaterial;
    UPROPERTY(Transient)
    TSoftObjectPtr<AFiefdom> CachedFiefdom;

    bool HasFixedPlacement() const override { return true; }
    void InitializeBuilding(ALocationBase* InLocation, UProfessionData* InBuildingData) override;
    void RefreshBuildingLevel() override;

    // The built castle rows, clamped to 1..4; 0 without live castle data.
    UFUNCTION(BlueprintPure)
    int32 GetCastleLevel() const;
    // Builds or tears down castle rows, without costs, until the level is reached; the last row
    // counts too. When the rows run out first the castle still shows the level it reached, and
    // the answer is false.
    UFUNCTION(BlueprintCallable)
    bool SetCastleLevel(int32 InLevel);
    // The level whose pieces are shown.
    int32 GetShownLevel() const { return PreviousLevel; }

private:
    void UpdateCastlePieces(int32 Level);
    void UpdateCastleMaterials();
    USceneComponent* ParentOfLevel(int32 Level) const;

    int32 PreviousLevel = 0;
};
