#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "SkyLight.generated.h"

// A level's ambient light from the sky. Nothing is lit with it here; the game finds it in the
// level and content reads and changes it.
UCLASS()
class ASkyLight : public AActor
{
    GENERATED_BODY()

public:
    ASkyLight();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Intensity = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor LightColor = FLinearColor::White;
};
