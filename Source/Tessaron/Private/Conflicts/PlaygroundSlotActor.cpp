#include "Conflicts/PlaygroundSlotActor.h"

#include "SceneComponent.h"

APlaygroundSlotActor::APlaygroundSlotActor()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
}
