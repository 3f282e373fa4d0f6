#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "RestoredObject.generated.h"

class AStrategyPlayerController;
class UTessaron_GameInstance;

// The base of the game's saved runtime objects. A loaded game re-creates them and runs these
// hooks in this order: OnPreRestore right after creation, before any saved field is back;
// OnRestored once every re-created object has its fields; OnPostRestored after the managers,
// states and nodes are restored. The base versions do nothing.
UCLASS()
class URestoredObject : public UObject
{
    GENERATED_BODY()

public:
    virtual void OnPreRestore(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) {}
    virtual void OnRestored(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) {}
    virtual void OnPostRestored(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) {}
};
