/*
 * Builds an actor with ticking off and a plain scene root.
 */
#include "DirectionalLight.h"

#include "SceneComponent.h"

ADirectionalLight::ADirectionalLight()
{
    PrimaryActorTick.bCanEverTick = false;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
}
