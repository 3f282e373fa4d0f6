#pragma once

#include "CoreMinimal.h"
#include "EENM_Event.h"
#include "Tessaron_Event.generated.h"

// The game's event asset.
UCLASS(BlueprintType)
class UTessaron_Event : public UEENM_Event
{
    GENERATED_BODY()

public:
    // Read by content: the event window opens by itself.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AutoOpen = false;
};
