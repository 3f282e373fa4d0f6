#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "DirectionalLight.generated.h"

// A level's sun light: its direction is the actor's rotation. Nothing is lit with it here; the
// game finds it in the level and content reads and changes it.
UCLASS()
class ADirectionalLight : public AActor
{
    GENERATED_BODY()

public:
    ADirectionalLight();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Intensity = 10.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor LightColor = FLinearColor::White;
};
