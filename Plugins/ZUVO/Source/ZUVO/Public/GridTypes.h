#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/SoftObjectPath.h"
#include "GridTypes.generated.h"

class UNiagaraSystem;
class UStaticMesh;

// One cell of a city grid in world space: corners in order around the cell, corner 0 to
// corner 1 being its front edge.
USTRUCT(BlueprintType)
struct FGridQuad
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Points[4];

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Center = FVector::ZeroVector;

    bool operator==(const FGridQuad& Other) const
    {
        return Points[0] == Other.Points[0] && Points[1] == Other.Points[1] && Points[2] == Other.Points[2] &&
               Points[3] == Other.Points[3] && Center == Other.Center;
    }
};

// Where a city grid draws its random building meshes from.
UCLASS(BlueprintType)
class UBuildingRandomization : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UStaticMesh>> InsideWallsBuildings;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UStaticMesh>> OutsideWallsBuildings;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UStaticMesh>> CastleModels;
};

// A particle effect that content attaches to a building mesh's socket.
UCLASS(BlueprintType)
class UBuildingParticleEffect : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SocketName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UNiagaraSystem* ParticleEffect = nullptr;
};
