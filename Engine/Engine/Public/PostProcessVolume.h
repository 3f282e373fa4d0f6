#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "PostProcessVolume.generated.h"

// A level's post-process volume. Nothing is drawn with it here; the game finds it in the level
// and content reads and changes its settings.
UCLASS()
class APostProcessVolume : public AActor
{
    GENERATED_BODY()

public:
    APostProcessVolume();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bEnabled = true;

    // Applies everywhere, not only inside the volume.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUnbound = false;

    // Of overlapping volumes the higher priority wins.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Priority = 0.f;

    // World units outside the volume over which its effect fades out.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BlendRadius = 100.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BlendWeight = 1.f;
};
