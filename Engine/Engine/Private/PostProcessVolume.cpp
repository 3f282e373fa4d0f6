/*
 * Gives the actor a plain scene component as root, without ticking.
 */
#include "PostProcessVolume.h"

#include "SceneComponent.h"

APostProcessVolume::APostProcessVolume()
{
    PrimaryActorTick.bCanEverTick = false;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
}
