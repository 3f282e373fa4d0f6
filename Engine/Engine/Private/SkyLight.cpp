/*
 * Sets up a non-ticking actor with a plain scene component as root.
 */
#include "SkyLight.h"

#include "SceneComponent.h"

ASkyLight::ASkyLight()
{
    PrimaryActorTick.bCanEverTick = false;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
}
