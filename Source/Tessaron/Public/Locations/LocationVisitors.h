#pragma once

#include "CoreMinimal.h"
#include "LocationVisitors.generated.h"

class UCharacterBase;
class UDelegationData;

// The visiting characters of one kind of delegation (or of the kind they group with).
USTRUCT(BlueprintType)
struct FDelegationVisitors
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    UDelegationData* Delegation = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TArray<UCharacterBase*> Characters;
};
