/*
 * Gets the UGC registry from the game instance, or null when that instance is of another class.
 */
#include "UGCBlueprintLibrary.h"

#include "GameplayStatics.h"
#include "UGCBaseGameInstance.h"

UUGCRegistry* UUGCBlueprintLibrary::GetUGCRegistry(const UObject* WorldContextObject)
{
    const UUGCBaseGameInstance* GameInstance = Cast<UUGCBaseGameInstance>(UGameplayStatics::GetGameInstance(WorldContextObject));
    return GameInstance ? GameInstance->UGCRegistry : nullptr;
}
