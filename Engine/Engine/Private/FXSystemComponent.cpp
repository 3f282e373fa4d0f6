/*
 * Effect components start without collision, and releasing one deactivates and then destroys it.
 */
#include "FXSystemComponent.h"

UFXSystemComponent::UFXSystemComponent()
{
    SetCollisionProfileName(FName(TEXT("NoCollision")));
}

void UFXSystemComponent::ReleaseToPool()
{
    Deactivate();
    DestroyComponent();
}
