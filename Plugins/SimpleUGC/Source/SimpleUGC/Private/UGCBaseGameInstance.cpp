/*
 * Creates the UGC registry and finds the packages before base initialisation runs.
 */
#include "UGCBaseGameInstance.h"

#include "UObject/UObjectGlobals.h"

void UUGCBaseGameInstance::Init()
{
    UGCRegistry = NewObject<UUGCRegistry>(this);
    UGCRegistry->FindUGCPackages();
    Super::Init();
}
