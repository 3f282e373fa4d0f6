/*
 * Foliage components start with the NoCollision profile, so their instances block nothing.
 */
#include "CityFoliageComponent.h"

UCityFoliageComponent::UCityFoliageComponent()
{
    SetCollisionProfileName(FName("NoCollision"));
}
