#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "PlaygroundSlotActor.generated.h"

class UPlaygroundSlot;

// The actor that shows one slot on the board. Its place counts in the cost of paths between
// slots.
UCLASS(Blueprintable)
class APlaygroundSlotActor : public AActor
{
    GENERATED_BODY()

public:
    APlaygroundSlotActor();

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> Slot;
};
