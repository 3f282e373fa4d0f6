/*
 * Returns the stored OwningWorld pointer as it is, null included.
 */
#include "Level.h"

#include "World.h"

UWorld* ULevel::GetWorld() const
{
    return OwningWorld;
}
