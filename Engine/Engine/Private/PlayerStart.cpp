/*
 * Gives the actor a plain scene component root, without ticking.
 */
#include "PlayerStart.h"

#include "SceneComponent.h"

APlayerStart::APlayerStart()
{
    PrimaryActorTick.bCanEverTick = false;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
}
